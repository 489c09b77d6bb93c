#include "support/MixerFixture.h"

#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/CAudioProcessorGraph.h"
#include "audio/CInsert.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "platform/CSilentAudioDevice.h"
#include "support/CStubPluginInstance.h"
#include "support/LoopUntil.h"
#include "support/ScoreFixture.h"
#include "support/TestAudioEngine.h"
#include "ui/mixer/MixerLinks.h"

namespace
{
    // An instrument holding one tone: 0.25 on both outputs in every block.
    class CToneInstrument : public CStubPluginInstance
    {
    public:
        CToneInstrument() : CStubPluginInstance ("Tone") {}
        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
        {
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.25f, buffer.getNumSamples());
        }
    };
}

// Engine, score of three tracks, mixer.
void MixerFixture::SetUp()
{
    TestAudioEngine::Start (m_system, "mixer", true);
    m_graph = gAudioEngine->GetCurrentGraph();
    ASSERT_NE (m_graph, nullptr);
    m_view = std::make_unique<CMixerView>();
    m_info = std::make_unique<CMixerInfo>();
    InstallMixerLinks (*m_view, *m_info);
    m_view->setSize (10, 500);
    m_info->setSize (280, 500);
    Rebuild (3);
}

// The mixer before the engine and the score.
void MixerFixture::TearDown()
{
    m_info.reset();
    m_view.reset();
    gScore = gMainScore = nullptr;
    if (m_score != nullptr)
        m_score->m_graphIndex = -1;
    ResetProgramGlobals();
    m_score.reset();
}

// See the header.
void MixerFixture::Rebuild (int tracks, bool withBuses)
{
    gScore = gMainScore = nullptr;
    // The graph stays for the next score (a score gives its graph up when
    // it goes).
    if (m_score != nullptr)
        m_score->m_graphIndex = -1;
    m_score = std::make_unique<CScore>();
    ScoreFixture::BuildLaidOut (*m_score, tracks, 2, 2, 1);
    m_score->m_graphIndex = 0;
    gScore = gMainScore = m_score.get();
    for (int t = 0; t < tracks; ++t)
    {
        CTrack& track = *m_score->GetTrack (t);
        track.m_engineTrackIndex = -1;
        if (! withBuses)
            continue;
        track.AllocateInstance();
        track.SetupPlayer (0, 0, t % 16, -1);
    }
    m_view->Layout();
}

// See the header.
int MixerFixture::GiveInstrument (int track, int node)
{
    if (node == -1)
        node = gAudioEngine->AddNode (std::make_unique<CToneInstrument>());
    CTrack& owner = *m_score->GetTrack (track);
    CInsert& bus = TrackBus (track);
    bus.Disconnect();
    bus.m_sources.fill (-1);
    bus.m_playerNode = -1;
    bus.m_midiOnly = false;   // fed by its own instrument now, as a plug-in port leaves it
    bus.Connect();
    bus.AddSource (node);
    for (auto& voice : owner.m_voices)
    {
        voice.deviceId = 2000;
        voice.pluginIndex = node;
    }
    return node;
}

// See the header.
CInsert& MixerFixture::TrackBus (int track)
{
    return *m_score->GetTrack (track)->GetInsert();
}

// See the header.
float MixerFixture::RenderPeak()
{
    // The graph rebuilds its render order on the message thread, from a
    // message its change posted.
    EXPECT_TRUE (LoopUntil::MessagesDelivered());
    auto* device = CSilentAudioDevice::GetOpen();
    if (device == nullptr || device->RenderBlocks (1) != 1)
        return -1.0f;
    const auto& block = device->GetLastBlock();
    return block.getMagnitude (0, 0, block.getNumSamples());
}

// See the header.
bool MixerFixture::Feeds (int from, int to) const
{
    for (const auto& c : m_graph->getConnections())
        if ((int) c.source.nodeID.uid == from && (int) c.destination.nodeID.uid == to)
            return true;
    return false;
}
