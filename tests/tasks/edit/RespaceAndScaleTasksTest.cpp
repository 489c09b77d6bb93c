// "Re-space Staves" and "Scale" through their commands, the dialogs
// answered through their links as their controls would.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CTrkBar.h"
#include "model/items/HeadFields.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/UndoCommands.h"
#include "music/PitchTables.h"
#include "notation/CRawNote.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CRespaceStavesTask.h"
#include "tasks/edit/CScaleItemTask.h"
#include "tasks/edit/LayoutDialogLinks.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int RESPACE_STAVES = 0x2220;
    constexpr int SCALE_ITEMS = 0x2163;
    constexpr int FAR_APART = 9999;

    // The dialog's answer: a range and the two check boxes.
    void AnswerRespace (int range, bool reflow, bool fill)
    {
        gLayoutDialogLinks.runRespaceDlg = [range, reflow, fill] {
            gRespaceOptions.range = range;
            gRespaceOptions.reflow = reflow;
            gRespaceOptions.fillToBottom = fill;
            return true;
        };
    }

    // The scale dialog's answer: a percent.
    void AnswerScale (int percent)
    {
        gLayoutDialogLinks.runPctDlg = [percent] {
            gScalePercent = percent;
            return true;
        };
    }

    class RespaceAndScaleTasksTest : public TaskFixture::TTaskTest
    {
    };
}

// "Current system": a system after the first gets the engraver's system
// distance above it, the first keeps its own; both get their staves'
// distances back.
TEST_F (RespaceAndScaleTasksTest, CurrentSystem)
{
    for (const int system : { 0, 1 })
    {
        SCOPED_TRACE (system);
        CScore score;
        TaskFixture::Build (score, 2, 12, {});
        CLine& line = *score.GetLine (system);
        line.m_vOffset = 3333;
        line.GetStaff (1)->m_vOffset = FAR_APART;
        score.SetCurPosition (0, 0, line.m_firstBar, 0);
        AnswerRespace (TRespaceOptions::CURRENT_SYSTEM, false, false);
        DoCommand (gOpenScores, RESPACE_STAVES, -1);
        ASSERT_EQ (score.GetNumUndoTasks(), 1);
        TEngraverSettings engraver;
        score.GetEngraverSettings (engraver);
        EXPECT_EQ (score.GetLine (system)->m_vOffset, system == 0 ? 3333 : engraver.systemSpace);
        EXPECT_NE (score.GetLine (system)->GetStaff (1)->m_vOffset, FAR_APART);
        // Undo gives the distances set by hand back.
        UndoTask();
        EXPECT_EQ (score.GetLine (system)->m_vOffset, 3333);
        EXPECT_EQ (score.GetLine (system)->GetStaff (1)->m_vOffset, FAR_APART);
    }
}

// "Entire score" with "Reflow score" gives every page the systems it
// holds; a cancelled dialog files nothing but keeps its choices.
TEST_F (RespaceAndScaleTasksTest, EntireScoreAndCancel)
{
    CScore score;
    TaskFixture::Build (score, 1, 40, {});
    score.GetPage (0)->m_numLines = 2;
    score.Paginate (true, true, nullptr);
    ASSERT_EQ (score.GetPage (0)->m_numLines, 2);
    score.SetCurPosition (0, 0, 0, 0);
    AnswerRespace (TRespaceOptions::ENTIRE_SCORE, true, false);
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, RESPACE_STAVES, -1); });
    EXPECT_GT (score.GetPage (0)->m_numLines, 2);

    gLayoutDialogLinks.runRespaceDlg = [] {
        gRespaceOptions.fillToBottom = true;
        return false;
    };
    const int filed = score.GetNumUndoTasks();
    DoCommand (gOpenScores, RESPACE_STAVES, -1);
    EXPECT_EQ (score.GetNumUndoTasks(), filed);
    EXPECT_TRUE (gRespaceOptions.fillToBottom);
}

// 100 % is stored as 0; with two of three heads of a chord selected only
// those two take the size.
TEST_F (RespaceAndScaleTasksTest, ScaleSelectedHeads)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 }, { 0, 0, 0, QUARTER_NOTE_INDEX, 76, true },
                                      { 0, 0, 0, QUARTER_NOTE_INDEX, 79, true }, { 0, 1, 0, QUARTER_NOTE_INDEX, 72 } });
    auto& single = *static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 1, 0));
    single.m_scalePct = 60;
    TaskFixture::Select (score, 0, 1, 0);
    AnswerScale (100);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, SCALE_ITEMS, 0); });
    EXPECT_EQ (static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 1, 0))->m_scalePct, 0);

    auto* chord = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0));
    ASSERT_EQ (chord->m_numParts, 3);
    CTrkBar* trkBar = score.GetTrkBar (0, 0);
    CSelect::Of (score).AddItem (chord, 0, trkBar, false);
    CSelect::Of (score).AddItem (chord, 2, trkBar, false);
    AnswerScale (50);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, SCALE_ITEMS, 0); });
    chord = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0));
    EXPECT_EQ (chord->GetPart (0)->m_scalePct, 50);
    EXPECT_EQ (chord->GetPart (1)->m_scalePct, 0);
    EXPECT_EQ (chord->GetPart (2)->m_scalePct, 50);
    EXPECT_EQ (chord->m_scalePct, 0);
}
