// The selection record on a small real score: the range it keeps, the counts,
// the repaint list and the click, Shift-click, rectangle and whole-track
// selections, and deselection reporting what it changed.

#include "model/items/TrkBarFixture.h"

#include "model/items/CRawMemory.h"
#include "model/items/ItemTypes.h"
#include "model/items/RepaintLinks.h"
#include "model/score/CBar.h"
#include "notation/CBeam.h"
#include "notation/CKeySig.h"
#include "notation/CRawNote.h"
#include "notation/DragState.h"
#include "tasks/core/CSelect.h"

using TrkBarFixture::Note;

namespace
{
    constexpr int QUARTER = 3;
    constexpr int ALL = CSelect::ALL_PARTS;

    // The fourteen range members in record order.
    std::vector<int> RangeOf (const CSelect& s)
    {
        return { s.m_firstPage, s.m_firstTrack, s.m_firstStaff, s.m_firstLine, s.m_firstBar, s.m_firstClock,
                 s.m_firstSlot, s.m_lastPage, s.m_lastTrack, s.m_lastStaff, s.m_lastLine, s.m_lastBar,
                 s.m_lastClock, s.m_lastSlot };
    }

    // What the view links were asked.
    struct TViewCalls
    {
        int pageRepaints = 0;
        int rectsHanded = 0;
        int mainView = 0;
        int graphicEditor = 0;
    };
    TViewCalls gViewCalls;

    class CSelectTest : public TrkBarFixture::Test
    {
    protected:
        void SetUp() override
        {
            TrkBarFixture::Test::SetUp();
            gViewCalls = {};
            gSelectionViewLinks.isPageShowing = [] (CScore&, int) { return true; };
            gSelectionViewLinks.repaintPageRects = [] (const TUpdateRect*, int count) {
                ++gViewCalls.pageRepaints;
                gViewCalls.rectsHanded += count;
            };
            gSelectionViewLinks.repaintMainView = [] { ++gViewCalls.mainView; };
            gSelectionViewLinks.repaintGraphicEditor = [] { ++gViewCalls.graphicEditor; };
            // Two tracks of four measures, two measures to a system, one system a
            // page; the score is the one shown.
            Build (2, 4, 2, 1);
            gScore = &m_score;
        }

        CSelect& Select() { return CSelect::Of (m_score); }
    };
}

// A fresh or reset record holds an unset range: firsts 0x7fff, lasts -1; the
// anchor, press position and drag corner survive a reset.
TEST_F (CSelectTest, ResetUnsetsTheRangeAndKeepsTheAnchor)
{
    const std::vector<int> unset = { 0x7fff, 0x7fff, 0x7fff, 0x7fff, 0x7fff, 0x7fff, 0x7fff,
                                     -1,     -1,     -1,     -1,     -1,     -1,     -1 };
    CSelect& s = Select();
    EXPECT_EQ (RangeOf (s), unset);
    EXPECT_EQ (&CSelect::Of (m_score), m_score.GetSelection());
    CScore fresh;
    ASSERT_NE (fresh.GetSelection(), nullptr);
    EXPECT_EQ (fresh.GetSelection()->m_pScore, &fresh);
    EXPECT_EQ (fresh.GetSelection(), &CSelect::Of (fresh));

    auto items = Fill (TrkBar (0, 1), { Note (480, 300, QUARTER, 0, { { 0, 60 } }) });
    s.AddItem (items[0], ALL, &TrkBar (0, 1), false);
    s.m_anchor.m_measure = 3;
    s.m_pressBar = 2;
    s.m_rect[0] = 11;
    s.m_rect[2] = 40;
    s.m_mode = CSelect::MODE_CONTROLLER_POINTS;
    s.AddUpdateRect ({ 0, 0, 10, 10 }, 0);
    s.Reset();

    EXPECT_EQ (RangeOf (s), unset);
    EXPECT_EQ (s.m_numSelected, 0);
    EXPECT_EQ (s.GetNumUpdateRects(), 0);
    EXPECT_EQ (s.m_mode, CSelect::MODE_NORMAL);
    EXPECT_EQ (s.m_rect[2], 0);
    EXPECT_EQ (s.m_rect[0], 11);
    EXPECT_EQ (s.m_anchor.m_measure, 3);
    EXPECT_EQ (s.m_pressBar, 2);
}

// The range widens item by item; a later bar restarts the last clock and
// slot at -32767 (a grace note's negative slot shows it), an earlier bar
// restarts the first ones at 0x7fff, and pages and systems follow the bars.
TEST_F (CSelectTest, ExtendRangeCases)
{
    struct TAdd
    {
        int track;
        int bar;
        int clock;
        int slot;
        int staff = 0;
    };
    struct TCase
    {
        const char* name;
        std::vector<TAdd> adds;
        std::vector<int> range;
    };
    const std::vector<TCase> cases = {
        { "one item", { { 1, 1, 480, 300 } }, { 0, 1, 0, 0, 1, 480, 300, 0, 1, 0, 0, 1, 480, 300 } },
        { "same last bar, clock 960 on track 1 then 480 on track 2 (here 0)",
          { { 1, 1, 960, 600 }, { 0, 1, 480, 300 } }, { 0, 0, 0, 0, 1, 480, 300, 0, 1, 0, 0, 1, 960, 600 } },
        { "a later bar restarts the last slot at -32767", { { 0, 0, 960, 600 }, { 0, 2, 0, -20 } },
          { 0, 0, 0, 0, 0, 960, 600, 1, 0, 0, 1, 2, 0, -20 } },
        { "an earlier bar restarts the first clock and slot", { { 0, 3, 0, 100 }, { 1, 2, 1440, 900 } },
          { 1, 0, 0, 1, 2, 1440, 900, 1, 1, 0, 1, 3, 0, 100 } },
        { "staves follow their tracks", { { 1, 0, 0, 0, 1 }, { 1, 0, 480, 300, 0 }, { 0, 0, 960, 600, 1 } },
          { 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 960, 600 } },
    };
    for (const TCase& c : cases)
    {
        CSelect& s = Select();
        s.Reset();
        for (const TAdd& a : c.adds)
        {
            RawItems::TBytes note = Note (a.clock, 0, QUARTER, 0, { { 0, 60 } }, a.staff);
            auto items = Fill (TrkBar (a.track, a.bar), { note });
            items[0]->m_slot = static_cast<std::int16_t> (a.slot);
            s.ExtendRange (items[0], ALL, &TrkBar (a.track, a.bar));
            EXPECT_TRUE (items[0]->IsSelected()) << c.name;
        }
        EXPECT_EQ (RangeOf (s), c.range) << c.name;
    }
}

// One united entry per page; rectangles without area never enter; the list
// grows past its first capacity.
TEST_F (CSelectTest, RepaintListUnitesPerPage)
{
    CSelect& s = Select();
    s.AddUpdateRect ({ 10, 10, 20, 20 }, 0);
    s.AddUpdateRect ({ 40, 5, 10, 10 }, 0);
    s.AddUpdateRect ({ 0, 0, 50, 0 }, 1);
    s.AddUpdateRect ({ 0, 0, -5, 10 }, 1);
    ASSERT_EQ (s.GetNumUpdateRects(), 1);
    const TUpdateRect& r = s.GetUpdateRect (0);
    EXPECT_EQ ((std::vector<int> { r.page, r.x, r.y, r.width, r.height }), (std::vector<int> { 0, 10, 5, 40, 25 }));

    // The first block holds 8 entries; a list that cannot grow past them
    // drops the rectangle and keeps what it holds.
    for (int page = 1; page <= 7; ++page)
        s.AddUpdateRect ({ page, page, 1, 1 }, page);
    CRawMemory::FailAfter (0);
    s.AddUpdateRect ({ 8, 8, 1, 1 }, 8);
    CRawMemory::Reset();
    EXPECT_EQ (s.GetNumUpdateRects(), 8);

    for (int page = 8; page <= 20; ++page)
        s.AddUpdateRect ({ page, page, 1, 1 }, page);
    EXPECT_EQ (s.GetNumUpdateRects(), 21);
    EXPECT_EQ (s.GetUpdateRect (20).page, 20);
    s.RepaintUpdateRects();
    EXPECT_EQ (gViewCalls.rectsHanded, 21);
    EXPECT_EQ (s.GetNumUpdateRects(), 21);
}

// Counting by kind over the range: a tablature note counts apart from the
// notes, a rest with the notes, raw notes, beams and deleted items as said.
TEST_F (CSelectTest, CountsByKind)
{
    RawItems::TBytes tab = Note (0, 0, QUARTER, 0, { { 0, 60 } });
    reinterpret_cast<CRawNote&> (RawItems::Item (tab)).SetNoteFlag (CRawNote::TABLATURE, true);
    RawItems::TBytes deleted = Note (960, 500, QUARTER, 0, { { 0, 62 } });
    RawItems::SetDeleted (deleted);
    auto items = Fill (TrkBar (0, 0), { tab, Note (480, 250, QUARTER, 0, { { 0, 60 } }), RawItems::Rest (720, 400, 4),
                                        Note (1200, 700, QUARTER, 0, { { 0, 60 } }, 0, true),
                                        RawItems::Record (BEAM_OBJ, CBeam::NATURAL_SIZE, 1400, 800), deleted });
    CSelect& s = Select();
    for (CBarItem* item : items)
        s.AddItem (item, ALL, &TrkBar (0, 0), false);

    EXPECT_EQ (s.CountItems(), items[4]);
    EXPECT_EQ (s.m_numSelected, 5);
    EXPECT_EQ (s.m_numTabNotes, 1);
    EXPECT_EQ (s.m_numNotes, 2);
    EXPECT_EQ (s.m_numRawNotes, 1);
    EXPECT_EQ (s.m_numBeams, 1);

    // A range that starts past the last bar counts nothing of the bars.
    s.m_firstBar = 4;
    EXPECT_EQ (s.CountItems(), nullptr);
    EXPECT_EQ (s.m_numSelected, 0);
}

// A rectangle over two heads of a three-head chord selects those two heads
// (not the third) and counts the note once.
TEST_F (CSelectTest, RectangleOverTwoHeadsOfAChord)
{
    m_score.RelinkAll (false);
    auto items = Fill (TrkBar (0, 0), { Note (0, 200, QUARTER, 0, { { 4, 67 }, { 2, 64 }, { -4, 55 } }) });
    CBarItem& chord = *items[0];
    TrkBar (0, 0).LinkChain();
    chord.LinkStaff();
    juce::Rectangle<int> top;
    juce::Rectangle<int> middle;
    juce::Rectangle<int> low;
    chord.GetPartBounds (top, 0);
    chord.GetPartBounds (middle, 1);
    chord.GetPartBounds (low, 2);
    ASSERT_FALSE (top.isEmpty());
    ASSERT_FALSE (top.getUnion (middle).intersects (low));

    CSelect& s = Select();
    const juce::Rectangle<int> rect = top.getUnion (middle);
    s.m_rect[0] = rect.getX();
    s.m_rect[1] = rect.getY();
    s.m_rect[2] = rect.getWidth();
    s.m_rect[3] = rect.getHeight();
    s.SelectInRect();

    const auto& note = static_cast<const CRawNote&> (chord);
    EXPECT_TRUE (note.GetPart (0)->IsSelected());
    EXPECT_TRUE (note.GetPart (1)->IsSelected());
    EXPECT_FALSE (note.GetPart (2)->IsSelected());
    EXPECT_EQ (s.m_numSelected, 1);
    EXPECT_EQ (s.m_numNotes, 1);
    EXPECT_EQ (s.m_rect[2], 0);
    EXPECT_EQ (gViewCalls.pageRepaints, 1);

    // Without a showing page pane nothing is tested.
    s.DeselectItems();
    gSelectionViewLinks.isPageShowing = nullptr;
    s.m_rect[0] = rect.getX();
    s.m_rect[1] = rect.getY();
    s.m_rect[2] = rect.getWidth();
    s.m_rect[3] = rect.getHeight();
    s.SelectInRect();
    EXPECT_FALSE (chord.IsSelected());
}

// Shift-clicks extend from the anchor: before the anchor the region runs from
// the click to the anchor; when the anchor's track-bar is marked the region
// ends with the anchor bar's actual length.
TEST_F (CSelectTest, ShiftClickBeforeTheAnchor)
{
    struct TCase
    {
        const char* name;
        bool anchorMarked;
        std::vector<bool> selected;    // bar 1 at 0 and 480, bar 2 at 0 and 960
    };
    const std::vector<TCase> cases = {
        { "plain anchor: up to the anchor's clock", false, { false, true, true, false } },
        { "marked anchor: the whole anchor bar", true, { false, true, true, true } },
    };
    for (const TCase& c : cases)
    {
        ResetProgramGlobals();
        CScore score;
        ScoreFixture::Build (score, 1, 4, 2, 1);
        std::vector<CBarItem*> items;
        for (int bar : { 1, 2 })
        {
            const int second = bar == 1 ? 480 : 960;
            RawItems::Fill (*score.GetTrkBar (0, bar)->GetItems(),
                            { Note (0, 0, QUARTER, 0, { { 0, 60 } }), Note (second, second / 2, QUARTER, 0, { { 0, 62 } }) });
            for (CBarItem* item : RawItems::Records (*score.GetTrkBar (0, bar)->GetItems()))
                items.push_back (item);
        }
        score.GetBar (2)->m_actualLength = 1920;
        score.GetTrkBar (0, 2)->SetStaffSelected (0, c.anchorMarked ? 1 : 0);

        CSelect& s = CSelect::Of (score);
        score.SetCurPosition (0, 0, 2, 960);
        score.CopyContext (s.m_anchor);
        s.m_anchor.m_point[0] = 50;
        s.m_anchor.m_clock = 960;
        score.SetCurClock (1, 480);
        gShiftDown = true;
        gClickCount = 1;
        s.SelectRange (-1, -1, false);
        gShiftDown = false;

        std::vector<bool> got;
        for (CBarItem* item : items)
            got.push_back (item->IsSelected());
        EXPECT_EQ (got, c.selected) << c.name;
        EXPECT_EQ (score.GetContext().m_measure, 1) << c.name;
    }
}

// A Shift-click without a press point in the anchor does nothing unless forced.
TEST_F (CSelectTest, ShiftClickNeedsAnAnchor)
{
    auto items = Fill (TrkBar (0, 1), { Note (0, 0, QUARTER, 0, { { 0, 60 } }) });
    CSelect& s = Select();
    m_score.SetCurClock (0, 0);
    m_score.CopyContext (s.m_anchor);
    m_score.SetCurClock (2, 0);
    gShiftDown = true;
    s.SelectRange (-1, -1, false);
    EXPECT_FALSE (items[0]->IsSelected());
    s.SelectRange (-1, -1, true);
    EXPECT_TRUE (items[0]->IsSelected());
}

// Whole tracks: a last staff of 8 marks all four staves; key signatures are
// never taken, the notes of the current voice are.
TEST_F (CSelectTest, SelectBarsMarksEveryStaffAndSkipsKeySignatures)
{
    RawItems::TBytes key = RawItems::Record (KEYSIG_OBJ, CKeySig::RECORD_LENGTH, 0, 0);
    auto items = Fill (TrkBar (1, 2), { key, Note (0, 100, QUARTER, 0, { { 0, 60 } }) });
    CSelect& s = Select();
    s.SelectBars (1, 0, 1, 8, false);

    EXPECT_FALSE (items[0]->IsSelected());
    EXPECT_TRUE (items[1]->IsSelected());
    for (int bar = 0; bar < 4; ++bar)
    {
        EXPECT_EQ ((std::vector<int> (TrkBar (1, bar).m_staffSelected, TrkBar (1, bar).m_staffSelected + 4)),
                   (std::vector<int> { 1, 1, 1, 1 }))
            << bar;
        EXPECT_FALSE (TrkBar (0, bar).IsAnyStaffSelected());
    }
    EXPECT_EQ ((std::vector<int> { s.m_firstTrack, s.m_lastTrack, s.m_firstBar, s.m_lastBar, s.m_lastPage }),
               (std::vector<int> { 1, 1, 0, 3, 1 }));
    EXPECT_EQ (s.CountMarkedTrkBars(), 4);
    EXPECT_EQ (s.CountSelectedTrkBars(), 1);
    int firstTrack = 0, firstBar = 0, lastTrack = 0, lastBar = 0;
    EXPECT_TRUE (s.GetMarkedRange (firstTrack, firstBar, lastTrack, lastBar));
    EXPECT_EQ ((std::vector<int> { firstTrack, firstBar, lastTrack, lastBar }), (std::vector<int> { 1, 0, 1, 3 }));
    EXPECT_TRUE (s.IsTrackMarked (1, false));
    EXPECT_FALSE (s.IsTrackMarked (0, true));
    EXPECT_EQ (gViewCalls.mainView, 1);
    EXPECT_EQ (gViewCalls.graphicEditor, 1);

    // A range selection by double click does not take it either.
    s.DeselectItems();
    m_score.SetCurPosition (1, 0, 2, 0);
    gClickCount = 2;
    s.SelectRange (-1, -1, false);
    EXPECT_FALSE (items[0]->IsSelected());
    EXPECT_TRUE (items[1]->IsSelected());
    EXPECT_EQ (TrkBar (1, 2).m_staffSelected[0], 1);
}

// Deselection reports whether anything was selected or marked; only then
// does it hand a repaint to the page panes.
TEST_F (CSelectTest, DeselectItemsReportsWhatItChanged)
{
    CSelect& s = Select();
    EXPECT_FALSE (s.DeselectItems());
    EXPECT_EQ (gViewCalls.rectsHanded, 0);

    auto items = Fill (TrkBar (1, 3), { Note (0, 0, QUARTER, 0, { { 0, 60 }, { 2, 64 } }) });
    s.AddItem (items[0], ALL, &TrkBar (1, 3), false);
    EXPECT_TRUE (s.HasSelection());
    EXPECT_TRUE (s.DeselectItems());
    EXPECT_FALSE (items[0]->IsAnySelected());
    EXPECT_FALSE (static_cast<const CRawNote&> (*items[0]).GetPart (1)->IsSelected());
    EXPECT_EQ (s.m_numSelected, 0);
    EXPECT_EQ (s.m_firstTrack, CSelect::UNSET_FIRST);

    TrkBar (0, 0).SetStaffSelected (CSelect::ALL_STAVES, 1);
    EXPECT_TRUE (s.DeselectItems());
    EXPECT_FALSE (TrkBar (0, 0).IsAnyStaffSelected());

    // A score without bars only resets.
    CScore empty;
    CSelect& none = CSelect::Of (empty);
    none.m_firstTrack = 3;
    EXPECT_FALSE (none.DeselectItems());
    EXPECT_EQ (none.m_firstTrack, CSelect::UNSET_FIRST);
}

// The queries walk the range's bars over every track.
TEST_F (CSelectTest, FindFirstSelected)
{
    auto raw = Fill (TrkBar (0, 2), { Note (0, 0, QUARTER, 0, { { 0, 60 } }, 0, true) });
    auto notes = Fill (TrkBar (1, 2), { RawItems::Rest (0, 0, 4), Note (480, 200, QUARTER, 0, { { 0, 60 } }) });
    CSelect& s = Select();
    s.AddItem (raw[0], ALL, &TrkBar (0, 2), false);
    s.AddItem (notes[0], ALL, &TrkBar (1, 2), false);
    s.AddItem (notes[1], 0, &TrkBar (1, 2), false);

    CTrkBar* found = nullptr;
    EXPECT_EQ (s.FindFirstSelected (false, &found), notes[1]);
    EXPECT_EQ (found, &TrkBar (1, 2));
    EXPECT_EQ (s.FindFirstSelected (true, &found), raw[0]);
    EXPECT_EQ (s.FindFirstSelectedItem (&found), raw[0]);
    EXPECT_EQ (found, &TrkBar (0, 2));
    int first = 0, last = 0;
    EXPECT_TRUE (s.GetTrackRange (first, last));
    EXPECT_EQ ((std::vector<int> { first, last }), (std::vector<int> { 0, 1 }));
}

// Items and track-bars queue their areas in the shown score's selection
// list, under the page of the current system; without a shown score nothing.
TEST_F (CSelectTest, QueuedAreasReachTheList)
{
    m_score.RelinkAll (false);
    auto items = Fill (TrkBar (1, 3), { Note (0, 200, QUARTER, 0, { { 0, 60 } }) });
    CSelect& s = Select();
    TrkBar (1, 3).LinkChain();
    TrkBar (1, 3).AddUpdateRect();
    items[0]->AddUpdateRect();
    ASSERT_EQ (s.GetNumUpdateRects(), 1);
    EXPECT_EQ (s.GetUpdateRect (0).page, 1);
    juce::Rectangle<int> bar;
    TrkBar (1, 3).GetBounds (bar);
    const TUpdateRect& r = s.GetUpdateRect (0);
    EXPECT_TRUE (juce::Rectangle<int> (r.x, r.y, r.width, r.height).contains (bar));

    // What an edit task runs with: the list emptied first (CScore::DoTask).
    gRepaintLinks.clearSelectionRects (&m_score);
    EXPECT_EQ (s.GetNumUpdateRects(), 0);

    gScore = nullptr;
    TrkBar (1, 3).AddUpdateRect();
    items[0]->AddUpdateRect();
    EXPECT_EQ (s.GetNumUpdateRects(), 0);
}

// The end of a select gesture: a drag over a note selects it and makes the
// position the anchor; a double click on the staves selects the whole
// measure of the current staff; a score without bars is left alone.
TEST_F (CSelectTest, FinishDragSelectCases)
{
    m_score.RelinkAll (false);
    auto items = Fill (TrkBar (0, 1), { Note (0, 200, QUARTER, 0, { { 0, 60 } }), Note (960, 600, QUARTER, 0, { { 8, 76 } }) });
    TrkBar (0, 1).LinkChain();
    items[0]->LinkStaff();
    juce::Rectangle<int> head;
    items[0]->GetPartBounds (head, 0);
    ASSERT_FALSE (head.isEmpty());
    const juce::Point<int> onStaves (m_score.GetLine (0)->GetStartX() + 10, head.getCentreY());

    CSelect& s = Select();
    m_score.SetCurPosition (0, 0, 1, -1);
    gClickCount = 1;
    gDragRect = head.expanded (2);
    s.FinishDragSelect (onStaves);
    EXPECT_TRUE (items[0]->IsSelected());
    EXPECT_FALSE (items[1]->IsSelected());
    EXPECT_EQ (s.m_numSelected, 1);
    EXPECT_EQ (s.m_anchor.m_measure, 1);
    EXPECT_EQ (s.m_rect[2], 0);

    s.DeselectItems();
    gDragRect = {};
    gClickCount = 2;
    m_score.SetCurPosition (0, 0, 1, -1);
    s.FinishDragSelect (onStaves);
    EXPECT_TRUE (items[0]->IsSelected());
    EXPECT_TRUE (items[1]->IsSelected());
    EXPECT_EQ (TrkBar (0, 1).m_staffSelected[0], 1);
    EXPECT_EQ (s.m_anchor.m_clock, 0);

    CScore empty;
    CSelect& none = CSelect::Of (empty);
    none.m_mode = CSelect::MODE_NO_RECTANGLE;
    none.FinishDragSelect ({ 10, 10 });
    EXPECT_EQ (none.m_mode, CSelect::MODE_NO_RECTANGLE);
}

// The context's selection colour: the colour of an item joining exactly one
// selected item, else -1.
TEST_F (CSelectTest, SelectionColourFollowsASecondItem)
{
    auto items = Fill (TrkBar (0, 0), { Note (0, 0, QUARTER, 0, { { 0, 60 } }), Note (480, 250, QUARTER, 0, { { 0, 62 } }),
                                        Note (960, 500, QUARTER, 0, { { 0, 64 } }) });
    items[1]->m_color = 6;
    items[2]->m_color = 9;
    CSelect& s = Select();
    std::vector<int> colours;
    for (CBarItem* item : items)
    {
        s.AddItem (item, ALL, &TrkBar (0, 0), false);
        colours.push_back (m_score.m_context.m_selectColor);
    }
    EXPECT_EQ (colours, (std::vector<int> { -1, 5, -1 }));
}
