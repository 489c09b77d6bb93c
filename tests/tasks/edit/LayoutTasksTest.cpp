// Systems per page, measures per system, ossias and the layout re-flow,
// run through the command router as the Score and Measures menus do.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/UndoCommands.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CMultiBarTask.h"
#include "tasks/edit/CRecalcLayoutTask.h"
#include "tasks/edit/LayoutDialogLinks.h"
#include "tasks/edit/CTrkLineMapTask.h"


#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
    constexpr int LAYOUT_QUARTER = QUARTER_NOTE_INDEX;
    constexpr int INCREASE_SYSTEMS = 0x2210;
    constexpr int DECREASE_SYSTEMS = 0x2211;
    constexpr int INCREASE_MEASURES = 0x2405;
    constexpr int DECREASE_MEASURES = 0x2406;
    constexpr int OSSIA_ABOVE = 0x2425;
    constexpr int OSSIA_BELOW = 0x2426;
    constexpr int RECALC_LAYOUT = 0x2221;

    // A command, as chosen by the user.
    void PressLayout (int id, int parameter = -1)
    {
        DoCommand (gOpenScores, id, parameter);
    }

    // The measures of each system, page by page: "4 4 | 4".
    std::string SystemsOf (CScore& score)
    {
        std::ostringstream text;
        for (int p = 0; p < score.GetNumPages(); ++p)
        {
            const CPage& page = *score.GetPage (p);
            if (p > 0)
                text << " |";
            for (int l = page.m_topLine; l < page.m_topLine + page.m_numLines; ++l)
                text << (l > page.m_topLine || p == 0 ? " " : " ") << score.GetLine (l)->m_numBars;
        }
        return text.str().substr (text.str().empty() ? 0 : 1);
    }

    // The cursor in a measure of track 0.
    void PutCursor (CScore& score, int bar, int track = 0)
    {
        score.SetCurPosition (track, 0, bar, 0);
    }

    class LayoutTasksTest : public TaskFixture::TTaskTest
    {
    };
}

// The pages' system counts: a page that is not the last takes the next
// page's first system or gives its last one away; on the last page a new
// system of as many empty measures as the last one holds is appended.
TEST_F (LayoutTasksTest, SystemsOnPage)
{
    struct TCase
    {
        const char* name;
        int bars;
        int cursorBar;
        int command;
        const char* layout;
        int barsAfter;
    };
    const TCase cases[] = {
        { "fewer on a page before the last", 40, 0, DECREASE_SYSTEMS, "4 4 4 4 | 4 4 4 4 4 4", 40 },
        { "more on the last page", 23, 22, INCREASE_SYSTEMS, "4 4 4 4 4 | 3 3", 26 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        CScore score;
        TaskFixture::Build (score, 1, c.bars, {});
        PutCursor (score, c.cursorBar);
        TaskFixture::ExpectUndoRedoExact (score, [&] { PressLayout (c.command, 0); });
        EXPECT_EQ (SystemsOf (score), c.layout);
        EXPECT_EQ (score.GetNumBars(), c.barsAfter);
        for (int b = c.bars; b < score.GetNumBars(); ++b)
            for (CBarItem* item : score.GetTrkBar (0, b)->m_pItems->GetLiveRecords())
                EXPECT_NE (item->m_type, NOTE_OBJ) << "measure " << b;
    }

    // A page that was given away a system takes the next page's first one.
    CScore score;
    TaskFixture::Build (score, 1, 40, {});
    PutCursor (score, 0);
    PressLayout (DECREASE_SYSTEMS, 0);
    ASSERT_EQ (SystemsOf (score), "4 4 4 4 | 4 4 4 4 4 4");
    PutCursor (score, 0);
    TaskFixture::ExpectUndoRedoExact (score, [&] { PressLayout (INCREASE_SYSTEMS, 0); });
    EXPECT_EQ (SystemsOf (score), "4 4 4 4 4 | 4 4 4 4 4");
}

// The current system's measure count: the systems after it take or give
// the difference; the last system gives its last measure to a new system
// of one, or grows by an empty measure.
TEST_F (LayoutTasksTest, MeasuresOnSystem)
{
    struct TCase
    {
        const char* name;
        int bars;
        int cursorBar;
        int command;
        const char* layout;
        int barsAfter;
    };
    const TCase cases[] = {
        { "one more in the first system", 12, 0, INCREASE_MEASURES, "5 4 3", 12 },
        { "one fewer in the first system", 12, 0, DECREASE_MEASURES, "3 4 4 1", 12 },
        { "one fewer in the last system", 12, 9, DECREASE_MEASURES, "4 4 3 1", 12 },
        { "one more in the last system", 12, 9, INCREASE_MEASURES, "4 4 5", 13 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        CScore score;
        TaskFixture::Build (score, 1, c.bars, { { 0, 5, 0, LAYOUT_QUARTER, 72 } });
        PutCursor (score, c.cursorBar);
        TaskFixture::ExpectUndoRedoExact (score, [&] { PressLayout (c.command, 0); });
        EXPECT_EQ (SystemsOf (score), c.layout);
        EXPECT_EQ (score.GetNumBars(), c.barsAfter);
    }
}

// A multi-measure rest counts as one measure: the system before it that
// takes one measure more takes every measure the rest covers.
TEST_F (LayoutTasksTest, MultiMeasureRestCountsAsOne)
{
    CScore score;
    TaskFixture::Build (score, 1, 24, {});
    gLayoutDialogLinks.runMultiBarDlg = [] (CMultiBarTask& task) {
        task.m_numBars = 8;
        return true;
    };
    score.SetCurPosition (0, 0, 4, 0);
    PressLayout (0x2431);
    ASSERT_EQ (score.GetBar (4)->m_multiBarAmount, 8);
    // The rest starts the second system.
    for (int press = 0; press < 8 && score.GetLine (0)->m_numBars > 4; ++press)
    {
        PutCursor (score, 0);
        PressLayout (DECREASE_MEASURES, 0);
    }
    ASSERT_EQ (score.GetLine (1)->m_firstBar, 4) << SystemsOf (score);
    const int firstBefore = score.GetLine (0)->m_numBars;

    PutCursor (score, 0);
    TaskFixture::ExpectUndoRedoExact (score, [&] { PressLayout (INCREASE_MEASURES, 0); });
    EXPECT_EQ (score.GetLine (0)->m_numBars, firstBefore + 8) << SystemsOf (score);
    EXPECT_EQ (score.GetBar (4)->m_multiBarAmount, 8);

    PutCursor (score, 0);
    TaskFixture::ExpectUndoRedoExact (score, [&] { PressLayout (DECREASE_MEASURES, 0); });
    EXPECT_EQ (score.GetLine (0)->m_numBars, firstBefore) << SystemsOf (score);
}

// A change that would leave a system without measures files nothing.
TEST_F (LayoutTasksTest, ImpossibleWrapFilesNothing)
{
    CScore score;
    TaskFixture::Build (score, 1, 9, {});
    ASSERT_EQ (SystemsOf (score), "4 4 1");
    PutCursor (score, 8);
    const auto before = TaskFixture::Capture (score);
    PressLayout (DECREASE_MEASURES, 0);
    EXPECT_EQ (score.GetNumUndoTasks(), 0);
    EXPECT_TRUE (TaskFixture::Capture (score) == before);

    CScore single;
    TaskFixture::Build (single, 1, 4, {});
    PutCursor (single, 0);
    PressLayout (DECREASE_SYSTEMS, 0);
    EXPECT_EQ (single.GetNumUndoTasks(), 0);
    EXPECT_EQ (SystemsOf (single), "4");
}

// Removing an ossia deletes what was written on its staves; adding it
// again starts empty. Only the current track's measure changes.
TEST_F (LayoutTasksTest, OssiaOnAndOff)
{
    for (const int command : { OSSIA_ABOVE, OSSIA_BELOW })
    {
        SCOPED_TRACE (command);
        CScore score;
        TaskFixture::Build (score, 2, 4, { { 0, 1, 0, LAYOUT_QUARTER, 72 }, { 0, 1, 480, LAYOUT_QUARTER, 74 }, { 1, 1, 0, LAYOUT_QUARTER, 72 } });
        PutCursor (score, 1);
        TaskFixture::ExpectUndoRedoExact (score, [&] { PressLayout (command); });
        CTrkBar* trkBar = score.GetTrkBar (0, 1);
        const std::int32_t& ossia = command == OSSIA_ABOVE ? trkBar->m_ossiaAbove : trkBar->m_ossiaBelow;
        EXPECT_NE (ossia, 0);
        EXPECT_EQ (score.GetTrkBar (1, 1)->m_ossiaAbove + score.GetTrkBar (1, 1)->m_ossiaBelow, 0);
        EXPECT_EQ (score.GetTrkBar (0, 0)->m_ossiaAbove + score.GetTrkBar (0, 0)->m_ossiaBelow, 0);

        // A note written on the ossia's first staff.
        const int ossiaStaff = command == OSSIA_ABOVE ? 3 : 5;
        TaskFixture::HeadAt (score, 0, 1, 480)->SetStaff (ossiaStaff);
        const size_t items = trkBar->m_pItems->GetLiveRecords().size();

        TaskFixture::ExpectUndoRedoExact (score, [&] { PressLayout (command); });
        trkBar = score.GetTrkBar (0, 1);
        EXPECT_EQ (command == OSSIA_ABOVE ? trkBar->m_ossiaAbove : trkBar->m_ossiaBelow, 0);
        EXPECT_EQ (trkBar->m_pItems->GetLiveRecords().size(), items - 1);
        EXPECT_NE (TaskFixture::HeadAt (score, 0, 1, 0), nullptr);

        PressLayout (command);
        for (CBarItem* item : score.GetTrkBar (0, 1)->m_pItems->GetLiveRecords())
            EXPECT_NE (item->GetStaff(), ossiaStaff);
    }
}

// "Recalc Layout" flows the measures into systems and pages again.
TEST_F (LayoutTasksTest, RecalcLayoutReflows)
{
    CScore score;
    TaskFixture::Build (score, 1, 40, { { 0, 3, 0, LAYOUT_QUARTER, 72 } });
    PutCursor (score, 0);
    PressLayout (INCREASE_MEASURES, 0);
    PressLayout (INCREASE_MEASURES, 0);
    ASSERT_EQ (SystemsOf (score), "6 4 4 4 4 4 4 4 | 4 2");
    // The narrow empty measures fill the systems by their widths.
    TaskFixture::ExpectUndoRedoExact (score, [&] { PressLayout (RECALC_LAYOUT); });
    EXPECT_EQ (SystemsOf (score), "7 7 7 7 7 5");

    // A score without tracks has nothing to lay out: no step is filed.
    gScore = gMainScore = nullptr;
    CScore bare;
    ASSERT_TRUE (bare.BuildStructure (0, 4, 0));
    gScore = gMainScore = &bare;
    const auto before = TaskFixture::Capture (bare);
    auto* task = new CRecalcLayoutTask;
    task->CommandTask (&bare, "Recalc Layout", RECALC_LAYOUT, -1);
    bare.DoTask (task);
    EXPECT_EQ (bare.GetNumUndoTasks(), 0);
    EXPECT_TRUE (TaskFixture::Capture (bare) == before);
}

// "Staff Map": the middle line's square clicked in the dialog (row 7 of a
// five-line map) leaves 0x6C0; only the marked track-bars take it, the
// current one when none is marked.
TEST_F (LayoutTasksTest, StaffMapOnMarkedTrackBars)
{
    CScore score;
    TaskFixture::Build (score, 2, 4, {});
    ASSERT_EQ (score.GetTrkBar (0, 1)->m_lineMap, CTrkBar::FIVE_LINES);
    gLayoutDialogLinks.runLineMapDlg = [] (TStaffMap& record) {
        record.lineMap = static_cast<std::int16_t> (record.lineMap ^ (1 << (15 - 7)));
        record.use = 1;
        return true;
    };
    // The map task as the page view's measure menu runs it.
    auto run = [&score] {
        auto* task = new CTrkLineMapTask;
        task->CommandTask (&score, "Staff Map", 0, -1);
        score.DoTask (task);
    };
    auto maps = [&score] {
        std::string text;
        for (int t = 0; t < 2; ++t)
            for (int b = 0; b < 4; ++b)
                text += juce::String::toHexString (static_cast<std::uint16_t> (score.GetTrkBar (t, b)->m_lineMap)).toStdString()
                        + (b == 3 ? (t == 0 ? " | " : "") : " ");
        return text;
    };

    score.SetCurPosition (1, 0, 2, 0);
    run();
    EXPECT_EQ (maps(), "7c0 7c0 7c0 7c0 | 7c0 7c0 6c0 7c0");
    EXPECT_NE (score.GetTrkBar (1, 2)->m_useStaffMap, 0);
    UndoTask();
    EXPECT_EQ (maps(), "7c0 7c0 7c0 7c0 | 7c0 7c0 7c0 7c0");
    RedoTask();
    EXPECT_EQ (maps(), "7c0 7c0 7c0 7c0 | 7c0 7c0 6c0 7c0");

    CSelect::Of (score).DeselectItems();
    CSelect::Of (score).SelectTrkBar (0, CTrkBar::ALL_STAVES, 1);
    CSelect::Of (score).SelectTrkBar (0, CTrkBar::ALL_STAVES, 3);
    run();
    EXPECT_EQ (maps(), "7c0 6c0 7c0 6c0 | 7c0 7c0 6c0 7c0");
}
