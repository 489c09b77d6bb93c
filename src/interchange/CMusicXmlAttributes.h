#pragma once

// The MusicXML import's reader of a measure's "attributes": divisions, key
// and time signatures, clefs (the part's opening clefs and clef changes),
// transposition, the number of staves and the staff details (lines, tuning,
// size). What it reads lives in the import's state (CMusicXmlImport) and
// the current part's track and track-bars.

#include "interchange/CMusicXmlImport.h"

class CMusicXmlAttributes
{
public:
    explicit CMusicXmlAttributes (CMusicXmlImport& import) : m_import (import) {}

    // Every child of the element; a result code.
    int ReadAttributes (const juce::XmlElement& element);
    int ReadKey (const juce::XmlElement& element);
    int ReadTime (const juce::XmlElement& element);
    int ReadClef (const juce::XmlElement& element);
    int ReadStaffDetails (const juce::XmlElement& element);
    // A clef change item; false when it could not be made.
    bool AddClef (const TXmlClef& request);

private:
    // "transpose" in the first measure.
    void ReadTranspose (const juce::XmlElement& element);
    // "staves" 1-3.
    void ReadStaves (const juce::XmlElement& element);
    // The opening clef of a part (staff 0 applies to the track).
    void ApplyOpeningClef (int staff, int signIndex, int clef);

    CMusicXmlImport& m_import;
};
