// Dragging one mixer strip onto another, undone and redone: the target's
// bus record and strip settings come back, and the graph is wired for the
// record that is live after each step.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/COutputProcessor.h"
#include "model/score/CScore.h"
#include "model/score/UndoCommands.h"
#include "support/FakeAudioSystem.h"
#include "support/TaskFixture.h"
#include "support/TestAudioEngine.h"
#include "tasks/edit/CDragBusTask.h"
#include "tasks/edit/TrackEditLinks.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    // The strips a fake mixer shows, by (kind, bus), and its layouts.
    std::map<std::pair<int, int>, TBusStripSettings> gFakeStrips;
    int gMixerLayouts = 0;

    class CDragBusTaskTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            TestAudioEngine::Start (m_system, "drag-bus", true);
            CAlert::StartRecording();
            TaskFixture::Build (m_score, 1, 1, {});
            m_graph = gAudioEngine->GetCurrentGraph();

            gFakeStrips.clear();
            gMixerLayouts = 0;
            gBusStripLinks.getStrip = [] (int kind, int bus, TBusStripSettings& settings) {
                const auto found = gFakeStrips.find ({ kind, bus });
                if (found == gFakeStrips.end())
                    return false;
                settings = found->second;
                return true;
            };
            gBusStripLinks.setStrip = [] (int kind, int bus, const TBusStripSettings& settings) {
                gFakeStrips[{ kind, bus }] = settings;
            };
            gTrackEditLinks.layoutMixer = [] { ++gMixerLayouts; };
        }

        void TearDown() override
        {
            gScore = gMainScore = nullptr;
            ResetProgramGlobals();
        }

        int AddEffect() { return gAudioEngine->AddNode (std::make_unique<COutputProcessor>()); }

        // Whether the node feeds the other on both channels.
        bool Feeds (int from, int to) const
        {
            using TNodeID = juce::AudioProcessorGraph::NodeID;
            return m_graph->isConnected ({ { TNodeID ((juce::uint32) from), 0 }, { TNodeID ((juce::uint32) to), 0 } })
                && m_graph->isConnected ({ { TNodeID ((juce::uint32) from), 1 }, { TNodeID ((juce::uint32) to), 1 } });
        }

        // What the mixer does after filing the task: the dragged strip's
        // settings copied onto the target bus, which is rewired for them.
        static void CopyOnto (CInsert& bus, const CInsert& dragged)
        {
            bus.Disconnect();
            bus.m_name = dragged.m_name;
            bus.m_effects = dragged.m_effects;
            bus.m_sends = dragged.m_sends;
            bus.m_controllerValues = dragged.m_controllerValues;
            bus.Connect();
        }

        FakeAudioSystem m_system { juce::StringArray() };
        CScore m_score;
        CAudioProcessorGraph* m_graph = nullptr;
    };
}

// Undo restores the target's name, effect and send ids, controller values,
// strip type, display flag and output, with its effect wired again and the
// dragged one's effect taken out of its chain; redo swaps them back.
TEST_F (CDragBusTaskTest, UndoAndRedoSwapTheBusAndItsWiring)
{
    const int targetIndex = m_graph->AddTrackInsert();
    auto& target = m_graph->m_trackInserts[(size_t) targetIndex];
    target.m_name = "Strings";
    const int stringsReverb = AddEffect();
    target.m_effects[0] = stringsReverb;
    target.m_sends = { 11, 12, 13, 14 };
    target.m_controllerValues = { 100, 64, 40, 0, 127, 0 };
    target.Connect();
    ASSERT_TRUE (Feeds (stringsReverb, target.m_outputNode));
    gFakeStrips[{ 0, targetIndex }] = { 0, true, -1 };

    CInsert dragged;
    dragged.m_name = "Brass";
    const int brassEcho = AddEffect();
    dragged.m_effects[1] = brassEcho;
    dragged.m_sends = { 21, 22, 23, 24 };
    dragged.m_controllerValues = { 90, 30, 0, 10, 100, 5 };

    const int filed = m_score.GetUndoIndex();
    auto* task = new CDragBusTask (0, targetIndex);
    EXPECT_EQ (task->GetName(), "Duplicate bus");
    EXPECT_EQ (m_score.GetUndoIndex(), filed + 1);
    CopyOnto (target, dragged);
    gFakeStrips[{ 0, targetIndex }] = { 1, false, 2 };
    ASSERT_TRUE (Feeds (brassEcho, target.m_outputNode));

    UndoTask();
    auto& undone = m_graph->m_trackInserts[(size_t) targetIndex];
    EXPECT_EQ (undone.m_name, "Strings");
    EXPECT_EQ (undone.m_effects[0], stringsReverb);
    EXPECT_EQ (undone.m_effects[1], -1);
    EXPECT_EQ (undone.m_sends, (std::array<std::int32_t, 4> { 11, 12, 13, 14 }));
    EXPECT_EQ (undone.m_controllerValues, (std::array<std::int32_t, 6> { 100, 64, 40, 0, 127, 0 }));
    EXPECT_EQ (gFakeStrips[std::make_pair (0, targetIndex)], (TBusStripSettings { 0, true, -1 }));
    EXPECT_TRUE (Feeds (stringsReverb, undone.m_outputNode));
    EXPECT_FALSE (Feeds (brassEcho, undone.m_outputNode));
    EXPECT_EQ (gMixerLayouts, 1);

    RedoTask();
    auto& redone = m_graph->m_trackInserts[(size_t) targetIndex];
    EXPECT_EQ (redone.m_name, "Brass");
    EXPECT_EQ (redone.m_effects[1], brassEcho);
    EXPECT_EQ (redone.m_controllerValues[0], 90);
    EXPECT_EQ (gFakeStrips[std::make_pair (0, targetIndex)], (TBusStripSettings { 1, false, 2 }));
    EXPECT_TRUE (Feeds (brassEcho, redone.m_outputNode));
    EXPECT_FALSE (Feeds (stringsReverb, redone.m_outputNode));
}

// A group bus is found in the group array; an effect the mixer removed
// while the copy waited is dropped from the restored record, so the bus's
// sources feed the output directly instead of a node that is gone.
TEST_F (CDragBusTaskTest, GroupBusWithAnEffectThatIsGone)
{
    const int group = gAudioEngine->AddGroupBus();
    ASSERT_GE (group, 0);
    auto& bus = m_graph->m_groupInserts[(size_t) group];
    const int source = AddEffect();
    const int effect = AddEffect();
    bus.Disconnect();
    bus.AddSource (source);
    bus.m_effects[0] = effect;
    bus.m_name = "Winds";
    bus.Connect();

    new CDragBusTask (1, group);
    bus.Disconnect();
    bus.m_effects[0] = -1;
    bus.m_name = "Copy";
    bus.Connect();
    m_graph->removeNode (juce::AudioProcessorGraph::NodeID ((juce::uint32) effect));

    UndoTask();
    auto& undone = m_graph->m_groupInserts[(size_t) group];
    EXPECT_EQ (undone.m_name, "Winds");
    EXPECT_EQ (undone.m_effects[0], -1);
    EXPECT_TRUE (Feeds (source, undone.m_outputNode));
}

// A bus index outside the arrays files a task whose undo changes nothing.
TEST_F (CDragBusTaskTest, MissingBusChangesNothing)
{
    new CDragBusTask (0, 40);
    UndoTask();
    RedoTask();
    EXPECT_TRUE (m_graph->m_trackInserts.empty());
    EXPECT_EQ (gMixerLayouts, 2);
}
