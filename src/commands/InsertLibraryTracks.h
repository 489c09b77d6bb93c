#pragma once

// The record that describes an instrument of the library panel to insert,
// and its insertion as tracks of the main score.

#include "model/items/CTrack.h"
#include "tasks/edit/TInstrumentChoice.h"

#include <cstdint>

struct TInstrumentDrop
{
    std::int32_t m_track = -1;        // where the new tracks go; -1 the current track
    std::int32_t m_voice = -1;        // the voice whose channel is set; -1 all
    std::int32_t m_channel = -1;      // -1: a free channel of the port
    std::int32_t m_port = 0;          // the output port id
    std::int32_t m_library = 0;       // the library (definition) index for the port
    std::int32_t m_number = -1;       // the instrument's index, or 30000 + n - 1 for n parts
    TSoundId m_soundId {};            // all zero when the instrument has none
    std::uint8_t m_bPercussion = 0;   // the instrument's clef is the percussion clef
    std::uint8_t m_bAfter = 0;        // insert after m_track instead of at it
    std::uint8_t m_bUseFileSettings = 0;
    std::uint8_t m_bChangeOutput = 0;
    std::uint8_t m_bLoadInstrument = 0;
};

// The record as the track operations take it.
TInstrumentChoice ToInstrumentChoice (const TInstrumentDrop& drop);

// Inserts the record's tracks into the main score as one undoable "Insert
// Track" (InsertTrack: one track, or n for the item that adds n parts).
void InsertLibraryTracks (const TInstrumentDrop& drop);
