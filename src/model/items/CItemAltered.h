#pragma once

// A part alteration (type 224, "PartAlter", 58 bytes): how one item of the
// main score is placed differently in a part score. It stands, hidden, in the
// main score: in the bar-level list for alterations of kind 1, else in the
// track-bar of the altered item's track and measure. The header's voice and
// alteration id, with the record's type and index, name the altered item;
// which values it keeps is the altered class's business. Never drawn, and
// the user's delete passes it by.

#include "model/items/CBarItem.h"
#include "model/items/ItemFieldOffsets.h"

#pragma pack(push, 1)

struct CItemAltered : CBarItem
{
    static constexpr int RECORD_LENGTH = 58;
    static constexpr int MAX_VALUES = 16;
    // The kind of alterations kept in a measure's bar-level list.
    static constexpr int BAR_LEVEL_KIND = 1;

    std::int16_t m_alteredType;         // 20: type code of the altered item (37 expression, 10 bar number, ...)
    std::int16_t m_index;               // 22: alteration index the altered class chooses
    std::int16_t m_numOffsets;          // 24: values in use, 0-16
    std::int16_t m_values[MAX_VALUES];  // 26: in the altered item's own order

    // numOffsets = count (at most 16; nothing for a count below 1) and the
    // first count values copied in.
    void SetValues (int count, const std::int16_t* values);
    // Value n (0-15); 0 outside.
    int GetValue (int n) const;
    // The record as a fresh, zeroed alteration of a type, index, voice (0-7)
    // and alteration id (0-15).
    void InitAlteration (int alteredType, int index, int voice, int alterId);

    struct Ops : CBarItem::Ops
    {
        static void Draw (CItemAltered& self);
        static void EditAction (CItemAltered& self);
        static void GetBounds (const CItemAltered& self, juce::Rectangle<int>& bounds);
        static int GetKind (const CItemAltered& self);
        static void SetKind (CItemAltered& self, int kind);
        static void WriteXml (const CItemAltered& self, juce::XmlElement& element);
        static void ReadXml (CItemAltered& self, const juce::XmlElement& element);
        static void Delete (CItemAltered& self);
    };
};

#pragma pack(pop)

static_assert (sizeof (CItemAltered) == CItemAltered::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CItemAltered>);
STAVERLY_ASSERT_OFFSET (CItemAltered, m_alteredType, ItemAlteredField::KIND)
STAVERLY_ASSERT_OFFSET (CItemAltered, m_index, ItemAlteredField::INDEX)
STAVERLY_ASSERT_OFFSET (CItemAltered, m_numOffsets, ItemAlteredField::NUM_OFFSETS)
STAVERLY_ASSERT_OFFSET (CItemAltered, m_values, ItemAlteredField::VALUES)
