#include "items/SpannerFixture.h"

#include "items/CSlur.h"
#include "items/CTie.h"
#include "items/CTuplet.h"
#include "items/ItemLinks.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/TDragInfo.h"
#include "model/items/TPlaybackRequest.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/CNote.h"
#include "prefs/TEngraverSettings.h"
#include "render/CArtist.h"
#include "support/CRecordingArtist.h"
#include "support/XmlText.h"

#include <algorithm>
#include <cstring>

using TrkBarFixture::Note;

namespace
{
    // A slur record from slot to end slot (endBar measures on), above or below.
    RawItems::TBytes SlurBytes (int slot, int endBar, int endSlot, bool above, int clock = 0)
    {
        RawItems::TBytes bytes = RawItems::Spanner (SLUR_OBJ, CSlur::RECORD_LENGTH, clock, slot, endBar, endSlot, 0, 0, 0);
        reinterpret_cast<CSlur&> (RawItems::Item (bytes)).SetAbove (above);
        return bytes;
    }

    CSlur& AsSlur (CBarItem* item) { return *static_cast<CSlur*> (item); }
    CRawNote& AsNote (CBarItem* item) { return *static_cast<CRawNote*> (item); }

    // A note whose stem points up or down, perhaps a grace note.
    RawItems::TBytes StemNote (int clock, int slot, int sPos, bool up, bool grace = false, int links = 0)
    {
        RawItems::TBytes bytes = Note (clock, slot, grace ? 4 : 3, 0, { { sPos, 60 + sPos } });
        auto& note = reinterpret_cast<CRawNote&> (RawItems::Item (bytes));
        note.SetStemUp (up);
        note.SetRhythmFlag (CRawHead::GRACE, grace);
        note.SetLink (static_cast<std::uint8_t> (links), links != 0);
        return bytes;
    }

    class SlurTest : public SpannerFixture::Test
    {
    protected:
        // The record written, read back into a fresh record of the same
        // length, and written again.
        static void ExpectRoundTrip (RawItems::TBytes& bytes, const char* name)
        {
            CBarItem& item = RawItems::Item (bytes);
            juce::XmlElement first (name);
            item.WriteXml (first);
            RawItems::TBytes copy (bytes.size(), 0);
            CBarItem& read = RawItems::Item (copy);
            read.m_type = item.m_type;
            read.m_length = item.m_length;
            read.ReadXml (first);
            EXPECT_EQ (copy, bytes) << name;
            juce::XmlElement second (name);
            read.WriteXml (second);
            EXPECT_EQ (XmlText::Line (second), XmlText::Line (first)) << name;
        }
    };

    // A slur, a tie and a tuplet with every field of theirs set.
    std::vector<std::pair<RawItems::TBytes, const char*>> FullSpanners()
    {
        RawItems::TBytes slurBytes = SlurBytes (100, 1, 300, true, 240);
        CSlur& slur = reinterpret_cast<CSlur&> (RawItems::Item (slurBytes));
        slur.m_ctrlX0 = 200;
        slur.m_ctrlX1 = 800;
        slur.m_ctrlY0 = -150;
        slur.m_ctrlY1 = -140;
        slur.m_notePct = 90;
        slur.m_repelVOffsets[0] = -50;
        slur.m_repelVOffsets[1] = -12;
        slur.m_playback.m_durValue = 90;
        slur.m_playback.m_ctrlNum[0] = 11;
        slur.m_playback.m_offsetClock[1] = -5;
        for (int i = 0; i < CSlur::NUM_CHILD_OFFSETS; ++i)
            slur.m_childOffsets[i] = static_cast<std::int16_t> (i - 4);
        slur.m_style = CTieType::STYLE_DASHED;
        slur.m_startHOffset = 12;

        RawItems::TBytes tieBytes = RawItems::Spanner (TIE_OBJ, CTie::RECORD_LENGTH, 0, 100, 0, 400, 3, 3, 67);
        reinterpret_cast<CTie&> (RawItems::Item (tieBytes)).m_childOffsets[CTie::CHILD_HEIGHT] = 9;
        reinterpret_cast<CTie&> (RawItems::Item (tieBytes)).SetAbove (true);

        RawItems::TBytes tupletBytes = RawItems::Record (TUPLET_OBJ, CTuplet::RECORD_LENGTH, 0, 0, 1, 2);
        CTuplet& tuplet = reinterpret_cast<CTuplet&> (RawItems::Item (tupletBytes));
        tuplet.SetStaff (1);
        tuplet.m_endSlot = 700;
        tuplet.m_startSPos = 8;
        tuplet.m_endSPos = 9;
        tuplet.m_tupletFlags = CTuplet::HAS_BRACKET | CTuplet::BREAK_IT | CTuplet::SHOW_SECOND | CTuplet::MANUAL_FLIP
                               | CTuplet::ALWAYS_BELOW;
        tuplet.m_height = -100;
        tuplet.m_tupletTop = 10;
        tuplet.m_tupletBot = 8;
        tuplet.m_numberHOffset = 4;
        tuplet.m_numberVOffset = -6;
        tuplet.m_childOffsets[CTuplet::CHILD_HEIGHT] = 7;
        return { { slurBytes, "Slur" }, { tieBytes, "Tie" }, { tupletBytes, "Tuplet" } };
    }
}

// The spanner block's attributes for every shape: a dotted line writes
// "dashed" and "style" 2, "dashed" wins when read, a dashed line writes
// "style" 1 alone, and a missing offset reads 0.
TEST_F (SlurTest, SpannerAttributes)
{
    for (auto& [bytes, name] : FullSpanners())
    {
        auto& item = static_cast<CTieType&> (RawItems::Item (bytes));
        const struct { int style; bool dashed; bool styleAttr; } writes[] = {
            { CTieType::STYLE_DOTTED, true, true }, { CTieType::STYLE_DASHED, false, true }, { CTieType::STYLE_SOLID, false, false },
        };
        for (const auto& w : writes)
        {
            item.m_style = static_cast<std::uint8_t> (w.style);
            juce::XmlElement element (name);
            item.WriteXml (element);
            EXPECT_EQ (element.hasAttribute ("dashed"), w.dashed) << name << w.style;
            EXPECT_EQ (element.hasAttribute ("style"), w.styleAttr) << name << w.style;
            if (w.styleAttr)
            {
                EXPECT_EQ (element.getIntAttribute ("style"), w.style) << name;
            }
        }
        item.m_startHOffset = 55;
        juce::XmlElement element (name);
        item.WriteXml (element);
        element.removeAttribute ("startHOffset");
        element.setAttribute ("dashed", 1);
        element.setAttribute ("style", 1);
        item.ReadXml (element);
        EXPECT_EQ (item.m_style, CTieType::STYLE_DOTTED) << name;
        EXPECT_EQ (item.m_startHOffset, 0) << name;
    }
}

// "Slur", "Tie" and "Tuplet" write, read and write again identically, alone
// and inside a track-bar.
TEST_F (SlurTest, ElementsRoundTrip)
{
    for (auto& [bytes, name] : FullSpanners())
        ExpectRoundTrip (bytes, name);

    // In the order a read buffer keeps: by clock, the slur (clock 240) last.
    std::vector<RawItems::TBytes> records;
    for (auto& [bytes, name] : FullSpanners())
        records.push_back (bytes);
    std::rotate (records.begin(), records.begin() + 1, records.end());
    auto items = Fill (TrkBar (0, 1), records);
    juce::XmlElement written ("Track");
    TrkBar (0, 1).WriteXml (written);
    const juce::XmlElement* trkBar = written.getChildElement (0);
    ASSERT_NE (trkBar, nullptr);
    CTrkBar copy;
    copy.Initialize (nullptr);
    copy.ReadXml (*trkBar);
    const auto read = RawItems::Records (*copy.GetItems());
    ASSERT_EQ (read.size(), 3u);
    for (const CBarItem* original : items)
    {
        const auto match = std::find_if (read.begin(), read.end(), [&] (const CBarItem* r) { return r->m_type == original->m_type; });
        ASSERT_NE (match, read.end());
        EXPECT_EQ ((*match)->m_length, original->m_length);
        EXPECT_EQ (std::memcmp (*match, original, static_cast<std::size_t> (original->m_length)), 0) << int (original->m_type);
    }
    juce::XmlElement again ("Track");
    copy.WriteXml (again);
    EXPECT_EQ (XmlText::Line (*again.getChildElement (0)), XmlText::Line (*trkBar));
}

// "notePct" raises the playback's duration to it and never lowers it; a
// missing "notePct" keeps the field.
TEST_F (SlurTest, NotePctReading)
{
    const struct { const char* attr; int durBefore; int notePct; int durAfter; } cases[] = {
        { "notePct=\"90\"", 100, 90, 100 },
        { "notePct=\"90\"", 0, 90, 90 },
        { "", 0, 33, 0 },
    };
    for (const auto& c : cases)
    {
        RawItems::TBytes bytes = SlurBytes (0, 0, 500, true);
        CSlur& slur = reinterpret_cast<CSlur&> (RawItems::Item (bytes));
        slur.m_notePct = 33;
        slur.m_playback.m_durValue = static_cast<std::int16_t> (c.durBefore);
        slur.ReadXml (*XmlText::Parse (juce::String ("<Slur status=\"27\" length=\"98\" ") + c.attr + "/>"));
        EXPECT_EQ (slur.m_notePct, c.notePct) << c.attr;
        EXPECT_EQ (slur.m_playback.m_durValue, c.durAfter) << c.attr << c.durBefore;
    }
}

// A damaged element inside a track-bar: a stale "length" and a 40-value
// "childOffsets" list still give a 106-byte slur with nine child offsets.
TEST_F (SlurTest, DamagedElementKeepsItsRecord)
{
    Fill (TrkBar (0, 1), { SlurBytes (100, 0, 600, true) });
    juce::XmlElement written ("Track");
    TrkBar (0, 1).WriteXml (written);
    juce::XmlElement* trkBar = written.getChildElement (0);
    ASSERT_NE (trkBar, nullptr);
    juce::XmlElement* slur = trkBar->getChildByName ("Items")->getChildByName ("Slur");
    ASSERT_NE (slur, nullptr);
    juce::StringArray values;
    for (int i = 1; i <= 40; ++i)
        values.add (juce::String (i));
    slur->setAttribute ("childOffsets", values.joinIntoString (","));
    for (const char* length : { "12", "5000" })
    {
        slur->setAttribute ("length", length);
        CTrkBar copy;
        copy.Initialize (nullptr);
        copy.ReadXml (*trkBar);
        const auto read = RawItems::Records (*copy.GetItems());
        ASSERT_EQ (read.size(), 1u) << length;
        ASSERT_EQ (read[0]->m_type, SLUR_OBJ);
        ASSERT_EQ (read[0]->m_length, CSlur::RECORD_LENGTH) << length;
        const CSlur& s = AsSlur (read[0]);
        for (int i = 0; i < CSlur::NUM_CHILD_OFFSETS; ++i)
            EXPECT_EQ (s.m_childOffsets[i], i + 1) << length;
        EXPECT_EQ (s.m_endSlot, 600) << length;
    }
}

// Fitting: a span above 1536 slot units takes the long control points while
// 1536 keeps them; a rest or a missing note at either end leaves the slur as
// it was; a slur from an up-stem grace note to a down-stem note, below,
// ends at the start's position with height 50.
TEST_F (SlurTest, FitToNotes)
{
    const struct { int endSlot; int ctrlX0; int ctrlX1; } spans[] = { { 613, 60, 964 }, { 612, 300, 700 } };
    for (const auto& c : spans)
    {
        auto first = Fill (TrkBar (0, 0), { StemNote (0, 100, 0, true, false, CRawNote::SLUR_OUT), SlurBytes (100, 1, c.endSlot, true) });
        Fill (TrkBar (0, 1), { StemNote (0, c.endSlot, 2, true, false, CRawNote::SLUR_IN) });
        CSlur& slur = AsSlur (first[0]->IsSlur() ? first[0] : first[1]);
        slur.m_ctrlX0 = 300;
        slur.m_ctrlX1 = 700;
        LinkBar (0);
        slur.FitToNotes (true, false);
        EXPECT_EQ (slur.m_ctrlX0, c.ctrlX0) << c.endSlot;
        EXPECT_EQ (slur.m_ctrlX1, c.ctrlX1) << c.endSlot;
        EXPECT_LT (slur.m_ctrlY0, 0) << "above: the curve bows up";
    }

    // Not notes at both ends: nothing changes.
    const std::vector<std::vector<RawItems::TBytes>> unfit = {
        { RawItems::Rest (0, 100, 3), SlurBytes (100, 0, 600, true), StemNote (960, 600, 0, true) },
        { StemNote (0, 100, 0, true), SlurBytes (100, 0, 600, true), RawItems::Rest (960, 600, 3) },
        { StemNote (0, 100, 0, true), SlurBytes (100, 0, 600, true) },
    };
    for (const auto& records : unfit)
    {
        auto items = Fill (TrkBar (0, 2), records);
        CBarItem* slurItem = *std::find_if (items.begin(), items.end(), [] (CBarItem* i) { return i->IsSlur(); });
        AsSlur (slurItem).m_ctrlY0 = 77;
        RawItems::TBytes before (slurItem->GetBytes(), slurItem->GetBytes() + CSlur::RECORD_LENGTH);
        LinkBar (2);
        AsSlur (slurItem).FitToNotes (true, true);
        EXPECT_EQ (RawItems::TBytes (slurItem->GetBytes(), slurItem->GetBytes() + CSlur::RECORD_LENGTH), before);
    }

    // Grace (stem up) to a main note (stem down), below.
    auto grace = Fill (TrkBar (0, 3), { StemNote (0, 90, 2, true, true, CRawNote::SLUR_OUT), SlurBytes (90, 0, 100, false),
                                        StemNote (0, 100, -1, false, false, CRawNote::SLUR_IN) });
    CSlur& slur = AsSlur (*std::find_if (grace.begin(), grace.end(), [] (CBarItem* i) { return i->IsSlur(); }));
    LinkBar (3);
    slur.FitToNotes (true, false);
    EXPECT_EQ (slur.m_endSPos, slur.m_startSPos);
    EXPECT_EQ (slur.m_ctrlY0, 50);
    EXPECT_EQ (slur.m_ctrlY1, 50);
}

// The shape of a new slur over its notes, the one rule of the slur
// commands and the hand-drawn slur: ends two steps off the first heads,
// the curve 3 steps clear of the extreme (5 from a measure on), flatter
// control points from a measure and a half on (not for a slur drawn by
// hand); from a grace note the curve hugs the notes, a hand-drawn slur
// taking the grace corrections in its end offsets.
TEST_F (SlurTest, ShapeOverNotes)
{
    struct TCase
    {
        const char* name;
        int endBar, endSlot;            // the slur from slot 100
        bool above, grace, firstUp, handDrawn;
        int firstPos, lastPos, maxSPos, minSPos;
        int startSPos, endSPos, height, ctrlX0, ctrlX1, startVOffset, endVOffset;
    };
    const TCase cases[] = {
        { "short, above", 0, 600, true, false, true, false, 0, 2, 4, -3, 2, 4, -250, 256, 768, 0, 0 },
        { "a measure long, above", 1, 100, true, false, true, false, 0, 2, 4, -3, 2, 4, -350, 256, 768, 0, 0 },
        { "just short of a measure", 0, 1123, true, false, true, false, 0, 2, 4, -3, 2, 4, -250, 256, 768, 0, 0 },
        { "a measure and a half, below", 1, 612, false, false, true, false, 0, 2, 4, -3, -2, 0, 300, 204, 819, 0, 0 },
        { "a measure and a half drawn by hand", 1, 612, false, false, true, true, 0, 2, 4, -3, -2, 0, 300, 256, 768, 0, 0 },
        { "from a grace note, above", 0, 600, true, true, true, false, 0, 2, 3, -3, 2, 4, -75, 256, 768, 0, 0 },
        { "from a grace note, above, by hand", 0, 600, true, true, true, true, 0, 2, 3, -3, 2, 4, -75, 256, 768, 25, 25 },
        { "from a grace note, below, stem up", 0, 600, false, true, true, false, 2, -1, 4, -3, 1, -2, 12, 256, 768, 0, 0 },
        { "from a grace note, below, by hand, ending lower", 0, 600, false, true, true, true, 2, -1, 4, -3, 1, -2, 12, 256, 768, 0, 0 },
        { "from a grace note, below, by hand, ending higher", 0, 600, false, true, true, true, 0, 3, 4, -3, -1, 2, 12, 256, 768, 0, -25 },
        { "from a grace note, below, stem down", 0, 600, false, true, false, false, 2, -1, 4, -3, 0, -2, 12, 256, 768, 0, 0 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        RawItems::TBytes firstBytes = StemNote (0, 100, c.firstPos, c.firstUp, c.grace);
        RawItems::TBytes lastBytes = StemNote (480, 600, c.lastPos, true);
        RawItems::TBytes slurBytes = SlurBytes (100, c.endBar, c.endSlot, c.above);
        CSlur& slur = reinterpret_cast<CSlur&> (RawItems::Item (slurBytes));
        slur.m_startVOffset = slur.m_endVOffset = 33;
        CSlur::ShapeOverNotes (slur, RawItems::Item (firstBytes), RawItems::Item (lastBytes), c.maxSPos, c.minSPos, c.handDrawn);
        EXPECT_EQ (slur.m_startSPos, c.startSPos);
        EXPECT_EQ (slur.m_endSPos, c.endSPos);
        EXPECT_EQ (slur.m_ctrlY0, c.height);
        EXPECT_EQ (slur.m_ctrlY1, c.height);
        EXPECT_EQ (slur.m_ctrlX0, c.ctrlX0);
        EXPECT_EQ (slur.m_ctrlX1, c.ctrlX1);
        // The commands' template keeps its offsets; a hand-drawn slur's start at 0.
        EXPECT_EQ (slur.m_startVOffset, c.handDrawn ? c.startVOffset : 33);
        EXPECT_EQ (slur.m_endVOffset, c.handDrawn ? c.endVOffset : 33);
    }
}

// Dragging: handle 3 is no slur handle and changes nothing; the end handle
// moves the end and makes the end the drag anchor; the curve handle moves
// both control points.
TEST_F (SlurTest, DragHandlesAndAnchor)
{
    auto items = Fill (TrkBar (0, 1), { SlurBytes (100, 0, 700, true) });
    CSlur& slur = AsSlur (items[0]);
    LinkBar (1);
    const RawItems::TBytes before (slur.GetBytes(), slur.GetBytes() + CSlur::RECORD_LENGTH);
    TDragInfo step;
    step.unitDelta[0] = 8;
    step.unitDelta[1] = -6;
    step.slotDelta = 10;
    gHitPart = 3;
    slur.MoveTo (step);
    EXPECT_EQ (RawItems::TBytes (slur.GetBytes(), slur.GetBytes() + CSlur::RECORD_LENGTH), before);

    gHitPart = CSlur::END_HANDLE;
    slur.MoveTo (step);
    EXPECT_EQ (slur.m_endHOffset, 8);
    EXPECT_EQ (slur.m_endVOffset, -6);
    EXPECT_EQ (slur.m_startHOffset, 0);
    juce::Point<int> p[4];
    ASSERT_EQ (slur.GetShapePoints (p, 4), 4);
    slur.DrawBody (false);
    EXPECT_EQ (gTextAnchorX, p[3].x);
    EXPECT_EQ (gTextAnchorY, p[3].y);
    EXPECT_FALSE (gAnchorIsStart);
    ASSERT_EQ (m_artist.Named ("DrawCurve").size(), 1u);

    gHitPart = CSlur::CURVE_HANDLE;
    const int x0 = slur.m_ctrlX0;
    slur.MoveTo (step);
    EXPECT_EQ (slur.m_ctrlX0, x0 + 10);
    EXPECT_EQ (slur.m_ctrlY1, -6);
    slur.DrawBody (false);
    EXPECT_EQ (gTextAnchorX, p[0].x);
    EXPECT_TRUE (gAnchorIsStart);

    // The handle test finds the ends (raised when above) and the curve.
    EXPECT_TRUE (slur.HitTestPart ({ p[3].x, p[3].y - static_cast<int> (slur.ScaleLength (3.0f)) }));
    EXPECT_EQ (gHitPart, CSlur::END_HANDLE);
}

// Nudging: a slur whose start note is selected with it stays; otherwise
// both ends move.
TEST_F (SlurTest, NudgeFollowsASelectedNote)
{
    auto items = Fill (TrkBar (0, 1), { StemNote (0, 100, 0, true, false, CRawNote::SLUR_OUT), SlurBytes (100, 0, 600, true),
                                        StemNote (960, 600, 0, true, false, CRawNote::SLUR_IN) });
    CBarItem* note = items[0]->IsNote() ? items[0] : items[1];
    CSlur& slur = AsSlur (items[0]->IsSlur() ? items[0] : items[1]);
    LinkBar (1);
    note->Select();
    const RawItems::TBytes before (slur.GetBytes(), slur.GetBytes() + CSlur::RECORD_LENGTH);
    slur.Nudge (5, 3);
    EXPECT_EQ (RawItems::TBytes (slur.GetBytes(), slur.GetBytes() + CSlur::RECORD_LENGTH), before);

    note->DeSelect();
    slur.Nudge (5, 3);
    EXPECT_GT (slur.m_startHOffset, 0);
    EXPECT_EQ (slur.m_startHOffset, slur.m_endHOffset);
    EXPECT_NE (slur.m_startVOffset, 0);
}

// Dropping across two notes: they become the ends and get the slur flags; a
// barre dropped the same way sets no slur flags on its notes.
TEST_F (SlurTest, DropTakesTheNearestNotes)
{
    for (const TItemType type : { SLUR_OBJ, BARRE_OBJ })
    {
        RawItems::TBytes spanner = type == SLUR_OBJ ? SlurBytes (300, 0, 400, true)
                                                    : RawItems::Spanner (BARRE_OBJ, 92, 0, 300, 0, 400, 0, 0, 0);
        auto items = Fill (TrkBar (0, 1), { StemNote (0, 100, 0, true), spanner, StemNote (960, 600, 2, true) });
        const auto find = [&] (auto test) { return *std::find_if (items.begin(), items.end(), test); };
        CBarItem* first = find ([] (CBarItem* i) { return i->IsNote() && i->m_slot == 100; });
        CBarItem* last = find ([] (CBarItem* i) { return i->IsNote() && i->m_slot == 600; });
        auto& item = static_cast<CTieType&> (*find ([type] (CBarItem* i) { return i->m_type == type; }));
        LinkBar (1);
        gHitPart = WHOLE_ITEM_PART;
        TSpannerDrop drop;
        drop.valid = true;
        drop.start = { { ChainSlotToX (110), 500 }, &TrkBar (0, 1), 0, 110, 50, 0 };
        drop.end = { { ChainSlotToX (590), 500 }, &TrkBar (0, 1), 0, 590, 900, 0 };
        EXPECT_TRUE (item.DropOnNotes (drop)) << int (type);
        EXPECT_EQ (item.m_slot, 100) << int (type);
        EXPECT_EQ (item.m_endSlot, 600) << int (type);
        EXPECT_EQ (AsNote (first).HasLink (CRawNote::SLUR_OUT), type == SLUR_OBJ);
        EXPECT_EQ (AsNote (last).HasLink (CRawNote::SLUR_IN), type == SLUR_OBJ);
    }

    // Only whole items are dropped.
    auto items = Fill (TrkBar (0, 2), { SlurBytes (300, 0, 400, true) });
    LinkBar (2);
    gHitPart = 1;
    TSpannerDrop drop;
    drop.valid = true;
    drop.start.trkBar = drop.end.trkBar = &TrkBar (0, 2);
    EXPECT_FALSE (static_cast<CTieType&> (*items[0]).DropOnNotes (drop));
}

// Deleting clears the flags of both end notes; the drop queries by kind.
TEST_F (SlurTest, DeleteAndDropQueries)
{
    auto items = Fill (TrkBar (0, 1), { StemNote (0, 100, 0, true, false, CRawNote::SLUR_OUT), SlurBytes (100, 0, 600, true),
                                        StemNote (960, 600, 0, true, false, CRawNote::SLUR_IN) });
    LinkBar (1);
    CBarItem* slur = *std::find_if (items.begin(), items.end(), [] (CBarItem* i) { return i->IsSlur(); });
    slur->Delete();
    EXPECT_TRUE (slur->IsDeleted());
    for (CBarItem* item : items)
        if (item->IsNote())
        {
            EXPECT_EQ (AsNote (item).m_links & (CRawNote::SLUR_IN | CRawNote::SLUR_OUT), 0);
        }

    for (auto& [bytes, name] : FullSpanners())
    {
        const bool isSlur = RawItems::Item (bytes).IsSlur();
        EXPECT_EQ (RawItems::Item (bytes).MayDrop(), isSlur) << name;
        EXPECT_EQ (RawItems::Item (bytes).MayDropCopy(), isSlur) << name;
    }
}

// The playback record and its accessors.
TEST_F (SlurTest, Playback)
{
    RawItems::TBytes bytes = SlurBytes (0, 0, 500, true);
    CSlur& slur = reinterpret_cast<CSlur&> (RawItems::Item (bytes));
    slur.m_playback.m_ctrlNum[0] = 0;
    slur.m_playback.m_ctrlNum[1] = 8;
    slur.m_playback.m_ctrlValue[1] = 90;
    slur.m_playback.m_velocityType = 1;
    slur.m_playback.m_velValue = 70;
    EXPECT_EQ (slur.GetPlayController (0), -1);
    EXPECT_EQ (slur.GetPlayController (1), 7);
    EXPECT_EQ (slur.GetPlayControllerValue (1), 90);
    EXPECT_EQ (slur.GetPlayVelocity(), 70);
    slur.m_playback.m_velocityType = 0;
    EXPECT_EQ (slur.GetPlayVelocity(), -1);
    slur.SetOffsetClock (-3);
    slur.SetEndOffsetClock (4);
    EXPECT_EQ (slur.GetRecordByte (TieTypeField::SLUR_OFFSET_CLOCK), 0xFD);
    EXPECT_EQ (slur.GetEndOffsetClock(), 4);
    TPlayback out {};
    EXPECT_EQ (slur.GetPlayback (out), 2);
    EXPECT_EQ (std::memcmp (&out, &slur.m_playback, sizeof (TPlayback)), 0);
}

// The playback request of a slur into the next measure: its start with the
// offsets, the end note's clock, that clock counted from the slur's measure
// with the end offset, the end measure and the record.
TEST_F (SlurTest, PlaybackEvent)
{
    auto first = Fill (TrkBar (0, 1), { StemNote (960, 512, 0, true, false, CRawNote::SLUR_OUT), SlurBytes (512, 1, 256, true, 960) });
    Fill (TrkBar (0, 2), { StemNote (480, 256, 0, true, false, CRawNote::SLUR_IN) });
    CSlur& slur = AsSlur (first[0]->IsSlur() ? first[0] : first[1]);
    slur.m_offsetClock = 5;
    slur.m_playback.m_offsetClock[0] = 10;
    slur.m_playback.m_offsetClock[1] = -20;
    slur.m_playback.m_durValue = 80;
    LinkBar (1);
    TPlaybackRequest request;
    request.runningClock = 100;
    EXPECT_EQ (slur.GetPlaybackEvent (TrkBar (0, 1), request), 2);
    EXPECT_EQ (request.bar, 1);
    EXPECT_EQ (request.startClock, 5 + 960 + 100);
    EXPECT_EQ (request.startClock2, request.startClock);
    EXPECT_EQ (request.runningClock, 110);
    EXPECT_EQ (request.slot, 512);
    EXPECT_EQ (request.endClock, 480);
    EXPECT_EQ (request.endBar, 2);
    EXPECT_EQ (request.endClockAcross, 480 + TrkBar (0, 1).GetBar()->GetLength() - 20);
    EXPECT_EQ (request.playback.m_durValue, 80);
}

// Double-clicks hand the edit commands to the command router: "Edit
// Playback" for a slur, "Edit Tuplet" for a tuplet.
TEST_F (SlurTest, EditActionsGoToTheCommandRouter)
{
    static std::vector<int> commands;
    commands.clear();
    gItemLinks.doCommand = [] (int id) { commands.push_back (id); };
    for (auto& [bytes, name] : FullSpanners())
        RawItems::Item (bytes).EditAction();
    EXPECT_EQ (commands, (std::vector<int> { 13072, 13073 }));
}

// A style preview draws that slur in the previewed style from the preview,
// not from its bytes; another slur and the slur once the preview ends draw
// their own style.
TEST_F (SlurTest, StylePreviewDrawsWithoutWritingTheSlur)
{
    auto items = Fill (TrkBar (0, 1), { SlurBytes (100, 0, 700, true), SlurBytes (100, 0, 700, false) });
    CSlur& previewed = AsSlur (items[0]);
    CSlur& other = AsSlur (items[1]);
    LinkBar (1);
    const RawItems::TBytes before (previewed.GetBytes(), previewed.GetBytes() + CSlur::RECORD_LENGTH);
    const auto drawnStyle = [this] (CSlur& slur) {
        m_artist.Clear();
        slur.DrawBody (false);
        const auto calls = m_artist.Named ("DrawCurve");
        return calls.size() == 1 ? static_cast<int> (calls[0].m_args.back()) : -1;
    };

    gSlurStylePreview = { &previewed, static_cast<std::uint8_t> (CTieType::STYLE_DOTTED) };
    EXPECT_EQ (drawnStyle (previewed), CTieType::STYLE_DOTTED);
    EXPECT_EQ (drawnStyle (other), CTieType::STYLE_SOLID);
    EXPECT_EQ (RawItems::TBytes (previewed.GetBytes(), previewed.GetBytes() + CSlur::RECORD_LENGTH), before);
    ResetSlurStylePreview();
    EXPECT_EQ (drawnStyle (previewed), CTieType::STYLE_SOLID);
}
