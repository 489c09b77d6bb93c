#pragma once

// One recording's take: drains the MIDI input queue measure by measure into
// a track of the current score while the transport records. Note-on and
// note-off pairs become raw notes at their exact clocks (two grid cases
// aside: see NoteOn); other channel messages become MIDI data items. Ticks
// are the interpreter's (480 per quarter), counted from the start of the
// measure the take was initialised with.

#include "audio/CScorePlayer.h"
#include "model/items/TMidiPendingNote.h"

#include <array>
#include <cstdint>

class CScore;
struct CTrkBar;
struct TMidiInRecord;

class CRecordTake
{
public:
    static constexpr int NUM_SLOTS = 64;

    // Binds the take to the current score: the range it records into
    // (its start and end measure and tick), the track (-1: the current one),
    // the voice, the measure where the ticks begin and the byte copied into
    // every note (the split pitch); the grid from "QuantizeIndex". Clears the
    // open notes and the input queue's count.
    void Init (const TPlayerRange& range, int track, int voice, int bar, int byte);
    // Takes the queued input into the measures up to lastBar, appending
    // measures that the input runs past (up to the range's end or lastBar).
    // False when a measure or an item cannot be made.
    bool TakeInput (int lastBar);
    // Opens a note in the first free slot (none free: the note is lost).
    void NoteOn (int bar, int tick, const TMidiInRecord& event);
    // Closes the open note of the event's pitch and channel and writes it
    // unless it falls outside the take; false when it cannot be written.
    bool NoteOff (int bar, int tick, const TMidiInRecord& event);
    // A channel message as a MIDI data item of the take's track-bar, inside
    // the range and when the filter takes its kind; false when the item
    // cannot be made.
    bool AddData (int tick, const TMidiInRecord& event);
    // Writes a closed note as a raw note of its measure; false on failure.
    bool FlushNote (const TMidiPendingNote& note);
    // Recomputes the accidentals of the take's track-bar in a measure.
    void Redo (int bar);

    int GetGrid() const { return m_grid; }
    int GetBar() const { return m_bar; }
    const std::array<TMidiPendingNote, NUM_SLOTS>& GetSlots() const { return m_slots; }

private:
    // Whether (bar, tick) lies before the take's start.
    bool BeforeStart (int bar, int tick) const;
    // The duration a release at this bar and tick leaves a note, cut at the
    // take's end; -1 when the note is dropped.
    int CutAtEnd (int bar, int tick, int duration) const;
    // Moves on to the measure after the current one; false when no measure
    // can be made, stop (true) when the take has nothing more to take.
    bool NextBar (int lastBar, bool& stop);

    std::int32_t m_track = -1;
    std::int32_t m_voice = 0;
    std::uint8_t m_byte = 0;
    std::int32_t m_grid = 120;          // clocks
    std::int32_t m_halfGrid = 59;       // grid / 2 - 1
    std::int32_t m_bar = 0;             // the measure being filled
    std::int32_t m_barStart = 0;        // its first tick
    std::int32_t m_eventTick = 0;       // the tick of the record being taken
    TPlayerRange m_range;
    std::array<TMidiPendingNote, NUM_SLOTS> m_slots {};
    CScore* m_pScore = nullptr;
};
