// The program waiting with a score open and nothing playing: the assembled
// program started through its own start-up on a machine without a sound
// card, its silent device rendering a block each block's length as a card
// does. Judged by what its timers and its synthesizers do, never by time.

#include "app/CMainView.h"
#include "app/CTransport.h"
#include "app/CommandIds.h"
#include "audio/CAudioEngine.h"
#include "audio/CGMCore.h"
#include "audio/CGMProcessor.h"
#include "audio/CAudioProcessorGraph.h"
#include "render/CArtist.h"
#include "audio/TapeDeckSeams.h"
#include "support/ProgramFixture.h"
#include "support/XScreen.h"
#include "ui/panels/CVideoView.h"
#include "ui/panels/TransportControl.h"
#include "ui/panels/VideoOperations.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    class IdleScenariosTest : public ProgramFixture
    {
    protected:
        IdleScenariosTest() { m_withoutSoundCard = true; }

        // The cores of the current graph's two GM Players.
        static std::vector<const CGMCore*> GMCores()
        {
            std::vector<const CGMCore*> cores;
            if (gAudioEngine == nullptr || gAudioEngine->GetCurrentGraph() == nullptr)
                return cores;
            for (const auto node : gAudioEngine->GetCurrentGraph()->m_gmPlayerNode)
                if (auto* player = dynamic_cast<CGMProcessor*> (gAudioEngine->GetNodeProcessor (node)))
                    cores.push_back (&player->GetCore());
            return cores;
        }
    };
}

// A new score, the device's clock running, nothing playing: the transport
// ticks at its still rate, the film transport and the watch of mouse
// releases sleep, and the GM
// Players render piece after piece with their reverb and chorus resting.
// Play quickens the transport's tick for the play line, and Stop slows it
// again. A press in the window wakes the release watch, which sleeps again
// once the button is up.
TEST_F (IdleScenariosTest, StillProgramSleepsAndWakesToPlay)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (StartAudioClock());
    ASSERT_NE (gTransport, nullptr);

    EXPECT_TRUE (gTransport->isTimerRunning());
    EXPECT_EQ (gTransport->getTimerInterval(), CTransport::IDLE_TICK_MS);
    ASSERT_NE (m_pApp->GetReleaseWatch(), nullptr);
    EXPECT_FALSE (m_pApp->GetReleaseWatch()->IsWatching());
    if (gVideoView != nullptr)
    {
        EXPECT_FALSE (gVideoView->m_transport->IsTicking()) << "no film is open";
    }

    const auto cores = GMCores();
    ASSERT_FALSE (cores.empty());
    std::vector<MSynVoices::TRenderCounts> before;
    for (const auto* core : cores)
        before.push_back (core->GetRenderCounts());
    // Pieces keep coming (the device renders), and every one of them left
    // both effects resting: the first pieces found them clear.
    ASSERT_TRUE (RunLoopUntil ([&] {
        for (size_t i = 0; i < cores.size(); ++i)
            if (cores[i]->GetRenderCounts().pieces < before[i].pieces + 20)
                return false;
        return true;
    }));
    for (size_t i = 0; i < cores.size(); ++i)
    {
        const auto now = cores[i]->GetRenderCounts();
        EXPECT_LE (now.reverbRuns, 1) << "GM Player " << i + 1;
        EXPECT_LE (now.chorusRuns, 1) << "GM Player " << i + 1;
        EXPECT_EQ (now.voiceRenders, 0) << "GM Player " << i + 1;
        EXPECT_GE (now.reverbRests, now.pieces - 1) << "GM Player " << i + 1;
    }

    ASSERT_TRUE (Perform (CMD_PLAY_FROM_START));
    ASSERT_TRUE (RunLoopUntil ([] { return gPlaying.load(); }));
    EXPECT_EQ (gTransport->getTimerInterval(), CTransport::TICK_MS);
    ASSERT_TRUE (Perform (CMD_STOP));
    EXPECT_TRUE (RunLoopUntil ([] { return ! gPlaying.load() && gTransport->getTimerInterval() == CTransport::IDLE_TICK_MS; }));

    // A real press of the server's pointer on the main view, then its release.
    XScreen::MovePointer (gMainView->getScreenBounds().getCentre());
    if (! XScreen::PressLeftButton (true))
        GTEST_SKIP() << "no pointer of the X server to press";
    EXPECT_TRUE (RunLoopUntil ([this] { return m_pApp->GetReleaseWatch()->IsWatching(); })) << "the press wakes the watch";
    XScreen::PressLeftButton (false);
    EXPECT_TRUE (RunLoopUntil ([this] { return ! m_pApp->GetReleaseWatch()->IsWatching(); })) << "it sleeps once the button is up";
}
