#pragma once

// A short piano piece as a musician writes it in a morning, as MusicXML: 11
// measures in E flat major and 6/8 on a grand staff. The upper staff has
// eighths with a verse under them in measure 1 ("Sing a mor- ning song,
// now", the syllables "ning" and "song," on neighbouring eighths), a
// beamed triplet of eighths in measure 2, dotted quarters after; measures
// 10 and 11 hold D5 and G4 only (natural in E flat and in D major alike),
// so that a key changed there adds no accidental of its own. The lower
// staff holds a dotted half in measure 1 and whole-measure rests after.

#include <juce_core/juce_core.h>

namespace MorningPiece
{
    constexpr int NUM_MEASURES = 11;
    // Measure indexes (from 0) of the triplet and of the plain ending.
    constexpr int TRIPLET_MEASURE = 1;
    constexpr int KEY_CHANGE_MEASURE = 9;

    // The MusicXML text; with a tuplet bracket over the triplet when
    // bracketed (else the number alone, as beamed triplets are written).
    juce::String Text (bool bracketed = false);

    // Writes the text into a file of that name in the folder.
    juce::File Write (const juce::File& folder, const juce::String& name, bool bracketed = false);
}
