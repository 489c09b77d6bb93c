#include "audio/CAudioProcessorGraph.h"

namespace
{
    // A bus of the type at its start values.
    CInsert NewBus (int type)
    {
        CInsert bus;
        bus.m_type = type;
        return bus;
    }
}

// The play configuration comes first: a processor added before the player
// prepares the graph reads it. A new graph's rate is 0, which would reach
// those processors as 44000 Hz; 44100 is what a device most likely runs.
CAudioProcessorGraph::CAudioProcessorGraph()
{
    const double rate = getSampleRate() > 0.0 ? getSampleRate() : DEFAULT_SAMPLE_RATE;
    setPlayConfigDetails (2, 2, rate, PLAY_BLOCK_SIZE);
    m_masterInsert.m_type = CInsert::masterBus;

    for (int i = 0; i < NUM_EFFECT_BUSES; ++i)
        AddEffectInsert();
}

// The nodes go with the framework graph.
CAudioProcessorGraph::~CAudioProcessorGraph() = default;

// Its output node is made while the graph is current.
int CAudioProcessorGraph::AddTrackInsert()
{
    CInsert bus = NewBus (CInsert::trackBus);
    bus.CreateOutputNode();
    m_trackInserts.push_back (bus);
    return (int) m_trackInserts.size() - 1;
}

// Without nodes: the engine makes its output node.
int CAudioProcessorGraph::AddGroupInsert()
{
    m_groupInserts.push_back (NewBus (CInsert::groupBus));
    return (int) m_groupInserts.size() - 1;
}

// Without nodes.
int CAudioProcessorGraph::AddEffectInsert()
{
    m_effectInserts.push_back (NewBus (CInsert::effectBus));
    return (int) m_effectInserts.size() - 1;
}

// Its nodes first, then the record.
void CAudioProcessorGraph::RemoveGroupInsert (int index)
{
    if (! juce::isPositiveAndBelow (index, (int) m_groupInserts.size()))
        return;

    m_groupInserts[(size_t) index].ReleaseNodes();
    m_groupInserts.erase (m_groupInserts.begin() + index);
}

// The bus of a type and index.
CInsert* CAudioProcessorGraph::GetInsert (int type, int index)
{
    const auto pick = [index] (std::vector<CInsert>& buses) -> CInsert*
    {
        return juce::isPositiveAndBelow (index, (int) buses.size()) ? &buses[(size_t) index] : nullptr;
    };

    switch (type)
    {
        case CInsert::trackBus: return pick (m_trackInserts);
        case CInsert::groupBus: return pick (m_groupInserts);
        case CInsert::effectBus: return pick (m_effectInserts);
        default: return &m_masterInsert;
    }
}

// Counted on the graph.
CAudioProcessorGraph::CRebuildHold::CRebuildHold (CAudioProcessorGraph* graph) : m_pGraph (graph)
{
    if (m_pGraph != nullptr)
        ++m_pGraph->m_rebuildHolds;
}

// The last hold's release rebuilds once when a change waited: the
// framework's sweep of illegal connections rebuilds the play order, and the
// bus operations leave none (the graph refuses them when they are made).
CAudioProcessorGraph::CRebuildHold::~CRebuildHold()
{
    if (m_pGraph == nullptr || --m_pGraph->m_rebuildHolds > 0 || ! m_pGraph->m_rebuildDeferred)
        return;

    m_pGraph->m_rebuildDeferred = false;
    ++m_pGraph->m_immediateRebuilds;
    m_pGraph->removeIllegalConnections (UpdateKind::sync);
}

// Remembers that a change waits.
juce::AudioProcessorGraph::UpdateKind CAudioProcessorGraph::NextChangeKind()
{
    if (m_rebuildHolds == 0)
    {
        ++m_immediateRebuilds;
        return UpdateKind::sync;
    }

    m_rebuildDeferred = true;
    return UpdateKind::async;
}
