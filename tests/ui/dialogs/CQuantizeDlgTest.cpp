// "Quantize" under Xvfb, opened by the quantize task through the command
// router and worked from a timer inside its modal loop: the first
// opening's values, every control writing its setting at once (kept after
// Cancel), and Done quantizing the selected notes on the chosen grid.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "support/DialogWork.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CQuantizeTask.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"
#include "ui/dialogs/CQuantizeDlg.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int QUANTIZE_ID = 0x2505;
    constexpr int EIGHTH = 2;
    constexpr int SIXTEENTH = 3;
    using DialogWork::Click;
    using DialogWork::Type;

    class CQuantizeDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            gPlaybackEditDialogLinks.runQuantizeDlg = RunQuantizeDlg;
            TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 }, { 0, 0, 960, QUARTER_NOTE_INDEX, 74 } });
        }

        THeadPart& Head (int clock)
        {
            auto* note = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, clock));
            if (note == nullptr)
                throw std::runtime_error ("no note there");
            return *note->GetPart (0);
        }

        // The command with the dialog worked by the step once it is open.
        void Quantize (const std::function<void (CQuantizeDlg&)>& step)
        {
            DialogWork::WhenOpen<CQuantizeDlg> (step);
            DoCommand (gOpenScores, QUANTIZE_ID, -1);
        }

        CScore m_score;
    };
}

// The first opening shows the start values; each control writes its
// setting at once, so the opening after a Cancel shows the changes.
TEST_F (CQuantizeDlgTest, ControlsWriteTheSettingsAtOnce)
{
    TaskFixture::Select (m_score, 0, 0, 0);
    const auto before = TaskFixture::Capture (m_score);
    Quantize ([] (CQuantizeDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getName(), "Quantize");
        EXPECT_EQ (dialog.getWidth(), CQuantizeDlg::WIDTH);
        EXPECT_EQ (dialog.getHeight(), CQuantizeDlg::HEIGHT);
        for (int i = 0; i < CQuantizeDlg::NUM_RESOLUTIONS; ++i)
            EXPECT_EQ (dialog.m_resolutions[static_cast<std::size_t> (i)].getToggleState(), i == SIXTEENTH) << i;
        EXPECT_EQ (dialog.m_resolutions[SIXTEENTH].getButtonText(), "Sixteenth");
        EXPECT_FALSE (dialog.m_triplet.getToggleState());
        EXPECT_TRUE (dialog.m_startTimes.getToggleState());
        EXPECT_TRUE (dialog.m_durations.getToggleState());
        const char* const shown[] = { "90", "50", "100", "0" };
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ (dialog.m_fields[i].getText(), shown[i]) << i;
        EXPECT_EQ (dialog.m_units[3].getText(), "ticks");

        Click (dialog, dialog.m_resolutions[EIGHTH]);
        Click (dialog, dialog.m_resolutions[EIGHTH]);   // a second click keeps it
        Click (dialog, dialog.m_triplet);
        Click (dialog, dialog.m_durations);
        Type (dialog.m_fields[0], "100");
        Type (dialog.m_fields[2], "150");   // past the range: 100
        EXPECT_FALSE (dialog.m_resolutions[SIXTEENTH].getToggleState());
        EXPECT_TRUE (dialog.m_resolutions[EIGHTH].getToggleState());
        EXPECT_EQ (gQuantizeSettings.GridClocks(), 160);
        Click (dialog, dialog.m_cancel);
    });
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "") << "Cancel changed the score";
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
    EXPECT_EQ (gQuantizeSettings.resolution, EIGHTH);
    EXPECT_TRUE (gQuantizeSettings.triplet);
    EXPECT_FALSE (gQuantizeSettings.durations);
    EXPECT_EQ (gQuantizeSettings.strength, 100);
    EXPECT_EQ (gQuantizeSettings.window, 100);

    Quantize ([] (CQuantizeDlg& dialog) {
        EXPECT_TRUE (dialog.m_resolutions[EIGHTH].getToggleState());
        EXPECT_TRUE (dialog.m_triplet.getToggleState());
        EXPECT_FALSE (dialog.m_durations.getToggleState());
        EXPECT_EQ (dialog.m_fields[0].getText(), "100");
        Click (dialog, dialog.m_cancel);
    });
}

// Done quantizes the selected note's start on the grid the dialog chose:
// a start at 170 goes to 160 on the eighth-triplet grid (it would go to
// 120 on sixteenths); the unselected note stays.
TEST_F (CQuantizeDlgTest, DoneQuantizesTheSelection)
{
    Head (0).m_offsetTime = 170;
    Head (960).m_offsetTime = 30;
    const int length = Head (0).m_clocks;
    TaskFixture::Select (m_score, 0, 0, 0);
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        Quantize ([] (CQuantizeDlg& dialog) {
            Click (dialog, dialog.m_resolutions[EIGHTH]);
            Click (dialog, dialog.m_triplet);
            Click (dialog, dialog.m_durations);
            Type (dialog.m_fields[0], "100");
            Click (dialog, dialog.m_done);
        });
    });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Quantize Notes");
    EXPECT_EQ (Head (0).m_offsetTime, 160);
    EXPECT_EQ (Head (0).m_clocks, length) << "durations were off";
    EXPECT_EQ (Head (960).m_offsetTime, 30);
}
