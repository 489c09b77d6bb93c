#pragma once

// An octave line (type 25, 98 bytes): a sign ("8va", "8vb", "15ma", "15mb"
// or their short forms) at its start and, when asked, a solid or dashed
// line with a hook to an end bar and slot, possibly across systems, each
// later system's segment with its own offsets. Its pitch offset shifts the
// sounding pitch of the notes under it.

#include "model/items/CBarItem.h"

#include <juce_graphics/juce_graphics.h>

#pragma pack(push, 1)

struct COttava : CBarItem
{
    static constexpr int RECORD_LENGTH = 98;
    static constexpr int NUM_SEGMENTS = 16;
    // Bits of the flag byte.
    static constexpr std::uint8_t DASHED = 0x01;
    static constexpr std::uint8_t SHOW_VA = 0x02;
    static constexpr std::uint8_t SHOW_BRACKETS = 0x04;
    static constexpr std::uint8_t COURTESY = 0x08;
    static constexpr int TYPE_SHIFT = 6;
    // Kinds.
    static constexpr int OTTAVA_ALTA = 0;
    static constexpr int OTTAVA_BASSA = 1;
    static constexpr int QUINDICESIMA_ALTA = 2;
    static constexpr int QUINDICESIMA_BASSA = 3;
    // Handles: the sign, the hook, a continuation segment's line (+ n).
    static constexpr int SIGN_HANDLE = 1;
    static constexpr int HOOK_HANDLE = 2;
    static constexpr int SEGMENT_HANDLE = 200;
    // The end stays this far after the start in its own bar.
    static constexpr int MIN_END_SLOTS = 150;
    // The command of the ottava dialog.
    static constexpr int EDIT_OTTAVA_COMMAND = 0x330C;

    std::uint8_t m_ottavaFlags;                   // 20: bits above, type in bits 6-7
    std::uint8_t m_chainNumber;                   // 21: binary formats only
    std::int16_t m_vOffset;                       // 22: percent of the staff font size from the top
    std::int16_t m_lineVOffset;                   // 24: stored and written
    std::int16_t m_pitchOffset;                   // 26: semitones
    std::int16_t m_endSlot;                       // 28
    std::int16_t m_endClock;                      // 30
    std::int16_t m_endBar;                        // 32: bars on
    std::int16_t m_lineXOffsets[NUM_SEGMENTS];    // 34: continuation segments (entry 0 unused)
    std::int16_t m_lineVOffsets[NUM_SEGMENTS];    // 66

    int GetOttavaType() const { return m_ottavaFlags >> TYPE_SHIFT; }
    void SetOttavaType (int type);
    bool HasFlag (std::uint8_t bit) const { return (m_ottavaFlags & bit) != 0; }
    void SetFlag (std::uint8_t bit, bool on);
    // The semitones a kind sounds away from the written pitch.
    static int PitchOffsetOf (int type);
    // The sign of a kind with or without "va" ("8vb" and "15mb" under the staff).
    static std::uint16_t SignOf (int type, bool showVA);

    // The dialog's segment offsets: segment 0 is vOffset, n the entry n.
    int GetSegmentVOffset (int segment) const;
    void SetSegmentVOffset (int segment, int value);
    void SetAllLineVOffsets (int value);

    // The box of a part on the current system (1 the sign, 2 the hook, any
    // other the whole line), on the system of the span being drawn
    // (gContinuation: 0 the first, n the n-th one after it).
    void GetOttavaBounds (juce::Rectangle<int>& bounds, int part) const;
    // The end follows a drag to a bar and slot: nothing before the
    // ottava's bar; in its own bar at least MIN_END_SLOTS after its slot.
    void DragEndTo (int pointerBar, int slot, int pointerOffset);
    // A version-2 record: the end position split into bar and slot, the
    // pitch offset by kind, vOffset lowered by 100.
    void ConvertV2 (int endPosition);

    struct Ops : CBarItem::Ops
    {
        static void EditAction (COttava& self);
        static void GetPartBounds (const COttava& self, juce::Rectangle<int>& bounds, int part);
        static void GetBounds (const COttava& self, juce::Rectangle<int>& bounds);
        static int GetKind (const COttava& self);
        static void SetKind (COttava& self, int kind);
        static int GetVOffset (const COttava& self);
        static void SetVOffset (COttava& self, int value);
        static int GetBarSpan (const COttava& self);
        static void SetBarSpan (COttava& self, int value);
        static int GetEndSlot (const COttava& self);
        static void SetEndSlot (COttava& self, int value);
        static void SetEnd (COttava& self, int barSpan, int endSlot);
        static void DrawBody (COttava& self, bool continuation);
        static bool HitTestPart (COttava& self, juce::Point<int> point);
        static void BeginDrag (COttava& self, const TDragInfo& press);
        static void MoveTo (COttava& self, const TDragInfo& step);
        static void WriteXml (const COttava& self, juce::XmlElement& element);
        static void ReadXml (COttava& self, const juce::XmlElement& element);
        static void SwapMacFields (COttava& self, int fileVersion, int capacity);
        static void Drop (COttava& self, TDropState& drop);
    };
};

#pragma pack(pop)

static_assert (sizeof (COttava) == COttava::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<COttava>);
STAVERLY_ASSERT_OFFSET (COttava, m_ottavaFlags, 20)
STAVERLY_ASSERT_OFFSET (COttava, m_vOffset, 22)
STAVERLY_ASSERT_OFFSET (COttava, m_pitchOffset, 26)
STAVERLY_ASSERT_OFFSET (COttava, m_endSlot, 28)
STAVERLY_ASSERT_OFFSET (COttava, m_endBar, 32)
STAVERLY_ASSERT_OFFSET (COttava, m_lineXOffsets, 34)
STAVERLY_ASSERT_OFFSET (COttava, m_lineVOffsets, 66)
