// "Hollywood Lines" under Xvfb: its size by the number of tracks, the last
// ticked "Show" box kept, and Done copying the five values.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/TMeterDisplay.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "support/CFontTestSetup.h"
#include "support/TestEnvironment.h"
#include "ui/itemdialogs/CTrackStateDlg.h"

#include <gtest/gtest.h>

namespace
{
    class CTrackStateDlgTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
            m_score.BuildStructure (3, 2, 0);
            m_display.Fill (m_score, *m_score.GetBar (0));
            for (int t = 0; t < 3; ++t)
                m_display.m_trackShow[t] = t == 1 ? 0 : 1;
            m_display.m_hollywood[5] = 77;
        }
        void TearDown() override { ResetProgramGlobals(); }

        CScore m_score;
        TMeterDisplay m_display;
    };
}

// 396 wide and 18 per track plus 200 high inside its frame; a box per
// track showing its flag.
TEST_F (CTrackStateDlgTest, SizeFollowsTheTracks)
{
    CTrackStateDlg dialog (m_score, m_display);
    EXPECT_EQ (dialog.m_frame.getWidth(), 396 + 20);
    EXPECT_EQ (dialog.m_frame.getHeight(), 3 * 18 + 200 + 50);
    ASSERT_EQ (dialog.m_showBoxes.size(), 3u);
    EXPECT_TRUE (dialog.m_showBoxes[0]->getToggleState());
    EXPECT_FALSE (dialog.m_showBoxes[1]->getToggleState());
    EXPECT_EQ (dialog.m_units.getText(), "(All values are in 1/4 points)");
}

// Clearing boxes down to the last ticked one: that one is ticked again
// with the alert sound; Done copies the five values and leaves the sixth.
TEST_F (CTrackStateDlgTest, LastBoxStaysAndDoneCopiesTheValues)
{
    CFontTestSetup fonts;   // resets the globals: the recording again
    CAlert::StartRecording();
    CTrackStateDlg dialog (m_score, m_display);
    juce::Timer::callAfterDelay (60, [&dialog] {
        auto image = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
        TestEnvironment::WritePictureBesideProgram (image, "HollywoodLinesDialog.png");
        for (const std::size_t t : { std::size_t { 0 }, std::size_t { 2 } })
        {
            dialog.m_showBoxes[t]->setToggleState (false, juce::dontSendNotification);
            dialog.buttonClicked (dialog.m_showBoxes[t].get());
        }
        for (std::size_t k = 0; k < 5; ++k)
            dialog.m_values[k].SetValue (static_cast<int> (k) * 3 + 1);
        dialog.buttonClicked (&dialog.m_done);
    });
    EXPECT_EQ (dialog.RunWithTitle ("Hollywood Lines"), 1);
    EXPECT_EQ (m_display.m_trackShow[0], 0);
    EXPECT_EQ (m_display.m_trackShow[2], 1);
    EXPECT_TRUE (dialog.m_showBoxes[2]->getToggleState());
    EXPECT_EQ (CAlert::GetRecordedSounds(), 1);
    const int expected[6] = { 1, 4, 7, 10, 13, 77 };
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ (m_display.m_hollywood[k], expected[k]) << k;
}
