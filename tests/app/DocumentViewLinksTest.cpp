// The document operations' links into the main window: the play position
// the play follower reads from the sequencer (nothing while stopped; while
// playing the sounding bar, its clock, and the quarter beat and tick within
// it), and the edit timer's hover reaching the page pane under the mouse.

#include "app/CPagePane.h"
#include "app/CScoreView.h"
#include "app/DocumentViewLinks.h"
#include "app/PageMouseState.h"
#include "app/ProgramGlobals.h"
#include "audio/CScorePlayer.h"
#include "commands/DocumentLinks.h"
#include "commands/EditKeys.h"
#include "support/MainViewFixture.h"
#include "render/CArtist.h"

#include <gtest/gtest.h>

TEST (DocumentViewLinks, PlayPositionFromTheSequencer)
{
    ResetProgramGlobals();
    ResetScorePlayer();
    gScorePlayer.barLength = 1920;
    gScorePlayer.ringIndex = 0;
    gScorePlayer.PushBarStart (3, 0);
    gScorePlayer.now = 1000;

    TPlayPosition position;
    position.measure = -5;
    EXPECT_FALSE (ReadPlayPosition (position));
    EXPECT_EQ (position.measure, -5) << "stopped: left alone";

    gPlaying = true;
    ASSERT_TRUE (ReadPlayPosition (position));
    EXPECT_EQ (position.measure, 3);
    EXPECT_EQ (position.clock, 1000);
    EXPECT_EQ (position.beat, 2);
    EXPECT_EQ (position.tick, 40);

    gScorePlayer.now = 2000;
    ASSERT_TRUE (ReadPlayPosition (position));
    EXPECT_EQ (position.measure, 4) << "into the next bar";
    EXPECT_EQ (position.clock, 80);
    EXPECT_EQ (position.beat, 0);

    gPlaying = false;
    ResetScorePlayer();
    ResetProgramGlobals();
}

namespace
{
    class HoverLinkTest : public MainViewFixture
    {
    };
}

// The edit timer's hover goes to the page pane under the mouse, with the
// pointer's place in the pane's own coordinates; with the mouse off every
// pane nothing is hit-tested.
TEST_F (HoverLinkTest, HoverReachesThePaneUnderTheMouse)
{
    m_view->setTopLeftPosition ({ 0, 0 });
    m_view->addToDesktop (0);
    m_view->setVisible (true);
    m_view->resized();
    CPagePane* pane = gScoreView->GetPagePane (0);
    ASSERT_NE (pane, nullptr);
    ASSERT_TRUE (gDocumentLinks.updateHover);

    const juce::Point<int> inside { 200, 150 };
    juce::Desktop::setMousePosition (pane->localPointToGlobal (inside));
    gMouseContext.m_pView = nullptr;
    EditTimerTick();
    EXPECT_EQ (gMouseContext.m_pView, pane);
    EXPECT_EQ (gMouseContext.m_point[0], inside.x);
    EXPECT_EQ (gMouseContext.m_point[1], inside.y);

    m_view->setTopLeftPosition ({ -20000, -20000 });
    gMouseContext.m_pView = nullptr;
    EditTimerTick();
    EXPECT_EQ (gMouseContext.m_pView, nullptr) << "no pane under the mouse";
    m_view->removeFromDesktop();
}
