#pragma once

// The MusicXML import's reader of "harmony" elements: a chord symbol (a
// chord frame of the chord tables, or of the chord library when it holds
// the chord's name) at the current clock of the part's track-bar.

#include "interchange/CMusicXmlImport.h"

#include <vector>

struct CGuitarFrame;
struct TXmlDegree;
struct TChordNameStyle;

class CMusicXmlHarmony
{
public:
    // The chord font's size when the preferences name none, points: chord
    // names stand about as tall as two staff spaces on a staff of the
    // usual size.
    static constexpr int CHORD_FONT_SIZE = 15;

    explicit CMusicXmlHarmony (CMusicXmlImport& import) : m_import (import) {}

    // The clock a harmony met at the reading clock stands at (its offset
    // added), taken before the notes after it are read.
    int HarmonyClock (const juce::XmlElement& element) const;
    // The chord symbol of a harmony at a clock of the current measure; a
    // result code. The measure reader calls it once the measure's notes
    // are in, so that the symbol's slot is that of its clock among them.
    int ReadHarmony (const juce::XmlElement& element, int clock);
    // The imported score's chord font: the preferences' chord font, at the
    // size the file's first harmony that names one gives.
    void UseChordFont();
    // The font size a harmony names (on itself, its root or its kind): the
    // chord font's from then on.
    void ReadChordFontSize (const juce::XmlElement& element);
    // The stored name a stand-in chord shows.
    static void ShowHarmonyText (CGuitarFrame& frame, const juce::String& kind, const juce::String& suffix, const juce::String& root,
                                 const juce::String& bass);
    // A chord frame of the chord tables for a harmony; false when none fits.
    static bool BuildHarmonyFrame (CGuitarFrame& frame, const juce::String& root, int rootAlter, const juce::String& kind,
                                   const std::vector<TXmlDegree>& degrees, const juce::String& bass, int bassAlter);

    // Whether a root-step or bass-step names a letter A-G.
    static bool IsNoteStep (const juce::String& step);
    // The frame's root and bass pitch classes and spelling columns from
    // the file's steps and alterations (steps checked by IsNoteStep).
    static void SpellRootAndBass (CGuitarFrame& frame, const juce::String& root, int rootAlter, const juce::String& bass, int bassAlter);
    // The degrees as written after a chord's suffix in a score's style.
    static juce::String DegreesText (const std::vector<TXmlDegree>& degrees, const TChordNameStyle& style);

private:
    CMusicXmlImport& m_import;
};
