#include "items/SpannerFixture.h"

#include "items/CBend.h"
#include "model/items/CurrentChain.h"
#include "model/items/FileVersion.h"
#include "model/items/TDragInfo.h"
#include "model/items/TPlaybackRequest.h"
#include "model/score/TChainView.h"
#include "notation/CRawNote.h"
#include "notation/DragState.h"
#include "support/CRecordingArtist.h"
#include "support/OldItemRecord.h"
#include "support/XmlText.h"

using TrkBarFixture::Note;

namespace
{
    // A new bend of a kind at slot 100, in a record with room for two points.
    RawItems::TBytes NewBend (int kind, int slot = 100)
    {
        RawItems::TBytes bytes (CBend::RECORD_LENGTH + 2 * CBend::POINT_LENGTH, 0);
        auto& bend = reinterpret_cast<CBend&> (bytes[0]);
        bend.InitFromPlacement (0, 0, slot, 0, 2, kind);
        bytes.resize (static_cast<std::size_t> (bend.m_length));
        return bytes;
    }

    CBend& AsBend (RawItems::TBytes& bytes) { return reinterpret_cast<CBend&> (bytes[0]); }

    CBend& FindBend (const std::vector<CBarItem*>& items)
    {
        return *static_cast<CBend*> (*std::find_if (items.begin(), items.end(), [] (CBarItem* i) { return i->IsBend(); }));
    }

    // Reads an element into a record as the track-bar reader does (the
    // whole scratch as its storage), answering the record.
    RawItems::TBytes ReadBend (const juce::XmlElement& element)
    {
        RawItems::TBytes scratch (4096, 0);
        auto& bend = reinterpret_cast<CBend&> (scratch[0]);
        bend.SetType (BEND_OBJ);
        bend.SetLength (static_cast<int> (scratch.size()));
        bend.ReadXml (element);
        scratch.resize (static_cast<std::size_t> (bend.GetSize()));
        return scratch;
    }

    class BendTest : public SpannerFixture::Test
    {
    protected:
        void TearDown() override
        {
            gAltDown = gCtrlDown = false;
            gHitArea = 0;
            gFileVersion = 0;
            SpannerFixture::Test::TearDown();
        }
    };
}

// Each new kind's points and ends: slot 100, so the span m is 256 for the
// kinds that reach 256 slots on.
TEST (BendKinds, NewItemsGetTheKindsPointsAndEnds)
{
    struct TCase
    {
        int kind;
        int amount;
        int endSlot;
        int endH;
        int endV;
        std::vector<std::pair<int, int>> points;   // slot, vertical offset
    };
    const TCase cases[] = {
        { 0, 2, 100, 0, -300, {} },
        { 1, 2, 100, 300, -300, {} },
        { 2, 2, 356, 0, 0, { { 0, -300 } } },
        { 3, 2, 356, 0, 0, { { 128, -300 } } },
        { 4, 2, 356, 0, 0, { { 0, -300 }, { 170, -300 } } },
        { 5, 2, 356, 0, 0, { { 85, -300 }, { 170, -300 } } },
        { 6, 0, 356, 0, 0, { { 128, -300 } } },
        { 7, 0, 356, 0, 0, {} },
        { 13, 0, 356, 0, 0, {} },
        { CTieType::SLIDE_KIND, 0, 356, 0, 0, {} },
    };
    for (const auto& c : cases)
    {
        auto bytes = NewBend (c.kind);
        const CBend& bend = AsBend (bytes);
        EXPECT_EQ (bend.m_type, BEND_OBJ);
        EXPECT_EQ (bend.GetKind(), c.kind);
        EXPECT_EQ (bend.m_amount, c.amount) << c.kind;
        EXPECT_TRUE (bend.IsAbove());
        EXPECT_EQ (bend.m_endSlot, c.endSlot) << c.kind;
        EXPECT_EQ (bend.m_endHOffset, c.endH) << c.kind;
        EXPECT_EQ (bend.m_endVOffset, c.endV) << c.kind;
        EXPECT_EQ (bend.m_txHOffset, 50);
        EXPECT_EQ (bend.m_txVOffset, -37);
        EXPECT_EQ (bend.m_startSPos, 2);
        EXPECT_EQ (bend.m_endSPos, 2);
        ASSERT_EQ (bend.PointCount(), static_cast<int> (c.points.size())) << c.kind;
        EXPECT_EQ (bend.GetSize(), CBend::RECORD_LENGTH + CBend::POINT_LENGTH * bend.PointCount());
        EXPECT_EQ (bend.m_length, bend.GetSize());
        for (int i = 0; i < bend.PointCount(); ++i)
        {
            EXPECT_EQ (bend.GetPoint (i).m_slot, c.points[static_cast<std::size_t> (i)].first) << c.kind << " " << i;
            EXPECT_EQ (bend.GetPoint (i).m_vOffset, c.points[static_cast<std::size_t> (i)].second) << c.kind << " " << i;
        }
        EXPECT_EQ (bend.IsMovable(), c.kind != CTieType::SLIDE_KIND);
    }
}

// The texts of signed amounts, held to the table.
TEST (BendKinds, AmountTexts)
{
    const std::pair<int, const char*> cases[] = { { 0, " " }, { 2, "1/2" }, { 4, "Full" }, { -4, "-Full" }, { 12, "3" },
                                                  { 7, "1 3/4" }, { -13, "-3" }, { 40, "3" } };
    for (const auto& [amount, text] : cases)
        EXPECT_EQ (CBend::AmountText (amount), juce::String (text)) << amount;
}

// A kind-1 bend draws one curved arrow and its amount text; a negative
// amount shows "-" before its text. A kind-4 bend draws a straight arrow,
// the hold line and a curved arrow; a vibrato line its glyph.
TEST_F (BendTest, DrawsTheKindsLinesAndTexts)
{
    for (const int amount : { 2, -4 })
    {
        auto bend = NewBend (1);
        AsBend (bend).m_amount = static_cast<std::int8_t> (amount);
        auto items = Fill (TrkBar (0, 0), { Note (0, 100, 3, 0, { { 2, 62 } }), bend });
        LinkBar (0);
        m_artist.Clear();
        FindBend (items).DrawBody (false);
        const auto arrows = m_artist.Named ("DrawArrow");
        ASSERT_EQ (arrows.size(), 1u) << m_artist.Dump();
        EXPECT_EQ (arrows[0].m_args[4], 0.0);   // curved
        const auto texts = m_artist.Named ("TextLeft");
        ASSERT_EQ (texts.size(), 1u);
        EXPECT_EQ (texts[0].m_text, amount > 0 ? juce::String ("1/2") : juce::String ("-Full"));
    }

    auto hold = NewBend (4);
    auto items = Fill (TrkBar (0, 0), { Note (0, 100, 3, 0, { { 2, 62 } }), hold });
    LinkBar (0);
    m_artist.Clear();
    FindBend (items).DrawBody (false);
    const auto arrows = m_artist.Named ("DrawArrow");
    ASSERT_EQ (arrows.size(), 2u) << m_artist.Dump();
    EXPECT_EQ (arrows[0].m_args[4], 1.0);
    EXPECT_EQ (arrows[0].m_args[0], arrows[0].m_args[2]);   // the first rise is vertical
    EXPECT_EQ (arrows[1].m_args[4], 0.0);
    const auto lines = m_artist.Named ("DrawStyledLine");
    ASSERT_EQ (lines.size(), 1u);
    EXPECT_EQ (lines[0].m_args[1], lines[0].m_args[3]);   // the hold is level
    EXPECT_EQ (lines[0].m_args[4], 1.0);

    auto vibrato = NewBend (9);
    items = Fill (TrkBar (0, 0), { Note (0, 100, 3, 0, { { 2, 62 } }), vibrato });
    LinkBar (0);
    m_artist.Clear();
    FindBend (items).DrawBody (false);
    const auto glyphs = m_artist.Named ("DrawGlyphLine");
    ASSERT_EQ (glyphs.size(), 1u);
    EXPECT_EQ (glyphs[0].m_args.back(), 0xEAB8);
}

// A slide has no points: its midpoint is the whole-item handle; ends that
// coincide put the midpoint on the start.
TEST_F (BendTest, SlideMidpoint)
{
    auto slide = NewBend (CTieType::SLIDE_KIND);
    auto items = Fill (TrkBar (0, 0), { slide });
    LinkBar (0);
    CBend& bend = FindBend (items);
    std::array<juce::Point<int>, 4> points {};
    ASSERT_EQ (bend.GetShapePoints (points.data(), 4), 3);
    EXPECT_EQ (points[1].x, points[0].x + (points[2].x - points[0].x) / 2);
    EXPECT_TRUE (bend.HitTestPart (points[1]));
    EXPECT_EQ (gHitPart, WHOLE_ITEM_PART);
    m_artist.Clear();
    bend.DrawBody (false);
    EXPECT_EQ (m_artist.Named ("DrawThickLine").size(), 1u);

    bend.m_endSlot = bend.m_slot;
    ASSERT_EQ (bend.GetShapePoints (points.data(), 4), 3);
    EXPECT_EQ (points[1], points[0]);
    EXPECT_EQ (points[2], points[0]);
}

// Alt-dragging a point up raises its amount one step per step up to 12; a
// point's slot stays 50 slots clear of either end; a hold keeps its level.
TEST_F (BendTest, DragsPointsAndAmounts)
{
    auto items = Fill (TrkBar (0, 0), { NewBend (5) });
    LinkBar (0);
    CBend& bend = FindBend (items);
    gHitPart = 1;
    gAltDown = true;
    TDragInfo up;
    up.unitDelta[1] = -3;
    for (int i = 0; i < 20; ++i)
    {
        bend.MoveTo (up);
        EXPECT_EQ (bend.GetPoint (0).m_amount, std::min (i + 1, 12));
    }
    EXPECT_EQ (bend.GetPoint (1).m_amount, 0);
    TDragInfo small;
    small.unitDelta[1] = -1;
    bend.SetAmount (1, 3);
    bend.MoveTo (small);
    EXPECT_EQ (bend.GetPoint (0).m_amount, 3);

    gAltDown = false;
    TDragInfo left;
    left.slotDelta = -500;
    left.unitDelta[1] = 40;
    bend.MoveTo (left);
    EXPECT_EQ (bend.GetPoint (0).m_slot, CBend::POINT_MARGIN);
    EXPECT_EQ (bend.GetPoint (0).m_vOffset, -260);
    EXPECT_EQ (bend.GetPoint (1).m_vOffset, -260);
    gHitPart = 2;
    TDragInfo right;
    right.slotDelta = 500;
    bend.MoveTo (right);
    EXPECT_EQ (bend.GetPoint (1).m_slot, 256 - CBend::POINT_MARGIN);

    // Ctrl makes any handle the whole item for the next steps.
    gCtrlDown = true;
    gHitPart = 100;
    bend.MoveTo (TDragInfo {});
    EXPECT_EQ (gHitPart, WHOLE_ITEM_PART);
}

// The end of a vibrato line stays at least 32 slots on; a hold's last point
// follows its end.
TEST_F (BendTest, DragsTheEnd)
{
    auto items = Fill (TrkBar (0, 0), { NewBend (8), NewBend (4) });
    LinkBar (0);
    auto& vibrato = static_cast<CBend&> (*items[0]);
    vibrato.m_endSlot = 110;
    gHitPart = CBend::END_HANDLE;
    vibrato.MoveTo (TDragInfo {});
    EXPECT_EQ (vibrato.m_endSlot, 132);

    auto& hold = static_cast<CBend&> (*items[1]);
    TDragInfo step;
    step.slotDelta = 30;
    step.unitDelta[0] = 12;
    hold.MoveTo (step);
    EXPECT_EQ (hold.GetPoint (1).m_slot, 200);
    EXPECT_EQ (hold.m_endHOffset, 12);
}

// The element writes, reads and writes again the same, points included;
// old files fold a point's bar into its slot.
TEST_F (BendTest, XmlRoundTrip)
{
    auto bytes = NewBend (5);
    CBend& bend = AsBend (bytes);
    bend.m_usesPitchBend = 1;
    bend.m_subType = 3;
    bend.GetPoint (1).m_amount = -4;
    juce::XmlElement first ("Bend");
    bend.WriteXml (first);
    EXPECT_EQ (first.getIntAttribute ("numMidPoints"), 2);
    ASSERT_NE (first.getChildByName ("BendPt1"), nullptr);
    auto read = SpannerFixture::RereadXml (bend, 4096, "Bend");
    EXPECT_EQ (AsBend (read).m_length, CBend::RECORD_LENGTH + 2 * CBend::POINT_LENGTH);

    gFileVersion = 1290;
    auto old = ReadBend (*XmlText::Parse ("<Bend status=\"33\" type=\"3\" numMidPoints=\"1\">"
                                          "<BendPt0 bar=\"1\" slot=\"20\"/></Bend>"));
    EXPECT_EQ (AsBend (old).GetPoint (0).m_slot, 1044);
    EXPECT_EQ (AsBend (old).GetPoint (0).m_bar, 0);
}

// Damaged elements: the point count held to the children present (none
// without "numMidPoints", none for a negative count), amounts to -12 ... 12.
TEST_F (BendTest, ReadsDamagedElements)
{
    const struct { const char* count; int points; } cases[] = {
        { "", 0 }, { "numMidPoints=\"5000\"", 2 }, { "numMidPoints=\"-3\"", 0 }, { "numMidPoints=\"1\"", 1 },
    };
    for (const auto& c : cases)
    {
        auto read = ReadBend (*XmlText::Parse (juce::String ("<Bend status=\"33\" type=\"5\" amount=\"-30\" ") + c.count
                                               + "><BendPt0 amount=\"40\" slot=\"10\"/><BendPt1 amount=\"-40\"/></Bend>"));
        const CBend& bend = AsBend (read);
        EXPECT_EQ (bend.PointCount(), c.points) << c.count;
        EXPECT_EQ (bend.GetSize(), CBend::RECORD_LENGTH + CBend::POINT_LENGTH * c.points);
        EXPECT_EQ (bend.m_amount, -12);
        if (c.points > 0)
        {
            EXPECT_EQ (bend.GetPoint (0).m_amount, 12);
        }
        if (c.points > 1)
        {
            EXPECT_EQ (bend.GetPoint (1).m_amount, -12);
        }
    }
}

// A bend dropped across two notes sets their bend flags and no slur flags;
// deleting it clears them again.
TEST_F (BendTest, DropAndDeleteSetAndClearTheBendFlags)
{
    auto items = Fill (TrkBar (0, 1), { Note (0, 100, 3, 0, { { 2, 62 } }), NewBend (1, 300), Note (960, 600, 3, 0, { { 2, 62 } }) });
    const auto find = [&] (int slot) {
        return static_cast<CRawNote*> (*std::find_if (items.begin(), items.end(), [slot] (CBarItem* i) { return i->IsNote() && i->m_slot == slot; }));
    };
    CBend& bend = FindBend (items);
    LinkBar (1);
    gHitPart = WHOLE_ITEM_PART;
    TSpannerDrop drop;
    drop.valid = true;
    drop.start = { { ChainSlotToX (110), 500 }, &TrkBar (0, 1), 0, 110, 50, 0 };
    drop.end = { { ChainSlotToX (590), 500 }, &TrkBar (0, 1), 0, 590, 900, 0 };
    ASSERT_TRUE (bend.DropOnNotes (drop));
    EXPECT_TRUE (find (100)->HasLink (CRawNote::BEND_OUT));
    EXPECT_TRUE (find (600)->HasLink (CRawNote::BEND_IN));
    EXPECT_FALSE (find (100)->HasLink (CRawNote::SLUR_OUT));
    EXPECT_FALSE (find (600)->HasLink (CRawNote::SLUR_IN));

    bend.Delete();
    EXPECT_TRUE (bend.IsDeleted());
    EXPECT_FALSE (find (100)->HasLink (CRawNote::BEND_OUT));
    EXPECT_FALSE (find (600)->HasLink (CRawNote::BEND_IN));
}

namespace
{
    // The stored body of a bend of kind 3 in a file of version 4.0 (from
    // record position 20): above and dotted, pitch 62, from staff position 3
    // to 5, one bar on to slot 200, the start moved by (12, -24) old units,
    // amount 4, the text offsets (12, 24), a playback record whose attack
    // value is 100, and the points given (amount 2, slot 128, vOffset -72).
    TBigEndianBytes OldBendBody (int count, int points, bool playback)
    {
        TBigEndianBytes body;
        body.Byte (0xC0).Byte (62).Short (3).Short (5).Short (1).Short (200);
        body.Short (12).Short (-24).Short (0).Short (0);
        body.Byte (CBend::BEND_RELEASE).Byte (4).Short (count).Byte (1).Byte (5).Short (12).Short (24);
        if (playback)
        {
            for (int i = 0; i < 24; ++i)
                body.Byte (0);
            body.Short (100).Short (0).Short (0).Short (0);
        }
        for (int i = 0; i < points; ++i)
            body.Byte (0).Byte (2).Short (128).Short (-72).Short (0).Short (0);
        return body;
    }
}

// A bend of the binary files read through its record reader: the line part
// from the old bit orders, byte order and unit (the reserved bit a dotted
// line), the bend's count, offsets and playback values, the part offsets
// made room for, the points converted; files before release 2 of 4.0 play
// 10 clocks early, files before 4.0 stored no playback record. A count the
// record cannot hold is cut to the points it holds.
TEST_F (BendTest, OldBinaryRecords)
{
    struct TCase
    {
        const char* what;
        int version;
        int release;
        int count;
        int points;
        int expectedPoints;
        int offsetClock;
        int attack;
    };
    const TCase cases[] = {
        { "release 2", 0x0400, 2, 1, 1, 1, 0, 100 },
        { "release 1", 0x0400, 1, 1, 1, 1, -10, 100 },
        { "before 4.0", 0x0300, 0, 1, 1, 1, -10, 0 },
        { "count 5000", 0x0400, 2, 5000, 1, 1, 0, 100 },
        { "count -3", 0x0400, 2, -3, 1, 0, 0, 100 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        gFileVersion = c.version;
        gBinaryRelease = c.release;
        auto room = OldItemRecord::Read (OldItemRecord::Stored (BEND_OBJ, OldBendBody (c.count, c.points, c.version >= 0x0400)));
        const CBend& bend = AsBend (room);
        ASSERT_EQ (bend.m_type, BEND_OBJ);
        EXPECT_FALSE (bend.IsMarkedDeleted());
        EXPECT_TRUE (bend.IsAbove());
        EXPECT_EQ (bend.m_style, CTieType::STYLE_DOTTED);
        EXPECT_EQ (bend.GetPitch(), 62);
        EXPECT_EQ (bend.m_startSPos, 3);
        EXPECT_EQ (bend.m_endSPos, 5);
        EXPECT_EQ (bend.m_endBar, 1);
        EXPECT_EQ (bend.m_endSlot, 200);
        EXPECT_EQ (bend.m_startHOffset, 50);
        EXPECT_EQ (bend.m_startVOffset, -100);
        EXPECT_EQ (bend.m_kind, CBend::BEND_RELEASE);
        EXPECT_EQ (bend.m_amount, 4);
        EXPECT_EQ (bend.m_usesPitchBend, 1);
        EXPECT_EQ (bend.m_subType, 0);
        EXPECT_EQ (bend.m_txHOffset, 50);
        EXPECT_EQ (bend.m_txVOffset, 100 - 32);
        EXPECT_EQ (bend.m_playback.m_attackFromValue, c.attack);
        EXPECT_EQ (bend.m_playback.m_offsetClock[0], c.offsetClock);
        EXPECT_EQ (bend.m_playback.m_offsetClock[1], c.offsetClock);
        EXPECT_EQ (bend.m_childOffsets[0], 0);
        ASSERT_EQ (bend.PointCount(), c.expectedPoints);
        EXPECT_EQ (bend.m_length, CBend::RECORD_LENGTH + CBend::POINT_LENGTH * c.expectedPoints);
        if (c.expectedPoints > 0)
        {
            EXPECT_EQ (bend.GetPoint (0).m_amount, 2);
            EXPECT_EQ (bend.GetPoint (0).m_slot, 128);
            EXPECT_EQ (bend.GetPoint (0).m_vOffset, -300);
        }
    }
}

// A part's bend takes the linked bend's part offsets, or clears its own;
// in the part score they colour the bend and a dotted line joins the main
// score's start to it.
TEST_F (BendTest, PartOffsets)
{
    auto linked = NewBend (1);
    AsBend (linked).m_childOffsets[0] = 32;
    AsBend (linked).m_childOffsets[3] = -16;
    auto bytes = NewBend (1);
    AsBend (bytes).CopyChildOffset (&AsBend (linked));
    EXPECT_EQ (AsBend (bytes).m_childOffsets[0], 32);
    EXPECT_EQ (AsBend (bytes).m_childOffsets[3], -16);

    auto items = Fill (TrkBar (0, 1), { bytes });
    LinkBar (1);
    ASSERT_NE (gChainScore, nullptr);
    CScore* parent = gChainScore->m_pParent;
    gChainScore->m_pParent = gChainScore;   // drawn as a part score
    items[0]->DrawBody (false);
    const auto lines = TopNamed ("DrawStyledLine");
    ASSERT_EQ (lines.size(), 1u) << m_artist.Dump();
    EXPECT_EQ (lines[0].m_args[4], CTieType::STYLE_DOTTED);
    EXPECT_EQ (lines[0].m_args[2], gTextAnchorX);
    EXPECT_EQ (lines[0].m_args[3], gTextAnchorY);

    static_cast<CBend&> (*items[0]).CopyChildOffset (nullptr);
    EXPECT_EQ (static_cast<CBend&> (*items[0]).m_childOffsets[0], 0);
    m_artist.Clear();
    items[0]->DrawBody (false);
    EXPECT_TRUE (TopNamed ("DrawStyledLine").empty());
    gChainScore->m_pParent = parent;
}

// A bend plays through its record alone: the request gets its bar, its
// clock with the record's start offset (twice), slot, voice and record,
// and the bend answers 1 where a pedal answers 2.
TEST_F (BendTest, PlaybackSpan)
{
    auto bytes = NewBend (CBend::BEND_UP, 300);
    CBend& made = AsBend (bytes);
    made.m_clock = 480;
    made.SetVoice (2);
    made.m_playback.m_offsetClock[0] = -10;
    made.m_playback.m_velValue = 90;
    auto items = Fill (TrkBar (0, 2), { bytes });
    auto& bend = static_cast<CBend&> (*items[0]);
    TPlaybackRequest request;
    EXPECT_EQ (bend.GetPlaybackEvent (TrkBar (0, 2), request), 1);
    EXPECT_EQ (request.bar, 2);
    EXPECT_EQ (request.startClock, 470);
    EXPECT_EQ (request.startClock2, 470);
    EXPECT_EQ (request.slot, 300);
    EXPECT_EQ (request.voice, 2);
    EXPECT_EQ (request.playback.m_velValue, 90);
    TPlayback record;
    EXPECT_EQ (bend.GetPlayback (record), 1);
    EXPECT_EQ (record.m_velValue, 90);
}
