// The audio engine's answers to the score tasks and the tracks, as the
// program installs them at start-up: a node a freed task let go of leaves its
// score's graph (unless a track bus plays it, or the graph is not the one
// playing), a note edited on a track sounds on the track's output, and a
// voice that shares its device and channel with a changed one sends the
// settings it was given through the MIDI hub.

#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/CAudioProcessorGraph.h"
#include "audio/CInsert.h"
#include "audio/CReverbProcessor.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "support/CCaptureMidi.h"
#include "support/FakeAudioSystem.h"
#include "support/ScoreFixture.h"
#include "support/TaskFixture.h"
#include "support/TestAudioEngine.h"
#include "ui/panels/CPluginWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    class EngineDeviceLinksTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            TestAudioEngine::Start (m_system, "enginelinks", true);
            TaskFixture::Build (m_score, 1, 2, { { 0, 0, 0, QUARTER_NOTE_INDEX, 60 } });
            m_score.m_graphIndex = 0;
        }

        void TearDown() override
        {
            m_score.m_graphIndex = -1;
            gScore = gMainScore = nullptr;
            ResetProgramGlobals();
        }

        // A node of the current graph with its editor window open.
        int AddNodeWithWindow()
        {
            const int node = gAudioEngine->AddNode (std::make_unique<CReverbProcessor>());
            gAudioEngine->ShowPluginWindow (node, "");
            return node;
        }

        // A task on the score that lets the node go, then is freed.
        void FreeTaskReleasing (CScore& score, int node)
        {
            auto task = std::make_unique<CScoreTask>();
            task->BeginTask (&score, "Release");
            task->ReleaseNodeLater (node);
        }

        static bool InGraph (int node) { return gAudioEngine->GetNodeProcessor (node) != nullptr; }

        FakeAudioSystem m_system { { "B" } };
        CScore m_score;
    };
}

// The freed task's node goes with its window; one a track bus still plays
// stays in the graph; a score without a graph, or whose graph is not the
// one playing, leaves the current graph alone (its node ids mean other
// nodes there).
TEST_F (EngineDeviceLinksTest, FreedTaskReleasesItsNodeFromItsScoresGraph)
{
    ASSERT_NE (gTaskLinks.releaseNode, nullptr);
    ASSERT_EQ (gAudioEngine->GetScoreGraph (0), gAudioEngine->GetCurrentGraph());

    const int released = AddNodeWithWindow();
    ASSERT_EQ (gPluginWindows.size(), 1);
    FreeTaskReleasing (m_score, released);
    EXPECT_FALSE (InGraph (released));
    EXPECT_TRUE (gPluginWindows.isEmpty());

    const int played = gAudioEngine->AddNode (std::make_unique<CReverbProcessor>());
    auto* graph = gAudioEngine->GetCurrentGraph();
    graph->GetInsert (CInsert::trackBus, graph->AddTrackInsert())->m_sources[0] = played;
    FreeTaskReleasing (m_score, played);
    EXPECT_TRUE (InGraph (played)) << "a track still plays it";

    const int other = gAudioEngine->AddNode (std::make_unique<CReverbProcessor>());
    m_score.m_graphIndex = -1;
    FreeTaskReleasing (m_score, other);
    EXPECT_TRUE (InGraph (other)) << "the score's graph is gone";

    const int second = gAudioEngine->CreateScoreGraph();
    ASSERT_GT (second, 0);
    gAudioEngine->SelectScoreGraph (0);
    m_score.m_graphIndex = second;
    FreeTaskReleasing (m_score, other);
    EXPECT_TRUE (InGraph (other)) << "another score's graph is playing";
}

// A note being edited sounds on its track's channel through the track's
// own output, and is silenced again.
TEST_F (EngineDeviceLinksTest, EditedNoteSoundsOnTheTrack)
{
    ASSERT_NE (gTaskLinks.playNote, nullptr);
    CCaptureMidi capture;
    CTrack& track = *m_score.GetTrack (0);
    for (auto& voice : track.m_voices)
        voice.channel = 2;
    gPrefs.m_dragNote = true;

    CScoreTask task;
    task.BeginTask (&m_score, "Drag");
    task.PlayNoteParts (*TaskFixture::HeadAt (m_score, 0, 0, 0), CScoreTask::ALL_HEADS);
    task.StopNoteParts (*TaskFixture::HeadAt (m_score, 0, 0, 0), CScoreTask::ALL_HEADS);

    const auto notes = capture.WithStatus (0x90, true);
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes[0].bytes[0], 0x92);
    EXPECT_EQ (notes[0].bytes[1], 60);
    EXPECT_GT (notes[0].bytes[2], 0);
    EXPECT_EQ (notes[1].bytes, (std::vector<int> { 0x92, 60, 0 }));
}

namespace
{
    using TSentBytes = std::vector<std::vector<int>>;

    constexpr int SHARED_CHANNEL = 4;
    constexpr int MIDI_OUTPUT = 2;
    constexpr int BUILT_IN_PLAYER = 0;

    // Every voice of the score's tracks on a channel of its own, then voice
    // 0 of tracks 0 and 1 on one device and channel with settings that differ.
    void ShareOneChannel (CScore& score, int device)
    {
        for (int t = 0; t < score.GetNumTracks(); ++t)
        {
            CTrack& track = *score.GetTrack (t);
            track.m_volumeController = 7;
            for (int v = 0; v < CTrack::NUM_VOICES; ++v)
                track.m_voices[v] = TTrackVoice { device, -1, 1, 0, 0, static_cast<std::uint8_t> (8 + v), 0, 0, 64, 64, -1, -1, -1, -1, 0x0000FF01 };
            track.m_voices[0].channel = SHARED_CHANNEL;
        }
        TTrackVoice& source = score.GetTrack (0)->m_voices[0];
        source.patchId = 0x0100FF05;
        source.volume = 90;
        source.pan = 30;
        source.reverb = 40;
        source.modulation = 10;
        source.expression = 70;
    }
}

// The other track's voice sends what it took: bank and program (the
// program alone on a built-in player), volume, pan and the effect
// controllers that are set (chorus is not), all on the shared channel.
TEST (SharedChannelLinksTest, SharedChannelSettingsReachTheDevice)
{
    struct TCase
    {
        const char* what;
        int device;
        TSentBytes patch;
    };
    const TCase cases[] = {
        { "MIDI output", MIDI_OUTPUT, { { 0xB4, 0, 1 }, { 0xB4, 32, 0 }, { 0xC4, 5 } } },
        { "built-in player", BUILT_IN_PLAYER, { { 0xC4, 5 } } },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        ResetProgramGlobals();
        TSentBytes sent;
        {
            CCaptureMidi capture;
            CScore score;
            ScoreFixture::Build (score, 3, 1, 1, 1);
            ShareOneChannel (score, c.device);

            score.SyncChannelSettings (0, 0);

            for (const auto& entry : capture.sent)
                sent.push_back (entry.bytes);
            for (const auto& entry : capture.sent)
                EXPECT_EQ (entry.port, c.device);
            EXPECT_EQ (score.GetTrack (1)->m_voices[0].patchId, 0x0100FF05);
        }
        TSentBytes expected = c.patch;
        const TSentBytes controllers = { { 0xB4, 7, 90 }, { 0xB4, 10, 30 }, { 0xB4, 91, 40 }, { 0xB4, 1, 10 }, { 0xB4, 11, 70 } };
        expected.insert (expected.end(), controllers.begin(), controllers.end());
        // Tracks 1 and 2 each take the settings once.
        TSentBytes twice = expected;
        twice.insert (twice.end(), expected.begin(), expected.end());
        EXPECT_EQ (sent, twice);
    }
    ResetProgramGlobals();
}
