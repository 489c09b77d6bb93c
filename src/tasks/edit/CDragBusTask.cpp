#include "tasks/edit/CDragBusTask.h"

#include "audio/CAudioEngine.h"
#include "audio/CAudioProcessorGraph.h"
#include "model/score/CScore.h"
#include "tasks/edit/TrackEditLinks.h"

#include <utility>

TBusStripLinks gBusStripLinks;

// Empties every entry, as at start-up.
void ResetBusStripLinks()
{
    gBusStripLinks = TBusStripLinks();
}

// Begins on the main score, copies the bus and its strip, files itself.
CDragBusTask::CDragBusTask (int busKind, int busIndex)
    : m_busKind (busKind), m_busIndex (busIndex)
{
    m_savedBus.Init();
    if (gMainScore != nullptr)
        BeginTask (gMainScore, "Duplicate bus");
    else
        SetName ("Duplicate bus");

    if (const auto* bus = FindBus())
        m_savedBus = *bus;
    if (gBusStripLinks.getStrip)
        m_hasStrip = gBusStripLinks.getStrip (m_busKind, m_busIndex, m_savedStrip);

    m_bAddToUndo = true;
    m_bUndoValid = true;
    if (gMainScore != nullptr)
        gMainScore->AddUndoTask (this);
}

// Only members to release.
CDragBusTask::~CDragBusTask() = default;

// Group bus b or track bus b of the current graph (null outside the arrays).
CInsert* CDragBusTask::FindBus() const
{
    if (gAudioEngine == nullptr || gAudioEngine->GetCurrentGraph() == nullptr)
        return nullptr;
    auto* graph = gAudioEngine->GetCurrentGraph();
    auto& buses = m_busKind == 1 ? graph->m_groupInserts : graph->m_trackInserts;
    if (! juce::isPositiveAndBelow (m_busIndex, (int) buses.size()))
        return nullptr;
    return &buses[(size_t) m_busIndex];
}

// Sources and effects whose node has left the graph since the copy was
// taken are emptied, so the chain is wired through the nodes that remain.
void CDragBusTask::ForgetMissingNodes (CInsert& bus)
{
    const auto gone = [] (std::int32_t id) { return id != -1 && gAudioEngine->GetNodeProcessor (id) == nullptr; };
    for (auto& source : bus.m_sources)
        if (gone (source))
            source = -1;
    for (auto& effect : bus.m_effects)
        if (gone (effect))
            effect = -1;
}

// Exchanges strip settings and bus record with the copy; the bus is wired
// for the record that becomes live.
void CDragBusTask::SwapUndoState()
{
    CScoreTask::SwapUndoState();

    TBusStripSettings live;
    if (m_hasStrip && gBusStripLinks.getStrip && gBusStripLinks.getStrip (m_busKind, m_busIndex, live))
    {
        if (gBusStripLinks.setStrip)
            gBusStripLinks.setStrip (m_busKind, m_busIndex, m_savedStrip);
        m_savedStrip = live;
    }

    if (auto* bus = FindBus())
    {
        bus->Disconnect();
        std::swap (*bus, m_savedBus);
        ForgetMissingNodes (*bus);
        bus->Connect();
    }

    if (gTrackEditLinks.layoutMixer)
        gTrackEditLinks.layoutMixer();
}
