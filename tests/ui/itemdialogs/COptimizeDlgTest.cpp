// "Hide/Show Staves" and "Track Set" under Xvfb, opened by their commands
// through the command router and worked from a timer inside the modal
// loop as a person would: ticks in the table (with Ctrl), the refused last
// tick, the two empty-staves boxes, and the named sets made, chosen,
// renamed and deleted, each checked through undo and redo. The track-set
// form is written as "TrackSetDialog.png" beside the test program.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CTrack.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "support/CFontTestSetup.h"
#include "support/DialogWork.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/COptimizeTask.h"
#include "tasks/edit/CTrackSetTask.h"
#include "tasks/edit/TrackDialogLinks.h"
#include "ui/itemdialogs/COptimizeDlg.h"
#include "ui/palettes/ToolMenus.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
    using DialogWork::Click;

    constexpr int OPTIMIZE_TEST_HIDE_SHOW = 0x2212;
    constexpr int OPTIMIZE_TEST_TRACK_SET = 0x2304;

    // "1" for each ticked row, "." for each other.
    std::string Ticks (const COptimizeDlg& dialog)
    {
        std::string text;
        for (int r = 0; r < dialog.GetNumRows(); ++r)
            text += dialog.IsShown (r) ? '1' : '.';
        return text;
    }

    // "1" for each track shown, "." for each hidden one.
    std::string ShownTracks (CScore& score)
    {
        std::string text;
        for (int t = 0; t < score.GetNumTracks(); ++t)
            text += score.IsTrackHidden (t) ? '.' : '1';
        return text;
    }

    // The staves of the first system, shown or not.
    std::string FirstSystem (CScore& score)
    {
        std::string text;
        for (int s = 0; s < score.GetLine (0)->m_numStaves; ++s)
            text += score.GetLine (0)->GetStaff (s)->IsVisible() ? '1' : '.';
        return text;
    }

    // A set of tracks by their indices.
    CScore::TTrackSet OptimizeTestSet (CScore& score, const juce::String& name, std::initializer_list<int> tracks)
    {
        CScore::TTrackSet set;
        set.name = name;
        for (const int t : tracks)
            set.trackIds.push_back (score.GetTrack (t)->m_uniqueId);
        return set;
    }

    bool SameSets (const std::vector<CScore::TTrackSet>& a, const std::vector<CScore::TTrackSet>& b)
    {
        return std::equal (a.begin(), a.end(), b.begin(), b.end(), [] (const auto& x, const auto& y) {
            return x.name == y.name && x.trackIds == y.trackIds;
        });
    }

    class COptimizeDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();   // resets the globals again
            gTrackDialogLinks.runOptimizeDialog = RunOptimizeDlg;
            gTrackDialogLinks.runTrackSetDialog = RunTrackSetDlg;
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // The command with the dialog worked by the step once it is open.
        void Run (int command, const std::function<void (COptimizeDlg&)>& step)
        {
            DialogWork::WhenOpen<COptimizeDlg> (step);
            DoCommand (gOpenScores, command, 0);
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };
}

// The staves form: the rows start with the current system's shown staves;
// the last ticked row cannot be unticked (the alert sounds, the tick
// stays); the two boxes exclude each other; Done hides the unticked staves
// of the system as one undo step, Cancel changes nothing.
TEST_F (COptimizeDlgTest, StavesFormTicksAndRefusesTheLastTrack)
{
    TaskFixture::Build (m_score, 3, 2, { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 } });
    ASSERT_EQ (FirstSystem (m_score), "111");

    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    Run (OPTIMIZE_TEST_HIDE_SHOW, [] (COptimizeDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getName(), "Hide/Show Staves");
        EXPECT_EQ (dialog.getHeight(), 3 * 18 + 150);
        EXPECT_EQ (dialog.m_table.getBounds(), juce::Rectangle<int> (8, 10, 294, 3 * 18 + 24));
        EXPECT_EQ (Ticks (dialog), "111");
        Click (dialog, dialog.m_hideEmpty);
        EXPECT_EQ (dialog.m_action, COptimizeDlg::ACTION_HIDE_EMPTY);
        Click (dialog, dialog.m_showEmpty);
        EXPECT_FALSE (dialog.m_hideEmpty.getToggleState());
        EXPECT_EQ (dialog.m_action, COptimizeDlg::ACTION_SHOW_EMPTY);
        Click (dialog, dialog.m_showEmpty);
        EXPECT_EQ (dialog.m_action, COptimizeDlg::ACTION_CURRENT_SYSTEM);
        dialog.TableCellClicked (1, COptimizeDlg::COLUMN_SHOW, 30, 9, {});
        Click (dialog, dialog.m_cancel);
    });
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");
    EXPECT_EQ (FirstSystem (m_score), "111");
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);

    int refusals = -1;
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        Run (OPTIMIZE_TEST_HIDE_SHOW, [&refusals] (COptimizeDlg& dialog) {
            dialog.TableCellClicked (0, COptimizeDlg::COLUMN_SHOW, 30, 9, {});
            dialog.TableCellClicked (2, COptimizeDlg::COLUMN_SHOW, 30, 9, {});
            dialog.TableCellClicked (1, COptimizeDlg::COLUMN_TRACK, 30, 9, {});   // the name column ticks nothing
            EXPECT_EQ (Ticks (dialog), ".1.");
            dialog.TableCellClicked (1, COptimizeDlg::COLUMN_SHOW, 30, 9, {});
            EXPECT_EQ (Ticks (dialog), ".1.") << "the last shown track stays ticked";
            refusals = dialog.m_refusals;
            Click (dialog, dialog.m_done);
        });
    });
    EXPECT_EQ (refusals, 1);
    EXPECT_EQ (FirstSystem (m_score), ".1.");
    EXPECT_EQ (m_score.GetUndoText(), "Undo Hide/Show Staves");
}

// Ctrl with a click gives every row below the clicked row's new tick, but
// not when that would leave no row ticked; 25 tracks show 20 rows in a
// table 306 wide with a scroll bar.
TEST_F (COptimizeDlgTest, CtrlClickFillsTheRowsBelowAndLongTablesScroll)
{
    TaskFixture::Build (m_score, 10, 1, {});
    Run (OPTIMIZE_TEST_HIDE_SHOW, [] (COptimizeDlg& dialog) {
        EXPECT_EQ (Ticks (dialog), "1111111111");
        EXPECT_EQ (dialog.m_table.getWidth(), 294);
        const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);
        dialog.TableCellClicked (2, COptimizeDlg::COLUMN_SHOW, 30, 9, ctrl);
        EXPECT_EQ (Ticks (dialog), "11........");
        dialog.TableCellClicked (5, COptimizeDlg::COLUMN_SHOW, 30, 9, ctrl);
        EXPECT_EQ (Ticks (dialog), "11...11111");
        // Rows 1 and 2 off, then Ctrl on row 6 (off) would untick them all.
        dialog.TableCellClicked (0, COptimizeDlg::COLUMN_SHOW, 30, 9, {});
        dialog.TableCellClicked (1, COptimizeDlg::COLUMN_SHOW, 30, 9, {});
        EXPECT_EQ (Ticks (dialog), ".....11111");
        dialog.TableCellClicked (5, COptimizeDlg::COLUMN_SHOW, 30, 9, ctrl);
        EXPECT_EQ (Ticks (dialog), ".....11111");
        EXPECT_EQ (dialog.m_refusals, 1);
        Click (dialog, dialog.m_cancel);
    });

    CScore wide;
    TaskFixture::Build (wide, 25, 1, {});
    Run (OPTIMIZE_TEST_HIDE_SHOW, [] (COptimizeDlg& dialog) {
        EXPECT_EQ (dialog.GetNumRows(), 25);
        EXPECT_EQ (dialog.m_table.getWidth(), 306);
        EXPECT_EQ (dialog.m_table.getHeight(), 20 * 18 + 24);
        EXPECT_EQ (dialog.getHeight(), 20 * 18 + 150);
        EXPECT_TRUE (dialog.m_table.m_list.getVerticalScrollBar().isVisible());
        Click (dialog, dialog.m_cancel);
    });
}

// The track-set form on a score without sets and without a selection makes
// "Track Set 1" of the tracks not hidden and opens its name for typing;
// Done stores the renamed set and applies it as one undo step.
TEST_F (COptimizeDlgTest, FirstSetOfTheTracksNotHidden)
{
    TaskFixture::Build (m_score, 4, 1, {});
    m_score.GetTrack (2)->m_viewFlags |= CTrack::HIDDEN;
    CSelect::Of (m_score).DeselectItems();
    bool pictured = false;
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        Run (OPTIMIZE_TEST_TRACK_SET, [&pictured] (COptimizeDlg& dialog) {
            EXPECT_EQ (dialog.m_frame.getName(), "Track Set");
            EXPECT_EQ (dialog.getHeight(), 4 * 18 + 170);
            EXPECT_EQ (dialog.m_table.getPosition(), juce::Point<int> (16, 65));
            ASSERT_EQ (dialog.m_sets.size(), 1u);
            EXPECT_EQ (dialog.m_sets[0].name, "Track Set 1");
            EXPECT_EQ (dialog.m_name.getText(), "Track Set 1");
            EXPECT_EQ (dialog.m_pEditLabel, &dialog.m_name) << "the name opens for typing";
            EXPECT_EQ (Ticks (dialog), "11.1");
            EXPECT_TRUE (dialog.m_new.isEnabled());
            EXPECT_TRUE (dialog.m_delete.isEnabled());
            dialog.m_name.setText ("Winds", juce::sendNotificationSync);
            dialog.m_name.setText ({}, juce::sendNotificationSync);
            EXPECT_EQ (dialog.m_sets[0].name, "Winds") << "an empty name keeps the old one";
            EXPECT_EQ (dialog.m_name.getText(), "Winds") << "and the field shows it again";
            EXPECT_FALSE (dialog.m_table.m_list.getHorizontalScrollBar().isVisible()) << "the columns fit the table";
            dialog.TableCellClicked (3, COptimizeDlg::COLUMN_SHOW, 30, 9, {});
            dialog.repaint();
            auto image = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
            pictured = TestEnvironment::WritePictureBesideProgram (image, "TrackSetDialog.png");
            Click (dialog, dialog.m_done);
        });
    });
    EXPECT_TRUE (pictured);
    ASSERT_EQ (m_score.m_trackSets.size(), 1u);
    EXPECT_EQ (m_score.m_trackSets[0].name, "Winds");
    EXPECT_EQ (ShownTracks (m_score), "11..");
    EXPECT_EQ (m_score.GetUndoText(), "Undo Track Set");
}

// With nine sets "New" is disabled and deleting one enables it; the menu
// chooses a set and shows its tracks; Cancel undoes every change to the
// list and files nothing.
TEST_F (COptimizeDlgTest, NineSetsMenuAndCancel)
{
    TaskFixture::Build (m_score, 10, 1, {});
    for (int k = 0; k < COptimizeDlg::MAX_SETS; ++k)
        m_score.m_trackSets.push_back (OptimizeTestSet (m_score, "Set " + juce::String (k + 1), { k }));
    const auto stored = m_score.m_trackSets;
    juce::StringArray offered;
    gToolMenuLinks.showMenu = [&offered] (const juce::PopupMenu& menu) {
        for (juce::PopupMenu::MenuItemIterator item (menu); item.next();)
            offered.add (item.getItem().text + (item.getItem().isTicked ? "*" : ""));
        return 5;   // "Set 5"
    };
    Run (OPTIMIZE_TEST_TRACK_SET, [] (COptimizeDlg& dialog) {
        EXPECT_EQ (dialog.m_selected, 0);
        EXPECT_EQ (dialog.m_name.getText(), "Set 1");
        EXPECT_EQ (Ticks (dialog), "1.........");
        EXPECT_FALSE (dialog.m_new.isEnabled());
        Click (dialog, dialog.m_setMenu);
        EXPECT_EQ (dialog.m_selected, 4);
        EXPECT_EQ (dialog.m_name.getText(), "Set 5");
        EXPECT_EQ (Ticks (dialog), "....1.....");
        Click (dialog, dialog.m_delete);
        EXPECT_EQ (dialog.m_selected, 3) << "the previous set";
        EXPECT_EQ (dialog.m_name.getText(), "Set 4");
        EXPECT_EQ (Ticks (dialog), "...1......");
        EXPECT_TRUE (dialog.m_new.isEnabled());
        Click (dialog, dialog.m_new);
        EXPECT_EQ (dialog.m_name.getText(), "Track Set 9");
        EXPECT_EQ (Ticks (dialog), "1111111111");
        EXPECT_FALSE (dialog.m_new.isEnabled());
        dialog.m_name.hideEditor (true);
        Click (dialog, dialog.m_cancel);
    });
    EXPECT_EQ (offered.joinIntoString (","), "Set 1*,Set 2,Set 3,Set 4,Set 5,Set 6,Set 7,Set 8,Set 9");
    EXPECT_TRUE (SameSets (m_score.m_trackSets, stored)) << "Cancel kept the dialog's changes";
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
    EXPECT_EQ (ShownTracks (m_score), "1111111111");
}

// Deleting the only set leaves an empty name; Done empties the score's
// list as one undo step, and Undo brings the set back.
TEST_F (COptimizeDlgTest, DeletingTheOnlySetIsUndoable)
{
    TaskFixture::Build (m_score, 3, 1, {});
    m_score.m_trackSets.push_back (OptimizeTestSet (m_score, "Strings", { 0, 1 }));
    Run (OPTIMIZE_TEST_TRACK_SET, [] (COptimizeDlg& dialog) {
        Click (dialog, dialog.m_delete);
        EXPECT_EQ (dialog.m_selected, -1);
        EXPECT_EQ (dialog.m_name.getText(), "");
        EXPECT_FALSE (dialog.m_delete.isEnabled());
        EXPECT_TRUE (dialog.m_done.isEnabled());
        Click (dialog, dialog.m_done);
    });
    EXPECT_TRUE (m_score.m_trackSets.empty());
    ASSERT_EQ (m_score.GetNumUndoTasks(), 1) << "the emptied list is filed";
    m_score.Undo();
    ASSERT_EQ (m_score.m_trackSets.size(), 1u);
    EXPECT_EQ (m_score.m_trackSets[0].name, "Strings");
    m_score.Redo();
    EXPECT_TRUE (m_score.m_trackSets.empty());
}
