#pragma once

#include <juce_core/juce_core.h>

class CScore;

// The "Settings" section of the score file (display, playback, chord,
// layout, time-code, tool-panel, paper, film-line and font settings), the
// font sets under it, and the title-page texts ("TitlePage",
// "InstrumentName") that the root holds.
class CScoreSettingsXml
{
public:
    // The file version from which chord suffixes keep a baseline of 0.
    static constexpr int SUFFIX_BASELINE_VERSION = 1296;   // 5.16

    // Adds "Settings" with its children to the root.
    static void WriteSettings (CScore& score, juce::XmlElement& root);
    // Reads "Settings" (any letter case) with its children and font sets;
    // without it nothing of the section changes. fileVersion is the
    // version the root states.
    static void ReadSettings (CScore& score, const juce::XmlElement& root, int fileVersion);

    // Adds "TitlePage": the four text blocks, two headers, two footers.
    static void WriteTitlePage (const CScore& score, juce::XmlElement& root);
    // Reads "TitlePage" when present, then copies the blocks', headers' and
    // footers' fonts into the active font set.
    static void ReadTitlePage (CScore& score, const juce::XmlElement& root);

    // Adds "InstrumentName".
    static void WriteInstrumentName (const CScore& score, juce::XmlElement& root);
    // Reads "InstrumentName" when present.
    static void ReadInstrumentName (CScore& score, const juce::XmlElement& root);
};
