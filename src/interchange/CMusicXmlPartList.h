#pragma once

// The MusicXML import's reader of the part list: a part record for each
// "score-part" (names, instrument sound, MIDI channel and program), the
// part groups by number, then the score built with a track per part, its
// paper and the tracks' names, staff size and sound; and the font of the
// part names. What it reads lives in the import's state (CMusicXmlImport).

#include "interchange/CMusicXmlImport.h"

class CMusicXmlPartList
{
public:
    explicit CMusicXmlPartList (CMusicXmlImport& import) : m_import (import) {}

    // The parts and groups, then the score's tracks; a result code (3 for
    // a list without parts).
    int ReadPartList (const juce::XmlElement& element);
    void ReadScorePart (const juce::XmlElement& element);
    void ReadPartGroup (const juce::XmlElement& element);
    // The score's instrument-name font from the file's part names, or the
    // family of its word font, the size of the score's set kept unless the
    // part name gives one.
    void ApplyPartNameFont();

private:
    // The font attributes of a part name (or its display text) kept when
    // they are the first the file gives.
    void ReadPartNameFont (const juce::XmlElement& element);

    CMusicXmlImport& m_import;
};
