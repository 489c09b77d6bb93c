#pragma once

// An ending (type 50, 114 bytes, on the jump fields): the numbered bracket
// of a repeat ("1.", "2.") above the first shown staff of a system over one
// or more measures: a line with an optional hook down at each end and a
// text at its start. Kind 9 is a first ending, 10 a final one; the jump's
// target bar field holds the number of measures it spans. A bracket that
// runs on over later systems keeps a height per continuation piece.

#include "items/CJumper.h"
#include "render/TFontInfo.h"

#include <juce_graphics/juce_graphics.h>

#pragma pack(push, 1)

struct CEnding : CJumper
{
    static constexpr int RECORD_LENGTH = 114;
    static constexpr int TEXT_BYTES = 32;
    static constexpr int NUM_PIECES = 16;
    static constexpr int EDIT_ENDING_COMMAND = 13060;
    // A new ending's look.
    static constexpr int NEW_HOOK = 250;
    static constexpr int NEW_END_H_OFFSET = -36;
    static constexpr int NEW_V_OFFSET = 400;
    static constexpr int NEW_TEXT_H_OFFSET = 50;
    static constexpr int NEW_TEXT_V_OFFSET = -250;
    // The start hook is never dragged shorter.
    static constexpr int MIN_START_HOOK = 200;
    // Hit parts: the hook ends, the line's ends, the text, the line; 5 + n
    // the line of continuation piece n.
    static constexpr int START_HOOK_PART = 0;
    static constexpr int START_PART = 1;
    static constexpr int END_PART = 2;
    static constexpr int END_HOOK_PART = 3;
    static constexpr int TEXT_PART = 4;
    static constexpr int LINE_PART = 5;

    std::int16_t m_startHOffset;               // 30: score units from the measure's left edge
    std::int16_t m_startHeight;                // 32: start hook, sixteenths (0 none)
    std::int16_t m_endHOffset;                 // 34: score units from the last measure's right edge
    std::int16_t m_endHeight;                  // 36: end hook (0: an open ending)
    std::int16_t m_vOffset;                    // 38: line height above the top staff, sixteenths
    std::int16_t m_textHOffset;                // 40: score units from the bracket's start
    std::int16_t m_textVOffset;                // 42: sixteenths above the line
    TFontInfo m_font;                          // 44
    char m_text[TEXT_BYTES];                   // 50: UTF-8, terminated
    std::int16_t m_lineVOffsets[NUM_PIECES];   // 82: piece n's height - 400 (n 1-15)

    // Makes a jump record a new first ending over one measure.
    void InitType (int kind);
    juce::String GetText() const;
    // Stores at most 31 bytes of whole characters.
    void SetText (const juce::String& text);
    // The line's start and end on the current system (gContinuation: the
    // piece on the n-th system after the first).
    void GetLinePoints (juce::Point<int>& start, juce::Point<int>& end) const;
    // The score's ending font of the active set (the text font without a score).
    static TFontInfo EndingFont();

    struct Ops : CJumper::Ops
    {
        static void DrawBody (CEnding& self, bool continuation);
        static void EditAction (CEnding& self);
        static void GetBounds (const CEnding& self, juce::Rectangle<int>& bounds);
        static void AddUpdateRect (CEnding& self);
        static bool PointInside (CEnding& self, juce::Point<int> point);
        static bool HitTestPart (CEnding& self, juce::Point<int> point);
        static int GetHOffset (const CEnding& self);
        static void SetHOffset (CEnding& self, int value);
        static int GetVOffset (const CEnding& self);
        static void SetVOffset (CEnding& self, int value);
        static int GetBarSpan (const CEnding& self);
        static int GetEndHOffset (const CEnding& self);
        static void SetEndHOffset (CEnding& self, int value);
        static void BeginDrag (CEnding& self, const TDragInfo& press);
        static void MoveTo (CEnding& self, const TDragInfo& step);
        static void Drop (CEnding& self, TDropState& drop);
        static void SwapMacFields (CEnding& self, int fileVersion, int capacity);
        static void ConvertOldFont (CEnding& self, std::span<const TFontStorage> fontTable);
        static void WriteXml (const CEnding& self, juce::XmlElement& element);
        static void ReadXml (CEnding& self, const juce::XmlElement& element);
    };
};

#pragma pack(pop)

static_assert (sizeof (CEnding) == CEnding::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CEnding>);
STAVERLY_ASSERT_OFFSET (CEnding, m_kind, EndingField::KIND)
STAVERLY_ASSERT_OFFSET (CEnding, m_targetBar, EndingField::BAR_SPAN)
STAVERLY_ASSERT_OFFSET (CEnding, m_startHOffset, EndingField::H_OFFSET)
STAVERLY_ASSERT_OFFSET (CEnding, m_endHOffset, EndingField::END_H_OFFSET)
STAVERLY_ASSERT_OFFSET (CEnding, m_vOffset, EndingField::V_OFFSET)
STAVERLY_ASSERT_OFFSET (CEnding, m_textVOffset, EndingField::TEXT_V_OFFSET)
STAVERLY_ASSERT_OFFSET (CEnding, m_font, 44)
STAVERLY_ASSERT_OFFSET (CEnding, m_text, EndingField::TEXT)
STAVERLY_ASSERT_OFFSET (CEnding, m_lineVOffsets, 82)
