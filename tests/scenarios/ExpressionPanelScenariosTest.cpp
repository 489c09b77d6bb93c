// The inspector's "Expressions" page in the running program, String
// Quartet: the "Expressions" tab clicked on the inspector's strip shows the
// first violin's techniques; a right-click on "custom 2" puts an entry of
// the expression library into that slot, a second one removes it again
// ("custom 2"), and Edit > Undo brings the entry back on the button and in
// the track. The "pizz" button, given a key switch in the page's list, is
// dragged with the X server's mouse onto the first measure and becomes a
// "pizz" expression there that plays the key switch; "Apply" after "Velocity
// with" -20 rewrites it to play 20 softer as one "Add Mark" step.

#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "items/CExpression.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/items/ExpressionLibrary.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "ui/panels/CDragExprFrame.h"
#include "ui/panels/CExpressionPanel.h"
#include "ui/panels/CInfoPanel.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    class ExpressionPanelScenariosTest : public ProgramFixture
    {
    protected:
        // A click (or right-click) at a point of a component, sent through
        // its window's peer as the window system sends it, once the window
        // shows where it was placed.
        static testing::AssertionResult PeerClick (juce::Component& component, juce::Point<int> local,
                                                   int button = juce::ModifierKeys::leftButtonModifier)
        {
            if (! RunLoopUntil ([&component] { return XScreen::ReadyForClick (component); }))
                return testing::AssertionFailure() << "not ready for a click";
            auto* peer = component.getPeer();
            if (peer == nullptr)
                return testing::AssertionFailure() << "no window";
            const auto at = peer->getComponent().getLocalPoint (&component, local).toFloat();
            for (const int buttons : { 0, button, 0 })
            {
                juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons().withFlags (buttons);
                peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys (buttons),
                                        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                        juce::Time::currentTimeMillis());
            }
            RunPostedMessages();
            return testing::AssertionSuccess();
        }

        // The inspector open on its "Expressions" tab, chosen on its strip.
        testing::AssertionResult OpenExpressionsPage()
        {
            if (! NewScoreFromTemplate ("String Quartet"))
                return testing::AssertionFailure() << "no score";
            if (! Perform (CMD_INSPECTOR_PANEL))
                return testing::AssertionFailure() << "\"Open Inspector\" was refused";
            // The inspector that "Open Inspector" slides in has come all the way.
            if (! RunLoopUntil ([] { return gInfoPanel != nullptr && gInfoPanel->isShowing() && gSlidingPanel == nullptr
                                            && ! juce::Desktop::getInstance().getAnimator().isAnimating(); }))
                return testing::AssertionFailure() << "the inspector did not open";
            CInfoPanel& panel = *gInfoPanel;
            const auto tab = PeerClick (panel, { panel.getWidth() * 5 / 6, 9 });
            if (! tab)
                return tab;
            if (! RunLoopUntil ([&panel] { return panel.m_curTab == CInfoPanel::EXPRESSIONS_TAB && panel.m_expressionPage.isShowing()
                                                  && ! juce::Desktop::getInstance().getAnimator().isAnimating(); }))
                return testing::AssertionFailure() << "the Expressions tab did not show";
            return testing::AssertionSuccess();
        }

        static CExpressionPanel& Page() { return gInfoPanel->m_expressionPage; }
        static CExprRadioBtn& Button (int slot) { return Page().m_techniqueBtns[static_cast<std::size_t> (slot)]; }
        static juce::Point<int> Centre (juce::Component& c) { return c.getLocalBounds().getCentre(); }

        // The expressions of the first violin's first measure.
        static std::vector<CExpression*> Expressions()
        {
            std::vector<CExpression*> found;
            for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == EXPRESSION_OBJ)
                    found.push_back (static_cast<CExpression*> (item));
            return found;
        }

        // The screen point of a clock of the first measure, a staff position
        // above the first staff.
        static juce::Point<int> MeasurePoint (int clock, int staffPos)
        {
            return PaintedPagePane (0)->localPointToGlobal (PagePoint (0, clock, staffPos));
        }
    };
}

// A library entry into "custom 2" by right-click, "Remove" by a second one,
// and Edit > Undo: the button and the track follow each step.
TEST_F (ExpressionPanelScenariosTest, ACustomSlotFilledRemovedAndRestored)
{
    ASSERT_TRUE (OpenExpressionsPage());
    CTrack& violin = *Score()->GetTrack (0);
    ASSERT_EQ (Button (7).getButtonText(), "custom 2");

    TExpressionDef entry;
    entry.Init();
    entry.SetName ("sul ponticello");
    entry.m_playback.m_durType = 1;
    entry.m_playback.m_durValue = 70;
    AddExpression (entry);
    const int index = FindExpressionByName ("sul ponticello");
    ASSERT_GE (index, 0);

    // The slot's menu, worked with the pointer: the entry clicked by its
    // text. The menus answered are counted: a right-click that shows no
    // menu is answered by none, one that shows an unexpected menu by the
    // fixture's failure for want of an answer.
    int menus = 0;
    juce::StringArray offered;
    const auto answerSlotMenu = [this, &menus, &offered] (const juce::String& entryText) {
        AnswerModal ("the slot's menu for " + entryText, [&menus, &offered, entryText] (juce::Component&) {
            ++menus;
            offered = ScenarioClicks::ShownMenuEntries();
            ScenarioClicks::ClickThroughMenu ({ entryText }, [] {});
        });
    };
    answerSlotMenu ("sul ponticello");
    ASSERT_TRUE (InFront());
    ASSERT_TRUE (PeerClick (Button (7), Centre (Button (7)), juce::ModifierKeys::rightButtonModifier));
    ASSERT_TRUE (RunLoopUntil ([] { return Button (7).getButtonText() == "sul ponticello"; })) << offered.joinIntoString (", ");
    EXPECT_EQ (menus, 1);
    EXPECT_TRUE (offered.contains ("Remove"));
    EXPECT_EQ (CTrackNames::GetTechniqueName (violin, 7), "sul ponticello");
    EXPECT_EQ (Page().GetCurrentSlot(), 7);
    EXPECT_TRUE (Page().m_durationBox.getToggleState());
    EXPECT_EQ (Page().m_duration.GetValue(), 70);
    EXPECT_EQ (UndoState().undoText, "Undo Copy expression");

    // A right-click on a built-in technique only chooses it.
    ASSERT_TRUE (PeerClick (Button (2), Centre (Button (2)), juce::ModifierKeys::rightButtonModifier));
    ASSERT_TRUE (RunLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    EXPECT_EQ (menus, 1);
    EXPECT_EQ (Page().GetCurrentSlot(), 2);

    answerSlotMenu ("Remove");
    ASSERT_TRUE (InFront());
    ASSERT_TRUE (PeerClick (Button (7), Centre (Button (7)), juce::ModifierKeys::rightButtonModifier));
    ASSERT_TRUE (RunLoopUntil ([] { return Button (7).getButtonText() == "custom 2"; }));
    EXPECT_EQ (menus, 2);
    EXPECT_EQ (CTrackNames::GetTechniqueName (violin, 7), "custom 2");
    EXPECT_FALSE (Page().m_durationBox.getToggleState());

    ASSERT_TRUE (Perform (CMD_UNDO));
    ASSERT_TRUE (RunLoopUntil ([] { return Button (7).getButtonText() == "sul ponticello"; }))
        << "the page follows the undo";
    EXPECT_EQ (CTrackNames::GetTechniqueName (*Score()->GetTrack (0), 7), "sul ponticello");
    TestEnvironment::WritePictureBesideProgram (gInfoPanel->createComponentSnapshot (gInfoPanel->getLocalBounds()),
                                                "scenario-inspector-expressions.png");
}

// "pizz" with a key switch dragged onto the first measure becomes a "pizz"
// expression that plays it; "Apply" after "Velocity with" -20 makes it play
// 20 softer as one "Add Mark" step that Edit > Undo takes back.
TEST_F (ExpressionPanelScenariosTest, ATechniqueDraggedOntoThePageThenApplied)
{
    ASSERT_TRUE (OpenExpressionsPage());
    ASSERT_TRUE (PeerClick (Button (3), Centre (Button (3))));
    ASSERT_EQ (Page().GetCurrentSlot(), 3);
    ASSERT_GT (Page().m_keySwitchList.getNumItems(), 40);
    // Key 37 chosen in the key switch list: the press opens it, the
    // pointer held through to the entry lets go there (a click's release
    // that a loaded machine hands out late would close the list).
    CComboPopupBox& keySwitches = Page().m_keySwitchList;
    const juce::String key37 = keySwitches.getItemText (keySwitches.indexOfItemId (38));
    AnswerModal ("the key switch list", [key37] (juce::Component&) { ScenarioClicks::HoldThroughMenu ({ key37 }, [] {}); });
    ASSERT_TRUE (InFront());
    ASSERT_TRUE (RunLoopUntil ([&keySwitches] { return XScreen::ReadyForClick (keySwitches); }));
    ScenarioClicks::PressAndHold (keySwitches.getScreenBounds().getCentre());
    ASSERT_TRUE (RunLoopUntil ([&keySwitches] { return keySwitches.getSelectedId() == 38 && NoModal(); })) << key37;
    RunPostedMessages();
    ASSERT_TRUE (Expressions().empty());
    const TUndoState undoBefore = UndoState();

    const juce::Point<int> from = Button (3).localPointToGlobal (Centre (Button (3)));
    const juce::Point<int> to = MeasurePoint (960, 14);
    ASSERT_TRUE (MovePointerTo (from));
    if (! XScreen::PressLeftButton (true))
        GTEST_SKIP() << "the X server cannot press its mouse button";
    ASSERT_TRUE (RunLoopUntil ([] { return gDragExprFrame != nullptr && gDragExprFrame->getParentComponent() == &Button (3); }))
        << "the press reached the button";
    for (int step = 1; step <= 12; ++step)
    {
        ASSERT_TRUE (MovePointerTo (from + (to - from) * step / 12)) << "step " << step;
    }
    EXPECT_TRUE (Button (3).isDragAndDropActive()) << "the framework's drag runs";
    XScreen::PressLeftButton (false);
    ASSERT_TRUE (RunLoopUntil ([] { return ! Expressions().empty(); })) << "no expression was dropped";
    RunLoopUntil ([] { return gDragExprFrame->getParentComponent() == nullptr; });

    const std::vector<CExpression*> dropped = Expressions();
    ASSERT_EQ (dropped.size(), 1u);
    EXPECT_EQ (dropped[0]->GetText(), "pizz");
    EXPECT_EQ (dropped[0]->m_playback.m_ksPitch, 37);
    EXPECT_NEAR (dropped[0]->m_clock, 960, 480) << "about the third beat, where it was let go";
    EXPECT_EQ (UndoState().count, undoBefore.count + 1);
    EXPECT_EQ (gDragExprFrame->getParentComponent(), nullptr) << "the drag pane is put away";

    ASSERT_TRUE (PeerClick (Page().m_velocityBox, Centre (Page().m_velocityBox)));
    ASSERT_TRUE (Page().m_velocityBox.getToggleState());
    ASSERT_TRUE (TypeNow (Page().m_velocity, "-20"));
    RunPostedMessages();
    EXPECT_EQ (Score()->GetTrack (0)->m_expressionMap.m_entries[3].m_velValue, -20) << "stored at once, without undo";
    const juce::String before = SavedText();
    ASSERT_TRUE (PeerClick (Page().m_applyBtn, Centre (Page().m_applyBtn)));
    ASSERT_TRUE (RunLoopUntil ([] { return UndoState().undoText == "Undo Add Mark"; }));
    CExpression& applied = *Expressions().at (0);
    EXPECT_EQ (applied.GetExprKind(), CExpression::PLAYBACK_EVENT);
    EXPECT_EQ (applied.m_playback.m_velType, 1);
    EXPECT_EQ (applied.m_playback.GetVelocityAmount(), -20);
    EXPECT_EQ (applied.m_playback.m_ksPitch, 37);

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (SavedText(), before);
    EXPECT_EQ (Expressions().at (0)->m_playback.m_velType, 0);
}
