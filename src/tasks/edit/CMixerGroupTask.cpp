/*
 * Makes the deletion of a mixer group bus undoable by exchanging saved tracks and bus records with
 * the live ones and rebuilding the audio wiring around the exchange. The constructor has to run
 * while the group still exists, because it reads the plug-in states out of the group's live effect
 * nodes. SwapUndoState then serves undo and redo alike: it unwires, swaps, drops or remakes effect
 * nodes, and wires again. The kept states, keyed by node id, carry the plug-ins from one swap to
 * the next.
 */
#include "tasks/edit/CMixerGroupTask.h"

#include "audio/CAudioEngine.h"
#include "audio/CAudioProcessorGraph.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "tasks/edit/TrackEditLinks.h"

#include <algorithm>

namespace
{
    CAudioProcessorGraph* Graph()
    {
        return gAudioEngine != nullptr ? gAudioEngine->GetCurrentGraph() : nullptr;
    }

    // The output node of a main-score track's bus, -1 none.
    int TrackOutput (const CTrack& track)
    {
        const CInsert* bus = track.GetInsert();
        return bus != nullptr ? static_cast<int> (bus->m_outputNode) : -1;
    }

    bool NodeExists (int node)
    {
        // Ids of 0 and below count as no node, so the -1 of an empty slot is turned away before
        // the engine is asked.
        return node > 0 && gAudioEngine != nullptr && gAudioEngine->GetNodeProcessor (node) != nullptr;
    }
}

// Begun on the main score, the tracks and the array saved, filed.
CMixerGroupTask::CMixerGroupTask (int group)
{
    // Without a main score the task only gets its name: no tracks are saved and no undo entry is
    // filed.
    if (gMainScore != nullptr)
    {
        BeginTask (gMainScore, "Delete Group Bus");
        SaveTracks();
    }
    else
        SetName ("Delete Group Bus");

    if (gAudioEngine != nullptr)
    {
        m_savedGroups = gAudioEngine->CopyGroupInserts();
        if (const CInsert* bus = gAudioEngine->GetGroupInsert (group))
            KeepEffectStates (*bus);
    }

    m_bAddToUndo = true;
    m_bUndoValid = true;
    if (gMainScore != nullptr)
        gMainScore->AddUndoTask (this);
}

// Only members to release.
CMixerGroupTask::~CMixerGroupTask() = default;

// See the header.
void CMixerGroupTask::KeepEffectStates (const CInsert& bus)
{
    CAudioProcessorGraph* graph = Graph();
    if (graph == nullptr)
        return;
    // The state is read from the node itself, so this must run before the node is removed. A later
    // state replaces the one kept under the same id.
    for (const int effect : bus.m_effects)
        if (NodeExists (effect))
            if (auto* node = graph->getNodeForId (juce::AudioProcessorGraph::NodeID ((juce::uint32) effect)))
                if (auto xml = gAudioEngine->CreateNodeXml (*node))
                    m_effectStates[effect] = std::move (xml);
}

// See the header.
void CMixerGroupTask::RestoreEffects (CInsert& bus)
{
    for (auto& effect : bus.m_effects)
    {
        if (effect == -1 || NodeExists (effect))
            continue;
        const auto state = m_effectStates.find (effect);
        // The remade node's id replaces the old one in the bus record; an effect without a kept
        // state leaves its slot at -1.
        effect = state != m_effectStates.end() ? gAudioEngine->CreateNodeFromXml (*state->second) : -1;
    }
}

// See the header.
void CMixerGroupTask::UnwireTracks()
{
    CAudioProcessorGraph* graph = Graph();
    if (graph == nullptr || gMainScore == nullptr)
        return;
    const int masterInput = graph->m_masterInsert.GetInputNode();
    for (int t = 0; t < gMainScore->GetNumTracks(); ++t)
    {
        const int node = TrackOutput (*gMainScore->GetTrack (t));
        if (node <= 0)
            continue;
        // The track is taken off the master and every group, whatever its group number says.
        gAudioEngine->RemoveMasterSource (node);
        gAudioEngine->RemoveConnection (node, 0, masterInput, 0);
        gAudioEngine->RemoveConnection (node, 1, masterInput, 1);
        for (int g = 0; g < (int) graph->m_groupInserts.size(); ++g)
            gAudioEngine->RemoveGroupSource (node, g);
    }
}

// See the header.
void CMixerGroupTask::WireTracks()
{
    CAudioProcessorGraph* graph = Graph();
    if (graph == nullptr || gMainScore == nullptr)
        return;
    for (int t = 0; t < gMainScore->GetNumTracks(); ++t)
    {
        const CTrack& track = *gMainScore->GetTrack (t);
        const int node = TrackOutput (track);
        if (node <= 0)
            continue;
        // With two groups, numbers 0 and 1 go to a group, while -1 or 2 falls through to the
        // master.
        if (juce::isPositiveAndBelow (track.m_groupBus, (int) graph->m_groupInserts.size()))
            gAudioEngine->AddGroupSource (node, track.m_groupBus);
        else
            gAudioEngine->ConnectToMaster (node);
    }
}

// The tracks and the array exchanged; the buses that left lose their
// effect nodes, those that came back get theirs again, then the tracks are
// wired to their buses.
void CMixerGroupTask::SwapUndoState()
{
    // Unwiring comes first because it reads the output nodes and the group count from the records
    // about to be swapped out.
    UnwireTracks();
    if (CAudioProcessorGraph* graph = Graph())
        for (auto& bus : graph->m_groupInserts)
            bus.Disconnect();

    CScoreTask::SwapUndoState();
    if (gAudioEngine != nullptr)
        gAudioEngine->SwapGroupInserts (m_savedGroups);

    if (CAudioProcessorGraph* graph = Graph())
    {
        auto live = [graph] (int node) {
            for (const auto& bus : graph->m_groupInserts)
                if (bus.m_outputNode == node)
                    return true;
            return false;
        };
        // The saved array now holds the buses that were live before the swap. If the second of two
        // groups was deleted, undo finds the remaining one still live and removes nothing; redo
        // finds the second gone, keeps its states and removes its effect nodes.
        for (auto& gone : m_savedGroups)
            if (! live (gone.m_outputNode))
            {
                KeepEffectStates (gone);
                for (const int effect : gone.m_effects)
                    if (NodeExists (effect))
                        gAudioEngine->RemoveGraphNode (effect);
            }
        // Effects are remade before connecting, so each bus record already names its new nodes
        // when Connect runs.
        for (auto& bus : graph->m_groupInserts)
        {
            RestoreEffects (bus);
            bus.Connect();
        }
    }
    WireTracks();

    if (gTrackEditLinks.layoutMixer)
        gTrackEditLinks.layoutMixer();
}
