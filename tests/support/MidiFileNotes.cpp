/*
 * Turns a MIDI file on disk into plain lists of ticks, keys and tempos, so that a test can compare
 * an export without handling the reader itself.
 */
#include "support/MidiFileNotes.h"

#include "interchange/CMidiFileReader.h"

// Each track's events through the reader; of the meta events only the
// three-byte tempo is kept.
std::vector<MidiFileNotes::TTrack> MidiFileNotes::ReadTracks (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    CMidiFileReader reader;
    reader.InitMidiReader (nullptr);
    reader.SetMidiFileData (block.getData(), block.getSize());
    TMidiFileHeader header;
    std::vector<TTrack> tracks;
    if (! reader.OpenMidiReader (header))
        return tracks;
    for (int n = 0; n < header.numTracks && reader.SeekMidiTrack (n) != nullptr; ++n)
    {
        // The reference stays valid because the vector grows only here, once a turn.
        TTrack& track = tracks.emplace_back();
        TMIDIEvent event;
        event.Reset (1920);
        while (reader.ReadMidiEvent (event))
        {
            // The mask drops the channel, so 0x93 counts as 0x90; velocity 0 means a note-off.
            // Tempo bytes come high byte first: 07 A1 20 gives 500000.
            if ((event.status & 0xF0) == 0x90 && event.data2 > 0)
                track.noteOns.push_back ({ static_cast<int> (event.tick), event.data1 });
            else if (event.status == 0xFF && event.metaType == 0x51 && event.length == 3)
                track.tempos.push_back ({ static_cast<int> (event.tick), (event.data[0] << 16) | (event.data[1] << 8) | event.data[2] });
        }
        // One event serves the whole track, so its tick is still readable after the read that
        // ended the loop.
        track.endTick = static_cast<int> (event.tick);
    }
    return tracks;
}

// Concatenated, each track's in its own order.
std::vector<std::pair<int, int>> MidiFileNotes::AllNoteOns (const std::vector<TTrack>& tracks)
{
    std::vector<std::pair<int, int>> notes;
    // Not sorted by tick: tracks with notes at 0, 480 and at 240 give 0, 480, 240.
    for (const TTrack& track : tracks)
        for (const TNoteOn& note : track.noteOns)
            notes.emplace_back (note.tick, note.pitch);
    return notes;
}
