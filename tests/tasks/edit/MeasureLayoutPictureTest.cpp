// Measure edits drawn with the real fonts into a picture beside the test
// program for a person to look at: measure-layout-edits.png shows eight
// measures where measure 2 ends in a double bar line, the first system is
// split after measure 3 (the rest continuing at the same height) and the
// measure numbers are letters in an enclosure from the first measure on.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "support/ItemPicture.h"
#include "support/NoteToolEntry.h"
#include "tasks/edit/CBarNumberTask.h"
#include "tasks/edit/CBarlineTask.h"
#include "tasks/edit/CBreaksTask.h"
#include "tasks/edit/LayoutDialogLinks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

TEST (MeasureLayoutPictureTest, BarLineSplitSystemAndLetteredNumbers)
{
    const auto fill = [] (CScore& score) {
        for (int b = 0; b < 8; ++b)
            ASSERT_TRUE (NoteToolEntry::Enter (score, 0, b, { 0, WHOLE_NOTE_INDEX, b % 5 }));
        score.SetLineCount (false, { 6, 2 });

        score.SetCurPosition (0, 0, 1, 0);
        score.GetContext().m_hPos = 900;
        DoCommand (gOpenScores, CBarlineTask::DOUBLE, -1);

        score.SetCurPosition (0, 0, 2, 0);
        DoCommand (gOpenScores, CBreaksTask::SPLIT_SYSTEM, -1);

        gLayoutDialogLinks.runBarNumDlg = [] (CBarNumberTask& task) {
            CBarNumber& number = task.GetTemplate();
            number.SetOption (CBarNumber::USE_CHAR, true);
            number.m_startChar = 'A';
            number.SetShowEnclosure (true);
            number.m_kind = CBarNumber::EVERY_INTERVAL;
            number.m_interval = 1;
            std::fill (std::begin (task.GetTrackFlags().m_show), std::end (task.GetTrackFlags().m_show), 1);
            return true;
        };
        score.SetCurPosition (0, 0, 0, 0);
        DoCommand (gOpenScores, CBarNumberTask::SET_COMMAND, -1);
        EXPECT_EQ (score.GetNumUndoTasks(), 3);
    };
    ItemPicture::PaintItems ("measure-layout-edits.png", 8, fill, [] (CBarItem& item) {
        if (item.m_type == NOTE_OBJ || item.m_type == REST_OBJ || item.m_type == BARNUMBER_OBJ)
            item.Draw();
    });
}
