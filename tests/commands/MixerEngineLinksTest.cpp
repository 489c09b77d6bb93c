// The track and mixer operations on a real engine's score graph: a track's
// bus moved onto a group bus and back to the master bus, an effect slot
// and the output pair, and the group buses' solo and mute reaching the
// output processors (under the lock the audio thread renders with) and the
// main score's tracks.

#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/CAudioProcessorGraph.h"
#include "audio/CInsert.h"
#include "commands/TrackMixerLinks.h"
#include "commands/TrackMixerOps.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "support/FakeAudioSystem.h"
#include "support/ScoreFixture.h"
#include "support/TestAudioEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <thread>

namespace
{
    // Three tracks on the first built-in player, two group buses.
    class MixerEngineLinksTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            TestAudioEngine::Start (m_system, "mixerlinks", true);
            m_graph = gAudioEngine->GetCurrentGraph();
            ASSERT_NE (m_graph, nullptr);
            ScoreFixture::BuildLaidOut (m_score, 3, 2, 2, 1);
            gScore = gMainScore = &m_score;
            for (int t = 0; t < 3; ++t)
                m_score.GetTrack (t)->SetupPlayer (0, 0, t, -1);
            ASSERT_EQ (gAudioEngine->AddGroupBus(), 0);
            ASSERT_EQ (gAudioEngine->AddGroupBus(), 1);
        }

        void TearDown() override
        {
            gScore = gMainScore = nullptr;
            ResetProgramGlobals();
        }

        CInsert& TrackBus (int track) { return *m_score.GetTrack (track)->GetInsert(); }
        CInsert& Group (int group) { return m_graph->m_groupInserts[static_cast<std::size_t> (group)]; }

        static bool Holds (const CInsert& bus, int node)
        {
            return std::find (bus.m_sources.begin(), bus.m_sources.end(), node) != bus.m_sources.end();
        }

        // Whether any connection of the graph ends at the node.
        bool Fed (int node) const
        {
            for (const auto& c : m_graph->getConnections())
                if (static_cast<int> (c.destination.nodeID.uid) == node)
                    return true;
            return false;
        }

        juce::AudioProcessor& OutputOf (const CInsert& bus) { return *gAudioEngine->GetNodeProcessor (bus.m_outputNode); }

        FakeAudioSystem m_system { { "B" } };
        CAudioProcessorGraph* m_graph = nullptr;
        CScore m_score;
    };
}

// A track's bus leaves the master bus for group bus 1 and comes back; the
// group's output is fed while the track plays into it.
TEST_F (MixerEngineLinksTest, TrackBusMovesBetweenMasterAndGroup)
{
    const int node = TrackBus (1).m_outputNode;
    ASSERT_GT (node, 0);
    SetTrackBus (1, 1);
    EXPECT_EQ (m_score.GetTrack (1)->m_groupBus, 1);
    EXPECT_TRUE (Holds (Group (1), node));
    EXPECT_FALSE (Holds (m_graph->m_masterInsert, node));
    EXPECT_TRUE (Fed (Group (1).m_outputNode));

    SetTrackBus (1, -1);
    EXPECT_EQ (m_score.GetTrack (1)->m_groupBus, -1);
    EXPECT_FALSE (Holds (Group (1), node));
    EXPECT_FALSE (Fed (Group (1).m_outputNode));

    // The bus menu lists the engine's group buses by their names.
    const juce::PopupMenu menu = MakeTrackBusMenu();
    EXPECT_EQ (menu.getNumItems(), 3);

    // Effect slot 2 bypassed on the bus record; the output pair taken.
    SetTrackEffectActive (1, 2, false);
    EXPECT_TRUE (TrackBus (1).m_effectBypass[2]);
    SetTrackEffectActive (1, 2, true);
    EXPECT_FALSE (TrackBus (1).m_effectBypass[2]);
}

// Group 0 soloed: group 1 is silenced at its output processor, set under
// the processor's callback lock, and stays off the mix; group 0's tracks
// are soloed, group 1's keep their flags. Muting group 1 then mutes its
// tracks and leaves its bus disconnected.
TEST_F (MixerEngineLinksTest, GroupSoloAndMuteReachTheProcessors)
{
    SetTrackBus (0, 0);
    SetTrackBus (1, 1);
    bool soloed[2] = { true, false };
    bool muted[2] = { false, false };
    gMixerLinks.groupSoloed = [&soloed] (int g) { return soloed[g]; };
    gMixerLinks.groupMuted = [&muted] (int g) { return muted[g]; };
    auto mute = gMixerLinks.setGroupProcessorMute;
    std::map<int, bool> lockHeld;
    gMixerLinks.setGroupProcessorMute = [&] (int g, bool on) {
        const juce::CriticalSection& lock = OutputOf (Group (g)).getCallbackLock();
        bool free = false;
        std::thread probe ([&lock, &free] {
            free = lock.tryEnter();
            if (free)
                lock.exit();
        });
        probe.join();
        lockHeld[g] = ! free;
        mute (g, on);
    };

    ApplyBusMuteSolo();
    EXPECT_TRUE (OutputOf (Group (1)).isSuspended());
    EXPECT_FALSE (OutputOf (Group (0)).isSuspended());
    EXPECT_TRUE (lockHeld[0] && lockHeld[1]) << "the audio thread's lock is held";
    EXPECT_FALSE (Fed (Group (1).m_outputNode)) << "a silenced group stays off";
    EXPECT_TRUE (Fed (Group (0).m_outputNode));
    EXPECT_NE (m_score.GetTrack (0)->m_flags & CTrack::SOLO, 0);
    EXPECT_EQ (m_score.GetTrack (1)->m_flags & (CTrack::SOLO | CTrack::MUTE), 0);

    soloed[0] = false;
    muted[1] = true;
    ApplyBusMuteSolo();
    EXPECT_FALSE (OutputOf (Group (1)).isSuspended()) << "no bus is soloed";
    EXPECT_FALSE (Fed (Group (1).m_outputNode)) << "a muted group stays disconnected";
    EXPECT_NE (m_score.GetTrack (1)->m_flags & CTrack::MUTE, 0);
    EXPECT_EQ (m_score.GetTrack (2)->m_flags & CTrack::MUTE, 0);
}

// A track on port "B": its volume and program reach the port on the
// track's channel, as the player sends them.
TEST_F (MixerEngineLinksTest, VolumeAndProgramReachThePort)
{
    CTrack& track = *m_score.GetTrack (2);
    track.SetupPlayer (2, 0, 5, -1);
    ASSERT_EQ (track.m_voices[0].deviceId, 2);
    FakeAudioSystem::TOutput* port = m_system.Output ("B");
    ASSERT_NE (port, nullptr);
    const std::size_t before = port->Messages().size();
    gPanelVoice = 0;
    SetTrackVolume (2, 90);
    SetTrackVoiceProgram (2, 0, 41);
    const auto all = port->Messages();
    const std::vector<std::vector<int>> sent (all.begin() + static_cast<std::ptrdiff_t> (before), all.end());
    ASSERT_FALSE (sent.empty());
    EXPECT_EQ (sent.front(), (std::vector<int> { 0xB5, 7, 90 }));
    EXPECT_EQ (sent.back(), (std::vector<int> { 0xC5, 41 }));
}
