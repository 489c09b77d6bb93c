// "Show Tracks Transposed" through the command router, on the score's own
// track display.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CTrack.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "model/score/UndoCommands.h"
#include "tasks/edit/CFlipTransposeTask.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int SHOW_TRANSPOSED = 0x3533;

    class FlipTransposeTaskTest : public TaskFixture::TTaskTest
    {
    };
}

// A track written a whole tone up: shown transposed its head moves up a
// step and its staves take the transposed key; the concert-pitch track
// stays. Undo and redo bring back the display, the keys and the positions
// byte for byte.
TEST_F (FlipTransposeTaskTest, UndoRestoresDisplayAndPositions)
{
    CScore score;
    TaskFixture::Build (score, 2, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 }, { 1, 0, 0, QUARTER_NOTE_INDEX, 72 } });
    CTrack& written = *score.GetTrack (0);
    written.m_transposeSteps = 2;
    written.m_transposeClef = written.m_clef;
    TaskFixture::Select (score, 0, 0, 0);
    const auto headPos = [&] (int track) {
        return static_cast<CRawNote*> (TaskFixture::HeadAt (score, track, 0, 0))->GetPart (0)->m_sPos;
    };
    const int before = headPos (0);
    const int key = score.GetLine (0)->GetStaff (0)->GetKey();

    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, SHOW_TRANSPOSED, 0); });
    EXPECT_TRUE (score.m_settings.transposed);
    EXPECT_NE (score.GetTrack (0)->m_flags & CTrack::TRANSPOSED, 0);
    EXPECT_EQ (headPos (0), before + 1);
    EXPECT_NE (score.GetLine (0)->GetStaff (0)->GetKey(), key);
    EXPECT_EQ (headPos (1), TaskFixture::StaffPosOfPitch (72));
    UndoTask();
    EXPECT_FALSE (score.m_settings.transposed);
    EXPECT_EQ (score.GetTrack (0)->m_flags & CTrack::TRANSPOSED, 0);
    EXPECT_EQ (headPos (0), before);
    EXPECT_EQ (score.GetLine (0)->GetStaff (0)->GetKey(), key);
}
