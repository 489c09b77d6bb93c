// "Edit Harp Pedal" under Xvfb, opened by the harp task through the command
// router (and by the harp tool's link) and worked from a timer inside its
// modal loop; its pedal pane clicked and drawn.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CHarpPed.h"
#include "model/score/CScore.h"
#include "support/CFontTestSetup.h"
#include "support/DialogWork.h"
#include "support/MouseEvents.h"
#include "support/NoteItemEditing.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/core/ToolLinks.h"
#include "tasks/edit/CHarpTask.h"
#include "tasks/edit/PageItemDialogLinks.h"
#include "ui/itemdialogs/CHarpDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
    constexpr int HARP_DLG_EDIT = 0x330A;

    class CHarpDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();   // resets the globals again
            gPageItemDialogLinks.runHarpDlg = RunHarpDlg;
            TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 } });
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // A diagram showing no pedal on change (as a file may hold it),
        // made the current item.
        CHarpPed& Add()
        {
            auto& harp = static_cast<CHarpPed&> (NoteItemEditing::Insert (
                m_score, 0, 0, HARPPED_OBJ, CHarpPed::RECORD_LENGTH, 0, 0, [] (CBarItem& item) {
                    auto& h = static_cast<CHarpPed&> (item);
                    h.m_change = 0;
                    h.m_ctrl[4] = 0;
                }));
            NoteItemEditing::MakeCurrent (m_score, 0, 0, harp);
            return harp;
        }

        CHarpPed& Only() { return *static_cast<CHarpPed*> (NoteItemEditing::ItemsOf (m_score, 0, 0, HARPPED_OBJ).at (0)); }

        static void Edit (std::function<void (CHarpDlg&)> step)
        {
            DialogWork::WhenOpen<CHarpDlg> (std::move (step));
            DoCommand (gOpenScores, HARP_DLG_EDIT, -1);
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };

    std::vector<bool> Boxes (const CHarpDlg& dialog)
    {
        std::vector<bool> ticked;
        for (const auto& box : dialog.m_changeBoxes)
            ticked.push_back (box.getToggleState());
        return ticked;
    }
}

// An item whose change is 0 opens with the D box ticked; unticking that
// only box leaves it ticked and the change as it is; a value typed as 200
// is kept as 127. Cancel gives 0 back with every byte; Done keeps 1 with
// the value, controller and display type set on the way, one undo step.
TEST_F (CHarpDlgTest, ChangeNeverEmptyAndCancelRestores)
{
    CHarpPed& harp = Add();
    for (const bool done : { false, true })
    {
        SCOPED_TRACE (done ? "Done" : "Cancel");
        std::vector<std::uint8_t> before (CHarpPed::RECORD_LENGTH);
        std::memcpy (before.data(), &harp, before.size());
        const int filed = m_score.GetNumUndoTasks();
        std::vector<bool> opened, afterUntick;
        int changeAfterUntick = -1;
        std::vector<int> typed;
        const auto work = [&] {
            Edit ([&] (CHarpDlg& dialog) {
                const auto picture = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
                TestEnvironment::WritePictureBesideProgram (picture, "EditHarpPedalDialog.png");
                opened = Boxes (dialog);
                DialogWork::Click (dialog, dialog.m_changeBoxes[0]);
                afterUntick = Boxes (dialog);
                changeAfterUntick = dialog.m_harpPedal.m_change;
                for (const char* value : { "200", "64" })
                {
                    DialogWork::Type (dialog.m_values[2], value);
                    typed.push_back (dialog.m_harpPedal.m_ctrlValue[2]);
                }
                dialog.m_controllers[4].setSelectedId (64 + 2, juce::sendNotificationSync);
                DialogWork::Click (dialog, dialog.m_displayTypes[CHarpPed::CHANGED_ONLY]);
                DialogWork::Click (dialog, done ? dialog.m_done : dialog.m_cancel);
            });
        };
        if (done)
            TaskFixture::ExpectUndoRedoExact (m_score, work);
        else
            work();
        EXPECT_EQ (opened, (std::vector<bool> { true, false, false, false, false, false, false }));
        EXPECT_EQ (afterUntick, opened);
        EXPECT_EQ (changeAfterUntick, 1);
        EXPECT_EQ (typed, (std::vector<int> { 127, 64 }));
        if (! done)
        {
            EXPECT_EQ (std::memcmp (&Only(), before.data(), before.size()), 0);
            EXPECT_EQ (Only().m_change, 0);
            EXPECT_EQ (m_score.GetNumUndoTasks(), filed);
            continue;
        }
        EXPECT_EQ (Only().m_change, 1);
        EXPECT_EQ (Only().m_ctrlValue[2], 64);
        EXPECT_EQ (Only().m_ctrl[4], 64 + 1);
        EXPECT_EQ (Only().m_displayType, CHarpPed::CHANGED_ONLY);
        EXPECT_EQ (m_score.GetUndoText(), "Undo Edit Harp Pedal");
    }
}

// Clicks on the pedal pane, through the harp task's mapping: right of the
// last mark sets the last pedal; exactly 6 pixels above the centre line
// sets the pedal on the line, 7 above flat, 6 below sharp. A setting that
// is neither flat nor natural is drawn below the line.
TEST_F (CHarpDlgTest, PedalPaneClicksAndDrawing)
{
    CHarpPed& harp = Add();
    harp.m_data[1] = 5;
    std::vector<int> pedals;
    bool drawnBelow = false;
    bool drawnOnLine = true;
    Edit ([&] (CHarpDlg& dialog) {
        CHarpDlg::CHarpPane& pane = dialog.m_pane;
        const int centre = pane.CentreY();
        ASSERT_EQ (centre, 45);
        const auto image = pane.createComponentSnapshot (pane.getLocalBounds(), true, 1.0f);
        const auto black = [&image] (int x, int y) { return image.getPixelAt (x, y).getBrightness() < 0.2f; };
        drawnBelow = black (58 + 2, centre + 6 + 6);
        drawnOnLine = black (58 + 2, centre - 3);
        EXPECT_EQ (dialog.m_markX[6], 130);

        struct TClick
        {
            int x, y, pedal, setting;
        };
        const TClick clicks[] = {
            { 170, centre - 30, 6, CHarpPed::FLAT },      // right of A, above
            { 10, centre - 6, 0, CHarpPed::NATURAL },     // D, exactly 6 above
            { 64, centre - 7, 1, CHarpPed::FLAT },        // C, 7 above
            { 76, centre + 6, 2, CHarpPed::SHARP },       // B, 6 below
            { 77, centre + 5, 3, CHarpPed::NATURAL },     // past B's reach: E
        };
        for (const TClick& c : clicks)
        {
            pane.mouseDown (MouseEvents::At (pane, { c.x, c.y }));
            pedals.push_back (dialog.m_harpPedal.m_data[c.pedal] == c.setting ? c.pedal : -1);
        }
        DialogWork::Click (dialog, dialog.m_done);
    });
    EXPECT_TRUE (drawnBelow);
    EXPECT_FALSE (drawnOnLine);
    EXPECT_EQ (pedals, (std::vector<int> { 6, 0, 1, 2, 3 }));
    EXPECT_EQ (Only().m_data[6], CHarpPed::FLAT);
}

// The harp tool's new diagram opens the dialog; its Cancel ends the run
// with false (the tool then takes the diagram away whole) after the
// dialog's changes were made live.
TEST_F (CHarpDlgTest, HarpToolLinkRunsTheDialog)
{
    CHarpPed& harp = Add();
    gToolLinks.runHarpPedalDlg = RunHarpPedalDlg;
    bool opened = false;
    DialogWork::WhenOpen<CHarpDlg> ([&opened] (CHarpDlg& dialog) {
        opened = true;
        DialogWork::Click (dialog, dialog.m_displayTypes[CHarpPed::ONE_ROW]);
        EXPECT_EQ (dialog.m_harpPedal.m_displayType, CHarpPed::ONE_ROW);
        DialogWork::Click (dialog, dialog.m_cancel);
    });
    EXPECT_FALSE (gToolLinks.runHarpPedalDlg (harp));
    EXPECT_TRUE (opened);
}
