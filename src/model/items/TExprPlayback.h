#pragma once

// What a direction does when it is played (16 bytes, packed): the MIDI
// actions sent at its time (bank and program change, controller, key switch,
// channel) and the pitch, velocity and duration changes it imposes on the
// notes that follow. Numbers that select a MIDI value are stored plus 1, and
// 0 means not used. Expressions and the expression library embed one.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace juce { class XmlElement; }
struct TPlayback;

#pragma pack(push, 1)

struct TExprPlayback
{
    static constexpr int DEFAULT_KS_VELOCITY = 80;
    // The key-switch values that switch the voices' second outputs on and off.
    static constexpr int KS_UNISON_ON = 127;
    static constexpr int KS_UNISON_OFF = 128;

    // The four list choices below are read unsigned: a list's last entries
    // store 128 ("Unison Off", controller 127, program 127).
    std::uint8_t m_bank;         // bank to select, plus 1
    std::uint8_t m_prgChg;       // program change, plus 1
    std::uint8_t m_ctrlNum;      // controller number, plus 1
    std::int8_t m_ctrlValue;
    std::uint8_t m_ksPitch;      // key-switch note 0-125, plus 1; 127 "Unison On", 128 "Unison Off"
    std::int8_t m_ksVelocity;
    std::int16_t m_ksDuration;
    std::int8_t m_channelNum;    // channel, plus 1; 0 = the voice's own
    std::int8_t m_pitchOffset;   // pitch change for the notes that follow
    std::int8_t m_latch;         // no return to the track's default key switch
    std::int8_t m_velType;       // 0 none, else the velocity mode plus 1
    std::uint8_t m_velValue;     // the amount as a signed byte (-127..127); read it through GetVelocityAmount
    std::int8_t m_durType;       // 0 none, 1 play the notes at m_durValue
    std::uint8_t m_durValue;     // percent of the note value
    std::uint8_t m_reserved;

    // All zero but the key-switch velocity, which is 80.
    void Init();

    // The velocity amount, -127 to 127: the byte is read signed, so that
    // "Add to velocity -20" stays 20 softer (files keep the byte as it is).
    int GetVelocityAmount() const { return static_cast<std::int8_t> (m_velValue); }
    // Stores an amount, clamped to -127..127, as its signed byte.
    void SetVelocityAmount (int amount);

    // Writes the record as attributes of the element, in the record's order.
    void WriteXml (juce::XmlElement& element) const;
    // Reads them back: missing bytes give 0 ("ksVelocity" 80), "voiceSlot"
    // is read in place of "channelNum" when present, and the velocity and
    // duration fields stay as they were when missing.
    void ReadXml (const juce::XmlElement& element);

    // Fills a track's articulation record from this one; always true.
    bool ToArticulationEvent (TPlayback& out) const;
    // Takes what a track's playing technique does. Answers whether the
    // technique sends anything at the note's time (a key switch, a channel,
    // a program or a controller), which makes an expression a playback event.
    bool FromTechnique (const TPlayback& technique);
};

#pragma pack(pop)

static_assert (sizeof (TExprPlayback) == 16);
static_assert (std::is_trivially_copyable_v<TExprPlayback>);
static_assert (offsetof (TExprPlayback, m_ksDuration) == 6);
static_assert (offsetof (TExprPlayback, m_channelNum) == 8);
static_assert (offsetof (TExprPlayback, m_velType) == 11);
static_assert (offsetof (TExprPlayback, m_durValue) == 14);
