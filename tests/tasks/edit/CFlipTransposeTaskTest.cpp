// "Show Tracks Transposed" through the command router, with a track
// display that moves the heads of transposing tracks by one step.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "notation/PitchTables.h"
#include "support/TaskFixture.h"
#include "model/score/UndoCommands.h"
#include "tasks/edit/CFlipTransposeTask.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int SHOW_TRANSPOSED = 0x3533;

    // The display: heads of the transposing tracks one step higher when
    // transposed, one lower at concert pitch.
    void StepTransposingTracks (CScore& score, bool transposed)
    {
        for (int t = 0; t < score.GetNumTracks(); ++t)
        {
            if (score.GetTrack (t)->GetClef() == score.GetTrack (t)->GetTransposeClef())
                continue;
            auto* note = static_cast<CRawNote*> (TaskFixture::HeadAt (score, t, 0, 0));
            if (note != nullptr)
                note->GetPart (0)->m_sPos = static_cast<std::int8_t> (note->GetPart (0)->m_sPos + (transposed ? 1 : -1));
        }
    }

    class FlipTransposeTaskTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            gFlipTransposeLinks.setTrackNotation = StepTransposingTracks;
        }
    };
}

// The flag and the transposing track's heads flip; undo and redo bring
// back the display and the positions byte for byte.
TEST_F (FlipTransposeTaskTest, UndoRestoresDisplayAndPositions)
{
    CScore score;
    TaskFixture::Build (score, 2, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 }, { 1, 0, 0, QUARTER_NOTE_INDEX, 72 } });
    score.GetTrack (0)->SetTransposeClef (score.GetTrack (0)->GetClef() + 1);
    TaskFixture::Select (score, 0, 0, 0);
    const int before = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0))->GetPart (0)->m_sPos;

    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, SHOW_TRANSPOSED, 0); });
    EXPECT_TRUE (score.m_settings.transposed);
    EXPECT_EQ (static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0))->GetPart (0)->m_sPos, before + 1);
    EXPECT_EQ (static_cast<CRawNote*> (TaskFixture::HeadAt (score, 1, 0, 0))->GetPart (0)->m_sPos, TaskFixture::StaffPosOfPitch (72));
    UndoTask();
    EXPECT_FALSE (score.m_settings.transposed);
    EXPECT_EQ (static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0))->GetPart (0)->m_sPos, before);
}
