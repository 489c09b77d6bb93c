#include "audio/CAudioProcessorGraph.h"

// The play configuration comes first: a processor added before the player
// prepares the graph reads it. A new graph's rate is 0, which would reach
// those processors as 44000 Hz; 44100 is what a device most likely runs.
CAudioProcessorGraph::CAudioProcessorGraph()
{
    const double rate = getSampleRate() > 0.0 ? getSampleRate() : DEFAULT_SAMPLE_RATE;
    setPlayConfigDetails (2, 2, rate, PLAY_BLOCK_SIZE);
}

// The nodes go with the framework graph.
CAudioProcessorGraph::~CAudioProcessorGraph() = default;
