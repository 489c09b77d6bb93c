#include "items/SpannerFixture.h"

#include "items/CBarre.h"
#include "items/CGrCurve.h"
#include "items/CGraphicImage.h"
#include "items/CGroup.h"
#include "items/CGrRndRect.h"
#include "items/CGraphic.h"
#include "model/items/HitState.h"
#include "model/items/TDragInfo.h"
#include "model/items/TPlaybackRequest.h"
#include "notation/DragState.h"
#include "model/items/FileVersion.h"
#include "support/OldItemRecord.h"
#include "support/PlacementFixture.h"
#include "support/XmlText.h"

#include <algorithm>

namespace
{
    // A graphic of a type and kind from a slot to an end slot of its own
    // measure, the vertical offsets given, pen width 16.
    RawItems::TBytes NewGraphic (TItemType type, int kind, int slot, int endSlot, int startV = 0, int endV = 200)
    {
        RawItems::TBytes bytes = RawItems::Record (type, CGraphic::LengthFor (type, kind), 0, slot);
        auto& g = reinterpret_cast<CGraphic&> (bytes[0]);
        g.m_kind = static_cast<std::uint8_t> (kind);
        g.m_endSlot = static_cast<std::int16_t> (endSlot);
        g.m_startVOffset = static_cast<std::int16_t> (startV);
        g.m_endVOffset = static_cast<std::int16_t> (endV);
        g.m_penWidth = 16;
        g.m_graphicFlags = CGraphic::STRETCHABLE;
        return bytes;
    }

    CGraphic& AsGraphic (RawItems::TBytes& bytes) { return reinterpret_cast<CGraphic&> (bytes[0]); }

    class GraphicTest : public SpannerFixture::Test
    {
    protected:
        void TearDown() override
        {
            gDragging = false;
            gShiftDown = false;
            SpannerFixture::Test::TearDown();
        }

        // Puts the record into measure 0 and makes it current.
        CGraphic& Put (const RawItems::TBytes& bytes)
        {
            auto items = Fill (TrkBar (0, 0), { bytes });
            LinkBar (0);
            return static_cast<CGraphic&> (*items[0]);
        }

        // The index of the first top-level call of a name, -1 when none.
        int IndexOf (const std::string& name) const
        {
            const auto calls = m_artist.TopLevel();
            for (std::size_t i = 0; i < calls.size(); ++i)
                if (calls[i].m_name == name)
                    return static_cast<int> (i);
            return -1;
        }
    };
}

// What each box shape draws: a pen of width 0 shows its outline only while
// a drag runs; an opaque rectangle, rounded rectangle or oval is filled
// before its outline, the generic graphic and the wedge are not; the
// rounded rectangle's outline has its radius.
TEST_F (GraphicTest, BoxShapesFillAndOutline)
{
    struct TCase
    {
        TItemType type;
        int kind;
        bool opaque;
        int penWidth;
        bool dragging;
        const char* fill;     // the fill call, or ""
        bool outline;
        double extra;         // the outline's corner or fill value
    };
    const TCase cases[] = {
        { GR_RECT_OBJ, 0, false, 0, false, "", false, 0 },
        { GR_RECT_OBJ, 0, false, 0, true, "", true, 0 },
        { GR_RECT_OBJ, 0, true, 16, false, "FillPatternRect", true, 0 },
        { GR_RNDRECT_OBJ, 1, true, 16, false, "FillPatternRoundedRect", true, 40 },
        { GR_OVAL_OBJ, 2, true, 16, false, "FillPatternEllipse", true, 0 },
        { GRAPHIC_OBJ, 0, true, 16, false, "", true, 0 },
        { GR_WEDGE_OBJ, 5, true, 16, false, "", true, 1 },
    };
    for (const auto& c : cases)
    {
        auto bytes = NewGraphic (c.type, c.kind, 100, 400);
        AsGraphic (bytes).m_penWidth = static_cast<std::int16_t> (c.penWidth);
        AsGraphic (bytes).SetFlag (CGraphic::OPAQUE, c.opaque);
        if (c.type == GR_RNDRECT_OBJ)
            reinterpret_cast<CGrRndRect&> (bytes[0]).m_radius = 40;
        CGraphic& g = Put (bytes);
        gDragging = c.dragging;
        m_artist.Clear();
        g.DrawBody (false);
        const auto outlines = TopNamed ("DrawEnclosure");
        ASSERT_EQ (outlines.size(), c.outline ? 1u : 0u) << c.kind << m_artist.Dump();
        int fills = 0;
        for (const char* name : { "FillPatternRect", "FillPatternRoundedRect", "FillPatternEllipse" })
            fills += static_cast<int> (TopNamed (name).size());
        EXPECT_EQ (fills, *c.fill != 0 ? 1 : 0) << c.kind;
        if (*c.fill != 0)
        {
            EXPECT_LT (IndexOf (c.fill), IndexOf ("DrawEnclosure")) << c.kind;
        }
        if (c.outline)
        {
            EXPECT_EQ (outlines[0].m_args[4], c.kind);
            EXPECT_EQ (outlines[0].m_args[6], c.extra) << c.kind;
        }
        if (c.type == GR_RNDRECT_OBJ)
        {
            EXPECT_EQ (TopNamed ("FillPatternRoundedRect")[0].m_args[4], 40);
        }
    }
}

// A wedge points from its start toward its end; the flip bit turns it.
TEST_F (GraphicTest, WedgeFlips)
{
    for (const bool flipped : { false, true })
    {
        auto bytes = NewGraphic (GR_WEDGE_OBJ, 5, 100, 400);
        AsGraphic (bytes).SetFlag (CGraphic::FLIPPED, flipped);
        CGraphic& g = Put (bytes);
        m_artist.Clear();
        g.DrawBody (false);
        const auto outlines = TopNamed ("DrawEnclosure");
        ASSERT_EQ (outlines.size(), 1u);
        EXPECT_EQ (outlines[0].m_args[8], flipped ? 0.0 : 1.0);
    }
}

// The handles of a box: the grown box's corners, the edges within the
// pen's band, the inside; four handles drawn while selected.
TEST_F (GraphicTest, BoxHandles)
{
    CGraphic& g = Put (NewGraphic (GR_RECT_OBJ, 0, 0, 1000, 0, 800));
    const juce::Rectangle<int> b = g.GetBox();
    const int t = static_cast<int> (CGraphic::ZoomLength (3.0f));
    ASSERT_GT (b.getWidth(), 4 * t + 8);
    ASSERT_GT (b.getHeight(), 4 * t + 8);
    const juce::Rectangle<int> e = b.expanded (t);
    struct TCase
    {
        juce::Point<int> point;
        int part;
    };
    const TCase cases[] = {
        { e.getTopLeft(), CGraphic::TOP_LEFT },
        { e.getBottomRight(), CGraphic::BOTTOM_RIGHT },
        { e.getBottomLeft(), CGraphic::BOTTOM_LEFT },
        { e.getTopRight(), CGraphic::TOP_RIGHT },
        { { b.getX(), b.getCentreY() }, CGraphic::LEFT_EDGE },
        { { b.getRight(), b.getCentreY() }, CGraphic::RIGHT_EDGE },
        { { b.getCentreX(), b.getY() }, CGraphic::TOP_EDGE },
        { { b.getCentreX(), b.getBottom() }, CGraphic::BOTTOM_EDGE },
        { b.getCentre(), WHOLE_ITEM_PART },
    };
    for (const auto& c : cases)
    {
        gHitPart = 99;
        ASSERT_TRUE (g.HitTestPart (c.point)) << c.part;
        EXPECT_EQ (gHitPart, c.part);
    }
    EXPECT_FALSE (g.HitTestPart ({ e.getRight() + 20, e.getBottom() + 20 }));

    m_artist.Clear();
    g.DrawBody (false);
    EXPECT_TRUE (TopNamed ("DrawHandle").empty());
    g.SetSelected (true);
    m_artist.Clear();
    g.DrawBody (false);
    EXPECT_EQ (TopNamed ("DrawHandle").size(), 4u);
    gPrinting = true;
    m_artist.Clear();
    g.DrawBody (false);
    EXPECT_TRUE (TopNamed ("DrawHandle").empty());
    gPrinting = false;
}

// Drag steps: horizontal moves wait in the pending shifts, which the end
// points show; vertical ones change the offsets. Shift on the bottom-right
// corner grows a box as much down as across; a line does not.
TEST_F (GraphicTest, DragSteps)
{
    CGraphic& g = Put (NewGraphic (GR_RECT_OBJ, 0, 100, 500, 0, 400));
    juce::Point<int> start, end;
    g.GetLinePoints (start, end);
    const int endX = end.x;
    TDragInfo step;
    step.unitDelta[0] = 32;
    step.unitDelta[1] = 0;
    gHitPart = CGraphic::BOTTOM_RIGHT;
    g.BeginDrag (step);
    gShiftDown = true;
    g.MoveTo (step);
    EXPECT_EQ (gSpanEndDrag, 32);
    EXPECT_EQ (gSpanStartDrag, 0);
    EXPECT_EQ (g.m_endVOffset, 400 + 32);
    g.GetLinePoints (start, end);
    EXPECT_GT (end.x, endX);
    EXPECT_EQ (g.m_endSlot, 500);

    auto line = NewGraphic (GR_LINE_OBJ, 3, 100, 500, 0, 400);
    CGraphic& l = Put (line);
    gHitPart = CGraphic::BOTTOM_RIGHT;
    l.BeginDrag (step);
    l.MoveTo (step);
    EXPECT_EQ (l.m_endVOffset, 400);
    gShiftDown = false;

    struct TCase
    {
        int part;
        int startShift, endShift, startV, endV;
    };
    const TCase cases[] = {
        { CGraphic::BOTTOM_LEFT, 10, 0, 0, 5 },   { CGraphic::TOP_LEFT, 10, 0, 5, 0 },
        { CGraphic::TOP_RIGHT, 0, 10, 5, 0 },     { CGraphic::LEFT_EDGE, 10, 0, 0, 0 },
        { CGraphic::RIGHT_EDGE, 0, 10, 0, 0 },    { CGraphic::TOP_EDGE, 0, 0, 5, 0 },
        { CGraphic::BOTTOM_EDGE, 0, 0, 0, 5 },    { WHOLE_ITEM_PART, 10, 10, 5, 5 },
    };
    for (const auto& c : cases)
    {
        CGraphic& r = Put (NewGraphic (GR_RECT_OBJ, 0, 100, 500, 0, 0));
        gHitPart = c.part;
        TDragInfo s;
        s.unitDelta[0] = 10;
        s.unitDelta[1] = 5;
        r.BeginDrag (s);
        r.MoveTo (s);
        EXPECT_EQ (gSpanStartDrag, c.startShift) << c.part;
        EXPECT_EQ (gSpanEndDrag, c.endShift) << c.part;
        EXPECT_EQ (r.m_startVOffset, c.startV) << c.part;
        EXPECT_EQ (r.m_endVOffset, c.endV) << c.part;
    }
}

// A graphic that does not stretch (end at its own slot, end offset the
// width) keeps its width when its measure is widened; a stretchable one
// follows its end slot.
TEST_F (GraphicTest, StretchableFollowsItsEndSlot)
{
    auto fixed = NewGraphic (GR_RECT_OBJ, 0, 100, 100);
    AsGraphic (fixed).SetFlag (CGraphic::STRETCHABLE, false);
    AsGraphic (fixed).m_endHOffset = 16 * 40;
    for (const bool stretchable : { false, true })
    {
        CGraphic& g = Put (stretchable ? NewGraphic (GR_RECT_OBJ, 0, 100, 500) : fixed);
        gCurBar = nullptr;   // slots spread over the chain view's measure
        juce::Point<int> start, end;
        g.GetLinePoints (start, end);
        const int narrow = end.x - start.x;
        gChainView.bars[0].width = 2048;
        g.GetLinePoints (start, end);
        const int wide = end.x - start.x;
        if (stretchable)
        {
            EXPECT_NEAR (wide, 2 * narrow, 1);
        }
        else
            EXPECT_EQ (wide, narrow);
    }
}

// An end past the score's last measure is held to the last one's slot
// 1023; a negative span becomes 0.
TEST_F (GraphicTest, EndHeldInsideTheScore)
{
    auto bytes = NewGraphic (GR_RECT_OBJ, 0, 100, 200);
    AsGraphic (bytes).m_endBar = 9;
    auto items = Fill (TrkBar (0, 1), { bytes });
    LinkBar (1);
    auto& g = static_cast<CGraphic&> (*items[0]);
    juce::Point<int> start, end;
    g.GetLinePoints (start, end);
    EXPECT_EQ (g.m_endBar, 2);
    EXPECT_EQ (g.m_endSlot, 1023);
    g.m_endBar = -3;
    g.GetLinePoints (start, end);
    EXPECT_EQ (g.m_endBar, 0);
}

// Pen style 2 puts a rectangle's left edge on an even x and its right edge
// on an odd one; boxes are at least 1 x 1.
TEST_F (GraphicTest, Bounds)
{
    auto bytes = NewGraphic (GR_RECT_OBJ, 0, 101, 401);
    AsGraphic (bytes).m_penStyle = 2;
    CGraphic& g = Put (bytes);
    juce::Rectangle<int> b;
    g.GetBounds (b);
    EXPECT_EQ (b.getX() % 2, 0);
    EXPECT_EQ (b.getRight() % 2, 1);
    CGraphic& flat = Put (NewGraphic (GR_LINE_OBJ, 3, 100, 100, 0, 0));
    flat.GetBounds (b);
    EXPECT_EQ (b.getWidth(), 1);
    EXPECT_EQ (b.getHeight(), 1);
}

// The arrow glyph's size index by pen width (sixteenths): quarter, half and
// three-quarter units, whole units + 3, and wide pens held to the table.
TEST (GraphicArrows, ArrowSizeIndex)
{
    const std::pair<int, int> cases[] = { { 4, 1 }, { 8, 2 }, { 12, 3 }, { 0, 3 }, { 16, 4 }, { 40, 5 },
                                          { 128, 11 }, { 144, 11 }, { 400, 11 } };
    for (const auto& [pen, index] : cases)
        EXPECT_EQ (CGraphic::ArrowSizeIndex (pen), index) << pen;
    EXPECT_EQ (CGraphic::ARROW_SIZES[CGraphic::ArrowSizeIndex (400)], 120);
}

// The playback answers: the record copied out (answering 2), controllers
// stored one higher, the velocity only when fixed.
TEST_F (GraphicTest, Playback)
{
    CGraphic& g = Put (NewGraphic (GR_RECT_OBJ, 0, 100, 500));
    TPlayback record {};
    record.m_ctrlNum[0] = 8;
    record.m_velocityType = 1;
    record.m_velValue = 90;
    g.SetPlayback (record);
    TPlayback out {};
    EXPECT_EQ (g.GetPlayback (out), 2);
    EXPECT_EQ (out.m_ctrlNum[0], 8);
    EXPECT_EQ (g.GetPlayController (0), 7);
    EXPECT_EQ (g.GetPlayController (1), -1);
    EXPECT_EQ (g.GetPlayVelocity(), 90);
    g.m_playback.m_velocityType = 0;
    EXPECT_EQ (g.GetPlayVelocity(), -1);
    TPlaybackRequest request;
    EXPECT_EQ (g.GetPlaybackEvent (TrkBar (0, 0), request), 2);
    EXPECT_EQ (request.bar, 0);
    EXPECT_EQ (request.endBar, 0);
    EXPECT_EQ (request.playback.m_ctrlNum[0], 8);
}

// Each of the six shapes writes, reads and writes its element again the
// same; the flip bit survives, and the older "flipH" reads too.
TEST_F (GraphicTest, XmlRoundTrip)
{
    const std::pair<TItemType, int> shapes[] = { { GR_RECT_OBJ, 0 }, { GR_RNDRECT_OBJ, 1 }, { GR_OVAL_OBJ, 2 },
                                                 { GR_LINE_OBJ, 3 },  { GR_CURVE_OBJ, 4 },   { GR_WEDGE_OBJ, 5 } };
    for (const auto& [type, kind] : shapes)
    {
        auto bytes = NewGraphic (type, kind, 100, 300, -50, 120);
        CGraphic& g = AsGraphic (bytes);
        g.SetArrows (3);
        g.SetFlag (CGraphic::OPAQUE, true);
        g.SetFlag (CGraphic::FLIPPED, true);
        g.SetFlag (CGraphic::USE_END_STAFF, true);
        g.m_endBar = 1;
        g.m_endStaff = 1;
        g.m_playback.m_ctrlNum[1] = 5;
        if (type == GR_RNDRECT_OBJ)
            reinterpret_cast<CGrRndRect&> (bytes[0]).m_radius = 33;
        if (type == GR_CURVE_OBJ)
        {
            reinterpret_cast<CGrCurve&> (bytes[0]).SetControlPoint (0, 300, -40);
            reinterpret_cast<CGrCurve&> (bytes[0]).SetControlPoint (1, 700, 60);
        }
        const juce::String name = g.GetTypeName();
        auto read = SpannerFixture::RereadXml (g, 200, name);
        const CGraphic& back = AsGraphic (read);
        EXPECT_EQ (back.m_length, g.m_length) << name;
        EXPECT_TRUE (back.HasFlag (CGraphic::FLIPPED)) << name;
        EXPECT_EQ (back.GetArrows(), 3);
        EXPECT_EQ (back.m_playback.m_ctrlNum[1], 5);
        if (type == GR_CURVE_OBJ)
        {
            int position = 0, height = 0;
            reinterpret_cast<const CGrCurve&> (read[0]).GetControlPoint (1, position, height);
            EXPECT_EQ (position, 700);
            EXPECT_EQ (height, 60);
        }
        if (type == GR_RNDRECT_OBJ)
        {
            EXPECT_EQ (reinterpret_cast<const CGrRndRect&> (read[0]).m_radius, 33);
        }
    }

    juce::XmlElement older ("GraphicRect");
    older.setAttribute ("type", 0);
    older.setAttribute ("flipH", 1);
    older.setAttribute ("endSlot", 10);
    RawItems::TBytes bytes (200, 0);
    CBarItem& item = RawItems::Item (bytes);
    item.SetType (GR_RECT_OBJ);
    item.SetLength (200);
    item.ReadXml (older);
    EXPECT_EQ (item.m_length, CGraphic::RECORD_LENGTH);
    EXPECT_TRUE (AsGraphic (bytes).HasFlag (CGraphic::FLIPPED));
}

// A track-bar's graphics, picture, group and barre saved through the items'
// writer read back through its reader with their lengths; a damaged
// element among them is left out and the rest read on.
TEST_F (GraphicTest, TrackBarItemsSaveAndReload)
{
    RawItems::TBytes group (CBend::RECORD_LENGTH, 0);
    reinterpret_cast<CGroup&> (group[0]).InitFromPlacement (0, 0, 500, 0);
    reinterpret_cast<CGroup&> (group[0]).m_amount = 30;
    RawItems::TBytes barre (CBarre::BARRE_LENGTH, 0);
    reinterpret_cast<CBarre&> (barre[0]).InitFromPlacement (0, 0, 600, 0, 4, 0);
    RawItems::TBytes picture (CGraphicImage::RECORD_LENGTH, 0);
    reinterpret_cast<CGraphicImage&> (picture[0]).SetType (GRAPHICIMAGE_OBJ);
    reinterpret_cast<CGraphicImage&> (picture[0]).SetLength (CGraphicImage::RECORD_LENGTH);
    reinterpret_cast<CGraphicImage&> (picture[0]).InitFromPlacement (0, 0, 0, 0);
    reinterpret_cast<CGraphicImage&> (picture[0]).m_uniqueId = 3;
    auto curve = NewGraphic (GR_CURVE_OBJ, 4, 200, 900);
    reinterpret_cast<CGrCurve&> (curve[0]).SetControlPoint (1, 700, -80);
    Fill (TrkBar (0, 0), { NewGraphic (GR_RECT_OBJ, 0, 100, 400), curve, picture, group, barre });
    juce::XmlElement first ("Items");
    const int written = CTrkBar::WriteItemsXml (first, TrkBar (0, 0).GetItems()->GetLiveRecords());
    ASSERT_EQ (written, 5);
    auto* broken = new juce::XmlElement ("GraphicCurve");
    first.insertChildElement (broken, 1);
    first.setAttribute ("numItems", 6);

    std::vector<RawItems::TBytes> copies;
    CTrkBar::ReadItemsXml (first, [&copies] (CBarItem& item) {
        copies.emplace_back (item.GetBytes(), item.GetBytes() + item.m_length);
    });
    ASSERT_EQ (copies.size(), 5u);
    const int lengths[] = { 76, 84, 36, 90, 92 };
    for (std::size_t i = 0; i < copies.size(); ++i)
        EXPECT_EQ (RawItems::Item (copies[i]).m_length, lengths[i]) << i;
    EXPECT_EQ (reinterpret_cast<const CGroup&> (copies[3][0]).m_amount, 30);
    EXPECT_EQ (RawItems::Item (copies[2]).GetValue(), 3);

    first.removeChildElement (broken, true);
    first.setAttribute ("numItems", 5);
    std::vector<CBarItem*> items;
    for (auto& copy : copies)
        items.push_back (&RawItems::Item (copy));
    juce::XmlElement second ("Items");
    second.setAttribute ("numItems", CTrkBar::WriteItemsXml (second, items));
    EXPECT_EQ (XmlText::Line (second), XmlText::Line (first));
}

// A generic graphic (type 64) takes the length of its kind; the old type
// 32 is named by its kind.
TEST (GraphicKinds, GenericLengthAndOldNames)
{
    EXPECT_EQ (CGraphic::LengthFor (GRAPHIC_OBJ, 1), 78);
    EXPECT_EQ (CGraphic::LengthFor (GRAPHIC_OBJ, 4), 84);
    EXPECT_EQ (CGraphic::LengthFor (GRAPHIC_OBJ, 5), 76);
    EXPECT_EQ (CGraphic::LengthFor (GR_CURVE_OBJ, 0), 84);
    juce::XmlElement element ("Graphic");
    element.setAttribute ("type", 4);
    element.setAttribute ("midSlot", "1,2");
    RawItems::TBytes bytes (200, 0);
    CBarItem& item = RawItems::Item (bytes);
    item.SetType (GRAPHIC_OBJ);
    item.SetLength (200);
    item.ReadXml (element);
    EXPECT_EQ (item.m_length, 84);
    EXPECT_EQ (item.GetSize(), 84);
    const std::pair<int, const char*> names[] = { { 0, "GraphicRect" }, { 1, "GraphicRndRect" }, { 4, "GraphicCurve" },
                                                  { 5, "Graphic" } };
    for (const auto& [kind, name] : names)
    {
        auto old = RawItems::Record (OLD_GRAPHIC_OBJ, 84, 0, 0);
        old[20] = static_cast<std::uint8_t> (kind);
        EXPECT_EQ (RawItems::Item (old).GetTypeName(), name);
    }
}

// An old binary graphic (type 32, revived by its kind): the flag byte from
// the old bit order, the pen width eight times finer, the offsets from the
// old unit; before version 4.0 no playback record was stored, and the
// graphic plays muted.
TEST (GraphicRecords, OldBinaryRecord)
{
    for (const int version : { 0x0400, 0x0300 })
    {
        gFileVersion = version;
        TBigEndianBytes body;
        body.Byte (0).Byte (0x80 | 0x60 | 0x10 | 0x01).Short (1).Short (3);
        body.Short (12).Short (-24).Short (1).Short (300).Short (36).Short (48).Short (1);
        body.Byte (0).Byte (0).Byte (0).Byte (0);
        if (version >= 0x0400)
        {
            for (int i = 0; i < 24; ++i)
                body.Byte (0);
            body.Short (0).Short (0).Short (0).Short (90);
        }
        auto room = OldItemRecord::Read (OldItemRecord::Stored (OLD_GRAPHIC_OBJ, body));
        const CGraphic& g = AsGraphic (room);
        ASSERT_EQ (g.m_type, GR_RECT_OBJ) << version;
        EXPECT_EQ (g.m_length, CGraphic::RECORD_LENGTH);
        EXPECT_EQ (g.m_graphicFlags, 0x1F);
        EXPECT_EQ (g.m_penStyle, 1);
        EXPECT_EQ (g.m_penWidth, 24);
        EXPECT_EQ (g.m_startHOffset, 12 * 500 / 120);
        EXPECT_EQ (g.m_startVOffset, -24 * 500 / 120);
        EXPECT_EQ (g.m_endBar, 1);
        EXPECT_EQ (g.m_endSlot, 300);
        EXPECT_EQ (g.m_endHOffset, 36 * 500 / 120);
        EXPECT_EQ (g.m_endVOffset, 48 * 500 / 120);
        EXPECT_EQ (g.m_endStaff, 1);
        EXPECT_EQ (g.IsMuted(), version < 0x0400);
        EXPECT_EQ (g.m_playback.m_velValue, version >= 0x0400 ? 90 : 0);
    }
    gFileVersion = 0;
}

namespace
{
    class GraphicPlacementTest : public PlacementFixture::Test
    {
    protected:
        // A graphic in track 0, measure 1, made current.
        CGraphic& PutGraphic (TItemType type, int kind, bool stretchable)
        {
            auto bytes = NewGraphic (type, kind, 100, 300);
            AsGraphic (bytes).SetFlag (CGraphic::STRETCHABLE, stretchable);
            if (type == GR_LINE_OBJ)
                AsGraphic (bytes).SetArrows (1);
            return static_cast<CGraphic&> (Put (bytes, 0, 1));
        }

        // Places it from a start and an end point of measure 1.
        CGraphic* Place (CGraphic& g, juce::Point<int> from, juce::Point<int> to)
        {
            TScoreContext start = At (from);
            TScoreContext end = At (to);
            TDropState drop;
            drop.m_bar = 1;
            CBarItem* placed = g.PlaceAt (start, end, drop);
            return placed != nullptr ? static_cast<CGraphic*> (placed) : nullptr;
        }
    };
}

// A drop whose end lies left of its start is stored the right way round: a
// wedge flips, a line exchanges its arrows; a stretchable graphic ends at
// the dropped slot, one that does not ends at its own slot, the width in
// its end offset.
TEST_F (GraphicPlacementTest, EndsPutInOrder)
{
    const juce::Point<int> left = OnStaff (0, 1, 200);
    const juce::Point<int> right = OnStaff (0, 1, 700) + juce::Point<int> (0, 30);
    struct TCase
    {
        TItemType type;
        int kind;
        bool stretchable;
    };
    const TCase cases[] = { { GR_RECT_OBJ, 0, true }, { GR_WEDGE_OBJ, 5, true }, { GR_LINE_OBJ, 3, true },
                            { GR_RECT_OBJ, 0, false } };
    for (const auto& c : cases)
    {
        CGraphic& g = PutGraphic (c.type, c.kind, c.stretchable);
        CGraphic* placed = Place (g, right, left);
        ASSERT_NE (placed, nullptr) << c.kind;
        EXPECT_LT (placed->m_slot, 400) << c.kind;
        if (c.stretchable)
        {
            EXPECT_GT (placed->m_endSlot, 500) << c.kind;
            EXPECT_EQ (placed->m_endBar, 0);
        }
        else
        {
            EXPECT_EQ (placed->m_endSlot, placed->m_slot);
            EXPECT_GT (placed->m_endHOffset, 0);
        }
        EXPECT_EQ (placed->HasFlag (CGraphic::FLIPPED), c.kind == 5) << c.kind;
        if (c.kind == 3)
        {
            EXPECT_EQ (placed->GetArrows(), 2);
        }
        if (c.kind == 0)
        {
            EXPECT_LT (placed->m_startVOffset, placed->m_endVOffset);
        }
    }
}
