#pragma once

// The base of the score's structure records that live by value in the
// score's arrays: tracks, track-bars, measures, systems, pages and staves.
// It adds to the common header the element's number (its index in its
// array), a selection bit and a last-element bit.

#include "model/items/CScoreItem.h"

// Bits of the element flag byte.
constexpr std::uint8_t ARRAY_ITEM_SELECTED = 0x01;   // bit 0
constexpr std::uint8_t ARRAY_ITEM_LAST     = 0x04;   // bit 2: last element of its array

#pragma pack(push, 1)

// The element header: 16 bytes.
struct CArrayItem : CScoreItem
{
    // Index in the array (bar, track, system, page or staff number); -1 in a
    // track-bar's bar or track reference means the current one.
    std::int16_t m_number;
    // Bit 0 selected; bit 2 the last element of its array.
    std::uint8_t m_elementFlags;
    // Belongs to the derived class.
    std::uint8_t m_classByte;

    // Type code 0, length 16; derived classes install their own code and length.
    CArrayItem() noexcept;

    // The element behaviour; structure classes derive their Ops from these.
    struct Ops : CScoreItem::Ops
    {
        static void ReleaseData (CArrayItem& self);
        static void SetSelected (CArrayItem& self, bool selected);
        static bool IsSelected (const CArrayItem& self);
        static bool IsDeleted (const CArrayItem& self);
        static bool CopyTo (const CArrayItem& self, CScoreItem& target);
        static void WriteXml (const CArrayItem& self, juce::XmlElement& element);
        static void ReadXml (CArrayItem& self, const juce::XmlElement& element);
    };

    bool IsLastElement() const { return (m_elementFlags & ARRAY_ITEM_LAST) != 0; }
    void SetLastElement (bool last);
};

#pragma pack(pop)

static_assert (sizeof (CArrayItem) == ARRAY_ITEM_HEADER_SIZE);
static_assert (std::is_trivially_copyable_v<CArrayItem>);
STAVERLY_ASSERT_OFFSET (CArrayItem, m_number, 12)
STAVERLY_ASSERT_OFFSET (CArrayItem, m_elementFlags, 14)
STAVERLY_ASSERT_OFFSET (CArrayItem, m_classByte, 15)
