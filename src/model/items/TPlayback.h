#pragma once

// How the playback performs one articulation or marked item (32 bytes,
// packed): the MIDI channel, key switches, controllers and program switches
// sent before the note, and the changes to attack, duration and velocity.
// Tracks keep two tables of 64 of them (TSoundMap); note marks, slurs,
// symbols and expressions embed one.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace juce { class XmlElement; }

#pragma pack(push, 1)

struct TPlayback
{
    static constexpr std::uint8_t DURATION_FLAG = 2;   // m_durValue applies
    static constexpr std::uint8_t VELOCITY_FLAG = 4;   // m_velocityType and m_velValue apply
    static constexpr std::uint8_t PAUSE_FLAG = 0x20;   // the music holds for m_pauseValue tenths of a second

    std::uint8_t m_flags;
    std::int8_t m_channel;            // -1 not set
    // The key switch, controller and program bytes hold a list choice plus
    // 1 (0 = none) and reach 128 ("Unison Off", controller or program 127):
    // they are unsigned.
    std::uint8_t m_keySwitch[2];      // MIDI key plus 1; 0 = none
    std::uint8_t m_ctrlNum[2];        // controller number plus 1; 0 = none
    std::uint8_t m_ctrlValue[2];
    std::uint8_t m_pauseValue;
    std::uint8_t m_velocityType;
    std::int8_t m_tremolo;
    std::int8_t m_offsetClock[2];     // clocks added to the note's start [0] and end [1]
    std::uint8_t m_prgSwitch[2];      // program plus 1; 0 = none
    std::uint8_t m_index;             // the record's own entry in its table
    std::uint8_t m_keySwitchVel[2];
    std::uint8_t m_spare18;
    std::uint8_t m_bankIndex[2];
    std::uint8_t m_spare21[3];
    std::int16_t m_attackFromValue;
    std::int16_t m_attackToValue;
    std::int16_t m_durValue;          // percent of the written duration; 0 = unchanged
    std::int16_t m_velValue;

    // Writes the attributes into a "Playback" element: "index" always, the
    // others only when not 0.
    void WriteXml (juce::XmlElement& element) const;
    // Reads them back: a missing "index" keeps the index, every other missing
    // attribute gives 0; "voiceNumber" wins over "channelNumber".
    void ReadXml (const juce::XmlElement& element);
};

#pragma pack(pop)

static_assert (sizeof (TPlayback) == 32);
static_assert (std::is_trivially_copyable_v<TPlayback>);
static_assert (offsetof (TPlayback, m_index) == 15);
static_assert (offsetof (TPlayback, m_bankIndex) == 19);
static_assert (offsetof (TPlayback, m_attackFromValue) == 24);
static_assert (offsetof (TPlayback, m_velValue) == 30);
