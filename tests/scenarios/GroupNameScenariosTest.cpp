// A staff-group name made in the running program: in a new string quartet
// a right click left of the second violin's staff opens the group menu,
// "Create group name" opens the group-name dialog, a name typed there and
// Done (clicked through the window) put the name in the score's list for
// the tracks of the bracket around the clicked track (the quartet's four),
// and the page draws it beside the bracket, left of the staves.

#include "app/CPagePane.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "support/MouseEvents.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "ui/itemdialogs/CGroupNamesDlg.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    class GroupNameScenariosTest : public ProgramFixture
    {
    protected:
        // The entry of that text in the open pop-up menus, chosen as a
        // click chooses it (through the entry's own press action).
        static void ChooseMenuEntry (const juce::String& text)
        {
            std::function<juce::AccessibilityHandler* (juce::Component&)> find = [&find, &text] (juce::Component& parent) -> juce::AccessibilityHandler* {
                for (auto* child : parent.getChildren())
                {
                    if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
                        return handler;
                    if (auto* handler = find (*child))
                        return handler;
                }
                return nullptr;
            };
            juce::AccessibilityHandler* entry = nullptr;
            auto& desktop = juce::Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents() && entry == nullptr; ++i)
                if (auto* window = desktop.getComponent (i); window->isShowing())
                    entry = find (*window);
            ASSERT_NE (entry, nullptr) << "no entry " << text;
            EXPECT_TRUE (entry->getActions().invoke (juce::AccessibilityActionType::press));
        }
    };
}

TEST_F (GroupNameScenariosTest, CreatedGroupNameShowsBesideTheBracket)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    ASSERT_GE (Score()->GetNumTracks(), 3);
    ASSERT_NE (PaintedPagePane (0), nullptr);
    RunLoop (100);
    ASSERT_TRUE (Score()->GetGroupNames().empty());

    // The tracks' staves in the first measure, and the column left of them.
    juce::Rectangle<int> second;
    juce::Rectangle<int> third;
    Score()->GetTrkBar (1, 0)->LinkChain();
    Score()->GetTrkBar (1, 0)->GetStaffRect (second, 0);
    Score()->GetTrkBar (2, 0)->LinkChain();
    Score()->GetTrkBar (2, 0)->GetStaffRect (third, 0);
    ASSERT_FALSE (second.isEmpty());
    const juce::Rectangle<int> column (0, second.getY() - 10, second.getX(), third.getBottom() - second.getY() + 20);
    const int inkedBefore = InkedIn (column);

    bool done = false;
    AnswerModal ("group menu", [] (juce::Component&) { ChooseMenuEntry ("Create group name"); });
    AnswerDialog<CGroupNamesDlg> ("Create Group Name", [&done] (CGroupNamesDlg& dialog) {
        ScenarioClicks::WhenShowing (dialog.m_frame, [&dialog, &done] {
            dialog.m_name.setText ("Violins", juce::sendNotificationSync);
            ScenarioClicks::ClickThroughPeer (dialog.m_done, [&done] { done = true; });
        });
    });
    auto* pane = PaintedPagePane (0);
    const juce::Point<int> at (std::max (2, second.getX() / 4), second.getCentreY());
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    pane->mouseDown (MouseEvents::At (*pane, at, right));
    pane->mouseUp (MouseEvents::At (*pane, at, right));
    ASSERT_TRUE (RunLoopUntil ([&] { return done && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS));

    const std::vector<TGroupName> names = Score()->GetGroupNames();
    ASSERT_EQ (names.size(), 1u);
    EXPECT_EQ (names[0].name, "Violins");
    EXPECT_EQ (names[0].topTrack, 0);
    EXPECT_EQ (names[0].bottomTrack, Score()->GetNumTracks() - 1);
    EXPECT_TRUE (RunLoopUntil ([&] { return InkedIn (column) > inkedBefore; })) << "no name drawn left of the staves";
    auto* painted = PagePane (0);
    TestEnvironment::WritePictureBesideProgram (painted->createComponentSnapshot (column.withWidth (second.getRight()), true, 1.0f),
                                                "GroupNameOnPage.png");
}
