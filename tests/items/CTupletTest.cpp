#include "items/SpannerFixture.h"

#include "items/CTuplet.h"
#include "model/items/CurrentChain.h"
#include "model/items/HeadFields.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/CNote.h"
#include "notation/TTupletInfo.h"
#include "prefs/TEngraverSettings.h"
#include "render/CArtist.h"
#include "support/CRecordingArtist.h"
#include "support/XmlText.h"

using TrkBarFixture::Note;

namespace
{
    // A tuplet record over a slot range, above (height 100) or below.
    RawItems::TBytes TupletBytes (int slot, int endSlot, int top, int bot, bool above, std::uint8_t flags = CTuplet::HAS_BRACKET)
    {
        RawItems::TBytes bytes = RawItems::Tuplet (0, slot, endSlot, top, bot);
        auto& tuplet = reinterpret_cast<CTuplet&> (RawItems::Item (bytes));
        tuplet.m_height = static_cast<std::int16_t> (above ? 100 : -100);
        tuplet.m_tupletFlags = flags;
        return bytes;
    }

    // An eighth note at a position with its stem up or down.
    RawItems::TBytes Eighth (int clock, int slot, int sPos, bool up)
    {
        RawItems::TBytes bytes = Note (clock, slot, 4, 0, { { sPos, 60 + sPos } });
        reinterpret_cast<CRawNote&> (RawItems::Item (bytes)).SetStemUp (up);
        return bytes;
    }

    CTuplet& FindTuplet (const std::vector<CBarItem*>& items)
    {
        return *static_cast<CTuplet*> (*std::find_if (items.begin(), items.end(), [] (CBarItem* i) { return i->IsTuplet(); }));
    }

    class TupletTest : public SpannerFixture::Test
    {
    };
}

// The number's code points: 10:8 with the second number is 1, 0, colon, 8;
// 3:2 is three code points; 3 alone one.
TEST_F (TupletTest, NumberGlyphs)
{
    const struct { int top; int bot; bool second; std::vector<juce::juce_wchar> codes; } cases[] = {
        { 10, 8, true, { 0xE881, 0xE880, 0xE88A, 0xE888 } },
        { 3, 2, true, { 0xE883, 0xE88A, 0xE882 } },
        { 3, 2, false, { 0xE883 } },
    };
    for (const auto& c : cases)
    {
        const std::uint8_t flags = CTuplet::HAS_BRACKET | (c.second ? CTuplet::SHOW_SECOND : 0);
        auto items = Fill (TrkBar (0, 0), { Eighth (0, 100, 0, true), TupletBytes (100, 300, c.top, c.bot, true, flags),
                                            Eighth (240, 300, 0, true) });
        LinkBar (0);
        m_artist.Clear();
        FindTuplet (items).DrawBody (false);
        const auto texts = m_artist.Named ("TextCentred");
        ASSERT_EQ (texts.size(), 1u) << m_artist.Dump();
        const juce::String text = texts[0].m_text;
        ASSERT_EQ (text.length(), static_cast<int> (c.codes.size())) << c.top;
        for (int i = 0; i < text.length(); ++i)
            EXPECT_EQ (text[i], c.codes[static_cast<std::size_t> (i)]) << c.top << " " << i;
        EXPECT_EQ (m_artist.Named ("DrawThickLine").size(), 3u);
    }
}

// The description of three eighth notes: the eighth's value index, the
// group's range and every member marked; no items leave it as it was.
TEST_F (TupletTest, CalcTupletInfo)
{
    auto items = Fill (TrkBar (0, 0), { Eighth (0, 100, 0, true), Eighth (160, 200, 2, true), Eighth (320, 300, -1, true) });
    TTupletInfo info;
    info.top = 3;
    info.bottom = 2;
    CalcTupletInfo (items.data(), 3, info);
    EXPECT_EQ (info.valueIndex, 4);
    EXPECT_EQ (info.slot, 100);
    EXPECT_EQ (info.endSlot, 300);
    EXPECT_TRUE (info.stemUp);
    for (CBarItem* item : items)
    {
        EXPECT_TRUE (static_cast<CRawHead*> (item)->HasFlag (CRawHead::HAS_TUPLET));
        EXPECT_EQ (GetTupletTop (*item), 3);
        EXPECT_EQ (GetTupletBot (*item), 2);
    }

    TTupletInfo untouched;
    untouched.valueIndex = 6;
    untouched.startSPos = 9;
    untouched.top = 5;
    CalcTupletInfo (items.data(), 0, untouched);
    CalcTupletInfo (nullptr, 3, untouched);
    EXPECT_EQ (untouched.valueIndex, 6);
    EXPECT_EQ (untouched.startSPos, 9);
    EXPECT_EQ (untouched.height, 100);
}

// Fitting: two up and two down stems put an automatic tuplet above and
// level; with "tupletAvoidStaff" a tuplet below stays at -7 or lower over
// high notes; a tuplet without members deletes itself.
TEST_F (TupletTest, FitToNotes)
{
    auto items = Fill (TrkBar (0, 0), { Eighth (0, 100, -2, true), Eighth (120, 200, 4, false), Eighth (240, 300, 1, true),
                                        Eighth (360, 400, 6, false), TupletBytes (100, 400, 4, 3, false) });
    CTuplet& mixed = FindTuplet (items);
    LinkBar (0);
    mixed.FitToNotes (CTuplet::AUTOMATIC);
    EXPECT_TRUE (mixed.IsAbove());
    EXPECT_GT (mixed.m_height, 0);
    EXPECT_EQ (mixed.m_startSPos, mixed.m_endSPos);

    gEngraver.tupletAvoidStaff = 1;
    items = Fill (TrkBar (0, 0), { Eighth (0, 100, 9, false), Eighth (160, 200, 10, false), Eighth (320, 300, 9, false),
                                   TupletBytes (100, 300, 3, 2, true) });
    CTuplet& high = FindTuplet (items);
    high.FitToNotes (CTuplet::BELOW_NOTES);
    EXPECT_FALSE (high.IsAbove());
    EXPECT_LE (high.m_startSPos, -7);
    EXPECT_LE (high.m_endSPos, -7);

    items = Fill (TrkBar (0, 0), { Eighth (0, 500, 0, true), TupletBytes (100, 300, 3, 2, true) });
    CTuplet& empty = FindTuplet (items);
    empty.FitToNotes (CTuplet::KEEP_SIDE);
    EXPECT_TRUE (empty.IsDeleted());
}

// In rhythmic notation a tuplet with no note in its range sits three steps
// above or six below the rhythmic line.
TEST_F (TupletTest, RhythmicPosition)
{
    for (const bool above : { true, false })
    {
        auto items = Fill (TrkBar (0, 0), { Eighth (0, 600, 0, true), TupletBytes (100, 300, 3, 2, above) });
        CTuplet& tuplet = FindTuplet (items);
        tuplet.SetIsRhythmic (true);
        LinkBar (0);
        const int line = TrkBar (0, 0).GetStaff()->m_slashSPos;
        EXPECT_EQ (tuplet.GetSPos (false), above ? line + 3 : line - 6);
    }
}

// Deleting: the members lose their numbers and in-tuplet flag.
TEST_F (TupletTest, DeleteReleasesTheMembers)
{
    RawItems::TBytes a = Eighth (0, 100, 0, true);
    RawItems::TBytes b = Eighth (160, 200, 0, true);
    RawItems::SetRatio (a, 3, 2);
    RawItems::SetRatio (b, 3, 2);
    auto items = Fill (TrkBar (0, 0), { a, b, TupletBytes (100, 200, 3, 2, true) });
    LinkBar (0);
    FindTuplet (items).Delete();
    for (CBarItem* item : RawItems::Records (*TrkBar (0, 0).GetItems()))
    {
        if (item->IsTuplet())
            EXPECT_TRUE (item->IsDeleted());
        else if (item->IsNote())
        {
            EXPECT_EQ (GetTupletTop (*item), 0);
            EXPECT_FALSE (static_cast<CRawHead*> (item)->HasFlag (CRawHead::HAS_TUPLET));
        }
    }
}

// Dragging each handle; the number moves only in the main score.
TEST_F (TupletTest, DragHandles)
{
    const struct { int handle; int startH; int startV; int endH; int endV; int height; int numberH; } cases[] = {
        { 0, 5, 0, 0, 0, 97, 0 },
        { 1, 5, -3, 0, 0, 100, 0 },
        { 2, 0, 0, 5, -3, 100, 0 },
        { 3, 0, 0, 5, 0, 97, 0 },
        { 4, 0, 0, 0, 0, 100, 5 },
        { WHOLE_ITEM_PART, 5, -3, 5, -3, 100, 0 },
        { 7, 0, 0, 0, 0, 100, 0 },
    };
    for (const auto& c : cases)
    {
        RawItems::TBytes bytes = TupletBytes (0, 500, 3, 2, true);
        CTuplet& tuplet = reinterpret_cast<CTuplet&> (RawItems::Item (bytes));
        gHitPart = c.handle;
        tuplet.DragBy (5, -3);
        EXPECT_EQ (tuplet.m_startHOffset, c.startH) << c.handle;
        EXPECT_EQ (tuplet.m_startVOffset, c.startV) << c.handle;
        EXPECT_EQ (tuplet.m_endHOffset, c.endH) << c.handle;
        EXPECT_EQ (tuplet.m_endVOffset, c.endV) << c.handle;
        EXPECT_EQ (tuplet.m_height, c.height) << c.handle;
        EXPECT_EQ (tuplet.m_numberHOffset, c.numberH) << c.handle;
    }
}

// A note losing its last head takes a tuplet with it that keeps no other
// member; a tuplet with another member stays, flagged to be redone.
TEST_F (TupletTest, LastHeadTakesAnEmptiedTuplet)
{
    for (const bool alone : { true, false })
    {
        RawItems::TBytes a = Eighth (0, 100, 0, true);
        RawItems::TBytes b = Eighth (160, 200, 0, true);
        RawItems::SetRatio (a, 3, 2);
        RawItems::SetRatio (b, 3, 2);
        reinterpret_cast<CRawHead&> (RawItems::Item (a)).SetRhythmFlag (CRawHead::HAS_TUPLET, true);
        std::vector<RawItems::TBytes> records = { a, TupletBytes (100, 200, 3, 2, true) };
        if (! alone)
            records.push_back (b);
        auto items = Fill (TrkBar (0, 0), records);
        LinkBar (0);
        CBarItem* note = *std::find_if (items.begin(), items.end(), [] (CBarItem* i) { return i->IsNote() && i->m_slot == 100; });
        static_cast<CNote*> (note)->DeleteHeadLinks (0);
        const CTuplet& tuplet = FindTuplet (items);
        EXPECT_EQ (tuplet.IsDeleted(), alone);
        EXPECT_TRUE (tuplet.NeedsUpdate());
    }
}
