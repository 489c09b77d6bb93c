#include "items/SpannerFixture.h"

#include "items/CTie.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/CRawNote.h"
#include "prefs/TEngraverSettings.h"
#include "render/CArtist.h"
#include "support/CRecordingArtist.h"
#include "support/XmlText.h"

#include <cstring>

using TrkBarFixture::Note;

namespace
{
    // A tie record filled in as the add-tie task fills it.
    RawItems::TBytes TieBytes (int slot, int endSlot, int sPos, bool crossesBar, bool above, bool small = false)
    {
        RawItems::TBytes bytes (CTie::RECORD_LENGTH, 0);
        auto& tie = reinterpret_cast<CTie&> (RawItems::Item (bytes));
        tie.FillIn (0, 0, 0, slot, endSlot, sPos, 0, crossesBar, above, small);
        tie.SetPitch (60);
        return bytes;
    }

    CTie& AsTie (CBarItem* item) { return *static_cast<CTie*> (item); }

    class TieTest : public SpannerFixture::Test
    {
    };
}

// FillIn: the side gives the height's sign, small ties are flatter, a tie
// crossing a barline ends one measure on; both ends on the head.
TEST_F (TieTest, FillIn)
{
    const struct { bool above; bool small; bool crosses; int height; int endBar; } cases[] = {
        { true, true, false, 75, 0 },
        { true, false, true, 100, 1 },
        { false, false, false, -100, 0 },
        { false, true, true, -75, 1 },
    };
    for (const auto& c : cases)
    {
        RawItems::TBytes bytes (CTie::RECORD_LENGTH, 0xAB);
        auto& tie = reinterpret_cast<CTie&> (RawItems::Item (bytes));
        tie.m_endBar = 0;
        tie.FillIn (1, 2, 480, 256, 700, -3, 2, c.crosses, c.above, c.small);
        EXPECT_EQ (tie.m_height, c.height);
        EXPECT_EQ (tie.IsAbove(), c.above);
        EXPECT_EQ ((tie.m_spanFlags & CTieType::ABOVE) != 0, c.above);
        EXPECT_EQ (tie.m_endBar, c.endBar);
        EXPECT_EQ (tie.m_length, CTie::RECORD_LENGTH);
        EXPECT_EQ (tie.m_type, TIE_OBJ);
        EXPECT_EQ (tie.GetStaff(), 1);
        EXPECT_EQ (tie.GetStartStaff(), 2);
        EXPECT_EQ (tie.GetEndStaff(), 2);
        EXPECT_EQ (tie.m_startSPos, -3);
        EXPECT_EQ (tie.m_endSPos, -3);
        EXPECT_EQ (tie.m_endSlot, 700);
        EXPECT_EQ (tie.GetVoice(), 2);
        EXPECT_EQ (tie.m_clock, 480);
        EXPECT_EQ (tie.m_style, 0);
        EXPECT_EQ (tie.m_startVOffset, 0);
        EXPECT_EQ (tie.m_endVOffset, 0);
        EXPECT_TRUE (tie.IsTieType());
        EXPECT_FALSE (tie.IsBendType());
    }
}

// The element written, read into a fresh record and written again gives the
// same record bytes and the same text.
TEST_F (TieTest, XmlRoundTripIsByteIdentical)
{
    RawItems::TBytes bytes = TieBytes (300, 40, 5, true, false);
    auto& tie = reinterpret_cast<CTie&> (RawItems::Item (bytes));
    tie.SetVoice (3);
    tie.SetStaff (1);
    tie.SetEndStaffBits (2);
    tie.SetPitch (77);
    tie.SetIsRhythmic (true);
    tie.m_style = CTieType::STYLE_DOTTED;
    tie.m_penWidth = 4;
    tie.m_endBar = 1;
    tie.m_startHOffset = -36;
    tie.m_startVOffset = 48;
    tie.m_endHOffset = 36;
    tie.m_endVOffset = 48;
    tie.m_height = -75;
    const std::int16_t child[5] = { 1, -2, 3, -4, 5 };
    std::memcpy (tie.m_childOffsets, child, sizeof (child));

    juce::XmlElement element ("Tie");
    tie.WriteXml (element);
    const juce::String text = XmlText::Line (element);
    EXPECT_TRUE (text.contains ("dashed=\"1\"")) << text;
    EXPECT_TRUE (text.contains ("style=\"2\"")) << text;
    EXPECT_TRUE (text.contains ("childOffsets=\"1,-2,3,-4,5\"")) << text;
    EXPECT_TRUE (text.contains ("height=\"-75\"")) << text;
    EXPECT_FALSE (text.contains ("above")) << text;

    RawItems::TBytes copy (CTie::RECORD_LENGTH, 0);
    auto& read = RawItems::Item (copy);
    read.m_type = TIE_OBJ;
    read.m_length = CTie::RECORD_LENGTH;
    read.ReadXml (*XmlText::Parse (text));
    EXPECT_EQ (copy, bytes);

    juce::XmlElement again ("Tie");
    read.WriteXml (again);
    EXPECT_EQ (XmlText::Line (again), text);
}

// The spanner attributes: dotted is written "dashed" and "style"; "dashed"
// wins when read; a missing integer reads 0, not the old value.
TEST_F (TieTest, SpannerAttributes)
{
    RawItems::TBytes bytes = TieBytes (0, 512, 0, false, true);
    auto& tie = reinterpret_cast<CTie&> (RawItems::Item (bytes));
    tie.m_style = CTieType::STYLE_DASHED;
    juce::XmlElement element ("Tie");
    tie.WriteXml (element);
    const juce::String text = XmlText::Line (element);
    EXPECT_TRUE (text.contains ("style=\"1\"")) << text;
    EXPECT_FALSE (text.contains ("dashed")) << text;
    EXPECT_TRUE (text.contains ("above=\"1\"")) << text;

    tie.m_startHOffset = 77;
    tie.m_height = 12;
    tie.ReadXml (*XmlText::Parse ("<Tie status=\"30\" length=\"44\" dashed=\"1\" style=\"1\" startStaff=\"9\"/>"));
    EXPECT_EQ (tie.m_style, CTieType::STYLE_DOTTED);
    EXPECT_EQ (tie.m_startHOffset, 0);
    EXPECT_EQ (tie.m_height, 0);
    EXPECT_EQ (tie.GetStartStaff(), 1);   // masked to three bits
    EXPECT_FALSE ((tie.m_spanFlags & CTieType::ABOVE) != 0);

    // A record shorter than a tie reads its header only (the sanitizers
    // watch the 40 bytes).
    RawItems::TBytes shortRecord (40, 0);
    auto& item = RawItems::Item (shortRecord);
    item.m_type = TIE_OBJ;
    item.m_length = 40;
    item.ReadXml (*XmlText::Parse ("<Tie status=\"30\" length=\"32\" clock=\"5\" height=\"9\" childOffsets=\"1,2,3,4,5\"/>"));
    EXPECT_EQ (item.m_clock, 5);
    EXPECT_EQ (item.GetRecordByte (TieTypeField::FLAGS), 0);
}

// Dragging: the whole tie, its start, its middle (the height) and its end;
// both ends keep one vertical offset; a part score keeps the child offsets.
TEST_F (TieTest, DragHandles)
{
    const struct { int handle; int h0; int v; int h1; int height; } cases[] = {
        { WHOLE_ITEM_PART, 5, 10, 5, 100 },
        { 0, 5, 10, 0, 100 },
        { 1, 0, 0, 0, 90 },
        { 2, 0, 10, 5, 100 },
    };
    for (const auto& c : cases)
    {
        RawItems::TBytes bytes = TieBytes (0, 512, 0, false, true);
        auto& tie = reinterpret_cast<CTie&> (RawItems::Item (bytes));
        gHitPart = c.handle;
        tie.DragBy (5, 10, false);
        EXPECT_EQ (tie.m_startHOffset, c.h0) << c.handle;
        EXPECT_EQ (tie.m_startVOffset, c.v) << c.handle;
        EXPECT_EQ (tie.m_endVOffset, c.v) << c.handle;
        EXPECT_EQ (tie.m_endHOffset, c.h1) << c.handle;
        EXPECT_EQ (tie.m_height, c.height) << c.handle;
    }
    RawItems::TBytes bytes = TieBytes (0, 512, 0, false, true);
    auto& tie = reinterpret_cast<CTie&> (RawItems::Item (bytes));
    gHitPart = 1;
    tie.DragBy (0, 10, true);
    EXPECT_EQ (tie.m_height, 100);
    EXPECT_EQ (tie.m_childOffsets[CTie::CHILD_HEIGHT], -10);
    tie.ResetPartFlip();   // the child height lies below: both turn over
    EXPECT_EQ (tie.m_childOffsets[CTie::CHILD_HEIGHT], 10);
    EXPECT_EQ (tie.m_height, -100);
    tie.CopyChildOffset (nullptr);
    EXPECT_FALSE (tie.HasChildOffsets());
}

// The arc: both ends at one height, the middle raised by the height; a
// very wide tie is higher, a very narrow one is widened to 4 units.
TEST_F (TieTest, ShapePoints)
{
    // A measure wide enough for a tie across it to count as very wide.
    m_score.GetBar (1)->m_width = 6000;
    auto items = Fill (TrkBar (0, 1), { TieBytes (100, 400, 0, false, true), TieBytes (0, 1000, 0, false, true),
                                        TieBytes (500, 500, 0, false, false) });
    LinkBar (1);
    ASSERT_NE (gCurStaff, nullptr);
    juce::Point<int> p[3];
    ASSERT_EQ (AsTie (items[0]).GetShapePoints (p, 3), 3);
    EXPECT_EQ (p[0].y, p[2].y);
    EXPECT_LT (p[1].y, p[0].y);
    EXPECT_EQ (p[1].x, p[0].x + (p[2].x - p[0].x) / 2);
    const int shortRise = p[0].y - p[1].y;

    ASSERT_EQ (AsTie (items[1]).GetShapePoints (p, 3), 3);
    EXPECT_GT (p[0].y - p[1].y, shortRise);

    ASSERT_EQ (AsTie (items[2]).GetShapePoints (p, 3), 3);
    EXPECT_GE (p[2].x - p[0].x, 4);
    EXPECT_GT (p[1].y, p[0].y);   // below: the middle bows down
    EXPECT_EQ (AsTie (items[2]).GetShapePoints (p, 2), 0);

    // Without a staff nothing is computed.
    gCurStaff = nullptr;
    EXPECT_EQ (AsTie (items[0]).GetShapePoints (p, 3), 0);
}

// An end past the last measure is drawn in the item's own measure at slot
// 1023 and stored so; a tie arriving from the left edge marks the first
// note of its measure tied in and ends at it.
TEST_F (TieTest, EndPointsPullEndsIntoTheScore)
{
    auto last = Fill (TrkBar (0, 3), { TieBytes (100, 20, 0, true, true) });
    AsTie (last[0]).m_endBar = 5;
    LinkBar (3);
    juce::Point<int> start;
    juce::Point<int> end;
    AsTie (last[0]).GetEndPoints (start, end);
    EXPECT_EQ (AsTie (last[0]).m_endBar, 0);
    EXPECT_EQ (AsTie (last[0]).m_endSlot, MAX_SLOT);

    auto bar1 = Fill (TrkBar (0, 1), { TieBytes (-CTie::LEFT_EDGE_SLOTS + 40, 0, 2, false, true),
                                       Note (0, 40, 3, 0, { { 0, 60 }, { 2, 60 } }) });
    LinkBar (1);
    AsTie (bar1[0]).GetEndPoints (start, end);
    const auto* note = static_cast<const CRawNote*> (bar1[1]);
    EXPECT_EQ (note->GetPart (0)->m_links & THeadPart::TIE_IN, 0);
    EXPECT_NE (note->GetPart (1)->m_links & THeadPart::TIE_IN, 0);
    EXPECT_EQ (AsTie (bar1[0]).m_endSlot, 40);
    EXPECT_LT (start.x, end.x);
}

// Drawing: the arc through the artist, handles only for a selected tie on
// screen, none while printing or for a tie whose end bar is -1.
TEST_F (TieTest, Drawing)
{
    auto items = Fill (TrkBar (0, 1), { TieBytes (100, 400, 0, false, true) });
    CTie& tie = AsTie (items[0]);
    LinkBar (1);
    tie.DrawBody (false);
    ASSERT_EQ (m_artist.Named ("DrawArcCurve").size(), 1u) << m_artist.Dump();
    EXPECT_TRUE (m_artist.Named ("DrawHandle").empty());

    const struct { bool printing; bool exporting; int endBar; std::size_t handles; } cases[] = {
        { false, false, 0, 3 }, { true, false, 0, 0 }, { false, true, 0, 0 }, { false, false, -1, 0 },
    };
    for (const auto& c : cases)
    {
        m_artist.Clear();
        tie.SetSelected (true);
        tie.m_endBar = static_cast<std::int16_t> (c.endBar);
        gPrinting = c.printing;
        gExportingImage = c.exporting;
        tie.DrawBody (false);
        EXPECT_EQ (m_artist.Named ("DrawHandle").size(), c.handles);
        EXPECT_EQ (m_artist.Named ("DrawArcCurve").size(), 1u);
    }
    gPrinting = false;
    gExportingImage = false;

    // Hit tests: a shape point in a rectangle, the middle handle, the curve.
    juce::Point<int> p[3];
    tie.m_endBar = 0;
    ASSERT_EQ (tie.GetShapePoints (p, 3), 3);
    EXPECT_TRUE (tie.HitsRect ({ p[2].x, p[2].y, 1, 1 }));
    EXPECT_FALSE (tie.HitsRect ({ p[2].x + 1, p[2].y, 5, 5 }));
    EXPECT_TRUE (tie.HitHandle (p[0]));
    EXPECT_EQ (gHitPart, 0);
    EXPECT_TRUE (tie.HitHandle (p[2]));
    EXPECT_EQ (gHitPart, 2);
    EXPECT_TRUE (tie.OverlapsRect ({ p[1].x - 2, p[1].y - 2, 8, 8 }));
    EXPECT_FALSE (tie.OverlapsRect ({ p[1].x - 2, p[1].y - 60, 4, 4 }));
}

// Deleting a tie clears tie-out on its start head and tie-in on its end
// head, also across a barline; without its notes it is deleted all the same.
TEST_F (TieTest, DeleteClearsBothEnds)
{
    auto bar1 = Fill (TrkBar (0, 1), { Note (1440, 900, 3, 0, { { 2, 72, 0, THeadPart::TIE_OUT } }), TieBytes (900, 0, 2, true, true) });
    AsTie (bar1[1]).SetPitch (72);
    auto bar2 = Fill (TrkBar (0, 2), { Note (0, 0, 3, 0, { { 2, 72, 0, THeadPart::TIE_IN } }) });
    LinkBar (1);
    bar1[1]->Delete();
    EXPECT_TRUE (bar1[1]->IsDeleted());
    EXPECT_EQ (static_cast<CRawNote*> (bar1[0])->GetPart (0)->m_links & THeadPart::TIE_OUT, 0);
    EXPECT_EQ (static_cast<CRawNote*> (bar2[0])->GetPart (0)->m_links & THeadPart::TIE_IN, 0);
    EXPECT_EQ (gCurTrkBar, &TrkBar (0, 1));

    auto lone = Fill (TrkBar (0, 3), { TieBytes (10, 0, 2, true, true) });
    LinkBar (3);
    lone[0]->Delete();
    EXPECT_TRUE (lone[0]->IsDeleted());
}

// Turning over changes the height's and the offsets' sign.
TEST_F (TieTest, Flip)
{
    auto items = Fill (TrkBar (0, 1), { TieBytes (100, 400, 0, false, true) });
    CTie& tie = AsTie (items[0]);
    tie.m_startVOffset = tie.m_endVOffset = -50;
    LinkBar (1);
    tie.Flip (false);
    EXPECT_EQ (tie.m_height, -100);
    EXPECT_FALSE (tie.IsAbove());
    EXPECT_EQ (tie.m_startVOffset, 50);
    EXPECT_EQ (tie.m_endVOffset, 50);
}

// The ties of a note: one per head, the top above and the bottom below,
// middle heads by their position; a single note bows away from its stem,
// or by its voice when several voices share the staff.
TEST_F (TieTest, CreateTiesForNote)
{
    RawItems::TBytes chordBytes = Note (0, 100, 3, 0, { { -2, 64 }, { 1, 69 }, { 4, 74 } });
    auto& chord = reinterpret_cast<CRawNote&> (RawItems::Item (chordBytes));
    std::vector<std::uint8_t> out;
    ASSERT_TRUE (CTie::CreateTiesForNote (chord, true, 512, 1, out, false));
    ASSERT_EQ (out.size(), 3u * CTie::RECORD_LENGTH);
    const auto tieAt = [&out] (int k) { return reinterpret_cast<const CTie*> (out.data() + k * CTie::RECORD_LENGTH); };
    EXPECT_LT (tieAt (0)->m_height, 0);
    EXPECT_GT (tieAt (1)->m_height, 0);   // position 1: above the middle line
    EXPECT_GT (tieAt (2)->m_height, 0);
    EXPECT_EQ (tieAt (1)->GetPitch(), 69);
    EXPECT_EQ (tieAt (1)->m_endSlot, 512);
    EXPECT_EQ (tieAt (1)->m_endBar, 0);
    EXPECT_TRUE (tieAt (1)->NeedsUpdate());

    const struct { bool stemUp; int voices; int voice; int dots; int index; bool above; int startH; } cases[] = {
        { true, 1, 0, 0, 3, false, 0 },
        { false, 1, 0, 0, 3, true, 0 },
        { true, 2, 0, 0, 3, true, 0 },
        { false, 2, 1, 0, 3, false, 0 },
        { true, 1, 0, 1, 3, false, 75 },
        { true, 1, 0, 2, 3, false, 125 },
        { true, 1, 0, 0, 1, false, 50 },
    };
    for (const auto& c : cases)
    {
        RawItems::TBytes bytes = Note (0, 100, c.index, c.voice, { { 0, 60 } });
        auto& note = reinterpret_cast<CRawNote&> (RawItems::Item (bytes));
        note.SetStemUp (c.stemUp);
        note.SetNumDots (c.dots);
        out.clear();
        CTie::CreateTiesForNote (note, false, 0, c.voices, out, false);
        ASSERT_EQ (out.size(), std::size_t (CTie::RECORD_LENGTH));
        EXPECT_EQ (tieAt (0)->m_height > 0, c.above) << c.stemUp << c.voices << c.voice;
        EXPECT_EQ (tieAt (0)->m_startHOffset, c.startH) << c.dots << c.index;
        EXPECT_EQ (tieAt (0)->m_endBar, 1);
    }

    // Only the selected heads, whose selection is then cleared.
    chord.GetPart (1)->SetSelected (true);
    out.clear();
    CTie::CreateTiesForNote (chord, true, 512, 1, out, true);
    EXPECT_EQ (out.size(), std::size_t (CTie::RECORD_LENGTH));
    EXPECT_FALSE (chord.GetPart (1)->IsSelected());
}

// The spanner block's own operations: moving moves the end only up and
// down, the staff goes to the header and the start, a spanner whose notes
// are gone deletes itself while a note at its end slot keeps it.
TEST_F (TieTest, SpannerBlockOperations)
{
    auto items = Fill (TrkBar (0, 1), { Note (0, 100, 3, 0, { { 0, 60 } }), TieBytes (100, 400, 0, false, true),
                                        Note (480, 400, 3, 0, { { 0, 60 } }) });
    CTie& tie = AsTie (items[1]);
    tie.MoveBy (7, 3);
    EXPECT_EQ (tie.GetHOffset(), 7);
    EXPECT_EQ (tie.GetVOffset(), 3);
    EXPECT_EQ (tie.GetEndHOffset(), 0);
    EXPECT_EQ (tie.GetEndVOffset(), 3);
    tie.SetStaff (2);
    EXPECT_EQ (tie.GetStaff(), 2);
    EXPECT_EQ (tie.GetStartStaff(), 2);
    EXPECT_EQ (tie.GetEndStaff(), 0);
    EXPECT_TRUE (tie.CrossesStaff());
    tie.SetStaff (0);
    EXPECT_FALSE (tie.CrossesStaff());
    tie.SetEnd (2, 300);
    EXPECT_EQ (tie.GetBarSpan(), 2);
    EXPECT_EQ (tie.GetEndSlot(), 300);
    tie.SetEnd (0, 400);

    items[0]->m_flags |= BAR_ITEM_DELETED;
    EXPECT_FALSE (tie.DeleteIfNoNotes (TrkBar (0, 1), true));   // the note at its end slot
    items[2]->m_flags |= BAR_ITEM_DELETED;
    EXPECT_TRUE (tie.DeleteIfNoNotes (TrkBar (0, 1), false));
    EXPECT_FALSE (tie.IsDeleted());
    LinkBar (1);
    EXPECT_TRUE (tie.DeleteIfNoNotes (TrkBar (0, 1), true));
    EXPECT_TRUE (tie.IsDeleted());
}

// Inside a track-bar's element a tie is written as "Tie" and read back by
// its "status" as a tie: the buffer comes back byte for byte.
TEST_F (TieTest, TieInsideATrackBarElement)
{
    auto items = Fill (TrkBar (0, 1), { Note (0, 100, 3, 0, { { 2, 72, 0, THeadPart::TIE_OUT } }), TieBytes (100, 0, 2, true, false) });
    AsTie (items[1]).SetPitch (72);
    AsTie (items[1]).m_childOffsets[CTie::CHILD_HEIGHT] = -20;
    juce::XmlElement written ("Track");
    TrkBar (0, 1).WriteXml (written);
    const juce::XmlElement* trkBar = written.getChildElement (0);
    ASSERT_NE (trkBar, nullptr);
    const juce::XmlElement* list = trkBar->getChildByName ("Items");
    ASSERT_NE (list, nullptr);
    ASSERT_NE (list->getChildByName ("Tie"), nullptr) << XmlText::Line (written);

    CTrkBar copy;
    copy.Initialize (nullptr);
    copy.ReadXml (*trkBar);
    const auto read = RawItems::Records (*copy.GetItems());
    ASSERT_EQ (read.size(), 2u);
    const CBarItem* tie = read[0]->m_type == TIE_OBJ ? read[0] : read[1];   // heads sort last at one clock
    ASSERT_EQ (tie->m_type, TIE_OBJ);
    EXPECT_EQ (tie->m_length, CTie::RECORD_LENGTH);
    EXPECT_EQ (std::memcmp (tie, items[1], CTie::RECORD_LENGTH), 0);
}

// The drop queries: ties are neither dropped nor copied and draw no anchor
// line; asking a cue-sized start note for its tie-out mark makes the tie
// cue-sized.
TEST_F (TieTest, DropQueriesAndCueStart)
{
    auto items = Fill (TrkBar (0, 1), { Note (0, 100, 3, 0, { { 0, 60, 0, THeadPart::TIE_OUT } }), TieBytes (100, 400, 0, false, true) });
    CTie& tie = AsTie (items[1]->IsTie() ? items[1] : items[0]);
    CBarItem& note = *(items[0]->IsNote() ? items[0] : items[1]);
    EXPECT_FALSE (tie.MayDrop());
    EXPECT_FALSE (tie.MayDropCopy());
    LinkBar (1);
    tie.DrawDragAnchor (0);
    EXPECT_TRUE (m_artist.m_calls.empty());

    EXPECT_TRUE (tie.IsNoteLinkedOut (note, 0));
    EXPECT_FALSE (tie.IsCue());
    note.SetCue (true);
    EXPECT_TRUE (tie.IsNoteLinkedOut (note, 0));
    EXPECT_TRUE (tie.IsCue());
}
