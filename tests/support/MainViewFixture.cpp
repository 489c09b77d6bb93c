#include "support/MainViewFixture.h"

#include "app/ProgramGlobals.h"
#include "commands/CurrentScore.h"
#include "commands/OpenScores.h"
#include "support/LoopUntil.h"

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

// The main view's slide runs on its own timer, a page's on the desktop's animator.
bool MainViewFixture::SlidePanel (int kind, bool show)
{
    m_view->ShowPanel (kind, show);
    return LoopUntil::Holds (&SlidesEnded);
}

// Both kinds of slide.
bool MainViewFixture::SlidesEnded()
{
    return gSlidingPanel == nullptr && ! juce::Desktop::getInstance().getAnimator().isAnimating();
}
