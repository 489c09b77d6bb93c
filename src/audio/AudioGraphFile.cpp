#include "audio/AudioGraphFile.h"

#include "audio/CAudioEngine.h"
#include "audio/CMidiReceiver.h"
#include "audio/ScoreGraphs.h"
#include "model/items/CTrack.h"
#include "model/items/CXmlAttr.h"
#include "model/score/CScore.h"
#include "platform/AsciiCase.h"

#include <algorithm>

namespace
{
    // At most this many track buses come from a file.
    constexpr int MAX_TRACK_BUSES = 128;
    constexpr int AUDIO_OUTPUT_NODE = 1;
    using TGraphFileIO = juce::AudioProcessorGraph::AudioGraphIOProcessor;
    using TGraphFileNodeID = juce::AudioProcessorGraph::NodeID;

    // The graph's audio output node, or -1.
    int FindAudioOutput (const CAudioProcessorGraph& graph)
    {
        for (auto* node : graph.getNodes())
            if (auto* io = dynamic_cast<TGraphFileIO*> (node->getProcessor()); io != nullptr && io->getType() == TGraphFileIO::audioOutputNode)
                return (int) node->nodeID.uid;

        return -1;
    }

    // A new audio output at id 1, or at a free id when a saved node holds 1.
    int AddAudioOutput (CAudioEngine& engine, const CAudioProcessorGraph& graph)
    {
        const bool taken = graph.getNodeForId (TGraphFileNodeID ((juce::uint32) AUDIO_OUTPUT_NODE)) != nullptr;
        return engine.AddNode (std::make_unique<TGraphFileIO> (TGraphFileIO::audioOutputNode), taken ? 0 : AUDIO_OUTPUT_NODE);
    }

    // The connections among the saved nodes, as saved.
    void ReadConnections (CAudioProcessorGraph& graph, const juce::XmlElement& list)
    {
        for (const auto* connection : list.getChildIterator())
        {
            const auto end = [connection] (const char* node, const char* channel)
            {
                return juce::AudioProcessorGraph::NodeAndChannel {
                    TGraphFileNodeID ((juce::uint32) connection->getIntAttribute (node, 0)), connection->getIntAttribute (channel, 0) };
            };
            graph.addConnection ({ end ("srcFilter", "srcChannel"), end ("dstFilter", "dstChannel") }, graph.NextChangeKind());
        }
    }

    // The transport pane's progress bar moved on (0 empties it), when linked.
    void StepGraphProgress (float fraction)
    {
        if (gAudioEngineLinks.stepProgress)
            gAudioEngineLinks.stepProgress (fraction);
    }
}

// Header, nodes, connections and buses in their fixed order.
void SaveAudioGraph (juce::XmlElement& element, const CScore* score)
{
    if (score == nullptr)
        score = gScore;

    if (gAudioEngine == nullptr || gAudioEngine->GetCurrentGraph() == nullptr)
        return;

    auto& engine = *gAudioEngine;
    auto& graph = *engine.GetCurrentGraph();
    StepGraphProgress (0.1f);
    element.createNewChildElement ("Header")->setAttribute ("version", 1);

    const auto ids = engine.CollectNodeIds (score);
    auto* nodes = element.createNewChildElement ("NODES");
    nodes->setAttribute ("numNodes", (int) ids.size());
    const float perNode = 1.0f / (float) std::max (8, (int) ids.size() + 4);
    for (const int id : ids)
    {
        if (auto* node = graph.getNodeForId (TGraphFileNodeID ((juce::uint32) id)))
            if (auto filter = engine.CreateNodeXml (*node))
                nodes->addChildElement (filter.release());
        StepGraphProgress (perNode);
    }
    StepGraphProgress (0.05f);

    auto* connections = element.createNewChildElement ("CONNECTIONS");
    int numConnections = 0;
    for (const auto& connection : graph.getConnections())
    {
        if (! std::binary_search (ids.begin(), ids.end(), (int) connection.source.nodeID.uid))
            continue;
        auto* saved = connections->createNewChildElement ("CONNECTION");
        saved->setAttribute ("srcFilter", (int) connection.source.nodeID.uid);
        saved->setAttribute ("srcChannel", connection.source.channelIndex);
        saved->setAttribute ("dstFilter", (int) connection.destination.nodeID.uid);
        saved->setAttribute ("dstChannel", connection.destination.channelIndex);
        ++numConnections;
    }
    connections->setAttribute ("numConnections", numConnections);
    StepGraphProgress (0.05f);

    // One bus per track of the score: the one at the track's bus index, a
    // default one when the index lies outside the array.
    std::vector<CInsert> trackBuses;
    const int numTracks = score != nullptr ? score->GetNumTracks() : 0;
    for (int track = 0; track < numTracks; ++track)
    {
        const CInsert* bus = graph.GetInsert (0, score->GetTrack (track)->m_engineTrackIndex);
        trackBuses.push_back (bus != nullptr ? *bus : CInsert());
    }
    WriteInsertList (trackBuses, *element.createNewChildElement ("TRACK_INSERTS"));
    StepGraphProgress (0.05f);

    if (! graph.m_groupInserts.empty())
        WriteInsertList (graph.m_groupInserts, *element.createNewChildElement ("GROUP_INSERTS"));
    StepGraphProgress (0.05f);
    if (! graph.m_effectInserts.empty())
        WriteInsertList (graph.m_effectInserts, *element.createNewChildElement ("EFFECT_INSERTS"));
    StepGraphProgress (0.05f);

    element.createNewChildElement ("MASTER_INSERT")->addChildElement (WriteInsert (graph.m_masterInsert).release());
    StepGraphProgress (0.0f);
}

// The graph emptied and made again from the file; nodes whose plug-in this
// machine does not know stay out, and what named them loses them. An empty
// element (a score saved while no graph was running) keeps the default
// graph, as a file without the element does: emptying the graph for it
// would leave the master bus without nodes and every track silent.
void LoadAudioGraph (const juce::XmlElement& element)
{
    if (gAudioEngine == nullptr || gAudioEngine->GetCurrentGraph() == nullptr || element.getNumChildElements() == 0)
        return;

    auto& engine = *gAudioEngine;
    auto& graph = *engine.GetCurrentGraph();
    graph.clear();
    // The play order is rebuilt once the whole graph is in, not after each
    // node and wire.
    const CAudioProcessorGraph::CRebuildHold hold (&graph);
    graph.m_gmPlayerNode[0] = graph.m_gmPlayerNode[1] = 0;
    engine.m_nodeRemap.fill (-1);
    StepGraphProgress (0.0f);

    if (const auto* nodes = CXmlAttr::FindChild (element, "NODES"))
    {
        const float perNode = 0.6f / (float) std::max (1, nodes->getNumChildElements());
        for (const auto* filter : nodes->getChildIterator())
        {
            engine.CreateNodeFromXml (*filter);
            StepGraphProgress (perNode);
        }
    }
    StepGraphProgress (0.1f);

    graph.m_audioOutputNode = FindAudioOutput (graph);
    if (graph.m_audioOutputNode == -1)
        graph.m_audioOutputNode = AddAudioOutput (engine, graph);
    StepGraphProgress (0.1f);

    if (const auto* connections = CXmlAttr::FindChild (element, "CONNECTIONS"))
        ReadConnections (graph, *connections);
    StepGraphProgress (0.1f);

    if (const auto* list = CXmlAttr::FindChild (element, "TRACK_INSERTS"))
        ReadInsertList (graph.m_trackInserts, *list);
    if (const auto* list = CXmlAttr::FindChild (element, "GROUP_INSERTS"))
        ReadInsertList (graph.m_groupInserts, *list);
    if (const auto* list = CXmlAttr::FindChild (element, "EFFECT_INSERTS"))
        ReadInsertList (graph.m_effectInserts, *list);
    if (const auto* master = CXmlAttr::FindChild (element, "MASTER_INSERT"))
        if (const auto* bus = master->getFirstChildElement())
            ReadInsert (graph.m_masterInsert, *bus);

    graph.removeIllegalConnections();
    StepGraphProgress (0.1f);

    for (int index = 0; index < 2; ++index)
    {
        const int nodeId = graph.m_gmPlayerNode[index];
        if (nodeId == 0)
            engine.CreateGMPlayerNode (index);
        else if (auto* receiver = dynamic_cast<CMidiReceiver*> (engine.GetNodeProcessor (nodeId)))
            for (int channel = 1; channel <= 16; ++channel)
                receiver->addMidiEvent (0, juce::MidiMessage::programChange (channel, 0), 0);
    }
    StepGraphProgress (0.1f);
}

// Never more buses than "INSERT" children, nor more than 128; new ones
// default, surplus ones dropped from the end.
void ReadInsertList (std::vector<CInsert>& buses, const juce::XmlElement& element)
{
    std::vector<const juce::XmlElement*> children;
    for (const auto* child : element.getChildIterator())
        if (AsciiCase::Equal (child->getTagName(), "INSERT"))
            children.push_back (child);

    const int count = juce::jlimit (0, std::min ((int) children.size(), MAX_TRACK_BUSES), element.getIntAttribute ("numInserts", 0));
    buses.resize ((size_t) count);

    for (int i = 0; i < count; ++i)
        ReadInsert (buses[(size_t) i], *children[(size_t) i]);
}

// "numInserts" and one "INSERT" per bus.
void WriteInsertList (const std::vector<CInsert>& buses, juce::XmlElement& element)
{
    element.setAttribute ("numInserts", (int) buses.size());

    for (const auto& bus : buses)
        if (auto insert = WriteInsert (bus))
            element.addChildElement (insert.release());
}

// The score's graph made current first, so its own set-up is written, with
// the buses of its own tracks even when another score is shown.
void WriteScoreAudioGraph (const CScore& score, juce::XmlElement& element)
{
    if (gAudioEngine == nullptr)
        return;

    const CScore* main = score.GetMainScore();
    if (auto* graph = gAudioEngine->GetScoreGraph (main->m_graphIndex); graph != nullptr && graph != gAudioEngine->GetCurrentGraph())
        gAudioEngine->SelectScoreGraph (main->m_graphIndex);

    if (gAudioEngine->GetScoreGraph (main->m_graphIndex) == gAudioEngine->GetCurrentGraph())
        SaveAudioGraph (element, main);
}

// The score gets its graph (made when it has none), which the file then fills.
void ReadScoreAudioGraph (CScore& score, const juce::XmlElement& element)
{
    ShowScoreGraph (score);

    if (gAudioEngine != nullptr && gAudioEngine->GetCurrentGraph() != nullptr
        && gAudioEngine->GetScoreGraph (score.GetMainScore()->m_graphIndex) == gAudioEngine->GetCurrentGraph())
        LoadAudioGraph (element);
}
