// "Create Group Name" and "Edit Group Name" under Xvfb, opened by the
// group-name edit and worked from a timer inside their modal loop.

#include "model/score/CScore.h"
#include "model/score/TGroupName.h"
#include "support/CFontTestSetup.h"
#include "support/LoopUntil.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/GroupNameEdits.h"
#include "tasks/edit/TrackDialogLinks.h"
#include "ui/itemdialogs/CGroupNamesDlg.h"
#include "ui/itemdialogs/MeasureDialogsTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // Holds a score of three tracks for each test and sends the group-name edit to the real dialog
    // through gTrackDialogLinks.
    class CGroupNamesDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            // Must follow the creation of CFontTestSetup, which resets the globals and would drop
            // a link set earlier.
            gTrackDialogLinks.runGroupNameDialog = RunGroupNamesDlg;
            TaskFixture::Build (m_score, 3, 1, {});
        }

        void TearDown() override
        {
            // Undone in the reverse order of SetUp: the fonts go before the base fixture.
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };
}

// A new record: Done with the name empty marks the field and keeps the
// dialog open; with a name it ends, and the record takes the texts, the
// offsets, the tracks chosen and the abbreviation box, as one undo step.
TEST_F (CGroupNamesDlgTest, DoneNeedsANameAndWritesTheRecord)
{
    TGroupName record;
    // Tracks count from 0, so 0 to 2 spans all three, while the first entry of the track list
    // reads "1. ".
    record.topTrack = 0;
    record.bottomTrack = 2;
    bool done = false;
    // The first function blocks in the modal loop while the second works the dialog, so done is
    // set only after the second has ended it.
    MeasureDialogs::Run<CGroupNamesDlg> ([&] { done = EditGroupName (record, true, { 100, 100 }); },
                                         [] (CGroupNamesDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getName(), "Create Group Name");
        EXPECT_EQ (dialog.m_frame.getWidth(), CGroupNamesDlg::WIDTH);
        EXPECT_EQ (dialog.m_topTrack.getNumItems(), 3);
        EXPECT_EQ (dialog.m_topTrack.getText().substring (0, 3), "1. ");
        EXPECT_EQ (dialog.m_bottomTrack.getSelectedItemIndex(), 2);
        EXPECT_FALSE (dialog.m_showAbbr.getToggleState());
        dialog.buttonClicked (&dialog.m_done);
        // Lets pending messages run first, so that a close which Done had merely posted would show
        // in the next check.
        ASSERT_TRUE (LoopUntil::MessagesDelivered());
        EXPECT_TRUE (dialog.m_frame.isVisible()) << "an empty name keeps the dialog open";
        EXPECT_EQ (dialog.m_name.findColour (juce::Label::outlineColourId), juce::Colour (CGroupNamesDlg::WARNING_COLOUR));

        MeasureDialogs::Type (dialog.m_name, "Strings");
        MeasureDialogs::Type (dialog.m_abbr, "Str.");
        MeasureDialogs::Type (dialog.m_offsets[0], "-12");
        // Offsets are limited as they are typed: 900 becomes 800, the MAX_OFFSET later found in
        // abbrVOffset. Entry 0 feeds nameHOffset.
        MeasureDialogs::Type (dialog.m_offsets[3], "900");
        EXPECT_EQ (dialog.m_offsets[3].getText(), "800");
        dialog.m_bottomTrack.setSelectedItemIndex (1, juce::sendNotificationSync);
        dialog.m_showAbbr.triggerClick();
        // triggerClick only posts the click. Without this wait Done would read the box still
        // unticked.
        ASSERT_TRUE (LoopUntil::MessagesDelivered());
        dialog.buttonClicked (&dialog.m_done);
        const auto picture = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
        TestEnvironment::WritePictureBesideProgram (picture, "GroupNameDialog.png");
    });
    ASSERT_TRUE (done);
    EXPECT_EQ (record.name, "Strings");
    EXPECT_EQ (record.abbr, "Str.");
    EXPECT_EQ (record.nameHOffset, -12);
    EXPECT_EQ (record.abbrVOffset, CGroupNamesDlg::MAX_OFFSET);
    EXPECT_EQ (record.topTrack, 0);
    EXPECT_EQ (record.bottomTrack, 1);
    // The abbreviation box belongs to the score's settings, not to the record, so it is checked
    // there.
    EXPECT_TRUE (m_score.m_settings.showGroupAbbr);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Create Group Name");
}

// Cancel after typing leaves the record, the options and the undo list.
TEST_F (CGroupNamesDlgTest, CancelLeavesTheRecord)
{
    TGroupName record;
    record.name = "Brass";
    record.bottomTrack = 1;
    const int filed = m_score.GetNumUndoTasks();
    // Starts as true so that the false expected below must come from EditGroupName itself.
    bool done = true;
    MeasureDialogs::Run<CGroupNamesDlg> ([&] { done = EditGroupName (record, false, { 100, 100 }); },
                                         [] (CGroupNamesDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getName(), "Edit Group Name");
        EXPECT_EQ (dialog.m_name.getText(), "Brass");
        MeasureDialogs::Type (dialog.m_name, "Horns");
        // Changes the box as well as the name, so a Cancel that still wrote the score's settings
        // would be noticed.
        dialog.m_showAbbr.triggerClick();
        ASSERT_TRUE (LoopUntil::MessagesDelivered());
        dialog.buttonClicked (&dialog.m_cancel);
    });
    EXPECT_FALSE (done);
    EXPECT_EQ (record.name, "Brass");
    EXPECT_FALSE (m_score.m_settings.showGroupAbbr);
    EXPECT_EQ (m_score.GetNumUndoTasks(), filed);
}
