// The graph's rebuild hold: changes made under it play only once the last
// hold is let go, and a change made without one plays at once.

#include "audio/CAudioProcessorGraph.h"

#include <gtest/gtest.h>

namespace
{
    using TGraphHoldIO = juce::AudioProcessorGraph::AudioGraphIOProcessor;

    // A block of ones into the graph's first input channel: what its first
    // output channel plays (1 when the input is wired to it, 0 when not).
    float GraphHoldPlayed (CAudioProcessorGraph& graph)
    {
        juce::AudioBuffer<float> block (2, CAudioProcessorGraph::PLAY_BLOCK_SIZE);
        block.clear();
        juce::FloatVectorOperations::fill (block.getWritePointer (0), 1.0f, block.getNumSamples());
        juce::MidiBuffer midi;
        graph.processBlock (block, midi);
        return block.getSample (0, block.getNumSamples() / 2);
    }
}

TEST (CAudioProcessorGraphTest, ChangesUnderAHoldPlayOnceTheLastHoldGoes)
{
    CAudioProcessorGraph graph;
    graph.prepareToPlay (CAudioProcessorGraph::DEFAULT_SAMPLE_RATE, CAudioProcessorGraph::PLAY_BLOCK_SIZE);
    const auto in = graph.addNode (std::make_unique<TGraphHoldIO> (TGraphHoldIO::audioInputNode))->nodeID;
    const auto out = graph.addNode (std::make_unique<TGraphHoldIO> (TGraphHoldIO::audioOutputNode))->nodeID;
    const juce::AudioProcessorGraph::Connection wire { { in, 0 }, { out, 0 } };
    ASSERT_EQ (GraphHoldPlayed (graph), 0.0f);

    {
        const CAudioProcessorGraph::CRebuildHold outer (&graph);
        {
            const CAudioProcessorGraph::CRebuildHold inner (&graph);
            ASSERT_TRUE (graph.addConnection (wire, graph.NextChangeKind()));
            EXPECT_TRUE (graph.isConnected (wire)) << "the graph holds the wire at once";
            EXPECT_EQ (GraphHoldPlayed (graph), 0.0f) << "under the hold the old order plays";
        }
        EXPECT_EQ (GraphHoldPlayed (graph), 0.0f) << "an inner hold let go leaves the outer one waiting";
    }
    EXPECT_EQ (GraphHoldPlayed (graph), 1.0f) << "the last hold let go rebuilds";

    ASSERT_TRUE (graph.removeConnection (wire, graph.NextChangeKind()));
    EXPECT_EQ (GraphHoldPlayed (graph), 0.0f) << "without a hold a change plays at once";

    {
        const CAudioProcessorGraph::CRebuildHold hold (&graph);
        ASSERT_TRUE (graph.addConnection (wire, graph.NextChangeKind()));
        ASSERT_TRUE (graph.removeConnection (wire, graph.NextChangeKind()));
    }
    EXPECT_EQ (GraphHoldPlayed (graph), 0.0f) << "a change undone under the hold leaves the graph as it was";
    // A hold on no graph is no hold at all.
    const CAudioProcessorGraph::CRebuildHold none (nullptr);
}
