#include "support/MainViewFixture.h"

#include "app/ProgramGlobals.h"
#include "commands/CurrentScore.h"
#include "commands/OpenScores.h"

// Reset, the view, a new score.
void MainViewFixture::SetUp()
{
    ResetProgramGlobals();
    m_view = std::make_unique<CMainView>();
    m_view->setSize (1600, 1000);
    OpenDefaultScore (gOpenScores);
}

// The scores, the view, everything reset.
void MainViewFixture::TearDown()
{
    ResetOpenScores();
    m_view = nullptr;
    ResetProgramGlobals();
}
