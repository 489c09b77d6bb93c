// A staff-group name made in the running program: in a new string quartet
// a right click left of the second violin's staff opens the group menu,
// "Create group name" clicked opens the group-name dialog, a name typed
// there and Done clicked put the name in the score's list for
// the tracks of the bracket around the clicked track (the quartet's four),
// and the page draws it beside the bracket, left of the staves.

#include "app/CPagePane.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/ScenarioKeys.h"
#include "support/TestEnvironment.h"
#include "ui/itemdialogs/CGroupNamesDlg.h"

#include <gtest/gtest.h>


namespace
{
    class GroupNameScenariosTest : public ProgramFixture
    {
    };
}

TEST_F (GroupNameScenariosTest, CreatedGroupNameShowsBesideTheBracket)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    ASSERT_GE (Score()->GetNumTracks(), 3);
    ASSERT_NE (PaintedPagePane (0), nullptr);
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
    bool chosen = false;
    AnswerModal ("group menu", [&chosen] (juce::Component&) {
        ScenarioClicks::ClickThroughMenu (juce::StringArray { "Create group name" }, [&chosen] (bool clicked) { chosen = clicked; });
    });
    AnswerDialog<CGroupNamesDlg> ("Create Group Name", [&done] (CGroupNamesDlg& dialog) {
        ScenarioClicks::InTurn ({ ScenarioKeys::Typed (dialog.m_name, "Violins"), ScenarioClicks::Clicked (dialog.m_done) },
                                [&done] { done = true; });
    });
    const juce::Point<int> at (std::max (2, second.getX() / 4), second.getCentreY());
    ASSERT_TRUE (InFront());
    RightClickPage (0, at);
    ASSERT_TRUE (RunLoopUntil ([&] { return done && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS));
    EXPECT_TRUE (chosen) << "the group menu offered no \"Create group name\"";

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
