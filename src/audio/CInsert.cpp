#include "audio/CInsert.h"

#include "audio/CAudioEngine.h"
#include "audio/COutputProcessor.h"
#include "audio/CSendProcessor.h"
#include "platform/AsciiCase.h"

namespace
{
    constexpr std::int32_t INSERT_CONTROLLER_VALUES[CInsert::NUM_CONTROLLERS] = { 90, 64, 0, 0, 0, 0 };
    constexpr std::int32_t INSERT_CONTROLLER_NUMBERS[CInsert::NUM_CONTROLLERS] = { 7, 10, 91, 93, 11, 1 };

    using TNodeID = juce::AudioProcessorGraph::NodeID;

    // The current graph, or null.
    CAudioProcessorGraph* BusGraph()
    {
        return gAudioEngine != nullptr ? gAudioEngine->GetCurrentGraph() : nullptr;
    }

    // The output processor (or send) of a node, or null.
    COutputProcessor* OutputOf (int nodeId)
    {
        if (gAudioEngine == nullptr)
            return nullptr;

        return dynamic_cast<COutputProcessor*> (gAudioEngine->GetNodeProcessor (nodeId));
    }

    // Whether the slot takes part in the chain.
    bool IsActiveSlot (const CInsert& bus, int slot)
    {
        return bus.m_effects[(size_t) slot] != -1 && ! bus.m_effectBypass[(size_t) slot];
    }

    // The GM Players of the graph whose master bus this is: they play into
    // the master bus like its sources without being listed among them (a
    // saved bus names only what the mixer routed), so its wiring carries
    // them along; none for any other bus.
    std::array<int, 2> PlayerSources (const CInsert& bus)
    {
        const auto* graph = BusGraph();
        if (graph == nullptr || &graph->m_masterInsert != &bus)
            return { -1, -1 };

        const auto live = [] (int node) { return node > 0 ? node : -1; };
        return { live (graph->m_gmPlayerNode[0]), live (graph->m_gmPlayerNode[1]) };
    }

    // Whether the node is one of the graph's GM Players. A player plays all
    // sixteen channels into the master bus (PlayerSources), so a track or
    // group bus that names it keeps it in its record (as the track's
    // instrument) without a wire of its own: wired there too, the player's
    // sound would reach the output once more for every such bus.
    bool IsPlayerNode (int node)
    {
        const auto* graph = BusGraph();
        return graph != nullptr && node > 0 && (node == graph->m_gmPlayerNode[0] || node == graph->m_gmPlayerNode[1]);
    }

    // A node id read from a saved bus, through the loader's table.
    std::int32_t ReadNodeId (const juce::XmlElement& element, const juce::String& name)
    {
        const int saved = element.getIntAttribute (name, -1);
        return gAudioEngine != nullptr ? gAudioEngine->GetRemappedNodeId (saved) : -1;
    }
}

// The start values: no nodes, channels 0 and 1, the six controllers at
// volume 90 and centre pan.
void CInsert::Init()
{
    m_sources.fill (-1);
    m_outputNode = -1;
    m_leftChannel = 0;
    m_rightChannel = 1;
    m_name.clear();
    m_effects.fill (-1);
    m_sends.fill (-1);
    m_effectBypass.fill (false);
    std::copy (std::begin (INSERT_CONTROLLER_VALUES), std::end (INSERT_CONTROLLER_VALUES), m_controllerValues.begin());
    std::copy (std::begin (INSERT_CONTROLLER_NUMBERS), std::end (INSERT_CONTROLLER_NUMBERS), m_controllerNumbers.begin());
    m_faderController = 7;
    m_bypass = false;
    m_mute = false;
    m_playerNode = -1;
    m_sourceNode = -1;
    m_changed = false;
    m_midiOnly = false;
    m_sourceOff.fill (false);
}

// Two channels of one node to channels 0 and 1 of another.
void CInsert::Wire (int source, int sourceLeft, int sourceRight, int destination, bool connect)
{
    auto* graph = BusGraph();

    if (graph == nullptr || source == -1 || destination == -1)
        return;

    const TNodeID from ((juce::uint32) source), to ((juce::uint32) destination);
    const juce::AudioProcessorGraph::Connection left { { from, sourceLeft }, { to, 0 } };
    const juce::AudioProcessorGraph::Connection right { { from, sourceRight }, { to, 1 } };

    const CAudioProcessorGraph::CRebuildHold hold (graph);

    if (connect)
    {
        graph->addConnection (left, graph->NextChangeKind());
        graph->addConnection (right, graph->NextChangeKind());
    }
    else
    {
        graph->removeConnection (left, graph->NextChangeKind());
        graph->removeConnection (right, graph->NextChangeKind());
    }
}

// The first active effect slot, else the output processor.
int CInsert::GetInputNode() const
{
    for (int slot = 0; slot < NUM_EFFECT_SLOTS; ++slot)
        if (IsActiveSlot (*this, slot))
            return m_effects[(size_t) slot];

    return m_outputNode;
}

// A wire an older file (or an older program) left from a GM Player into
// this bus, at its chain input or its output processor, taken away.
void CInsert::UnwirePlayer (int player)
{
    for (const int node : { GetInputNode(), m_outputNode })
        Wire (player, m_leftChannel, m_rightChannel, node, false);
}

// Sources to the chain input (the output processor when bypassed), a GM
// Player only into the master bus's, then the active effects chained in
// slot order into the output processor.
void CInsert::Connect()
{
    const int input = GetInputNode();

    if (input == -1 || BusGraph() == nullptr)
        return;

    const CAudioProcessorGraph::CRebuildHold hold (BusGraph());
    const int destination = m_bypass ? m_outputNode : input;

    for (size_t i = 0; i < m_sources.size(); ++i)
    {
        if (m_sources[i] == -1 || m_sourceOff[i])
            continue;
        if (m_type != masterBus && IsPlayerNode (m_sources[i]))
            UnwirePlayer (m_sources[i]);
        else if (! m_midiOnly)
            Wire (m_sources[i], m_leftChannel, m_rightChannel, destination, true);
    }

    // A GM Player wired straight to the output before the chain had an
    // effect (or by an older file) would pass the effects by.
    for (const int player : PlayerSources (*this))
    {
        if (destination != m_outputNode)
            Wire (player, 0, 1, m_outputNode, false);
        Wire (player, 0, 1, destination, true);
    }

    if (m_bypass || input == m_outputNode)
        return;

    int next = m_outputNode;

    for (int slot = NUM_EFFECT_SLOTS - 1; slot >= 0; --slot)
    {
        if (IsActiveSlot (*this, slot))
        {
            Wire (m_effects[(size_t) slot], 0, 1, next, true);
            next = m_effects[(size_t) slot];
        }
    }
}

// The sources' connections, then every connection of every effect node.
void CInsert::Disconnect()
{
    auto* graph = BusGraph();

    if (graph == nullptr)
        return;

    const CAudioProcessorGraph::CRebuildHold hold (graph);
    const int destination = m_bypass ? m_outputNode : GetInputNode();

    for (const int source : m_sources)
        if (source != -1)
            Wire (source, m_leftChannel, m_rightChannel, destination, false);

    for (const int player : PlayerSources (*this))
        Wire (player, 0, 1, destination, false);

    for (const int effect : m_effects)
        if (effect != -1)
            graph->disconnectNode (TNodeID ((juce::uint32) effect), graph->NextChangeKind());
}

// The first free slot; duplicates are allowed.
void CInsert::AddSource (int nodeId)
{
    const auto free = std::find (m_sources.begin(), m_sources.end(), -1);

    if (free == m_sources.end())
        return;

    const CAudioProcessorGraph::CRebuildHold hold (BusGraph());
    Disconnect();
    *free = nodeId;

    if (m_type == trackBus)
    {
        m_leftChannel = 0;
        m_rightChannel = 1;
    }

    Connect();
}

// Every slot of the id, or all of them.
void CInsert::RemoveSource (int nodeId)
{
    const CAudioProcessorGraph::CRebuildHold hold (BusGraph());
    Disconnect();

    for (auto& source : m_sources)
        if (nodeId == -1 || source == nodeId)
            source = -1;

    Connect();
}

// The new effect replaces the slot's node, which goes as a plug-in node.
void CInsert::SetEffect (int slot, int choice)
{
    if (! juce::isPositiveAndBelow (slot, NUM_EFFECT_SLOTS) || gAudioEngine == nullptr)
        return;

    const int node = gAudioEngine->CreateEffectNode (choice);

    if (node == -1)
        return;

    Disconnect();
    const int old = m_effects[(size_t) slot];
    m_effects[(size_t) slot] = node;
    gAudioEngine->RemovePluginNode (old);
    Connect();
}

// The slot empties; its node goes unless a track bus plays it.
void CInsert::RemoveEffect (int slot)
{
    if (! juce::isPositiveAndBelow (slot, NUM_EFFECT_SLOTS) || m_effects[(size_t) slot] == -1)
        return;

    Disconnect();
    const int old = m_effects[(size_t) slot];
    m_effects[(size_t) slot] = -1;

    if (gAudioEngine != nullptr)
        gAudioEngine->RemoveNodeIfUnused (old);

    Connect();
}

// Set first, so that the disconnection finds every connection the old
// value made, whichever it was.
void CInsert::ChangeBypass (bool& flag, bool value)
{
    const CAudioProcessorGraph::CRebuildHold hold (BusGraph());
    flag = true;
    Disconnect();
    flag = value;
    Connect();
}

// The slot's bypass flag.
void CInsert::SetEffectBypass (int slot, bool bypass)
{
    if (juce::isPositiveAndBelow (slot, NUM_EFFECT_SLOTS))
        ChangeBypass (m_effectBypass[(size_t) slot], bypass);
}

// Channels 2n and 2n + 1 of every source.
void CInsert::SetSourceChannelPair (int pair)
{
    const CAudioProcessorGraph::CRebuildHold hold (BusGraph());
    Disconnect();
    m_leftChannel = 2 * pair;
    m_rightChannel = 2 * pair + 1;
    Connect();
}

// The whole chain in or out; the effects stay in their slots.
void CInsert::SetBusBypass (bool bypass)
{
    ChangeBypass (m_bypass, bypass);
}

// The framework's suspended state, which the processor's block reads.
void CInsert::SetMute (bool mute)
{
    m_mute = mute;

    if (auto* output = OutputOf (m_outputNode))
        output->suspendProcessing (mute);
}

// Parameter 0 of the output processor.
void CInsert::SetGain (float gain)
{
    if (auto* output = OutputOf (m_outputNode))
        output->SetGain (gain);
}

// Parameter 0 of the output processor, 0 without one.
float CInsert::GetGain() const
{
    const auto* output = OutputOf (m_outputNode);
    return output != nullptr ? output->GetGain() : 0.0f;
}

// Parameter 1 of the output processor.
void CInsert::SetPan (float pan)
{
    if (auto* output = OutputOf (m_outputNode))
        output->SetPan (pan);
}

// Parameter 1 of the output processor, 0 without one.
float CInsert::GetPan() const
{
    const auto* output = OutputOf (m_outputNode);
    return output != nullptr ? output->GetPan() : 0.0f;
}

// The send's gain.
void CInsert::SetSendLevel (int send, float level)
{
    if (! juce::isPositiveAndBelow (send, NUM_SENDS))
        return;

    if (auto* output = OutputOf (m_sends[(size_t) send]))
        output->SetGain (level);
}

// The send's gain, 0 without one.
float CInsert::GetSendLevel (int send) const
{
    if (! juce::isPositiveAndBelow (send, NUM_SENDS))
        return 0.0f;

    const auto* output = OutputOf (m_sends[(size_t) send]);
    return output != nullptr ? output->GetGain() : 0.0f;
}

// The output processor's peaks, 0 without one.
void CInsert::GetMeterLevels (float& left, float& right) const
{
    const auto* output = OutputOf (m_outputNode);
    left = output != nullptr ? output->GetPeakLeft() : 0.0f;
    right = output != nullptr ? output->GetPeakRight() : 0.0f;
}

// The processors of the strip's end and their fixed wiring.
void CInsert::CreateOutputNode()
{
    auto* graph = BusGraph();

    if (graph == nullptr)
        return;

    const CAudioProcessorGraph::CRebuildHold hold (graph);
    auto output = std::make_unique<COutputProcessor>();
    output->SetGain (NEW_STRIP_GAIN);
    output->SetPan (NEW_STRIP_PAN);
    m_outputNode = gAudioEngine->AddNode (std::move (output));

    if (m_type == masterBus)
    {
        Wire (m_outputNode, 0, 1, graph->m_audioOutputNode, true);
        return;
    }

    graph->m_masterInsert.AddSource (m_outputNode);

    if (m_type == effectBus)
        return;

    for (int i = 0; i < NUM_SENDS && i < (int) graph->m_effectInserts.size(); ++i)
    {
        auto send = std::make_unique<CSendProcessor>();
        send->SetGain (0.0f);
        m_sends[(size_t) i] = gAudioEngine->AddNode (std::move (send));
        Wire (m_outputNode, 0, 1, m_sends[(size_t) i], true);
        graph->m_effectInserts[(size_t) i].AddSource (m_sends[(size_t) i]);
    }
}

// The bus's own connections, then its instrument (track bus) and effects,
// each kept while a track bus plays it.
void CInsert::ReleaseNodes()
{
    Disconnect();

    if (gAudioEngine == nullptr)
        return;

    if (m_type == trackBus && m_sources[0] != -1)
        gAudioEngine->RemoveNodeIfUnused (m_sources[0]);

    for (const int effect : m_effects)
        if (effect != -1)
            gAudioEngine->RemoveNodeIfUnused (effect);
}

// Positive ids whose node has a processor, in the order sources, output,
// effects, sends.
void CInsert::CollectNodeIds (std::vector<int>& ids) const
{
    const auto take = [&ids] (int nodeId)
    {
        if (nodeId > 0 && gAudioEngine != nullptr && gAudioEngine->GetNodeProcessor (nodeId) != nullptr)
            ids.push_back (nodeId);
    };

    for (const int source : m_sources)
        take (source);
    take (m_outputNode);
    for (const int effect : m_effects)
        take (effect);
    for (const int send : m_sends)
        take (send);
}

// The attributes in their fixed order; sources packed, holes dropped.
std::unique_ptr<juce::XmlElement> WriteInsert (const CInsert& bus)
{
    auto element = std::make_unique<juce::XmlElement> ("INSERT");

    if (bus.m_name.isNotEmpty())
        element->setAttribute ("name", bus.m_name);

    element->setAttribute ("type", bus.m_type);
    element->setAttribute ("outputNode", bus.m_outputNode);
    element->setAttribute ("byPass", bus.m_bypass ? 1 : 0);
    element->setAttribute ("leftChannel", bus.m_leftChannel);
    element->setAttribute ("rightChannel", bus.m_rightChannel);

    juce::Array<int> sources;
    for (const int source : bus.m_sources)
        if (source != -1)
            sources.add (source);

    element->setAttribute ("numSrcNodes", sources.size());
    for (int i = 0; i < sources.size(); ++i)
        element->setAttribute ("srcNode-" + juce::String (i), sources[i]);

    for (int i = 0; i < CInsert::NUM_EFFECT_SLOTS; ++i)
        element->setAttribute ("effectNode-" + juce::String (i), bus.m_effects[(size_t) i]);
    for (int i = 0; i < CInsert::NUM_EFFECT_SLOTS; ++i)
        element->setAttribute ("effectbyPass-" + juce::String (i), bus.m_effectBypass[(size_t) i] ? 1 : 0);
    for (int i = 0; i < CInsert::NUM_SENDS; ++i)
        element->setAttribute ("sendNode-" + juce::String (i), bus.m_sends[(size_t) i]);
    for (int i = 0; i < CInsert::NUM_CONTROLLERS; ++i)
        element->setAttribute ("midiCtrl-" + juce::String (bus.m_controllerNumbers[(size_t) i]),
                               bus.m_controllerValues[(size_t) i]);

    return element;
}

// Every attribute with its default when missing; a track bus whose
// instrument was not made again loses it.
void ReadInsert (CInsert& bus, const juce::XmlElement& element)
{
    if (! AsciiCase::Equal (element.getTagName(), "INSERT"))
        return;

    bus.Disconnect();
    bus.m_midiOnly = false;   // the file's sources are the ones played
    bus.m_name = element.getStringAttribute ("name");
    bus.m_type = element.getIntAttribute ("type", -1);
    bus.m_outputNode = ReadNodeId (element, "outputNode");
    bus.m_bypass = element.getBoolAttribute ("byPass", false);
    bus.m_leftChannel = element.getIntAttribute ("leftChannel", 0);
    bus.m_rightChannel = element.getIntAttribute ("rightChannel", 1);

    const int count = element.getIntAttribute ("numSrcNodes", 0);
    for (int i = 0; i < CInsert::MAX_SOURCES; ++i)
        bus.m_sources[(size_t) i] = i < count ? ReadNodeId (element, "srcNode-" + juce::String (i)) : -1;

    for (int i = 0; i < CInsert::NUM_EFFECT_SLOTS; ++i)
    {
        bus.m_effects[(size_t) i] = ReadNodeId (element, "effectNode-" + juce::String (i));
        bus.m_effectBypass[(size_t) i] = element.getBoolAttribute ("effectbyPass-" + juce::String (i), false);
    }

    for (int i = 0; i < CInsert::NUM_SENDS; ++i)
        bus.m_sends[(size_t) i] = ReadNodeId (element, "sendNode-" + juce::String (i));

    for (int i = 0; i < CInsert::NUM_CONTROLLERS; ++i)
        bus.m_controllerValues[(size_t) i] = element.getIntAttribute (
            "midiCtrl-" + juce::String (bus.m_controllerNumbers[(size_t) i]), bus.m_controllerValues[(size_t) i]);

    if (bus.m_type == CInsert::trackBus && gAudioEngine != nullptr
        && gAudioEngine->GetNodeProcessor (bus.m_sources[0]) == nullptr)
    {
        if (auto* graph = BusGraph())
            graph->removeIllegalConnections();
        bus.m_sources[0] = -1;
    }

    bus.Connect();
}
