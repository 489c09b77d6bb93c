#pragma once

// The record that the instrument chooser fills and that inserting a track
// and changing a track's instrument take: 48 bytes, fields in this order.

#include <cstddef>
#include <cstdint>

struct TInstrumentChoice
{
    std::int32_t m_track = -1;          // -1: the main score's current track
    std::int32_t m_voice = -1;
    std::int32_t m_channel = -1;
    std::int32_t m_device = -1;         // device number of voice 0
    std::int32_t m_libraryIndex = 0;    // the voice's patch-list index
    // Instrument number; 30000 and above stands for a group of (number -
    // 29999) tracks; -1 when not found.
    std::int32_t m_instrument = -1;
    std::uint8_t m_reserved[16] = {};
    std::uint8_t m_spare40 = 0;
    std::uint8_t m_insertAfter = 0;     // insert after m_track instead of before
    std::uint8_t m_changed = 0;         // the choice replaces the track's instrument
    std::uint8_t m_changeDevice = 0;
    std::uint8_t m_loadFlags = 0;       // the instrument's program is loaded too
    std::uint8_t m_spare45[3] = {};
};
static_assert (sizeof (TInstrumentChoice) == 48);
static_assert (offsetof (TInstrumentChoice, m_insertAfter) == 41);
static_assert (offsetof (TInstrumentChoice, m_changed) == 42);
static_assert (offsetof (TInstrumentChoice, m_loadFlags) == 44);
