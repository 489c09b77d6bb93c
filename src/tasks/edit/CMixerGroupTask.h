#pragma once

#include "audio/CInsert.h"
#include "model/score/CScoreTask.h"

#include <map>
#include <memory>
#include <vector>

// The undo record of a deleted group bus ("Delete Group Bus"): the tracks
// (their group assignments) and the whole group-bus array as they were.
// Undo and redo exchange both with the live ones. The engine removes a
// deleted group's effect nodes, so the task keeps each effect's plug-in
// state and makes the nodes again when a record that names them becomes
// live; a record that leaves the array loses its effect nodes again (their
// state kept). After each exchange every track is wired to the bus its
// record names (a group, or the master bus).
class CMixerGroupTask : public CScoreTask
{
public:
    // Saves the tracks, copies the group-bus array and the effects' states
    // of the group about to be deleted, and files itself in the main
    // score's undo list, which owns it from then on.
    explicit CMixerGroupTask (int group);
    ~CMixerGroupTask() override;

    void SwapUndoState() override;

    std::vector<CInsert> m_savedGroups;

private:
    // The plug-in state of every effect of the bus, by node id.
    void KeepEffectStates (const CInsert& bus);
    // Effects whose node has left the graph made again from their state.
    void RestoreEffects (CInsert& bus);
    // Each main-score track's bus taken off the master and group buses, or
    // put on the one its group number names.
    static void UnwireTracks();
    static void WireTracks();

    std::map<int, std::unique_ptr<juce::XmlElement>> m_effectStates;
};
