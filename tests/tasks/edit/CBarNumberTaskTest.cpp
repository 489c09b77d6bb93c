// Measure numbers set through "Set Measure Number" and the edit of the
// measure-number item, the dialog answered by the test as its controls
// would answer it.

#include "commands/CommandRouter.h"
#include "commands/DocumentSeams.h"
#include "commands/OpenScores.h"
#include "model/items/CTrack.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreParts.h"
#include "model/score/CScoreTask.h"
#include "model/score/TFontSet.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CBarNumberTask.h"
#include "tasks/edit/LayoutDialogLinks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace
{
    constexpr int SET = CBarNumberTask::SET_COMMAND;
    constexpr int EDIT = CBarNumberTask::EDIT_COMMAND;
    constexpr int REPEAT_LAST_COMMAND = 0x2152;

    // What the dialog does to the task before Done.
    std::function<void (CBarNumberTask&)> gChange;
    bool gDone = true;

    class BarNumberTaskTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            gChange = nullptr;
            gDone = true;
            gLayoutDialogLinks.runBarNumDlg = [] (CBarNumberTask& task) {
                if (gChange)
                    gChange (task);
                return gDone;
            };
        }

        static void Run (CScore& score, int command, int bar)
        {
            score.SetCurPosition (0, 0, bar, 0);
            TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, command, -1); });
        }

        // The measure's own measure-number item, or null.
        static CBarNumber* OwnItem (CScore& score, int bar)
        {
            CBar* measure = score.GetBar (bar);
            measure->LinkItems();
            return static_cast<CBarNumber*> (measure->GetBarNumberItem (true));
        }
    };
}

// The first measure always gets an item; a later measure gets one only
// where the settings differ from those in force before it, and not for
// another enclosure or position alone.
TEST_F (BarNumberTaskTest, ItemOnlyWhereTheSettingsChange)
{
    CScore score;
    TaskFixture::Build (score, 1, 8, {});
    Run (score, SET, 0);
    ASSERT_NE (OwnItem (score, 0), nullptr);
    EXPECT_EQ (static_cast<int> (OwnItem (score, 0)->m_kind), CBarNumber::FIRST_OF_SYSTEM);
    EXPECT_EQ (static_cast<int> (OwnItem (score, 0)->m_vOffset), -300);
    EXPECT_EQ (score.GetUndoTask (score.GetUndoIndex() - 1)->GetName(), "Set Measure Number");

    gChange = [] (CBarNumberTask& task) {
        task.GetTemplate().SetShowEnclosure (true);
        task.GetTemplate().SetPosition (2);
    };
    score.SetCurPosition (0, 0, 3, 0);
    const int filed = score.GetUndoIndex();
    DoCommand (gOpenScores, SET, -1);
    EXPECT_EQ (score.GetUndoIndex(), filed + 1);
    EXPECT_EQ (OwnItem (score, 3), nullptr);

    gChange = [] (CBarNumberTask& task) {
        task.GetTemplate().m_kind = CBarNumber::EVERY_INTERVAL;
        task.GetTemplate().m_interval = 2;
    };
    Run (score, SET, 5);
    ASSERT_NE (OwnItem (score, 5), nullptr);
    EXPECT_EQ (static_cast<int> (OwnItem (score, 5)->m_interval), 2);
}

// "Start number sequence at" 1 on the measure counted 9 stores an offset
// of -9; the tracks' flags are the tracks' own, and the template names the
// first flagged track; the font set takes the template's font.
TEST_F (BarNumberTaskTest, StartNumberTracksAndFont)
{
    CScore score;
    TaskFixture::Build (score, 2, 12, {});
    ASSERT_EQ (score.GetBar (9)->m_actualNumber, 9);
    gChange = [] (CBarNumberTask& task) {
        EXPECT_EQ (task.GetActualNumber(), 9);
        task.SetStartNumber (1);
        task.GetTrackFlags().m_show[0] = 0;
        task.GetTrackFlags().m_show[1] = 1;
        task.GetTemplate().m_font.m_size = 17;
    };
    Run (score, SET, 9);
    ASSERT_NE (OwnItem (score, 9), nullptr);
    EXPECT_EQ (static_cast<int> (OwnItem (score, 9)->m_numberOffset), -9);
    EXPECT_EQ (static_cast<int> (OwnItem (score, 9)->m_track), 1);
    EXPECT_EQ (score.GetTrack (0)->m_staffFlags2 & CTrack::DRAW_BAR_NUMBERS, 0);
    EXPECT_NE (score.GetTrack (1)->m_staffFlags2 & CTrack::DRAW_BAR_NUMBERS, 0);
    EXPECT_EQ (static_cast<int> (score.m_fontSets[score.m_fontType].m_fonts[TFontSet::BAR_NUM].m_size), 17);
}

// In a part score the settings go to the main score's part settings and
// no track's flag changes.
TEST_F (BarNumberTaskTest, PartScoreSettingsGoToTheMainScore)
{
    CScore main;
    TaskFixture::Build (main, 1, 4, {});
    CScore part;
    TaskFixture::Build (part, 1, 4, {});
    const TaskFixture::TShownPart shown (main, part);
    const std::uint8_t flags = part.GetTrack (0)->m_staffFlags2;
    gChange = [] (CBarNumberTask& task) {
        task.GetTemplate().m_kind = CBarNumber::EVERY_INTERVAL;
        task.GetTemplate().m_interval = 3;
        std::fill (std::begin (task.GetTrackFlags().m_show), std::end (task.GetTrackFlags().m_show), 1);
    };
    const TPartBarNumber before = main.m_partBarNumber;
    const int mainFiled = main.GetUndoIndex();
    part.SetCurPosition (0, 0, 0, 0);
    DoCommand (gOpenScores, SET, -1);
    EXPECT_EQ (main.m_partBarNumber.type, CBarNumber::EVERY_INTERVAL);
    EXPECT_EQ (main.m_partBarNumber.interval, 3);
    EXPECT_EQ (main.m_partBarNumber.always, 1);
    EXPECT_EQ (part.GetTrack (0)->m_staffFlags2, flags);

    // Filed on the main score, whose undo gives the part settings back.
    EXPECT_EQ (main.GetUndoIndex(), mainFiled + 1);
    EXPECT_EQ (main.GetUndoText(), "Undo Set Measure Number");
    main.Undo();
    EXPECT_EQ (main.m_partBarNumber.type, before.type);
    EXPECT_EQ (main.m_partBarNumber.interval, before.interval);
    main.Redo();
    EXPECT_EQ (main.m_partBarNumber.interval, 3);
}

// The edit of the item under the cursor starts from that item; replayed on
// a note, or cancelled, it changes nothing and files nothing.
TEST_F (BarNumberTaskTest, EditActsOnlyOnAMeasureNumberItem)
{
    CScore score;
    TaskFixture::Build (score, 1, 4, { { 0, 1, 0, QUARTER_NOTE_INDEX, 72 } });
    Run (score, SET, 0);
    ASSERT_NE (OwnItem (score, 0), nullptr);

    gChange = [] (CBarNumberTask& task) {
        EXPECT_EQ (static_cast<int> (task.GetTemplate().m_vOffset), -300);
        task.GetTemplate().m_vOffset = -500;
    };
    score.SetCurPosition (0, 0, 0, 0);
    score.GetContext().m_pItem = OwnItem (score, 0);
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, EDIT, -1); });
    EXPECT_EQ (static_cast<int> (OwnItem (score, 0)->m_vOffset), -500);

    // "Repeat Last Command" replays the edit on whatever item is current.
    gChange = nullptr;
    score.SetCurPosition (0, 0, 1, 0);
    score.GetContext().m_pItem = TaskFixture::HeadAt (score, 0, 1, 0);
    {
        const TaskFixture::TState before = TaskFixture::Capture (score);
        const int filed = score.GetUndoIndex();
        ASSERT_EQ (gLastCommand, EDIT);
        DoCommand (gOpenScores, REPEAT_LAST_COMMAND, -1);
        EXPECT_EQ (score.GetUndoIndex(), filed);
        EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (score)), "");
    }

    for (const bool onNote : { true, false })
    {
        score.SetCurPosition (0, 0, 1, 0);
        score.GetContext().m_pItem = onNote ? TaskFixture::HeadAt (score, 0, 1, 0) : OwnItem (score, 0);
        // On the note the dialog would say Done; on the item it is cancelled.
        gDone = onNote;
        const TaskFixture::TState before = TaskFixture::Capture (score);
        const int filed = score.GetUndoIndex();
        DoCommand (gOpenScores, EDIT, -1);
        EXPECT_EQ (score.GetUndoIndex(), filed) << onNote;
        EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (score)), "") << onNote;
    }
}
