#pragma once

// A line break (type 228, 28 bytes): a system or page break set in a part
// score, kept hidden at clock 0 of the main score's track-bar of the part's
// track. Extracting the part turns it into that measure's break. Never drawn,
// and the user's delete passes it by.

#include "model/items/CBarItem.h"
#include "model/items/ItemFieldOffsets.h"

#pragma pack(push, 1)

struct CLineBreak : CBarItem
{
    static constexpr int RECORD_LENGTH = 28;

    // The measure's break kind: 1 page break after it, 2 system break after
    // it, 3 it starts a system of numBars measures.
    std::int32_t m_breakType;           // 20
    std::int16_t m_numBars;             // 24: kind 3 only (at most 255), else 0
    std::int16_t m_reserved;            // 26: 0

    struct Ops : CBarItem::Ops
    {
        static void Draw (CLineBreak& self);
        static void EditAction (CLineBreak& self);
        static void GetBounds (const CLineBreak& self, juce::Rectangle<int>& bounds);
        static void WriteXml (const CLineBreak& self, juce::XmlElement& element);
        static void ReadXml (CLineBreak& self, const juce::XmlElement& element);
        static void Delete (CLineBreak& self);
    };
};

#pragma pack(pop)

static_assert (sizeof (CLineBreak) == CLineBreak::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CLineBreak>);
STAVERLY_ASSERT_OFFSET (CLineBreak, m_breakType, 20)
STAVERLY_ASSERT_OFFSET (CLineBreak, m_numBars, 24)
