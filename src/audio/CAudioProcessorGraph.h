#pragma once

#include "audio/CInsert.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// One open score's sound set-up: the framework graph with its mixer buses
// (track, group, four effect buses and the master bus) and the ids of its
// two built-in synthesizer nodes and of its audio output node. Made and
// deleted by the engine, which renders the current one; its bus operations
// work on it while it is current.
class CAudioProcessorGraph : public juce::AudioProcessorGraph
{
public:
    static constexpr int PLAY_BLOCK_SIZE = 960;
    static constexpr double DEFAULT_SAMPLE_RATE = 44100.0;
    static constexpr int NUM_EFFECT_BUSES = 4;

    // Two inputs and outputs, 960-sample blocks at the graph's rate (44100
    // Hz for a new graph), so that processors made before the player
    // prepares it get sensible values; four effect buses and the master bus,
    // without nodes yet.
    CAudioProcessorGraph();
    ~CAudioProcessorGraph() override;

    // A track bus with its output node appended; its index.
    int AddTrackInsert();
    // A group bus (no nodes yet) appended; its index.
    int AddGroupInsert();
    // An effect bus (no nodes) appended; its index.
    int AddEffectInsert();
    // The group bus's nodes released and the bus removed; nothing for an
    // index outside the array.
    void RemoveGroupInsert (int index);
    // Type 0 track, 1 group, 2 effect (null outside the array), any other
    // type the master bus.
    CInsert* GetInsert (int type, int index);

    // While one is held on a graph, the bus operations' changes to it wait
    // to rebuild its play order, and the last hold let go rebuilds it once
    // (on the message thread; the audio thread plays the old order until
    // then). A bus change takes apart and remakes every wire of the bus:
    // rebuilt after each wire, a score of a few tracks took seconds to open.
    class CRebuildHold
    {
    public:
        // No hold for a null graph.
        explicit CRebuildHold (CAudioProcessorGraph* graph);
        ~CRebuildHold();
        CRebuildHold (const CRebuildHold&) = delete;
        CRebuildHold& operator= (const CRebuildHold&) = delete;

    private:
        CAudioProcessorGraph* m_pGraph;
    };

    // How a change made now is to be applied: deferred while a hold is kept
    // (the hold then rebuilds when let go), else at once.
    UpdateKind NextChangeKind();
    // How many times a change through NextChangeKind, or a hold let go,
    // rebuilt the play order at once since the graph was made.
    int GetImmediateRebuilds() const { return m_immediateRebuilds; }

    std::vector<CInsert> m_trackInserts;
    std::vector<CInsert> m_groupInserts;
    std::vector<CInsert> m_effectInserts;
    CInsert m_masterInsert;
    // Node ids of "GM Player 1" and "GM Player 2"; 0 = not made.
    int m_gmPlayerNode[2] = { 0, 0 };
    // Node id of the audio output node; -1 until one is found or made.
    int m_audioOutputNode = -1;

private:
    int m_rebuildHolds = 0;
    bool m_rebuildDeferred = false;
    int m_immediateRebuilds = 0;
};
