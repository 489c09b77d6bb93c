#pragma once

// A free drawing on a staff (type 64, and one type per shape: 65 rectangle,
// 66 rounded rectangle, 67 oval, 68 line, 69 curve, 70 wedge): a shape from
// the item's slot to a slot of the same or a later measure, with a pen
// style and width, arrows, an opaque fill and a playback record. The shape
// is kept twice, as the type code and as the kind byte; the generic type 64
// (and old files' type 32) draws by its kind without a fill.
//
// Units: horizontal offsets in sixteenths of a staff-scaled unit added to
// the slot's x; vertical offsets in percent of the staff font size from the
// staff's top line; the pen width in sixteenths (staff-scaled), 0 draws no
// outline.

#include "model/items/CBarItem.h"
#include "model/items/TPlayback.h"

#include <juce_graphics/juce_graphics.h>

struct CRect;

#pragma pack(push, 1)

struct CGraphic : CBarItem
{
    static constexpr int RECORD_LENGTH = 76;
    // Shape kinds (byte 20).
    static constexpr int RECTANGLE = 0;
    static constexpr int ROUND_RECT = 1;
    static constexpr int OVAL = 2;
    static constexpr int LINE = 3;
    static constexpr int CURVE = 4;
    static constexpr int WEDGE = 5;
    // Bits of the flag byte (byte 21).
    static constexpr std::uint8_t OPAQUE = 0x01;
    static constexpr std::uint8_t START_ARROW = 0x02;
    static constexpr std::uint8_t END_ARROW = 0x04;
    static constexpr std::uint8_t STRETCHABLE = 0x08;
    static constexpr std::uint8_t FLIPPED = 0x10;
    static constexpr std::uint8_t USE_END_STAFF = 0x20;
    static constexpr int ARROWS_SHIFT = 1;
    // Handles: the corners (0 bottom-left, 1 top-left, 2 top-right, 3
    // bottom-right) and the edges (5 left, 6 right, 7 top, 8 bottom).
    static constexpr int BOTTOM_LEFT = 0;
    static constexpr int TOP_LEFT = 1;
    static constexpr int TOP_RIGHT = 2;
    static constexpr int BOTTOM_RIGHT = 3;
    static constexpr int LEFT_EDGE = 5;
    static constexpr int RIGHT_EDGE = 6;
    static constexpr int TOP_EDGE = 7;
    static constexpr int BOTTOM_EDGE = 8;
    // The command of "Edit Playback".
    static constexpr int EDIT_PLAYBACK_COMMAND = 13063;
    // The music-font sizes of the arrow glyph by ArrowSizeIndex.
    static constexpr int NUM_ARROW_SIZES = 12;
    static constexpr int ARROW_SIZES[NUM_ARROW_SIZES] = { 1, 8, 10, 12, 18, 24, 38, 56, 64, 80, 100, 120 };
    // The arrow glyph of music-font set 1.
    static constexpr std::uint16_t ARROW_GLYPH = 0xEB88;

    std::uint8_t m_kind;          // 20: RECTANGLE ... WEDGE
    std::uint8_t m_graphicFlags;  // 21
    std::int16_t m_penStyle;      // 22: the artist's line style
    std::int16_t m_penWidth;      // 24: sixteenths, staff-scaled
    std::int16_t m_startHOffset;  // 26
    std::int16_t m_startVOffset;  // 28
    std::int16_t m_endBar;        // 30: measures from the item's own to the end's
    std::int16_t m_endSlot;       // 32
    std::int16_t m_endHOffset;    // 34
    std::int16_t m_endVOffset;    // 36
    std::int16_t m_endStaff;      // 38: the end's staff row
    std::uint8_t m_unused40[4];   // 40
    TPlayback m_playback;         // 44

    bool HasFlag (std::uint8_t flag) const { return (m_graphicFlags & flag) != 0; }
    void SetFlag (std::uint8_t flag, bool on);
    // The arrow bits as 0-3 (1 the start, 2 the end).
    int GetArrows() const { return (m_graphicFlags >> ARROWS_SHIFT) & 3; }
    void SetArrows (int arrows);

    // The music-font size index of the arrow glyph for a pen width in
    // sixteenths: quarter, half and three-quarter units 1-3, else the whole
    // units + 3, never past the table's last entry.
    static int ArrowSizeIndex (int penWidth);
    // The length of a record of a type code and kind (type 64 by its kind).
    static int LengthFor (TItemType type, int kind);

    // Start and end on the page (view units); needs the current chain. The
    // end measure is held inside the score (the record changes), and the
    // pending horizontal moves of a running drag of this item are added.
    void GetLinePoints (juce::Point<int>& start, juce::Point<int>& end);
    // The y of a vertical offset on a staff row of the current staff.
    static int OffsetToY (int offset, int row);
    // The box of the shape (see GetBounds).
    juce::Rectangle<int> GetBox();
    // The four corner points (P0 start, P1 above the end, P2 below the
    // start, P3 end); a curve answers start, control points and end.
    int GetShapePoints (juce::Point<int>* points);
    // Fills the interior of an opaque box shape by its type: nothing for
    // the generic graphic and the open shapes.
    void FillShape (const CRect& box);
    // Sets the drag-anchor globals at the end of a drawing while a drag runs.
    void SetDragAnchor (const juce::Rectangle<int>& box) const;
    // Handles of a selected shape are drawn (not while printing, playing
    // or saving a page picture).
    bool ShowsHandles() const;
    // A length in view units for the zoom (or the printer).
    static float ZoomLength (float length);
    // The staff-scaled pen width in view units.
    float PenThickness() const;
    // Arrows of a line or curve: at the start from a segment (from, tip
    // toward start), and at the end.
    void DrawArrows (juce::Point<int> startFrom, juce::Point<int> start, juce::Point<int> endFrom,
                     juce::Point<int> end, bool startFilled);
    // Fills a playback request (start, end across the measures passed, the
    // record); answers 2.
    int FillPlaybackSpan (CTrkBar& trkBar, TPlaybackRequest& request);

    struct Ops : CBarItem::Ops
    {
        static void EditAction (CGraphic& self);
        static int GetSize (const CGraphic& self);
        static int GetKind (const CGraphic& self);
        static void SetKind (CGraphic& self, int kind);
        static void GetBounds (const CGraphic& self, juce::Rectangle<int>& bounds);
        static int GetHOffset (const CGraphic& self);
        static int GetVOffset (const CGraphic& self);
        static int GetBarSpan (const CGraphic& self);
        static int GetEndSlot (const CGraphic& self);
        static int GetEndHOffset (const CGraphic& self);
        static int GetEndVOffset (const CGraphic& self);
        static int GetEndStaff (const CGraphic& self);
        static void SetHOffset (CGraphic& self, int value);
        static void SetVOffset (CGraphic& self, int value);
        static void SetBarSpan (CGraphic& self, int value);
        static void SetEndSlot (CGraphic& self, int value);
        static void SetEndHOffset (CGraphic& self, int value);
        static void SetEndVOffset (CGraphic& self, int value);
        static void SetEndStaff (CGraphic& self, int staff);
        static void SetEnd (CGraphic& self, int barSpan, int endSlot);
        static bool HasEndPoint (const CGraphic& self);
        static bool UsesEndStaff (const CGraphic& self);
        static int GetPoints (const CGraphic& self, juce::Point<int>* points);
        static void GetCorners (const CGraphic& self, juce::Point<int>& start, juce::Point<int>& end);
        static void DrawBody (CGraphic& self, bool continuation);
        static bool HitTestPart (CGraphic& self, juce::Point<int> point);
        static void BeginDrag (CGraphic& self, const TDragInfo& press);
        static void MoveTo (CGraphic& self, const TDragInfo& step);
        static void Drop (CGraphic& self, TDropState& drop);
        static CBarItem* PlaceAt (CGraphic& self, TScoreContext& start, TScoreContext& end, const TDropState& drop);
        static void Nudge (CGraphic& self, int dx, int dy);
        static int GetPlayback (const CGraphic& self, TPlayback& out);
        static void SetPlayback (CGraphic& self, const TPlayback& in);
        static int GetPlaybackEvent (CGraphic& self, CTrkBar& trkBar, TPlaybackRequest& request);
        static int GetPlayController (const CGraphic& self, int index);
        static int GetPlayVelocity (const CGraphic& self);
        static void WriteXml (const CGraphic& self, juce::XmlElement& element);
        static void ReadXml (CGraphic& self, const juce::XmlElement& element);
        static void SwapMacFields (CGraphic& self, int fileVersion, int capacity);
    };
};

#pragma pack(pop)

static_assert (sizeof (CGraphic) == CGraphic::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CGraphic>);
STAVERLY_ASSERT_OFFSET (CGraphic, m_kind, 20)
STAVERLY_ASSERT_OFFSET (CGraphic, m_penWidth, 24)
STAVERLY_ASSERT_OFFSET (CGraphic, m_endBar, 30)
STAVERLY_ASSERT_OFFSET (CGraphic, m_endStaff, 38)
STAVERLY_ASSERT_OFFSET (CGraphic, m_playback, 44)
