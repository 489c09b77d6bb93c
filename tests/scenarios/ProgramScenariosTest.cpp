// The program's scenarios: the assembled program started through its own
// start-up, driven by key presses and menu commands through its main window
// as a user drives it, and judged by the score and the view it shows.

#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "app/CommandIds.h"
#include "commands/OpenScores.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    class ProgramScenariosTest : public ProgramFixture
    {
    };
}

// File > New on the Piano template: the program's New Score dialog makes an
// untitled one-track score of the template's 32 measures on two pages,
// shows it in the score view with the window titled after it, and leaves
// nothing to undo.
TEST_F (ProgramScenariosTest, NewScoreFromThePianoTemplate)
{
    ASSERT_EQ (gOpenScores.GetOpenScoreCount(), 0);
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));

    CScore& score = *Score();
    EXPECT_EQ (score.GetNumTracks(), 1);
    EXPECT_EQ (score.GetNumBars(), 32);
    EXPECT_EQ (score.GetNumPages(), 2);
    EXPECT_EQ (score.GetFilePath(), juce::File()) << "a new score has no file yet";
    EXPECT_EQ (gMainView->GetViewMode(), CMainView::SCORE_VIEW_MODE);
    EXPECT_NE (PagePane (0), nullptr);
    EXPECT_TRUE (PagePane (0)->isShowing());
    EXPECT_EQ (UndoState().count, 0);
    EXPECT_TRUE (gMainWindow->getName().isNotEmpty());
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-new-piano.png");
}
