#pragma once

// The MusicXML import's reader of "harmony" elements: a chord symbol (a
// chord frame of the chord tables, or of the chord library when it holds
// the chord's name) at the current clock of the part's track-bar.

#include "interchange/CMusicXmlImport.h"

#include <vector>

struct CGuitarFrame;
struct TXmlDegree;

class CMusicXmlHarmony
{
public:
    explicit CMusicXmlHarmony (CMusicXmlImport& import) : m_import (import) {}

    // The chord symbol of a harmony; a result code.
    int ReadHarmony (const juce::XmlElement& element);
    // The stored name a stand-in chord shows.
    static void ShowHarmonyText (CGuitarFrame& frame, const juce::String& kind, const juce::String& suffix, const juce::String& root,
                                 const juce::String& bass);
    // A chord frame of the chord tables for a harmony; false when none fits.
    static bool BuildHarmonyFrame (CGuitarFrame& frame, const juce::String& root, int rootAlter, const juce::String& kind,
                                   const std::vector<TXmlDegree>& degrees, const juce::String& bass, int bassAlter);

private:
    CMusicXmlImport& m_import;
};
