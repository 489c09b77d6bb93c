#pragma once

// The MusicXML import's reader of "direction" elements and of a measure's
// tempo "sound": words, wedges, dynamics, metronome marks, pedals and octave
// shifts into requests that CMusicXmlDirectionItems builds (hairpins, pedals
// and octave shifts wait in the part's lists for their stop). What is read
// lives in the import's state (CMusicXmlImport).
//
// Each reader answers 0, or 2 when its builder failed. Clocks 480 per
// quarter; tempos in hundredths of quarter notes per minute.

#include "interchange/CMusicXmlImport.h"

class CMusicXmlDirections
{
public:
    explicit CMusicXmlDirections (CMusicXmlImport& import) : m_import (import) {}

    int ReadDirection (const juce::XmlElement& element);
    // A measure's sound that sets a tempo outside a direction; false without memory.
    bool ReadSoundTempo (const juce::XmlElement& sound);
    // The tempo the marks read so far set at a place (hundredths of a quarter per minute).
    int TempoInForce (int measure, int clock) const;
    // The words of a direction that also holds a metronome mark, joined into
    // the direction's tempo words (hairpin words stay apart).
    void CollectTempoWords (const juce::XmlElement& element, TXmlDirection& direction) const;
    // Whether words stand for a hairpin ("cresc.", "decresc.", "diminuendo").
    static bool IsHairpinWords (const juce::String& text);
    // Whether words followed by dashes are a crescendo or diminuendo in
    // words: the hairpin words, "dim." and the words of dying away too
    // ("morendo", "smorz.", "calando", "perdendosi", "mancando").
    static bool IsDashedHairpinWords (const juce::String& text);
    // Whether hairpin words get softer: "dim.", "decresc.", "diminuendo"
    // and the words of dying away.
    static bool IsDiminuendoWords (const juce::String& text);
    // The "dashes" start of a direction; null when it has none.
    static const juce::XmlElement* DashesStart (const juce::XmlElement& direction);
    // The number of the dashes that run on from a direction's words: its
    // own, else those of a direction without words right after it; 0 none.
    static int DashesAfterWords (const juce::XmlElement& direction);
    // A rehearsal mark of the whole system (AddRehearsal).
    int ReadRehearsal (const juce::XmlElement& element, const TXmlDirection& direction);
    // The frame an "enclosure" attribute names, as TEnclosure's type; the
    // fallback without the attribute, -1 for "none".
    static int EnclosureOf (const juce::XmlElement& element, int fallback);
    // A dashes start of no words opens a dashed line; a stop ends the words
    // hairpin or dashed line its start opened.
    int ReadDashes (const juce::XmlElement& element, const TXmlDirection& direction);
    // A bracket's start opens it, its stop draws it from the start's place
    // with the hooks of both ends; a result code.
    int ReadBracket (const juce::XmlElement& element, const TXmlDirection& direction);
    // The words hairpins and dashed words whose dashes never stopped, as
    // their words alone; false when one could not be made.
    bool FinishDashedWords();
    // Words (or none) whose dashes of a number (its "number" - 1) run on
    // until their stop; a result code.
    int OpenDashedLine (const TXmlText& words, int number);
    // The first "words" of a direction-type, with the text of all of them.
    int ReadWords (const juce::XmlElement& element, const TXmlDirection& direction, const juce::String& words);
    // Whether words stand above the staff: the direction's placement, else
    // the words' own default-y when they have one.
    static bool WordsAbove (const juce::XmlElement& words, const TXmlDirection& direction);
    // The text of every "words" of a direction-type, joined.
    static juce::String JoinedWords (const juce::XmlElement& type);
    int ReadWedge (const juce::XmlElement& element, const TXmlDirection& direction);
    int ReadDynamics (const juce::XmlElement& element, const TXmlDirection& direction);
    int ReadDynamicsMark (const juce::XmlElement& mark, const TXmlDirection& direction, int x, int y, int relativeX);
    int ReadMetronome (const juce::XmlElement& element, const TXmlDirection& direction);
    int ReadPedal (const juce::XmlElement& element, const TXmlDirection& direction);
    int ReadOctaveShift (const juce::XmlElement& element, const TXmlDirection& direction);

private:
    // The start clock of a direction: clock less the grace offset plus its offset.
    int DirectionClock (const TXmlDirection& direction) const;
    // The clock a tempo mark of a direction stands and plays at.
    int TempoClock (const TXmlDirection& direction) const;
    // The open pedal's line item in the track-bar of its start measure; null when none.
    CBarItem* OpenPedalLine (CTrkBar& startBar) const;
    // Ends the open pedal at a clock of the current measure, or adds a change point there.
    int EndPedal (int clock, bool change);

    CMusicXmlImport& m_import;
};
