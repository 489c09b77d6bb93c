#pragma once

#include "model/items/ItemFieldOffsets.h"
#include "notation/CRawHead.h"

struct TDragInfo;
struct TPlacement;

#pragma pack(push, 1)

// The rest of one voice on one staff (type 128, 26 bytes and its marks): the
// rhythm of CRawHead, one staff position and the slur and bend links. It
// carries marks of codes 39-44 only (fermatas, pedal marks, breath mark,
// caesura).
struct CRest : CRawHead
{
    static constexpr int FIXED_SIZE = 26;

    // Bits of the link byte.
    static constexpr std::uint8_t SLUR_IN = 0x01;
    static constexpr std::uint8_t SLUR_OUT = 0x02;
    static constexpr std::uint8_t BEND_IN = 0x04;
    static constexpr std::uint8_t BEND_OUT = 0x08;

    std::int8_t m_sPos;        // 24: half spaces from the middle line, upward positive
    std::uint8_t m_links;      // 25: bits above

    // The first rest glyph (double whole rest); value index n draws this + n.
    static constexpr std::uint16_t FIRST_GLYPH = 0xE4E2;

    // Sets up a new rest from an input position: value = the tool's value
    // (rests 9-17) + 7 in four bits, dots and ratio, and the position (the
    // one placed at, else 8 above 3, -8 below -3, 0 between); fixed.
    void InitFromPlacement (const TPlacement& placement);

    // The position the rest is drawn at: moved away from 0 onto a line when
    // odd, two steps higher for a whole rest.
    int GetDrawnPos() const;

    bool HasLink (std::uint8_t bit) const { return (m_links & bit) != 0; }
    void SetLink (std::uint8_t bit, bool on);


    // The record length an element needs: 26 + the kept marks.
    static int GetXmlRecordLength (const juce::XmlElement& element);

    struct Ops : CRawHead::Ops
    {
        // A mark's drag on a mark, else the plain drag.
        static CDragTask* CreateDragTask (CRest& self);
        // The drag step: horizontally the slot moves by the slot delta,
        // vertically the position moves one step toward the pointer's.
        static void MoveTo (CRest& self, const TDragInfo& step);
        // Arrow keys: dy steps up or down.
        static void Nudge (CRest& self, int dx, int dy);
        static int GetFixedSize (const CRest& self);
        static void Draw (CRest& self);
        // A double-click on its marks edits them.
        static void EditAction (CRest& self);
        static void GetBounds (const CRest& self, juce::Rectangle<int>& bounds);
        static bool PointInside (CRest& self, juce::Point<int> point);
        static int GetStaffPos (const CRest& self);
        static int GetPartStaffPos (const CRest& self, int part);
        static void SetStaffPos (CRest& self, int position);
        static void SwapMacFields (CRest& self, int fileVersion, int capacity);
        static void WriteXml (const CRest& self, juce::XmlElement& element);
        // Never writes past the record's length on entry; marks that do not
        // fit are dropped.
        static void ReadXml (CRest& self, const juce::XmlElement& element);
    };
};

#pragma pack(pop)

static_assert (sizeof (CRest) == CRest::FIXED_SIZE);
static_assert (std::is_trivially_copyable_v<CRest>);
STAVERLY_ASSERT_OFFSET (CRest, m_rhythmFlags, RestField::GRACE)
STAVERLY_ASSERT_OFFSET (CRest, m_valueFlags, RestField::OPTIONS)
STAVERLY_ASSERT_OFFSET (CRest, m_sPos, RestField::STAFF_POS)
STAVERLY_ASSERT_OFFSET (CRest, m_links, RestField::BENDS)
