// "Edit Hit Point": the time code fields at each frame rate, and the dialog
// run by the hit-point edit under Xvfb, worked from a timer inside its modal
// loop.

#include "items/CHitPoint.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "support/CFontTestSetup.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/EditHitPoint.h"
#include "tasks/edit/PageItemDialogLinks.h"
#include "ui/itemdialogs/CHitPointDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
    // The hit point stored at an index of the score's list.
    CHitPoint HitPointDlgStored (CScore& score, int index)
    {
        CHitPoint hit {};
        const std::vector<std::uint8_t> bytes = score.GetHitPoint (index);
        std::memcpy (static_cast<void*> (&hit), bytes.data(), std::min (bytes.size(), sizeof (hit)));
        return hit;
    }

    class CHitPointDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            gPageItemDialogLinks.runHitPointDlg = RunHitPointDlg;
            TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 } });
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        void AddHitPoint (const juce::String& title, double ms)
        {
            CHitPoint hit {};
            std::memset (static_cast<void*> (&hit), 0, sizeof (hit));
            hit.Init (HITPOINT_OBJ, CHitPoint::RECORD_LENGTH);
            hit.SetTitle (title);
            hit.m_videoPosition = ms;
            m_score.AddHitPoint (hit);
        }

        static void Edit (int index, const std::function<void (CHitPointDlg&)>& step)
        {
            juce::Timer::callAfterDelay (60, [step] {
                ASSERT_FALSE (gOpenDialogs.isEmpty());
                auto* dialog = dynamic_cast<CHitPointDlg*> (gOpenDialogs.getLast());
                ASSERT_NE (dialog, nullptr);
                step (*dialog);
            });
            EditHitPoint (index, { 200, 200 });
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };
}

// The frames field stops at the rate's last frame (a typed 40 reads as
// it), and 01:02:03 frame 12 reads back as the first millisecond of that
// frame: 3,723,480 at 25 frames per second.
TEST (CHitPointDlgFieldsTest, FramesAndTimeAtEachRate)
{
    struct TCase
    {
        int rateType;
        int lastFrame;
        int msOf010203f12;
    };
    const TCase cases[] = {
        { 0, 23, 3723501 },
        { 1, 23, 3723500 },
        { 2, 24, 3723480 },
        { 3, 29, -1 },
        { 4, 29, 3723400 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.rateType);
        CHitPointDlg dialog;
        dialog.BuildControls();
        dialog.SetTime (0, c.rateType);
        dialog.m_fields[CHitPointDlg::FRAMES].setText ("40", juce::sendNotificationSync);
        EXPECT_EQ (dialog.m_fields[CHitPointDlg::FRAMES].GetValue(), c.lastFrame);
        const int values[] = { 1, 2, 3, 12 };
        for (int i = 0; i < CHitPointDlg::NUM_FIELDS; ++i)
            dialog.m_fields[static_cast<std::size_t> (i)].setText (juce::String (values[i]), juce::sendNotificationSync);
        const int ms = dialog.GetTime();
        if (c.msOf010203f12 >= 0)
        {
            EXPECT_EQ (ms, c.msOf010203f12);
        }
        // Shown again, the milliseconds give the same four fields.
        dialog.SetTime (ms, c.rateType);
        for (int i = 0; i < CHitPointDlg::NUM_FIELDS; ++i)
            EXPECT_EQ (dialog.m_fields[static_cast<std::size_t> (i)].GetValue(), values[i]) << i;
    }
}

// A hit point at 1,000,001 ms opened and confirmed without a change keeps
// its milliseconds at every rate; the step filed is "Edit Hit Point".
TEST_F (CHitPointDlgTest, DoneWithoutChangeKeepsTheTime)
{
    for (int rateType = 0; rateType <= 4; ++rateType)
    {
        SCOPED_TRACE (rateType);
        m_score.m_settings.timeCode.type = static_cast<std::int8_t> (rateType);
        AddHitPoint ("Door", 1000001.0);
        const int index = m_score.GetNumHitPoints() - 1;
        Edit (index, [] (CHitPointDlg& dialog) {
            EXPECT_EQ (dialog.GetTitle(), "Door");
            dialog.PressDone();
        });
        EXPECT_EQ (HitPointDlgStored (m_score, index).m_videoPosition, 1000001.0);
        EXPECT_EQ (m_score.GetUndoText(), "Undo Edit Hit Point");
    }
}

// The title and the time typed reach the hit point with Done (01:02:03
// frame 12 at 25 frames per second is 3,723,480 ms); Cancel after typing
// leaves the list as it was.
TEST_F (CHitPointDlgTest, TitleAndTimeTyped)
{
    m_score.m_settings.timeCode.type = 2;
    AddHitPoint ("Door", 5000.0);
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    Edit (0, [] (CHitPointDlg& dialog) {
        dialog.SetTitle ("Crash");
        dialog.m_fields[CHitPointDlg::HOURS].setText ("1", juce::sendNotificationSync);
        dialog.buttonClicked (&dialog.m_cancel);
    });
    const TaskFixture::TState afterCancel = TaskFixture::Capture (m_score);
    EXPECT_TRUE (before == afterCancel) << TaskFixture::Describe (before, afterCancel);

    TaskFixture::ExpectUndoRedoExact (m_score, [] {
        Edit (0, [] (CHitPointDlg& dialog) {
            auto image = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
            TestEnvironment::WritePictureBesideProgram (image, "EditHitPointDialog.png");
            EXPECT_EQ (dialog.m_fields[CHitPointDlg::SECONDS].GetValue(), 5);
            dialog.SetTitle ("Crash");
            const int values[] = { 1, 2, 3, 12 };
            for (int i = 0; i < CHitPointDlg::NUM_FIELDS; ++i)
                dialog.m_fields[static_cast<std::size_t> (i)].setText (juce::String (values[i]), juce::sendNotificationSync);
            dialog.PressDone();
        });
    });
    const CHitPoint after = HitPointDlgStored (m_score, 0);
    EXPECT_EQ (after.GetTitle(), "Crash");
    EXPECT_EQ (after.m_videoPosition, 3723480.0);
}
