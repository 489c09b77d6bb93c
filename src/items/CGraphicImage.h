#pragma once

// A placed picture (type 80, 36 bytes): a picture of the score's picture
// store, named by its unique id, either on a page at a page position (a
// page item) or at a staff position in a measure (an item of a track-bar).
// It can be framed with a border, drawn opaque, resized and moved.
//
// Units: on a page, offsets and sizes are page units; in a track-bar the
// horizontal offset is in sixteenths added to the slot's x, the vertical
// offset in the staff's offset units from its reference line, and width
// and height are staff-scaled item units.

#include "model/items/CBarItem.h"

#include <juce_graphics/juce_graphics.h>

struct TScoreImage;

#pragma pack(push, 1)

struct CGraphicImage : CBarItem
{
    static constexpr int RECORD_LENGTH = 36;
    // No page: the picture stands in a track-bar.
    static constexpr int NO_PAGE = -1;
    // Handles: the top-left and bottom-right corners, the left, right, top
    // and bottom edges.
    static constexpr int TOP_LEFT = 1;
    static constexpr int BOTTOM_RIGHT = 3;
    static constexpr int LEFT_EDGE = 6;
    static constexpr int RIGHT_EDGE = 7;
    static constexpr int TOP_EDGE = 8;
    static constexpr int BOTTOM_EDGE = 9;
    // The smallest width and height a resize leaves.
    static constexpr int MIN_SIZE = 10;

    std::uint8_t m_opaque;        // 20: 1 fills the box before the picture
    std::uint8_t m_unused21;      // 21
    std::int16_t m_pageNumber;    // 22: NO_PAGE, or the page it lies on
    std::int16_t m_width;         // 24
    std::int16_t m_height;        // 26
    std::int16_t m_hOffset;       // 28
    std::int16_t m_vOffset;       // 30
    std::int16_t m_borderWidth;   // 32: page units, 0 no border
    std::int16_t m_uniqueId;      // 34: key in the score's picture store

    // A new picture at a placement: every field 0 (placement included),
    // no page.
    void InitFromPlacement (int voice, int clock, int slot, int staff);
    // The store's entry of the picture, null when the id is not there.
    const TScoreImage* FindPicture() const;
    // The picture's box in view units; empty when it is not in the store.
    juce::Rectangle<int> GetBox() const;
    // Draws the picture, its border or its selection frame.
    void DrawPicture();
    bool HasNoPage() const { return m_pageNumber == NO_PAGE; }
    bool HasPage() const { return m_pageNumber != NO_PAGE; }

    struct Ops : CBarItem::Ops
    {
        static void Draw (CGraphicImage& self);
        static void DrawBody (CGraphicImage& self, bool continuation);
        static bool HitTest (CGraphicImage& self, juce::Point<int> point, int part);
        static void GetBounds (const CGraphicImage& self, juce::Rectangle<int>& bounds);
        static int GetHOffset (const CGraphicImage& self);
        static int GetVOffset (const CGraphicImage& self);
        static void SetHOffset (CGraphicImage& self, int value);
        static void SetVOffset (CGraphicImage& self, int value);
        static int GetValue (const CGraphicImage& self);
        static void SetValue (CGraphicImage& self, int value);
        static void BeginDrag (CGraphicImage& self, const TDragInfo& press);
        static void MoveTo (CGraphicImage& self, const TDragInfo& step);
        static bool IsOnPage (const CGraphicImage& self, int page);
        static bool IsPageAnchored (const CGraphicImage& self);
        static int GetPageNumber (const CGraphicImage& self);
        static void SetPageNumber (CGraphicImage& self, int page);
        static bool HitTestPart (CGraphicImage& self, juce::Point<int> point);
        static void Flip (CGraphicImage& self, bool keep);
        static void WriteXml (const CGraphicImage& self, juce::XmlElement& element);
        static void ReadXml (CGraphicImage& self, const juce::XmlElement& element);
    };
};

#pragma pack(pop)

static_assert (sizeof (CGraphicImage) == CGraphicImage::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CGraphicImage>);
STAVERLY_ASSERT_OFFSET (CGraphicImage, m_pageNumber, 22)
STAVERLY_ASSERT_OFFSET (CGraphicImage, m_uniqueId, 34)
