#pragma once

// A MusicXML harmony's kind and degrees as a chord type of the chord tables
// (the suffix number 0-83 that chord symbols store), so that a chord symbol
// comes in with its kind whether or not a chord library is loaded.

#include <juce_core/juce_core.h>

#include <vector>

// One "degree" of a harmony.
struct TXmlDegree
{
    int value = 0;          // "degree-value": 5, 7, 9 ...
    int alter = 0;          // "degree-alter" in semitones
    juce::String type;      // "add", "alter" or "subtract"
};

// The chord type of a kind (its schema name, such as "minor-seventh") and
// its degrees: the row of the same kind and the same degrees, else the row
// of the kind alone. A suspended fourth with an added seventh (and ninth) is
// the dominant chord of that suspension, as files of other programs write
// "7sus" and "9sus". -1 when the tables have no row of the kind (the
// augmented sixths, the Neapolitan, the Tristan chord, a pedal, "none",
// "other", the major eleventh).
int ChordTypeOfHarmony (const juce::String& kind, const std::vector<TXmlDegree>& degrees);
