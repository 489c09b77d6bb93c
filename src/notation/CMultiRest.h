#pragma once

// A multi-measure rest (type 39, 26 bytes): in the first track-bar of a run
// of empty measures that the score's multi-rest pass shows as one
// (CScoreMultiRests; the measure's multiBarAmount counts the run). Draws the
// thick rest bar with its end strokes, the number of measures, optionally
// the range of bar numbers, and "Tacet" when the rest covers the whole
// score; plain, slanted (jazz) or in brush strokes with the groove set.

#include "model/items/CBarItem.h"
#include "model/items/ItemFieldOffsets.h"

#include <juce_graphics/juce_graphics.h>

#pragma pack(push, 1)

struct CMultiRest : CBarItem
{
    static constexpr int RECORD_LENGTH = 26;
    // Bits of m_options.
    static constexpr std::uint8_t IS_JAZZ = 0x01;       // slanted bar
    static constexpr std::uint8_t SHOW_RANGE = 0x02;    // the range of bar numbers
    static constexpr std::uint8_t SHOW_BELOW = 0x04;    // the count below the staff, the range above
    static constexpr int END_CAP_SHIFT = 3;             // bits 3-4: 0 thin strokes, 1 and 3 thick, 2 none
    static constexpr std::uint8_t HIDE_MAIN = 0x20;     // no count; kept only with SHOW_RANGE
    // Hit parts.
    static constexpr int LEFT_END = 0;
    static constexpr int BODY = 1;
    static constexpr int RIGHT_END = 100;
    // The command of the multi-rest settings.
    static constexpr int SETTINGS_COMMAND = 13071;

    std::uint8_t m_options;     // 20
    std::uint8_t m_pctWidth;    // 21: width in percent of the room, 10-100; 0 = the score's default
    std::int16_t m_hOffset;     // 22: the inset on each side the last layout found (written by layout)
    std::int16_t m_vOffset;     // 24: extra distance of the count, sixteenths of a scaled unit

    bool HasOption (std::uint8_t bit) const { return (m_options & bit) != 0; }
    void SetOption (std::uint8_t bit, bool on);
    int GetEndCap() const { return (m_options >> END_CAP_SHIFT) & 3; }
    void SetEndCap (int cap);

    // The bar's start and end points (view units) in the current measure on
    // the current staff; fills a missing width from the score and stores the inset.
    void GetLinePoints (juce::Point<int>& start, juce::Point<int>& end);

    struct Ops : CBarItem::Ops
    {
        static void Draw (CMultiRest& self);
        static void EditAction (CMultiRest& self);
        static bool PointInside (CMultiRest& self, juce::Point<int> point);
        static void GetBounds (const CMultiRest& self, juce::Rectangle<int>& bounds);
        static int GetHOffset (const CMultiRest& self);
        static int GetVOffset (const CMultiRest& self);
        static void BeginDrag (CMultiRest& self, const TDragInfo& press);
        static void MoveTo (CMultiRest& self, const TDragInfo& step);
        static void Drop (CMultiRest& self, TDropState& drop);
        static void SwapMacFields (CMultiRest& self, int fileVersion, int capacity);
        static void WriteXml (const CMultiRest& self, juce::XmlElement& element);
        static void ReadXml (CMultiRest& self, const juce::XmlElement& element);
        static void Delete (CMultiRest& self);
    };
};

#pragma pack(pop)

static_assert (sizeof (CMultiRest) == CMultiRest::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CMultiRest>);
STAVERLY_ASSERT_OFFSET (CMultiRest, m_options, 20)
STAVERLY_ASSERT_OFFSET (CMultiRest, m_pctWidth, 21)
STAVERLY_ASSERT_OFFSET (CMultiRest, m_hOffset, 22)
STAVERLY_ASSERT_OFFSET (CMultiRest, m_vOffset, 24)
