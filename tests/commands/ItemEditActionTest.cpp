// The double-click edit actions of key signatures, notes and rests reach
// the command router: "Set Key Signature" through the Measures menu, "Edit
// Mark" on the marks of a note with its voice current meanwhile.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "app/RoutingSeams.h"
#include "commands/CommandLinks.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "notation/CKeySig.h"
#include "notation/DragState.h"
#include "notation/NoteFixture.h"
#include "music/PitchTables.h"
#include "support/RecordingTaskMaker.h"
#include "support/TaskFixture.h"

#include <gtest/gtest.h>

namespace
{
    class ItemEditActionTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
            TaskFixture::Build (score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72, false, false, false, 2 } });
            InstallRecordingMakers();
            gRoutes.doCommand = [] (int id, int parameter) { DoCommand (gOpenScores, id, parameter); };
        }
        void TearDown() override { ResetProgramGlobals(); }

        CScore score;
    };
}

// A key signature's double-click begins "Set Key Signature".
TEST_F (ItemEditActionTest, KeySignatureSetsTheKeyThroughTheMeasuresMenu)
{
    auto record = NoteFixture::Storage (KEYSIG_OBJ, CKeySig::RECORD_LENGTH);

    reinterpret_cast<CBarItem*> (record.data())->EditAction();

    EXPECT_EQ (gRecordedTasks, std::vector<TRecordedTask> { Recorded ("CKeySigTask", "Set Key Signature", 0x2420, -1, "all") });
}

// A note's double-click edits its marks only when the page view hit them;
// the note's voice is current while the task runs and the old one after.
TEST_F (ItemEditActionTest, NoteMarksAreEditedInTheNotesVoice)
{
    int hitPart = 0;
    gCommandLinks.getHitPart = [&] { return hitPart; };
    CBarItem* note = TaskFixture::HeadAt (score, 0, 0, 0, 2);
    ASSERT_NE (note, nullptr);
    score.SetVoice (0);

    note->EditAction();
    EXPECT_TRUE (gRecordedTasks.empty());

    hitPart = 3;
    note->EditAction();
    EXPECT_EQ (gRecordedTasks, std::vector<TRecordedTask> { Recorded ("CEditMarkTask", "Edit Mark", 0, -1) });
    EXPECT_EQ (gRecordedVoice, 2);
    EXPECT_EQ (score.GetContext().m_voice, 0);
}

// With the program's own hit-part links: the double-click edits the marks
// when the page's hit test found the mark area, not the head.
TEST_F (ItemEditActionTest, MarksAreEditedFromTheHitAreaThroughTheProgramLinks)
{
    CBarItem* note = TaskFixture::HeadAt (score, 0, 0, 0, 2);
    ASSERT_NE (note, nullptr);

    gHitArea = HIT_AREA_HEAD;
    note->EditAction();
    EXPECT_TRUE (gRecordedTasks.empty());

    gHitArea = HIT_AREA_MARK;
    note->EditAction();
    EXPECT_EQ (gRecordedTasks, std::vector<TRecordedTask> { Recorded ("CEditMarkTask", "Edit Mark", 0, -1) });
}
