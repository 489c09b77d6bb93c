#pragma once

// A chord suffix definition (type 14, 66 bytes and 14 more for each
// element past the first): how one chord quality text is composed, as an
// id, a pitch count, a set of scale bits and positioned pieces of text,
// each in its own font. Only the record and its "Suffix" element; it
// draws nothing. It stands on the score-item header, not the bar item's.

#include "model/items/CBarItem.h"
#include "render/TFontInfo.h"

#pragma pack(push, 1)

// One piece of a suffix: its offsets, its font and which text piece it is.
struct TSuffixElement
{
    std::int16_t hOffset;
    std::int16_t vOffset;
    TFontInfo font;
    std::uint8_t eIndex;
    std::uint8_t unused[3];
};

struct CSuffix : CScoreItem
{
    static constexpr int RECORD_LENGTH = 66;
    static constexpr int ELEMENTS_AT = 52;
    static constexpr int ELEMENT_SIZE = 14;

    std::int16_t m_uniqueID;        // 12
    std::uint8_t m_upperRoot;       // 14: kept as read
    std::uint8_t m_numElements;     // 15: elements that follow
    std::uint8_t m_numPitches;      // 16: kept as read
    std::uint8_t m_unused[3];       // 17
    std::int32_t m_scaleBits;       // 20: kept as read
    std::uint8_t m_reserved[28];    // 24
    TSuffixElement m_elements[1];   // 52: the first element; more follow in a longer record

    // How many elements the record's length has room for.
    int GetElementRoom() const;
    // Element i, which must lie inside the record.
    TSuffixElement& Element (int i);
    const TSuffixElement& Element (int i) const;

    // In a track-bar's buffer a suffix is handled as every record there:
    // the bar item's operations on the header bytes (old files, selection,
    // clock and slot); its own fields and its element are its own.
    struct Ops : CScoreItem::Ops
    {
        static void WriteXml (const CSuffix& self, juce::XmlElement& element);
        static void ReadXml (CSuffix& self, const juce::XmlElement& element);
        static void Draw (CSuffix& self);
        static void DrawDragging (CSuffix& self);
        static bool HitTest (CSuffix& self, juce::Point<int> point, int part);
        static void Select (CSuffix& self);
        static void SelectPart (CSuffix& self, int part);
        static void DeSelect (CSuffix& self);
        static void DeSelectPart (CSuffix& self, int part);
        static void SetSelected (CSuffix& self, bool selected);
        static bool IsSelected (const CSuffix& self);
        static void SetClock (CSuffix& self, int clock);
        static bool IsDeleted (const CSuffix& self);
        static bool HitsRect (const CSuffix& self, const juce::Rectangle<int>& rect);
        static int GetClock (const CSuffix& self);
        static int GetSlot (const CSuffix& self);
        static int GetPlayClock (const CSuffix& self);
        static int GetColor (const CSuffix& self);
        static void SetColor (CSuffix& self, int color);
        static TItemSV GetItemSV (const CSuffix& self);
        static int GetSVCode (const CSuffix& self);
        static bool IsCollisionAware (const CSuffix& self);
        static bool IsMuted (const CSuffix& self);
        static bool IsValid (const CSuffix& self);
        static float Scale (const CSuffix& self, float value);
        static void ReadMacHeader (CSuffix& self, CBinStream& stream, int capacity);
        static void ReadMacBody (CSuffix& self, CBinStream& stream, int capacity);
        static void ReadMac (CSuffix& self, CScore* score, CBinStream& stream, int capacity);
        static void SwapMacFields (CSuffix& self, int fileVersion, int capacity);
        static void UpgradeMacRecord (CSuffix& self, int fileVersion, int capacity);
    };
};

#pragma pack(pop)

static_assert (sizeof (TSuffixElement) == CSuffix::ELEMENT_SIZE);
static_assert (sizeof (CSuffix) == CSuffix::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CSuffix>);
STAVERLY_ASSERT_OFFSET (CSuffix, m_uniqueID, 12)
STAVERLY_ASSERT_OFFSET (CSuffix, m_numElements, 15)
STAVERLY_ASSERT_OFFSET (CSuffix, m_scaleBits, 20)
STAVERLY_ASSERT_OFFSET (CSuffix, m_elements, CSuffix::ELEMENTS_AT)
