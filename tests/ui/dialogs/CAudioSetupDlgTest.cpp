#include "app/ProgramGlobals.h"
#include "platform/CSilentAudioDeviceType.h"
#include "ui/dialogs/CAudioSetupDlg.h"

#include <gtest/gtest.h>

namespace
{
    class CAudioSetupDlgTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_manager.addAudioDeviceType (std::make_unique<CSilentAudioDeviceType>());
            ASSERT_TRUE (m_manager.initialise (0, 2, nullptr, true).isEmpty());
        }

        void TearDown() override
        {
            m_manager.closeAudioDevice();
            ResetProgramGlobals();
        }

        juce::AudioDeviceManager m_manager;
    };
}

// 650 x 400 with the device selector at (0, 10), 560 wide (the framework's
// selector fits its height to the rows it shows, at most the 320 it was
// given), showing the open device; only Done is offered. The picture "AudioSetupDlg.png" is
// written beside the test program.
TEST_F (CAudioSetupDlgTest, Layout)
{
    CAudioSetupDlg dialog (m_manager);
    EXPECT_EQ (dialog.m_frame.getWidth(), CAudioSetupDlg::WIDTH + 20);
    EXPECT_EQ (dialog.m_frame.getHeight(), CAudioSetupDlg::HEIGHT + 50);
    ASSERT_NE (dialog.m_pSelector, nullptr);
    EXPECT_EQ (dialog.m_pSelector->getBounds().withHeight (320), juce::Rectangle<int> (0, 10, 560, 320));
    EXPECT_LE (dialog.m_pSelector->getHeight(), 320);
    EXPECT_EQ (dialog.m_pSelector->getParentComponent(), &dialog);
    EXPECT_TRUE (dialog.m_done.isVisible());
    EXPECT_FALSE (dialog.m_cancel.isVisible());

    const auto picture = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds());
    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("AudioSetupDlg.png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
}

// Run modally, Done ends it with the device as chosen meanwhile.
TEST_F (CAudioSetupDlgTest, DoneEndsTheRunWithTheChosenDevice)
{
    auto setup = m_manager.getAudioDeviceSetup();
    setup.sampleRate = 48000.0;
    juce::Timer::callAfterDelay (30, [this, setup] {
        m_manager.setAudioDeviceSetup (setup, true);
        if (gCurDlgFrame != nullptr && gCurDlgFrame->m_pDialog != nullptr)
            gCurDlgFrame->m_pDialog->PressDone();
    });
    RunAudioSetupDialog (m_manager);
    EXPECT_EQ (m_manager.getCurrentAudioDevice()->getCurrentSampleRate(), 48000.0);
}
