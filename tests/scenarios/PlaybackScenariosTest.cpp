// Playback scenarios on a machine without a sound card, and the Audio
// Settings window: the assembled program started through its own start-up,
// driven through its main window, judged by the play position, the view
// and what the window shows.

#include "app/CommandIds.h"
#include "audio/CAudioEngine.h"
#include "audio/TapeDeckSeams.h"
#include "commands/CurrentScore.h"
#include "commands/PlayFollower.h"
#include "platform/CSilentAudioDevice.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

namespace
{
    // The program started on a machine whose sound system has no device.
    class PlaybackScenariosTest : public ProgramFixture
    {
    protected:
        PlaybackScenariosTest() { m_withoutSoundCard = true; }
    };
}

// With no sound card the program plays on a silent output that keeps time
// itself: Play from Start lights Play, the play position runs through the
// first two measures without a clock driven by the test, the play line
// follows it in the score view, and Stop ends playback.
TEST_F (PlaybackScenariosTest, PlayMovesThePositionAndTheView)
{
    ASSERT_NE (gAudioEngine, nullptr);
    auto* device = gAudioEngine->GetDeviceManager().getCurrentAudioDevice();
    EXPECT_EQ (device != nullptr ? device->getName() : juce::String ("none"),
               juce::String (CSilentAudioDevice::DEVICE_NAME));
    EXPECT_GT (gAudioEngine->GetSampleRate(), 0.0f);

    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (Perform (CMD_SELECTION_TOOL));
    ASSERT_TRUE (Perform (CMD_PLAY_FROM_START));
    ASSERT_TRUE (RunLoopUntil ([] { return gPlayState != 0; }, 3000)) << "playback did not start";

    ASSERT_TRUE (RunLoopUntil ([] { return GetCurrentBarNumber() >= 1; }, 8000))
        << "the position stands still under a lit Play button";
    const int lineX = GetPlayLine().getX();
    EXPECT_TRUE (GetPlayLine().isShowing());
    ASSERT_TRUE (RunLoopUntil ([] { return GetCurrentBarNumber() >= 2; }, 8000));
    EXPECT_GT (GetPlayLine().getX(), lineX) << "the play line follows the position";

    EXPECT_TRUE (Perform (CMD_STOP));
    EXPECT_TRUE (RunLoopUntil ([] { return gPlayState == 0; }, 3000));
}
