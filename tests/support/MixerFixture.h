#pragma once

// The mixer on a real engine: a score graph on the fake audio system, a
// laid-out main score whose tracks play on the first built-in player (one
// channel each), and the mixer view and info column with their links, laid
// out at the lower container's height. Tests reach for a sounding
// instrument when a strip's audio path matters.

#include "support/FakeAudioSystem.h"
#include "ui/mixer/CMixerInfo.h"
#include "ui/mixer/CMixerView.h"

#include <gtest/gtest.h>

#include <memory>

class CAudioProcessorGraph;
class CInsert;
class CScore;

class MixerFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The score of that many tracks in place of the first one, laid out;
    // without buses the tracks have none in the graph (the graph rebuilds
    // its order at each connection, so many buses take long to make).
    void Rebuild (int tracks, bool withBuses = true);
    // A new instrument node that sounds a constant 0.25 on both outputs
    // (or the node given), fed to the track's bus as its instrument alone;
    // its node id.
    int GiveInstrument (int track, int node = -1);
    // The track's bus record.
    CInsert& TrackBus (int track);
    // The left channel's peak of the next rendered device block (the
    // message loop run first, for the graph's rebuilds).
    static float RenderPeak();
    // Whether any connection of the graph runs from one node to the other.
    bool Feeds (int from, int to) const;

    FakeAudioSystem m_system { { "B" } };
    CAudioProcessorGraph* m_graph = nullptr;
    std::unique_ptr<CScore> m_score;
    std::unique_ptr<CMixerView> m_view;
    std::unique_ptr<CMixerInfo> m_info;
};
