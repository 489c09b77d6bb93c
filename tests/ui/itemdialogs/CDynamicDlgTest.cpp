// "Edit Dynamic" under Xvfb, opened by the dynamic task through the command
// router and worked from a timer inside its modal loop: what the controls
// show of the copy, what Done and Cancel leave in the score.

#include "app/CAlert.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CDynamic.h"
#include "model/score/CScore.h"
#include "support/CFontTestSetup.h"
#include "support/NoteItemEditing.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/CDynamicTask.h"
#include "tasks/edit/NoteItemDialogLinks.h"
#include "ui/itemdialogs/CDynamicDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
    constexpr int DYN_DLG_EDIT = 0x3303;
    constexpr int DYN_DLG_FF = 7;
    constexpr int DYN_DLG_MF = 5;

    class CDynamicDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();   // resets the globals again
            CAlert::StartRecording();
            gNoteItemDialogLinks.runDynamicDlg = RunDynamicDlg;
            std::vector<TaskFixture::TNote> notes;
            for (int bar = 0; bar < 2; ++bar)
                for (int beat = 0; beat < 4; ++beat)
                    notes.push_back ({ 0, bar, beat * 480, QUARTER_NOTE_INDEX, 72 });
            TaskFixture::Build (m_score, 1, 2, notes);
        }

        CDynamic& Add (int bar, int clock, int kind, int value)
        {
            return static_cast<CDynamic&> (NoteItemEditing::Insert (
                m_score, 0, bar, DYNAMIC_OBJ, CDynamic::RECORD_LENGTH, clock, clock / 2, [&] (CBarItem& item) {
                    auto& d = static_cast<CDynamic&> (item);
                    d.m_index = static_cast<std::int16_t> (kind);
                    d.m_value = static_cast<std::int16_t> (value);
                    d.m_playType = CDynamic::PLAY_VELOCITY;
                    d.m_ctrl = CDynamic::DEFAULT_CONTROLLER;
                }));
        }

        CDynamic& At (int bar, int clock)
        {
            for (CBarItem* item : NoteItemEditing::ItemsOf (m_score, 0, bar, DYNAMIC_OBJ))
                if (item->m_clock == clock)
                    return *static_cast<CDynamic*> (item);
            throw std::runtime_error ("no dynamic there");
        }

        // The command with the dialog worked by the step once it is open.
        void Edit (const std::function<void (CDynamicDlg&)>& step)
        {
            juce::Timer::callAfterDelay (60, [step] {
                ASSERT_FALSE (gOpenDialogs.isEmpty());
                auto* dialog = dynamic_cast<CDynamicDlg*> (gOpenDialogs.getLast());
                ASSERT_NE (dialog, nullptr);
                step (*dialog);
            });
            DoCommand (gOpenScores, DYN_DLG_EDIT, -1);
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };
}

// What opens: controller 7 for a velocity dynamic, a stored value of 0 as 1,
// the change-all boxes off, off and on whatever they were; Done writes
// controller 7 and value 1 with the velocity play type kept.
TEST_F (CDynamicDlgTest, OpensFromTheCopyAndDoneWritesItBack)
{
    CDynamic& dynamic = Add (0, 0, DYN_DLG_FF, 0);
    dynamic.m_ctrl = 300;
    dynamic.m_enclosure = CDynamic::ENCLOSURE_PARENS;
    NoteItemEditing::MakeCurrent (m_score, 0, 0, dynamic);
    gDynChangeInTrack = true;
    gDynChangeInScore = true;
    gDynChangeValues = false;

    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        Edit ([] (CDynamicDlg& dialog) {
            auto image = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
            TestEnvironment::WritePictureBesideProgram (image, "EditDynamicDialog.png");
            EXPECT_EQ (dialog.m_frame.getWidth(), CDynamicDlg::FRAME_WIDTH);
            EXPECT_EQ (dialog.m_frame.getHeight(), CDynamicDlg::FRAME_HEIGHT);
            EXPECT_EQ (dialog.m_controllers.getSelectedId(), 7 + 1);
            EXPECT_EQ (dialog.m_controllers.getItemText (0).substring (0, 3), "000");   // no "None"
            EXPECT_EQ (dialog.m_value.getText(), "1");
            EXPECT_EQ (dialog.m_dynamicBtn.m_index, DYN_DLG_FF);
            EXPECT_TRUE (dialog.m_playRadios[CDynamicDlg::VELOCITY].getToggleState());
            EXPECT_FALSE (dialog.m_playRadios[CDynamicDlg::CONTROLLER].getToggleState());
            const bool expected[CDynamicDlg::NUM_BOXES] = { true, false, false, true, false, false, true };
            for (int k = 0; k < CDynamicDlg::NUM_BOXES; ++k)
                EXPECT_EQ (dialog.m_boxes[static_cast<std::size_t> (k)].getToggleState(), expected[k]) << "box " << k;
            dialog.buttonClicked (&dialog.m_done);
        });
    });
    const CDynamic& after = At (0, 0);
    EXPECT_EQ (after.m_ctrl, 7);
    EXPECT_EQ (after.m_playType, CDynamic::PLAY_VELOCITY);
    EXPECT_EQ (after.m_value, 1);
    EXPECT_EQ (after.m_enclosure, CDynamic::ENCLOSURE_PARENS);
    EXPECT_FALSE (gDynChangeInTrack);
    EXPECT_FALSE (gDynChangeInScore);
    EXPECT_TRUE (gDynChangeValues);
}

// A controller picked in the list turns "Controller" on by itself; the
// channel list and the value reach the dynamic; a value typed past the
// field's range reads back as 127.
TEST_F (CDynamicDlgTest, ControllerListTurnsControllerOn)
{
    NoteItemEditing::MakeCurrent (m_score, 0, 0, Add (0, 0, DYN_DLG_FF, 90));
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        Edit ([] (CDynamicDlg& dialog) {
            dialog.m_controllers.setSelectedId (11 + 1, juce::sendNotificationSync);
            EXPECT_TRUE (dialog.m_playRadios[CDynamicDlg::CONTROLLER].getToggleState());
            EXPECT_FALSE (dialog.m_playRadios[CDynamicDlg::VELOCITY].getToggleState());
            dialog.m_channels.setSelectedId (4 + 1, juce::sendNotificationSync);
            dialog.m_value.setText ("300", juce::sendNotificationSync);
            dialog.buttonClicked (&dialog.m_done);
        });
    });
    const CDynamic& after = At (0, 0);
    EXPECT_EQ (after.m_playType, CDynamic::PLAY_CONTROLLER);
    EXPECT_EQ (after.m_ctrl, 11);
    EXPECT_EQ (after.m_channelNum, 4);
    EXPECT_EQ (after.m_value, 127);
}

// Cancel (and Escape) after changing the opacity, the parentheses and both
// lists leave the score's bytes and its undo list as they were.
TEST_F (CDynamicDlgTest, CancelAndEscapeLeaveTheScore)
{
    for (const bool escape : { false, true })
    {
        SCOPED_TRACE (escape ? "Escape" : "Cancel");
        CDynamic& dynamic = Add (0, escape ? 480 : 0, DYN_DLG_FF, 90);
        NoteItemEditing::MakeCurrent (m_score, 0, 0, dynamic);
        std::uint8_t before[CDynamic::RECORD_LENGTH];
        std::memcpy (before, &dynamic, sizeof (before));
        const juce::String undoBefore = m_score.GetUndoText();
        Edit ([escape] (CDynamicDlg& dialog) {
            for (const int box : { CDynamicDlg::OPAQUE, CDynamicDlg::PARENTHESES })
            {
                dialog.m_boxes[static_cast<std::size_t> (box)].setToggleState (true, juce::dontSendNotification);
                dialog.buttonClicked (&dialog.m_boxes[static_cast<std::size_t> (box)]);
            }
            dialog.m_controllers.setSelectedId (11 + 1, juce::sendNotificationSync);
            dialog.m_channels.setSelectedId (3, juce::sendNotificationSync);
            if (escape)
                dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            else
                dialog.buttonClicked (&dialog.m_cancel);
        });
        EXPECT_EQ (std::memcmp (before, &At (0, escape ? 480 : 0), sizeof (before)), 0);
        EXPECT_EQ (m_score.GetUndoText(), undoBefore);
    }
}

// A new kind chosen with "In this track": every dynamic of the old kind on
// the track follows, another kind stays, and one Undo gives them all back.
TEST_F (CDynamicDlgTest, InThisTrackChangesTheOldKind)
{
    Add (1, 0, DYN_DLG_FF, 100);
    Add (1, 960, 3, 40);
    NoteItemEditing::MakeCurrent (m_score, 0, 0, Add (0, 0, DYN_DLG_FF, 100));
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        Edit ([] (CDynamicDlg& dialog) {
            dialog.m_dynamicBtn.TakeChoice (DYN_DLG_MF + 1);
            auto& inTrack = dialog.m_boxes[CDynamicDlg::IN_TRACK];
            inTrack.setToggleState (true, juce::dontSendNotification);
            dialog.buttonClicked (&inTrack);
            dialog.buttonClicked (&dialog.m_done);
        });
    });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Edit Dynamic");
    EXPECT_EQ (At (0, 0).m_index, DYN_DLG_MF);
    EXPECT_EQ (At (1, 0).m_index, DYN_DLG_MF);
    EXPECT_EQ (At (1, 960).m_index, 3);
}

// The chooser's answers: an entry, "None", a dismissal.
TEST (CDynamicBtnTest, ChooserAnswers)
{
    CDynamicBtn button;
    button.m_index = 6;
    const struct { int result, index; } cases[] = { { -1, 6 }, { 1, 0 }, { 16, 15 }, { 0, -1 }, { -1, -1 } };
    for (const auto& c : cases)
    {
        button.TakeChoice (c.result);
        EXPECT_EQ (button.m_index, c.index) << c.result;
    }
}
