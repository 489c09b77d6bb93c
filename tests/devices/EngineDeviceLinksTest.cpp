// The audio engine's answers to the score tasks, as the program installs
// them at start-up: a node a freed task let go of leaves its score's graph
// (unless a track bus plays it, or the graph is not the one playing), and a
// note edited on a track sounds on the track's output.

#include "audio/CAudioEngine.h"
#include "audio/CAudioProcessorGraph.h"
#include "audio/CInsert.h"
#include "audio/CReverbProcessor.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "notation/PitchTables.h"
#include "prefs/TPrefs.h"
#include "support/CCaptureMidi.h"
#include "support/FakeAudioSystem.h"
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
