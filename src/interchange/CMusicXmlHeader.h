#pragma once

// The MusicXML import's reader of a score's header: the work and its
// identification (title, number, composer, lyricist, rights), the defaults
// (scaling, page, system and staff layout, word and lyric fonts) and the
// credits of the first page, which become the title page's blocks. What it
// reads lives in the import's state (CMusicXmlImport).
//
// Units: page units 1/1200 inch; the staff and system gaps in staff page
// units (tenths x 10). The readers answer 0.

#include "interchange/CMusicXmlImport.h"

class CMusicXmlHeader
{
public:
    explicit CMusicXmlHeader (CMusicXmlImport& import) : m_import (import) {}

    int ReadWork (const juce::XmlElement& element);
    int ReadIdentification (const juce::XmlElement& element);
    int ReadDefaults (const juce::XmlElement& element);
    int ReadPageLayout (const juce::XmlElement& element);
    int ReadSystemLayout (const juce::XmlElement& element);
    int ReadStaffLayout (const juce::XmlElement& element);
    int ReadCredit (const juce::XmlElement& element);
    // Whether a credit's text is the header's own text of that block (the
    // same words placed on the page), which the block already shows.
    bool RepeatsHeaderText (int block, const juce::String& text) const;
    // The title page's blocks from the identification.
    void FillTitlePage();

private:
    CMusicXmlImport& m_import;
};
