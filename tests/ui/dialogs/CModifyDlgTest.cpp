// "Modify Notes" under Xvfb, opened by the modify task through the command
// router and worked from a timer inside its modal loop: the first opening's
// values, pair and single mode, the choices that shut each other off, and
// the amount Done hands the task. The running dialog is written as
// "ModifyNotesDialog.png" beside the test program for a look by eye.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "support/CFontTestSetup.h"
#include "support/DialogWork.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/CModifyTask.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"
#include "ui/dialogs/CModifyDlg.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    constexpr int MODIFY_NOTES_ID = 0x2503;
    using ModifySettings = TModifyNoteSettings;
    using DialogWork::Click;
    using DialogWork::Type;

    class CModifyDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();   // resets the globals again
            gPlaybackEditDialogLinks.runModifyDlg = RunModifyDlg;
            std::vector<TaskFixture::TNote> notes;
            for (int beat = 0; beat < 4; ++beat)
                notes.push_back ({ 0, 0, beat * 480, QUARTER_NOTE_INDEX, 72 });
            TaskFixture::Build (m_score, 1, 1, notes);
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        THeadPart& Head (int clock)
        {
            auto* note = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, clock));
            if (note == nullptr)
                throw std::runtime_error ("no note there");
            return *note->GetPart (0);
        }

        // The command with the dialog worked by the step once it is open.
        void Modify (const std::function<void (CModifyDlg&)>& step)
        {
            DialogWork::WhenOpen<CModifyDlg> (step);
            DoCommand (gOpenScores, MODIFY_NOTES_ID, -1);
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };
}

// The first opening of a run: "Set" on "Duration" with 0 quarters and 240
// units in pair mode; the start table is filled; the radios shut off what
// does not go together, and the separator follows the mode.
TEST_F (CModifyDlgTest, FirstOpeningAndModes)
{
    CModifyDlg dialog (gModifyNoteSettings, nullptr);
    dialog.BuildControls();
    EXPECT_EQ (dialog.getWidth(), CModifyDlg::WIDTH);
    EXPECT_EQ (dialog.getHeight(), CModifyDlg::HEIGHT);
    EXPECT_EQ (gModifyNoteSettings.amount[ModifySettings::KEY_ON_VELOCITY][ModifySettings::SET], 80);
    EXPECT_TRUE (dialog.m_operations[ModifySettings::SET].getToggleState());
    EXPECT_TRUE (dialog.m_properties[ModifySettings::DURATION].getToggleState());
    EXPECT_TRUE (dialog.m_quarters.isVisible());
    EXPECT_TRUE (dialog.m_units.isVisible());
    EXPECT_FALSE (dialog.m_single.isVisible());
    EXPECT_EQ (dialog.m_quarters.getText(), "0");
    EXPECT_EQ (dialog.m_units.getText(), "240");
    EXPECT_EQ (dialog.m_separator.getText(), ":");
    EXPECT_TRUE (dialog.m_separator.isVisible());

    // "Set Legato": one percentage field, and no velocity to choose.
    Click (dialog, dialog.m_operations[ModifySettings::SET_LEGATO]);
    EXPECT_EQ (gModifyNoteSettings.operation, ModifySettings::SET_LEGATO);
    EXPECT_FALSE (dialog.m_quarters.isVisible());
    EXPECT_TRUE (dialog.m_single.isVisible());
    EXPECT_EQ (dialog.m_single.getText(), "100");
    EXPECT_EQ (dialog.m_separator.getText(), "%");
    EXPECT_EQ (dialog.m_separator.getX(), dialog.m_single.getRight() + 3);
    EXPECT_FALSE (dialog.m_properties[ModifySettings::KEY_ON_VELOCITY].isEnabled());
    EXPECT_FALSE (dialog.m_properties[ModifySettings::KEY_OFF_VELOCITY].isEnabled());
    Click (dialog, dialog.m_properties[ModifySettings::KEY_ON_VELOCITY]);
    EXPECT_EQ (gModifyNoteSettings.property, ModifySettings::DURATION) << "a disabled property was taken";

    // "Key on velocity": "Set Legato" is shut off; a velocity stays 1-127.
    Click (dialog, dialog.m_operations[ModifySettings::SET_MAXIMUM]);
    Click (dialog, dialog.m_properties[ModifySettings::KEY_ON_VELOCITY]);
    EXPECT_FALSE (dialog.m_operations[ModifySettings::SET_LEGATO].isEnabled());
    EXPECT_TRUE (dialog.m_properties[ModifySettings::KEY_OFF_VELOCITY].isEnabled());
    EXPECT_FALSE (dialog.m_separator.isVisible());
    EXPECT_EQ (dialog.m_single.getText(), "127");
    Type (dialog.m_single, "0");
    EXPECT_EQ (gModifyNoteSettings.amount[ModifySettings::KEY_ON_VELOCITY][ModifySettings::SET_MAXIMUM], 1);
    Type (dialog.m_single, "300");
    EXPECT_EQ (gModifyNoteSettings.amount[ModifySettings::KEY_ON_VELOCITY][ModifySettings::SET_MAXIMUM], 127);
    // "Scale" of a velocity takes up to 999 percent.
    Click (dialog, dialog.m_operations[ModifySettings::SCALE]);
    Type (dialog.m_single, "300");
    EXPECT_EQ (gModifyNoteSettings.amount[ModifySettings::KEY_ON_VELOCITY][ModifySettings::SCALE], 300);
    EXPECT_TRUE (dialog.m_separator.isVisible());
}

// Done hands the task the chosen amount; the table keeps every value for
// the next opening.
TEST_F (CModifyDlgTest, DoneModifiesTheSelectedNotes)
{
    struct TCase
    {
        const char* name;
        int property;
        int operation;
        const char* quarters;    // typed into the quarters or the single field
        const char* units;       // typed into the units field (pair mode)
        int before;
        int expected;
    };
    const TCase cases[] = {
        { "Set Minimum 1 quarter 240 units hands 720", ModifySettings::DURATION, ModifySettings::SET_MINIMUM, "1", "240", 100, 720 },
        { "Subtract Amount 10 from velocity 5 ends at 1", ModifySettings::KEY_ON_VELOCITY, ModifySettings::SUBTRACT, "10", nullptr, 5, 1 },
        { "Scale 50 percent of 480 clocks", ModifySettings::DURATION, ModifySettings::SCALE, "50", nullptr, 480, 240 },
        { "Set key off velocity 20", ModifySettings::KEY_OFF_VELOCITY, ModifySettings::SET, "20", nullptr, 64, 20 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        THeadPart& head = Head (0);
        std::uint16_t& clocks = head.m_clocks;
        if (c.property == ModifySettings::DURATION)
            clocks = static_cast<std::uint16_t> (c.before);
        else
            (c.property == ModifySettings::KEY_ON_VELOCITY ? head.m_onVelocity : head.m_offVelocity) = static_cast<std::uint8_t> (c.before);
        m_score.ClearUndoList();
        TaskFixture::Select (m_score, 0, 0, 0);
        std::int32_t handed = 0;
        TaskFixture::ExpectUndoRedoExact (m_score, [&] {
            Modify ([&] (CModifyDlg& dialog) {
                Click (dialog, dialog.m_properties[static_cast<std::size_t> (c.property)]);
                Click (dialog, dialog.m_operations[static_cast<std::size_t> (c.operation)]);
                if (dialog.IsPairMode())
                {
                    Type (dialog.m_quarters, c.quarters);
                    Type (dialog.m_units, c.units);
                }
                else
                    Type (dialog.m_single, c.quarters);
                Click (dialog, dialog.m_done);
                handed = dialog.m_pTask->m_amount;
            });
        });
        EXPECT_EQ (m_score.GetUndoText(), "Undo Modify Notes");
        const THeadPart& after = Head (0);
        const int value = c.property == ModifySettings::DURATION ? after.m_clocks
                        : (c.property == ModifySettings::KEY_ON_VELOCITY ? after.m_onVelocity : after.m_offVelocity);
        EXPECT_EQ (value, c.expected);
        if (c.operation == ModifySettings::SET_MINIMUM)
        {
            EXPECT_EQ (handed, 720);
        }
        if (c.operation == ModifySettings::SUBTRACT)
        {
            EXPECT_EQ (handed, -10);
        }
        EXPECT_EQ (gModifyNoteSettings.operation, c.operation) << "the next opening starts here";
    }
}

// Cancel leaves the score and the undo list alone, but the table keeps
// what was typed.
TEST_F (CModifyDlgTest, CancelFilesNothing)
{
    TaskFixture::Select (m_score, 0, 0, 0);
    const auto before = TaskFixture::Capture (m_score);
    const int tasks = m_score.GetNumUndoTasks();
    bool pictured = false;
    Modify ([&] (CModifyDlg& dialog) {
        Type (dialog.m_quarters, "3");
        auto image = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
        pictured = TestEnvironment::WritePictureBesideProgram (image, "ModifyNotesDialog.png");
        EXPECT_EQ (dialog.m_frame.getName(), "Modify Notes");
        Click (dialog, dialog.m_cancel);
    });
    EXPECT_TRUE (pictured);
    EXPECT_EQ (m_score.GetNumUndoTasks(), tasks);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");
    EXPECT_EQ (gModifyNoteSettings.amount[ModifySettings::DURATION][ModifySettings::SET], 3);
}
