#pragma once

#include "model/items/CBarItem.h"
#include "model/items/ItemFieldOffsets.h"

struct CStaff;

#pragma pack(push, 1)

// A key change (type 23, 32 bytes) at a slot of a track-bar, as a rule at the
// start of a bar: the new key, the key it replaces, the concert key of a
// transposed track and how the change is shown. Keys are rows of gKeyTable:
// 0 C, 1-7 one to seven flats, 8-14 one to seven sharps, 15 the extra key.
// The voice bits are always 0.
struct CKeySig : CBarItem
{
    static constexpr int RECORD_LENGTH = 32;

    // Bits of m_flags2 (byte 23).
    static constexpr std::uint8_t DONT_SHOW = 0x01;
    static constexpr std::uint8_t WARNING = 0x02;
    static constexpr std::uint8_t BEFORE_BAR = 0x04;   // stands before the bar line; draws no naturals
    static constexpr std::uint8_t CANCEL_MASK = 0x18;  // bits 3-4: the cancel type
    static constexpr int CANCEL_SHIFT = 3;
    static constexpr std::uint8_t OPAQUE = 0x20;
    static constexpr std::uint8_t COURTESY = 0x40;     // at the end of the bar before
    static constexpr std::uint8_t MINOR = 0x80;

    std::int8_t m_key;            // 20: the new key, 0-15
    std::int8_t m_prevKey;        // 21: the key in force before (its accidentals are cancelled)
    std::int8_t m_concertKey;     // 22: the key at concert pitch
    std::uint8_t m_flags2;        // 23: the bits above
    std::uint8_t m_clef;          // 24: clef stored with the change (drawing uses the one in force)
    std::uint8_t m_numSpaces;     // 25: width in staff font sizes, set by the bar layout
    std::int16_t m_hOffset;       // 26: horizontal offset, sixteenths of a space
    std::int16_t m_oldOffset;     // 28: second offset of the old format
    std::uint8_t m_atonal;        // 30: the bar has no key: no accidentals, no naturals
    std::uint8_t m_reserved31;    // 31

    bool HasFlag (std::uint8_t bit) const { return (m_flags2 & bit) != 0; }
    void SetFlag (std::uint8_t bit, bool on);
    // 0: no naturals; 1: a smaller key of the same kind cancels every old
    // accidental; 2: only those the new key drops. A change between sharps
    // and flats (or to C) cancels everything under 1 and 2.
    int GetCancelType() const { return (m_flags2 & CANCEL_MASK) >> CANCEL_SHIFT; }
    void SetCancelType (int type);

    // The symbols the change draws, naturals included; bar layout reserves
    // room for them.
    int GetNumSymbols() const;

    // The x at which the signature stands, view units: at the start of the
    // current measure's note area plus the offset, or, for a courtesy
    // signature, back from the measure's end by its symbols and the gap to
    // the bar line (wider after an end-repeat bar line).
    float GetDrawX (const CStaff& staff) const;

    // The measures the change governs, the signature lying in the current
    // track-bar: from its own to the one of the next key signature of the
    // track; its own alone when there is none.
    void GetAffectedBars (int& first, int& last) const;

    struct Ops : CBarItem::Ops
    {
        static void Draw (CKeySig& self);
        // A double-click sets the key signature through the Measures menu.
        static void EditAction (CKeySig& self);
        static void Delete (CKeySig& self);
        static int GetHOffset (const CKeySig& self);
        static void SetHOffset (CKeySig& self, int value);
        static int GetValue (const CKeySig& self);
        static void SetValue (CKeySig& self, int value);
        static void SetVoice (CKeySig& self, int voice);
        static bool IsMovable (const CKeySig& self);
        static bool IsRangeSelectable (const CKeySig& self);
        static void SwapMacFields (CKeySig& self, int fileVersion, int capacity);
        static void WriteXml (const CKeySig& self, juce::XmlElement& element);
        static void ReadXml (CKeySig& self, const juce::XmlElement& element);
    };
};

#pragma pack(pop)

static_assert (sizeof (CKeySig) == CKeySig::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CKeySig>);
STAVERLY_ASSERT_OFFSET (CKeySig, m_key, KeySigField::VALUE)
STAVERLY_ASSERT_OFFSET (CKeySig, m_flags2, KeySigField::FLAGS)
STAVERLY_ASSERT_OFFSET (CKeySig, m_hOffset, KeySigField::H_OFFSET)
STAVERLY_ASSERT_OFFSET (CKeySig, m_atonal, KeySigField::ATONAL)
STAVERLY_ASSERT_OFFSET (CKeySig, m_prevKey, KeySigField::PREV_KEY)
STAVERLY_ASSERT_OFFSET (CKeySig, m_concertKey, KeySigField::CONCERT_KEY)
STAVERLY_ASSERT_OFFSET (CKeySig, m_clef, KeySigField::CLEF)
STAVERLY_ASSERT_OFFSET (CKeySig, m_numSpaces, KeySigField::NUM_SPACES)
static_assert (CKeySig::WARNING == KeySigField::WARNING && CKeySig::BEFORE_BAR == KeySigField::BEFORE_BAR
               && CKeySig::DONT_SHOW == KeySigField::DONT_SHOW && CKeySig::COURTESY == KeySigField::COURTESY
               && CKeySig::OPAQUE == KeySigField::OPAQUE && CKeySig::CANCEL_MASK == KeySigField::CANCEL_MASK);
