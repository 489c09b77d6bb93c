#pragma once

// What a written Standard MIDI File holds, read back by the program's own
// reader for tests of the MIDI export: each file track's note-ons, tempo
// changes and end, in the order the track holds them.

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace MidiFileNotes
{
    // A note-on of velocity above 0: its tick (480 a quarter) and key.
    struct TNoteOn
    {
        int tick = 0;
        int pitch = 0;
    };

    // A tempo change: its tick and microseconds a quarter.
    struct TTempo
    {
        int tick = 0;
        int microsPerQuarter = 0;
    };

    // One track chunk of the file.
    struct TTrack
    {
        std::vector<TNoteOn> noteOns;
        std::vector<TTempo> tempos;
        int endTick = 0;   // the tick the reader stood at when the track ran out
    };

    // The file's tracks in file order, up to the first that cannot be found;
    // none when the file is not a MIDI file.
    std::vector<TTrack> ReadTracks (const juce::File& file);

    // The note-ons of all the tracks as (tick, pitch), track after track.
    std::vector<std::pair<int, int>> AllNoteOns (const std::vector<TTrack>& tracks);
}
