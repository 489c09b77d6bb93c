// The audio engine on the silent device with fake MIDI ports: what start-up
// and exit send and open, the port list, the device records kept in
// "Audio.settings", the player's millisecond clock, the play head, the score
// graph slots and the routing of messages by port id, also while another
// thread sends and the message thread changes the graph.

#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/Metronome.h"
#include "audio/CGMProcessor.h"
#include "audio/CMidi.h"
#include "audio/COutputProcessor.h"
#include "audio/CPluginNode.h"
#include "audio/TapeDeckSeams.h"
#include "platform/AudioSystem.h"
#include "platform/CSilentAudioDevice.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "support/CCaptureMidi.h"
#include "support/CStubPluginInstance.h"
#include "support/FakeAudioSystem.h"
#include "support/GMSoundsFolder.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace
{
    using TBytes = std::vector<std::vector<int>>;

    // A hub that counts the sequencer's millisecond ticks.
    class CTickCountingMidi : public CCaptureMidi
    {
    public:
        void ClockTick() override { ++ticks; }
        std::atomic<int> ticks { 0 };
    };

    // A plug-in instance that keeps the MIDI of every block it plays, with
    // the block's number, and says nothing else about itself.
    class CMidiKeepingPlugin : public CStubPluginInstance
    {
    public:
        struct TEvent
        {
            int block = 0;
            int sample = 0;
            std::vector<int> bytes;
        };

        CMidiKeepingPlugin() : CStubPluginInstance ("Keeper") {}

        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer& midi) override
        {
            const std::lock_guard<std::mutex> guard (lock);

            for (const auto metadata : midi)
                events.push_back ({ blocks, metadata.samplePosition,
                                    std::vector<int> (metadata.data, metadata.data + metadata.numBytes) });
            ++blocks;
        }

        std::mutex lock;
        std::vector<TEvent> events;
        int blocks = 0;
    };

    class CAudioEngineTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_root = TestEnvironment::MakeTempFolder ("engine");
            CSystemFolders::PointAt (m_root);
            SetProgramNames ("Kestrelbay", "Staverly 5");
            gAudioEngineLinks.runAudioSetupDialog = [this] (juce::AudioDeviceManager& manager)
            {
                ++m_dialogs;
                if (m_onDialog)
                    m_onDialog (manager);
            };
        }

        void TearDown() override { ResetProgramGlobals(); }

        // The engine on the fake machine with these outputs and inputs.
        CAudioEngine& Start (const juce::StringArray& outputs, const juce::StringArray& inputs = {})
        {
            m_system = std::make_unique<FakeAudioSystem> (outputs, inputs);
            m_system->Install();
            new CAudioEngine();
            return *gAudioEngine;
        }

        juce::File SettingsFile() const { return GetUserDataFile ("Audio.settings"); }

        // Renders blocks on the silent device, as the sound card would.
        static void RenderBlocks (int count)
        {
            ASSERT_NE (CSilentAudioDevice::GetOpen(), nullptr);
            EXPECT_EQ (CSilentAudioDevice::GetOpen()->RenderBlocks (count), count);
        }

        // Wraps a MIDI keeping instance into a node at that id of the current
        // graph; null when the id was taken (the instance is gone then).
        static CMidiKeepingPlugin* AddKeeper (CAudioEngine& engine, int nodeId)
        {
            auto plugin = std::make_unique<CMidiKeepingPlugin>();
            auto* keeper = plugin.get();
            const int added = engine.AddNode (std::make_unique<CPluginNode> (std::move (plugin)), nodeId);
            EXPECT_EQ (added, nodeId);
            return added == nodeId ? keeper : nullptr;
        }

        juce::File m_root;
        std::unique_ptr<FakeAudioSystem> m_system;
        int m_dialogs = 0;
        std::function<void (juce::AudioDeviceManager&)> m_onDialog;
    };
}

// A first start with no settings file: no dialog, the silent device at its
// 44100 Hz, no known plug-in, the default folders, and every output but the
// "GS Wavetable" one a port from 2 on, opened.
TEST_F (CAudioEngineTest, AFirstStartListsThePortsAndOpensTheDefaultDevice)
{
    ASSERT_FALSE (SettingsFile().exists());
    auto& engine = Start ({ "A", "B", "XY GS Wavetable Synth", "C" });

    EXPECT_EQ (m_dialogs, 0);
    EXPECT_EQ (engine.GetSampleRate(), 44100.0f);
    EXPECT_EQ (engine.GetPluginList().getNumTypes(), 0);
    EXPECT_EQ (engine.GetVstFolders().toString(), DefaultPluginFolders (true).toString());
    EXPECT_EQ (engine.GetVst3Folders().toString(), DefaultPluginFolders (false).toString());
    EXPECT_EQ (engine.GetPortNames(), (juce::StringArray { "GM Player 1", "GM Player 2", "A", "B", "C" }));
    EXPECT_EQ (m_system->openedOutputs, (std::vector<juce::String> { "A", "B", "C" }));

    // Port p is entry p + 2 of the outputs.
    for (const auto& [port, name] : std::vector<std::pair<int, juce::String>> { { 2, "A" }, { 3, "B" }, { 4, "C" } })
    {
        engine.RouteMidiEvent (port, 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
        EXPECT_EQ (m_system->Output (name)->Messages(), (TBytes { { 0x90, 60, 100 } })) << port;
    }

    EXPECT_TRUE (m_system->Output ("XY GS Wavetable Synth")->Messages().empty());
}

// A settings file that cannot be read shows the set-up dialog once and opens
// every MIDI input; a changed device is kept in "audioDeviceState" and its
// rate is the engine's.
TEST_F (CAudioEngineTest, AnUnreadableSettingsFileShowsTheSetupDialogAndOpensEveryInput)
{
    SettingsFile().getParentDirectory().createDirectory();
    ASSERT_TRUE (SettingsFile().replaceWithText ("not a settings file"));
    m_onDialog = [] (juce::AudioDeviceManager& manager)
    {
        auto setup = manager.getAudioDeviceSetup();
        setup.sampleRate = 48000.0;
        setup.bufferSize = 960;
        EXPECT_TRUE (manager.setAudioDeviceSetup (setup, true).isEmpty());
    };

    auto& engine = Start ({}, { "Keys", "Pads" });

    EXPECT_EQ (m_dialogs, 1);
    EXPECT_EQ (engine.GetSampleRate(), 48000.0f);
    EXPECT_EQ (CSilentAudioDevice::GetOpen()->getCurrentBufferSizeSamples(), 960);
    const auto state = engine.GetSettings().getXmlValue ("audioDeviceState");
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getDoubleAttribute ("audioDeviceRate"), 48000.0);
    EXPECT_EQ (m_system->inputCalls,
               (std::vector<std::pair<juce::String, bool>> { { "Keys", true }, { "Pads", true }, { "Keys", true }, { "Pads", true } }));
}

// Local control off goes to every open output once at start, local control
// on once at exit, each only when its preference is on.
TEST_F (CAudioEngineTest, LocalControlIsSentAtStartAndExitWhenAsked)
{
    struct TCase
    {
        bool localOff, localOn;
        TBytes expected;
    };
    const TCase cases[] = {
        { false, false, {} },
        { true, false, { { 0xB0, 0x7A, 0x00 } } },
        { false, true, { { 0xB0, 0x7A, 0x7F } } },
        { true, true, { { 0xB0, 0x7A, 0x00 }, { 0xB0, 0x7A, 0x7F } } },
    };

    for (const auto& c : cases)
    {
        gPrefs.m_localOff = c.localOff;
        gPrefs.m_localOn = c.localOn;
        Start ({ "A", "B" });
        DeleteAudioEngine();

        for (const char* name : { "A", "B" })
            EXPECT_EQ (m_system->Output (name)->Messages(), c.expected) << name << c.localOff << c.localOn;
    }
}

// The metronome's sampler is a further callback of the device from start to
// exit: a click queued between blocks sounds in the device's output beside
// the player, and the engine's end takes the metronome with it.
TEST_F (CAudioEngineTest, TheMetronomeSoundsBesideThePlayer)
{
    Start ({});
    ASSERT_NE (GetMetronomeSource(), nullptr);
    RenderBlocks (2);
    EXPECT_EQ (CSilentAudioDevice::GetOpen()->GetLastBlock().getMagnitude (0, 0, 512), 0.0f);

    SetMetronome (1920, 480, 0);
    MetronomeTick();
    float loudest = 0.0f;
    for (int block = 0; block < 3; ++block)
    {
        RenderBlocks (1);
        loudest = std::max (loudest, CSilentAudioDevice::GetOpen()->GetLastBlock().getMagnitude (0, 0, 512));
    }
    EXPECT_GT (loudest, 0.0f);

    DeleteAudioEngine();
    EXPECT_EQ (GetMetronomeSource(), nullptr);
}

// All notes off with no score graph still reaches the 16 channels of every
// output and passes the two built-in ports by.
TEST_F (CAudioEngineTest, AllNotesOffReachesEveryOutputWithoutAGraph)
{
    auto& engine = Start ({ "A", "B" });
    ASSERT_EQ (engine.GetCurrentGraph(), nullptr);
    engine.SendAllNotesOff();

    TBytes expected;
    for (int channel = 0; channel < 16; ++channel)
        expected.push_back ({ 0xB0 + channel, 123, 0 });

    EXPECT_EQ (m_system->Output ("A")->Messages(), expected);
    EXPECT_EQ (m_system->Output ("B")->Messages(), expected);
}

// More outputs than ports: listing stops at port 253, which is the last
// entry of the outputs; port 254 and the ports up to 1999 go nowhere.
TEST_F (CAudioEngineTest, ThreeHundredOutputsStopAtPort253)
{
    juce::StringArray names;
    for (int i = 0; i < 300; ++i)
        names.add ("Out " + juce::String (i));

    auto& engine = Start (names);
    ASSERT_EQ (engine.GetPortNames().size(), 254);
    EXPECT_EQ (engine.GetPortNames()[253], "Out 251");
    EXPECT_EQ (m_system->openedOutputs.size(), 252u);
    EXPECT_NE (engine.GetOutput (255), nullptr);

    for (const int port : { 253, 254, 1999 })
        engine.RouteMidiEvent (port, 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));

    EXPECT_EQ (m_system->Output ("Out 251")->Messages().size(), 1u);
    EXPECT_TRUE (m_system->Output ("Out 252")->Messages().empty());
}

// The device's blocks drive the clock: at 44100 Hz a millisecond is 44.1
// samples, so a first 512-sample block ticks 11 times and leaves 26.9, the
// next ticks 12 times; stopped, the ticks are used up without effect.
TEST_F (CAudioEngineTest, TheDeviceTicksTheSequencerOncePerMillisecond)
{
    auto& engine = Start ({});
    CTickCountingMidi hub;
    gPlaying = true;

    RenderBlocks (1);
    EXPECT_EQ (hub.ticks, 11);
    EXPECT_NEAR (engine.GetPlayer().GetSampleAccumulator(), 26.9f, 1e-3f);
    RenderBlocks (1);
    EXPECT_EQ (hub.ticks, 23);

    gPlaying = false;
    RenderBlocks (10);
    EXPECT_EQ (hub.ticks, 23);
    gPlaying = true;
    RenderBlocks (100);   // 14.1 samples were left: 51214.1 samples hold 1161 ms
    EXPECT_EQ (hub.ticks, 23 + 1161);
}

// Without a device rate nothing ticks, whatever playback says.
TEST_F (CAudioEngineTest, APlayerWithoutRateNeverTicks)
{
    std::atomic<float> rate { 0.0f };
    CAudioProcessorPlayer player (rate);
    CSilentAudioDevice device;
    device.open ({}, 3, 44100.0, 512);
    player.audioDeviceAboutToStart (&device);
    CTickCountingMidi hub;
    gPlaying = true;
    juce::AudioBuffer<float> buffer (2, 512);
    const juce::AudioIODeviceCallbackContext context;

    for (int i = 0; i < 10; ++i)
        player.audioDeviceIOCallbackWithContext (nullptr, 0, buffer.getArrayOfWritePointers(), 2, 512, context);

    EXPECT_EQ (hub.ticks, 0);
    EXPECT_EQ (player.GetSampleAccumulator(), 0.0f);
    player.audioDeviceStopped();
}

// The play head: a new graph reports 120 BPM, 4/4 and 24 fps; the tempo and
// meter follow the sequencer, the frame rate the score's code (5 keeps the
// last); the position comes from the clock; an export records.
TEST_F (CAudioEngineTest, ThePlayHeadReportsTempoMeterFrameRateAndPosition)
{
    auto& engine = Start ({});
    engine.SetTempoAndMeter (9000, 3, 8, 2);
    ASSERT_GE (engine.CreateScoreGraph(), 0);

    using FR = juce::AudioPlayHead::FrameRateType;
    auto position = engine.GetCurrentGraph()->getPlayHead()->getPosition();
    ASSERT_TRUE (position.hasValue());
    EXPECT_EQ (*position->getBpm(), 120.0);
    EXPECT_EQ (position->getTimeSignature()->numerator, 4);
    EXPECT_EQ (position->getTimeSignature()->denominator, 4);
    EXPECT_EQ (position->getFrameRate()->getType(), FR::fps24);

    const std::pair<int, FR> codes[] = {
        { 0, FR::fps24 }, { 1, FR::fps24 }, { 2, FR::fps25 }, { 3, FR::fps2997drop }, { 4, FR::fps30 },
        { 5, FR::fps30 }, { -1, FR::fps30 },
    };
    for (const auto& [code, expected] : codes)
    {
        engine.SetTempoAndMeter (13550, 6, 8, code);
        EXPECT_EQ (engine.GetPlayHead().getPosition()->getFrameRate()->getType(), expected) << code;
    }
    EXPECT_EQ (*engine.GetPlayHead().getPosition()->getBpm(), 135.5);
    EXPECT_EQ (engine.GetPlayHead().getPosition()->getTimeSignature()->numerator, 6);

    gSongTime = 1500.0;
    gMidiClockCount = 36.0;
    gPlaying = true;
    position = engine.GetPlayHead().getPosition();
    EXPECT_EQ (*position->getTimeInSeconds(), 1.5);
    EXPECT_EQ (*position->getTimeInSamples(), 66150);
    EXPECT_EQ (*position->getPpqPosition(), 1.5);
    EXPECT_TRUE (position->getIsPlaying());
    EXPECT_FALSE (position->getIsRecording());
    EXPECT_FALSE (position->getIsLooping());

    gAudioExporting = true;
    EXPECT_TRUE (engine.GetPlayHead().getPosition()->getIsRecording());
    gAudioExporting = false;
    gPlayState = 2;
    EXPECT_TRUE (engine.GetPlayHead().getPosition()->getIsRecording());
}

// Five graphs take slots 0-4, a sixth gets -1, and a freed slot is taken
// again; each new graph has an audio output and two GM Player nodes playing
// to it, each with program 0 queued on its 16 channels.
TEST_F (CAudioEngineTest, ScoreGraphsTakeFiveSlotsWithTheirDefaultNodes)
{
    auto& engine = Start ({});

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (engine.CreateScoreGraph(), i);
    EXPECT_EQ (engine.CreateScoreGraph(), -1);

    engine.DeleteScoreGraph (2);
    EXPECT_EQ (engine.GetScoreGraph (2), nullptr);
    EXPECT_EQ (engine.CreateScoreGraph(), 2);

    auto* graph = engine.GetCurrentGraph();
    ASSERT_EQ (graph, engine.GetScoreGraph (2));
    // The audio output, the master's and four effect buses' output
    // processors, the two GM Players.
    EXPECT_EQ (graph->getNumNodes(), 8);
    EXPECT_TRUE (graph->m_trackInserts.empty() && graph->m_groupInserts.empty());
    ASSERT_EQ (graph->m_effectInserts.size(), 4u);
    using NodeID = juce::AudioProcessorGraph::NodeID;
    const auto id = [] (int node) { return NodeID ((juce::uint32) node); };
    const auto wired = [&] (int from, int to)
    {
        return graph->isConnected ({ { id (from), 0 }, { id (to), 0 } }) && graph->isConnected ({ { id (from), 1 }, { id (to), 1 } });
    };
    auto* master = graph->GetInsert (7, 0);
    ASSERT_EQ (master, &graph->m_masterInsert);
    EXPECT_EQ (master->m_type, CInsert::masterBus);
    EXPECT_TRUE (wired (master->m_outputNode, graph->m_audioOutputNode));

    for (const auto& effect : graph->m_effectInserts)
    {
        EXPECT_EQ (effect.m_type, CInsert::effectBus);
        EXPECT_NE (dynamic_cast<COutputProcessor*> (engine.GetNodeProcessor (effect.m_outputNode)), nullptr);
        EXPECT_TRUE (wired (effect.m_outputNode, master->m_outputNode));
    }

    for (const int index : { 0, 1 })
    {
        auto* gm = dynamic_cast<CGMProcessor*> (engine.GetNodeProcessor (graph->m_gmPlayerNode[index]));
        ASSERT_NE (gm, nullptr) << index;
        EXPECT_EQ (gm->GetNumPendingEvents(), 16);
        EXPECT_TRUE (wired (graph->m_gmPlayerNode[index], master->m_outputNode)) << index;
    }
}

// What the mixer asks of the current graph: nothing and no answer without
// one; then its output node, master and effect buses, nodes and their
// channels, connections made, refused twice, removed and cleared, and the
// group buses sourced, appended, copied and exchanged whole.
TEST_F (CAudioEngineTest, TheCurrentGraphsBusesAndWiring)
{
    auto& engine = Start ({});
    EXPECT_EQ (engine.GetAudioOutputNode(), -1);
    EXPECT_EQ (engine.GetMasterInsert(), nullptr);
    EXPECT_EQ (engine.GetNumEffectInserts(), 0);
    EXPECT_FALSE (engine.AddConnection (1, 0, 2, 0));
    EXPECT_FALSE (engine.DisconnectNode (1));
    EXPECT_EQ (engine.AppendGroupInsert (CInsert()), -1);
    EXPECT_TRUE (engine.CopyGroupInserts().empty());

    ASSERT_EQ (engine.CreateScoreGraph(), 0);
    auto* graph = engine.GetCurrentGraph();
    const int gm0 = graph->m_gmPlayerNode[0];
    const int gm1 = graph->m_gmPlayerNode[1];
    EXPECT_EQ (engine.GetAudioOutputNode(), graph->m_audioOutputNode);
    EXPECT_EQ (engine.GetMasterInsert(), &graph->m_masterInsert);
    EXPECT_EQ (engine.GetNumEffectInserts(), 4);
    EXPECT_EQ (engine.GetEffectInsert (3), &graph->m_effectInserts[3]);
    EXPECT_EQ (engine.GetEffectInsert (4), nullptr);
    EXPECT_EQ (engine.GetEffectInsert (-1), nullptr);
    EXPECT_TRUE (engine.NodeHasProcessor (gm0));
    EXPECT_FALSE (engine.NodeHasProcessor (4095));
    EXPECT_EQ (engine.GetNumOutputChannels (gm0), 2);
    EXPECT_EQ (engine.GetNumOutputChannels (4095), 0);

    const int effectOutput = graph->m_effectInserts[0].m_outputNode;
    EXPECT_TRUE (engine.AddConnection (gm0, 0, effectOutput, 0));
    EXPECT_FALSE (engine.AddConnection (gm0, 0, effectOutput, 0));
    EXPECT_FALSE (engine.AddConnection (gm0, 0, 4095, 0));
    EXPECT_TRUE (engine.RemoveConnection (gm0, 0, effectOutput, 0));
    EXPECT_FALSE (engine.RemoveConnection (gm0, 0, effectOutput, 0));
    EXPECT_TRUE (engine.DisconnectNode (gm1));
    EXPECT_FALSE (engine.DisconnectNode (gm1));
    for (const auto& connection : graph->getConnections())
        EXPECT_NE (connection.source.nodeID.uid, (juce::uint32) gm1);

    ASSERT_EQ (engine.AddGroupBus(), 0);
    engine.AddGroupSource (gm1, 0);
    engine.AddGroupSource (gm1, 5);
    EXPECT_EQ (graph->m_groupInserts[0].m_sources[0], gm1);
    CInsert saved = graph->m_groupInserts[0];
    saved.m_name = "Strings";
    EXPECT_EQ (engine.AppendGroupInsert (saved), 1);
    ASSERT_NE (engine.GetGroupInsert (1), nullptr);
    EXPECT_EQ (engine.GetGroupInsert (1)->GetName(), "Strings");
    EXPECT_EQ (engine.GetGroupInsert (2), nullptr);

    auto copy = engine.CopyGroupInserts();
    EXPECT_EQ (copy.size(), 2u);
    std::vector<CInsert> other;
    engine.SwapGroupInserts (other);
    EXPECT_TRUE (graph->m_groupInserts.empty());
    EXPECT_EQ (other.size(), 2u);
    engine.SwapGroupInserts (other);
    EXPECT_EQ (graph->m_groupInserts.size(), 2u);
}

// A duplicate is a fresh instance of the node's plug-in in a node of its
// own: nothing of the original's queue or connections comes with it; what
// is not a plug-in node gives -1.
TEST_F (CAudioEngineTest, ADuplicatedNodeIsAFreshInstanceOfItsPlugin)
{
    auto& engine = Start ({});
    ASSERT_EQ (engine.CreateScoreGraph(), 0);
    auto* graph = engine.GetCurrentGraph();
    const int original = graph->m_gmPlayerNode[0];
    const int nodes = graph->getNumNodes();

    const int copy = engine.DuplicatePluginNode (original);

    ASSERT_GT (copy, 0);
    EXPECT_NE (copy, original);
    EXPECT_EQ (graph->getNumNodes(), nodes + 1);
    auto* gm = dynamic_cast<CGMProcessor*> (engine.GetNodeProcessor (copy));
    ASSERT_NE (gm, nullptr);
    EXPECT_EQ (gm->GetNumPendingEvents(), 0);
    EXPECT_FALSE (graph->getConnections().empty());
    for (const auto& connection : graph->getConnections())
        EXPECT_TRUE (connection.source.nodeID.uid != (juce::uint32) copy && connection.destination.nodeID.uid != (juce::uint32) copy);

    for (const int node : { -1, 0, 4095 })
        EXPECT_EQ (engine.DuplicatePluginNode (node), -1) << node;
    EXPECT_EQ (graph->getNumNodes(), nodes + 1);
}

// A node is reached by 2000 + id and 3000 + id (of the low 16 bits), and
// plays the message at sample 0 of the block after the send; the GM Player
// ports reach the graph's players; after the graph is deleted port 0 finds
// nothing.
TEST_F (CAudioEngineTest, MessagesReachGraphNodesAtTheStartOfTheNextBlock)
{
    auto& engine = Start ({});
    ASSERT_EQ (engine.CreateScoreGraph(), 0);
    auto* keeper = AddKeeper (engine, 25);
    ASSERT_NE (keeper, nullptr);
    RenderBlocks (1);

    engine.RouteMidiEvent (2025, 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    engine.RouteMidiEvent (3025 + 0x10000, 0, juce::MidiMessage::noteOn (2, 62, (juce::uint8) 90));
    engine.RouteMidiEvent (2026, 0, juce::MidiMessage::noteOn (3, 64, (juce::uint8) 80));
    RenderBlocks (1);

    {
        const std::lock_guard<std::mutex> guard (keeper->lock);
        ASSERT_EQ (keeper->events.size(), 2u);
        EXPECT_EQ (keeper->events[0].block, 1);
        EXPECT_EQ (keeper->events[0].sample, 0);
        EXPECT_EQ (keeper->events[0].bytes, (std::vector<int> { 0x90, 60, 100 }));
        EXPECT_EQ (keeper->events[1].sample, 0);
        EXPECT_EQ (keeper->events[1].bytes, (std::vector<int> { 0x91, 62, 90 }));
    }

    auto* gm = dynamic_cast<CGMProcessor*> (engine.GetNodeProcessor (engine.GetCurrentGraph()->m_gmPlayerNode[1]));
    ASSERT_NE (gm, nullptr);
    engine.RouteMidiEvent (1, 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    EXPECT_EQ (gm->GetNumPendingEvents(), 1);

    engine.DeleteScoreGraph (0);
    EXPECT_EQ (engine.GetCurrentGraph(), nullptr);
    engine.RouteMidiEvent (0, 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    engine.RouteMidiEvent (2025, 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    RenderBlocks (1);
}

// A second thread sends to the nodes and renders while the message thread
// adds and removes them: no node is used after it was freed (the
// sanitizers watch).
TEST_F (CAudioEngineTest, SendingWhileNodesComeAndGoIsSafe)
{
    auto& engine = Start ({});
    ASSERT_EQ (engine.CreateScoreGraph(), 0);
    std::atomic<bool> done { false };

    std::thread sender ([&]
    {
        auto* device = CSilentAudioDevice::GetOpen();

        while (! done)
        {
            for (int port = 2040; port <= 2044; ++port)
                engine.RouteMidiEvent (port, 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));

            engine.RouteMidiEvent (0, 0, juce::MidiMessage::allNotesOff (1));
            device->RenderBlocks (1);
        }
    });

    for (int round = 0; round < 200; ++round)
    {
        const int id = 40 + round % 5;
        ASSERT_NE (AddKeeper (engine, id), nullptr);
        engine.RemovePluginNode (id == 40 ? 44 : id - 1);
    }

    done = true;
    sender.join();
}

// "midiDeviceState": a saved input that is attached is opened with its
// saved names, one that is not is kept as absent and disabled; a saved port
// name reaches its port; saving writes the inputs, then the outputs with the
// two built-in ports first as "General MIDI".
TEST_F (CAudioEngineTest, TheMidiDeviceStateIsMergedWithTheDevicesPresentAndSaved)
{
    {
        juce::PropertiesFile settings (SettingsFile(), GetSettingsOptions());
        auto state = juce::parseXML (R"(<midiDeviceState>
            <Inputs><Device enabled="1" name="Keys" userName="Main keyboard"/>
                    <Device enabled="1" name="Unplugged" userName="Old pads"/></Inputs>
            <Outputs><Device enabled="1" name="B" userName="Synth"/></Outputs></midiDeviceState>)");
        settings.setValue ("midiDeviceState", state.get());
        ASSERT_TRUE (settings.save());
    }

    auto& engine = Start ({ "A", "B" }, { "Keys", "Pads" });

    ASSERT_EQ (gMidiInputRecords.size(), 3u);
    EXPECT_TRUE (gMidiInputRecords[0].present && gMidiInputRecords[0].enabled);
    EXPECT_EQ (gMidiInputRecords[0].userName, "Main keyboard");
    EXPECT_EQ (gMidiInputRecords[2].name, "Unplugged");
    EXPECT_FALSE (gMidiInputRecords[2].present || gMidiInputRecords[2].enabled);
    EXPECT_EQ (gMidiInputRecords[2].userName, "Old pads");
    EXPECT_EQ (m_system->inputCalls, (std::vector<std::pair<juce::String, bool>> { { "Keys", true }, { "Pads", true } }));

    ASSERT_EQ (gMidiOutputRecords.size(), 4u);
    EXPECT_EQ (gMidiOutputRecords[1].userName, "General MIDI");
    EXPECT_EQ (gMidiOutputRecords[3].name, "B");
    EXPECT_EQ (gMidiOutputRecords[3].userName, "Synth");

    auto inputs = gMidiInputRecords;
    inputs[1].enabled = false;
    m_system->inputCalls.clear();
    engine.SaveMidiDeviceState (inputs, gMidiOutputRecords);
    EXPECT_EQ (m_system->inputCalls,
               (std::vector<std::pair<juce::String, bool>> { { "Keys", true }, { "Pads", false }, { "Unplugged", false } }));

    const auto saved = engine.GetSettings().getXmlValue ("midiDeviceState");
    ASSERT_NE (saved, nullptr);
    ASSERT_EQ (saved->getNumChildElements(), 2);
    EXPECT_EQ (saved->getChildElement (0)->getTagName(), "Inputs");
    const auto* outputs = saved->getChildElement (1);
    EXPECT_EQ (outputs->getTagName(), "Outputs");
    ASSERT_EQ (outputs->getNumChildElements(), 4);
    EXPECT_EQ (outputs->getChildElement (0)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               R"(<Device enabled="1" name="GM Player 1" userName="General MIDI"/>)");
    EXPECT_EQ (outputs->getChildElement (1)->getStringAttribute ("name"), "GM Player 2");
    EXPECT_EQ (saved->getChildElement (0)->getChildElement (1)->getIntAttribute ("enabled", -1), 0);
}

// The whole way from a port to the sound card: a note sent to port 0 is
// played by the first GM Player with the set-up's bank, passes the master
// bus and reaches the device's outputs; muting the master bus silences it.
TEST_F (CAudioEngineTest, ANoteSentToTheFirstGMPortSoundsAtTheDevice)
{
    if (! TGMSoundsFolder::InstalledBank().existsAsFile())
        GTEST_SKIP() << "the set-up's bank (timgm6mb-soundfont) is not installed";

    TGMSoundsFolder folder (TGMSoundsFolder::InstalledBank());
    auto& engine = Start ({});
    ASSERT_EQ (engine.CreateScoreGraph(), 0);
    auto* device = CSilentAudioDevice::GetOpen();
    const auto loudest = [device] (int blocks)
    {
        float peak = 0.0f;
        for (int i = 0; i < blocks; ++i)
        {
            device->RenderBlocks (1);
            peak = std::max ({ peak, device->GetLastBlock().getMagnitude (0, 0, 512),
                               device->GetLastBlock().getMagnitude (1, 0, 512) });
        }
        return peak;
    };

    EXPECT_EQ (loudest (5), 0.0f);
    engine.RouteMidiEvent (0, 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    EXPECT_GT (loudest (20), 0.01f);

    engine.GetCurrentGraph()->m_masterInsert.SetMute (true);
    device->RenderBlocks (1);
    EXPECT_EQ (loudest (5), 0.0f);
    DeleteAudioEngine();
}

// A score's graph of the program's own processors comes to rest on the
// silent device once it has been quiet; an outside plug-in in it (which
// may sound of itself) keeps it running and playing every block.
TEST_F (CAudioEngineTest, OnlyAGraphOfOwnProcessorsRests)
{
    auto& engine = Start ({});
    ASSERT_EQ (engine.CreateScoreGraph(), 0);
    auto* device = CSilentAudioDevice::GetOpen();
    ASSERT_NE (device, nullptr);
    const int quietBlocks = (int) std::ceil (CAudioProcessorPlayer::REST_AFTER_SECONDS * device->getCurrentSampleRate()
                                             / device->getCurrentBufferSizeSamples()) + 3;

    RenderBlocks (quietBlocks);
    EXPECT_TRUE (engine.GetPlayer().IsResting());

    auto* keeper = AddKeeper (engine, 3000);
    ASSERT_NE (keeper, nullptr);
    RenderBlocks (4 * quietBlocks);
    EXPECT_FALSE (engine.GetPlayer().IsResting());
    {
        const std::lock_guard<std::mutex> guard (keeper->lock);
        EXPECT_EQ (keeper->blocks, 4 * quietBlocks);
    }
    DeleteAudioEngine();
}
