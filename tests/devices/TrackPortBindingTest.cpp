// A track's mixer bus bound to built-in players, MIDI outputs, audio nodes
// and plug-in instances in a real score graph, and the engine's answers
// behind the device links (port and plug-in names, the definitions loaded
// when the engine starts).

#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/CInsert.h"
#include "audio/CMidiReceiver.h"
#include "audio/COutputProcessor.h"
#include "commands/CurrentScore.h"
#include "devices/DevicePortLinks.h"
#include "devices/TDeviceDef.h"
#include "devices/TrackPortBinding.h"
#include "model/items/CTrack.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "support/CStubPluginInstance.h"
#include "support/FakeAudioSystem.h"
#include "support/TestAudioEngine.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace
{
    // An instrument with two named MIDI input buses.
    class CTwoBusInstrument : public CStubPluginInstance, public CMidiReceiver
    {
    public:
        using CStubPluginInstance::CStubPluginInstance;
        int getNumMidiInputBuses() override { return 2; }
        juce::String getMidiInputBusName (int bus) override { return bus == 0 ? "Port A" : bus == 1 ? "Port B" : ""; }
    };

    class TrackPortBindingTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CSystemFolders::PointAt (TestEnvironment::MakeTempFolder ("binding"));
            SetProgramNames ("Kestrelbay", "Staverly 5");
            const auto maps = GetSoundMapsFolder();
            maps.createDirectory();
            maps.getChildFile ("start.xml").replaceWithText (
                "<VSTNameDocument name=\"Start Set\"><Device name=\"General MIDI\"></Device></VSTNameDocument>");
            m_system.Install();
            new CAudioEngine();
            ASSERT_EQ (gAudioEngine->CreateScoreGraph(), 0);
            m_graph = gAudioEngine->GetCurrentGraph();
            m_track.SetDefaults (nullptr);
            m_track.m_engineTrackIndex = m_graph->AddTrackInsert();
        }

        void TearDown() override { ResetProgramGlobals(); }

        CInsert& Bus() { return m_graph->m_trackInserts[(size_t) m_track.m_engineTrackIndex]; }

        // The bus's sources in slot order, empty slots left out.
        std::vector<int> Sources()
        {
            std::vector<int> ids;
            std::copy_if (Bus().m_sources.begin(), Bus().m_sources.end(), std::back_inserter (ids), [] (int id) { return id != -1; });
            return ids;
        }

        // Whether every voice names the device (and, unless -2, the node).
        bool VoicesOn (int device, int plugin = -2) const
        {
            return std::all_of (std::begin (m_track.m_voices), std::end (m_track.m_voices), [=] (const TTrackVoice& v) {
                return v.deviceId == device && (plugin == -2 || v.pluginIndex == plugin);
            });
        }

        int AddNode() { return gAudioEngine->AddNode (std::make_unique<COutputProcessor>()); }

        FakeAudioSystem m_system { { "B" } };
        CAudioProcessorGraph* m_graph = nullptr;
        CTrack m_track;
    };
}

// The engine names its ports and plug-ins to the definitions and loads
// them as it starts.
TEST_F (TrackPortBindingTest, EngineAnswersTheDeviceLinks)
{
    juce::PluginDescription synth, verb;
    synth.name = "Synth X";
    synth.descriptiveName = "Synth X Stereo";
    synth.pluginFormatName = "VST3";
    synth.isInstrument = true;
    synth.fileOrIdentifier = "/synth";
    verb.name = "Verb";
    verb.pluginFormatName = "VST";
    verb.fileOrIdentifier = "/verb";
    gAudioEngine->GetPluginList().addType (synth);
    gAudioEngine->GetPluginList().addType (verb);

    EXPECT_EQ (GetPortName (0, false), "GM Player 1");
    EXPECT_EQ (GetPortName (1, true), "General MIDI");
    EXPECT_EQ (GetPortName (2, false), "B");
    EXPECT_EQ (GetPortName (3, false), "");
    EXPECT_EQ (FindMidiOutputByName ("B"), 2);
    EXPECT_EQ (GetPortName (kFirstPluginPort, false), "Synth X (VST3)");
    EXPECT_EQ (GetPortName (kFirstPluginPort, true), "Synth X Stereo (VST3)");
    EXPECT_EQ (GetPortName (kFirstPluginPort + 1, false), "");
    EXPECT_EQ (FindEffectPluginIndex ("Verb"), 0);
    EXPECT_EQ (GetPortName (kFirstAudioNodePort + m_graph->m_gmPlayerNode[0], false), "GM Player");

    ASSERT_EQ (gDeviceDefs.count, 1);
    EXPECT_EQ (gDeviceDefs.entries[0].mapName.Text(), "Start Set");
}

// A built-in player is the bus's only source and its player; a MIDI output
// is remembered as the source; a negative port binds nothing.
TEST_F (TrackPortBindingTest, MidiPortsAndBuiltInPlayers)
{
    const int other = AddNode();
    Bus().AddSource (other);

    EXPECT_EQ (SetTrackMidiPort (m_track, 1), m_graph->m_gmPlayerNode[1]);
    EXPECT_EQ (Sources(), std::vector<int> { m_graph->m_gmPlayerNode[1] });
    EXPECT_EQ (Bus().m_playerNode, m_graph->m_gmPlayerNode[1]);
    EXPECT_TRUE (Bus().m_changed);
    EXPECT_TRUE (VoicesOn (1));

    EXPECT_EQ (SetTrackMidiPort (m_track, 2), 2);
    EXPECT_EQ (Bus().m_sourceNode, 2);
    EXPECT_TRUE (VoicesOn (2));

    EXPECT_EQ (SetTrackMidiPort (m_track, -1), -1);
    EXPECT_EQ (ReplaceTrackSources (m_track, 0), m_graph->m_gmPlayerNode[0]);
    EXPECT_EQ (SetTrackAudioSource (m_track, 1), m_graph->m_gmPlayerNode[1]);
}

// An audio node joins the bus's sources and takes the bus off the built-in
// player; replacing leaves it the only one; a plug-in port is no audio source.
TEST_F (TrackPortBindingTest, AudioNodesJoinOrReplaceSources)
{
    SetTrackMidiPort (m_track, 0);
    const int a = AddNode(), b = AddNode();

    EXPECT_EQ (SetTrackAudioSource (m_track, kFirstAudioNodePort + a), a);
    EXPECT_EQ (Sources(), (std::vector<int> { m_graph->m_gmPlayerNode[0], a }));
    EXPECT_EQ (Bus().m_playerNode, -1);
    EXPECT_EQ (Bus().m_sourceNode, a);
    EXPECT_TRUE (VoicesOn (kFirstAudioNodePort + a));

    EXPECT_EQ (ReplaceTrackSources (m_track, kFirstAudioNodePort + b), b);
    EXPECT_EQ (Sources(), std::vector<int> { b });
    EXPECT_TRUE (m_graph->isConnected (juce::AudioProcessorGraph::NodeID ((juce::uint32) b),
                                       juce::AudioProcessorGraph::NodeID ((juce::uint32) Bus().GetInputNode())));

    EXPECT_EQ (SetTrackAudioSource (m_track, kFirstPluginPort + 1), -1);
}

// The bus following its track after an undo or redo: with no source node
// it is marked MIDI-only and put on the device, keeping its old source
// unwired (a later change may bring it back) and no longer counted as
// played, so the engine lets that node go; with a source node it is
// unmarked and fed by that node alone. A MIDI port chosen directly marks it
// too.
TEST_F (TrackPortBindingTest, RoutedSoundMarksMidiOnlyOrRewires)
{
    using Id = juce::AudioProcessorGraph::NodeID;
    const auto feeds = [this] (int node) { return m_graph->isConnected (Id ((juce::uint32) node), Id ((juce::uint32) Bus().GetInputNode())); };
    const int a = AddNode(), b = AddNode();
    ReplaceTrackSources (m_track, kFirstAudioNodePort + a);
    ASSERT_TRUE (feeds (a));
    EXPECT_FALSE (Bus().m_midiOnly);

    RouteTrackSound (m_track, -1, 2);
    EXPECT_TRUE (Bus().m_midiOnly);
    EXPECT_FALSE (feeds (a));
    EXPECT_EQ (Sources(), std::vector<int> { a });
    EXPECT_TRUE (VoicesOn (2));

    RouteTrackSound (m_track, b, kFirstAudioNodePort + b);
    EXPECT_FALSE (Bus().m_midiOnly);
    EXPECT_EQ (Sources(), std::vector<int> { b });
    EXPECT_EQ (Bus().m_sourceNode, b);
    EXPECT_TRUE (feeds (b));
    gAudioEngine->RemoveNodeIfUnused (b);
    EXPECT_NE (m_graph->getNodeForId (Id ((juce::uint32) b)), nullptr) << "the track plays it";

    SetTrackMidiPort (m_track, 2);
    EXPECT_TRUE (Bus().m_midiOnly);
    EXPECT_FALSE (feeds (b));
    gAudioEngine->RemoveNodeIfUnused (b);
    EXPECT_EQ (m_graph->getNodeForId (Id ((juce::uint32) b)), nullptr) << "a MIDI-only bus plays none of its sources";

    RouteTrackSound (m_track, -1, 0);
    EXPECT_TRUE (Bus().m_midiOnly);
    EXPECT_EQ (Sources(), std::vector<int> { m_graph->m_gmPlayerNode[0] });
    EXPECT_TRUE (VoicesOn (0));
}

// Each replacement by a plug-in port makes a new instance that every voice
// names; a plug-in that cannot be made leaves the bus empty and gives -1.
TEST_F (TrackPortBindingTest, PluginPortsMakeANewInstanceEachTime)
{
    std::vector<int> asked;
    gDevicePortLinks.createInstrumentNode = [this, &asked] (int index) {
        asked.push_back (index);
        return index == 3 ? AddNode() : -1;
    };

    const int first = ReplaceTrackSources (m_track, kFirstPluginPort + 3);
    const int second = ReplaceTrackSources (m_track, kFirstPluginPort + 3);

    EXPECT_NE (first, second);
    EXPECT_EQ (Sources(), std::vector<int> { second });
    EXPECT_TRUE (VoicesOn (kFirstPluginPort + 3, second));
    EXPECT_EQ (Bus().m_sourceNode, second);

    EXPECT_EQ (ReplaceTrackSources (m_track, kFirstPluginPort + 4), -1);
    EXPECT_TRUE (Sources().empty());
    EXPECT_TRUE (VoicesOn (kFirstPluginPort + 3, second));
    EXPECT_EQ (asked, (std::vector<int> { 3, 3, 4 }));
}

// A track without a bus in the current graph binds nothing and keeps its voices.
TEST_F (TrackPortBindingTest, NoBusBindsNothing)
{
    for (auto& voice : m_track.m_voices)
        voice.deviceId = 7;

    for (const int index : { -1, 5 })
    {
        m_track.m_engineTrackIndex = index;
        EXPECT_EQ (m_track.GetInsert(), nullptr);
        EXPECT_EQ (SetTrackMidiPort (m_track, 0), -1);
        EXPECT_EQ (SetTrackAudioSource (m_track, kFirstAudioNodePort + 1), -1);
        EXPECT_EQ (ReplaceTrackSources (m_track, kFirstAudioNodePort + 1), -1);
        EXPECT_TRUE (VoicesOn (7));
    }
}

// Putting a track onto a device through its own insert.
TEST_F (TrackPortBindingTest, SetupPlayerPutsTheTrackOnADevice)
{
    m_track.SetupPlayer (2, 3, 5, 1);
    EXPECT_TRUE (VoicesOn (2, -1));
    EXPECT_EQ (m_track.GetVoiceChannel (1), 5);
    EXPECT_EQ (m_track.m_voices[7].libraryIndex, 3);
    EXPECT_EQ (Bus().m_sourceNode, 2);
    EXPECT_EQ (m_track.GetDeviceId(), 2);

    m_track.SetSourceBus (3);
    EXPECT_EQ (Bus().m_leftChannel, 6);
    EXPECT_EQ (Bus().m_rightChannel, 7);
    EXPECT_EQ (m_track.m_sourceBus, 3);

    m_track.SetupPlayer (-1, 4, 9, 0);
    EXPECT_TRUE (std::all_of (std::begin (m_track.m_voices), std::end (m_track.m_voices),
                              [] (const TTrackVoice& v) { return v.channel == 0 && v.libraryIndex == 0 && v.deviceId == -1; }));
    EXPECT_EQ (m_track.m_sourceBus, 0);
    EXPECT_EQ (Bus().m_leftChannel, 0);
    EXPECT_EQ (Bus().m_rightChannel, 1);
    for (const auto& c : m_graph->getConnections())
        EXPECT_NE ((int) c.destination.nodeID.uid, Bus().m_outputNode) << "the insert stays unconnected";
}

// A plug-in that cannot be connected leaves the track on built-in player 0;
// a plug-in track names its device by the insert's first source.
TEST_F (TrackPortBindingTest, PluginDevicesAndTheirFallback)
{
    gDevicePortLinks.createInstrumentNode = [] (int) { return -1; };
    m_track.SetupPlayer (2500, -1, -1, 0);
    EXPECT_TRUE (VoicesOn (0, -1));
    EXPECT_EQ (Sources(), std::vector<int> { m_graph->m_gmPlayerNode[0] });

    for (auto& voice : m_track.m_voices)
        voice.deviceId = 2003;
    Bus().m_sources[0] = 5;
    EXPECT_EQ (m_track.GetDeviceId(), 2005);
    m_track.m_engineTrackIndex = 9;
    EXPECT_EQ (m_track.GetDeviceId(), -1);
}

// A track without an insert gets one; without a graph it gets none and
// plays nowhere.
TEST_F (TrackPortBindingTest, TracksGetAnInsertWhereAGraphIsThere)
{
    CTrack fresh;
    fresh.SetDefaults (nullptr);
    fresh.m_engineTrackIndex = -1;
    fresh.m_groupBus = 2;
    fresh.SetupPlayer (0, 0, 0, 0);
    EXPECT_EQ (fresh.m_engineTrackIndex, m_track.m_engineTrackIndex + 1);
    EXPECT_EQ (fresh.m_groupBus, -1);
    ASSERT_NE (fresh.GetInsert(), nullptr);
    EXPECT_EQ (fresh.GetInsert()->m_sources[0], m_graph->m_gmPlayerNode[0]);

    DeleteAudioEngine();
    EXPECT_EQ (fresh.AllocateInstance(), nullptr);
    EXPECT_EQ (fresh.m_engineTrackIndex, -1);
    fresh.SetupPlayer (1, 0, 3, 0);
    EXPECT_EQ (fresh.GetVoiceChannel (0), 0);
    EXPECT_EQ (fresh.m_sourceBus, 0);
}

// A track on a Vienna host names its sound "VE PRO", counts the host's MIDI
// buses and names the one its port picks; a track on a MIDI port names the
// port; a plug-in node without a name is unwired.
TEST_F (TrackPortBindingTest, SoundNamesAndPluginBuses)
{
    const int host = gAudioEngine->AddNode (std::make_unique<CTwoBusInstrument> ("Vienna Ensemble Pro"));
    juce::String name;

    SetTrackMidiPort (m_track, 2);
    EXPECT_EQ (m_track.GetSoundName (name, false), "B");
    EXPECT_EQ (m_track.GetPluginMidiBusCount(), 0);
    EXPECT_EQ (m_track.GetPluginMidiBusName(), "");

    ReplaceTrackSources (m_track, kFirstAudioNodePort + host);
    m_track.SetVoicePluginIndexes (host);
    m_track.m_voices[0].port = 1;
    EXPECT_EQ (m_track.GetSoundName (name, false), "VE PRO");
    EXPECT_EQ (name, "VE PRO");
    EXPECT_EQ (m_track.GetPluginMidiBusCount(), 2);
    EXPECT_EQ (m_track.GetPluginMidiBusName(), "VE PRO Port B");

    const int nameless = gAudioEngine->AddNode (std::make_unique<CStubPluginInstance> (""));
    const auto output = juce::AudioProcessorGraph::NodeID ((juce::uint32) Bus().GetInputNode());
    ReplaceTrackSources (m_track, kFirstAudioNodePort + nameless);
    m_track.SetVoicePluginIndexes (nameless);
    ASSERT_TRUE (m_graph->isConnected (juce::AudioProcessorGraph::NodeID ((juce::uint32) nameless), output));
    EXPECT_EQ (m_track.GetSoundName (name, false), "");
    EXPECT_FALSE (m_graph->isConnected (juce::AudioProcessorGraph::NodeID ((juce::uint32) nameless), output));
}

// Switching a source off unwires it from the bus and on wires it again;
// the instrument's window is titled by the track.
TEST_F (TrackPortBindingTest, InsertSourcesAndTheInstrumentWindow)
{
    const int a = AddNode();
    ReplaceTrackSources (m_track, kFirstAudioNodePort + a);
    const auto source = juce::AudioProcessorGraph::NodeID ((juce::uint32) a);
    const auto input = juce::AudioProcessorGraph::NodeID ((juce::uint32) Bus().GetInputNode());

    m_track.SetInsertSourceEnabled (0, false);
    EXPECT_FALSE (m_graph->isConnected (source, input));
    EXPECT_EQ (Sources(), std::vector<int> { a });
    m_track.SetInsertSourceEnabled (0, true);
    EXPECT_TRUE (m_graph->isConnected (source, input));

    juce::String title;
    gAudioEngineLinks.showPluginWindow = [&] (juce::AudioProcessorGraph::Node* node, const juce::String& t) {
        title = node != nullptr ? t + "@" + juce::String ((int) node->nodeID.uid) : "";
        return nullptr;
    };
    std::strcpy (m_track.m_name, "Cello");
    m_track.SetVoicePluginIndexes (-1);
    m_track.ShowInstrumentWindow();
    EXPECT_EQ (title, "");
    m_track.SetVoicePluginIndexes (a);
    m_track.ShowInstrumentWindow();
    EXPECT_EQ (title, "Cello@" + juce::String (a));
}

// The current track's device window, through the program's own link,
// is the instrument's window titled by the track.
TEST_F (TrackPortBindingTest, TrackDeviceWindowThroughTheProgramLink)
{
    const int a = AddNode();
    ReplaceTrackSources (m_track, kFirstAudioNodePort + a);
    juce::String title;
    gAudioEngineLinks.showPluginWindow = [&] (juce::AudioProcessorGraph::Node* node, const juce::String& t) {
        title = node != nullptr ? t + "@" + juce::String ((int) node->nodeID.uid) : "";
        return nullptr;
    };
    std::strcpy (m_track.m_name, "Viola");
    m_track.SetVoicePluginIndexes (a);
    ASSERT_NE (gCurrentScoreViews.showTrackDeviceWindow, nullptr);
    gCurrentScoreViews.showTrackDeviceWindow (m_track);
    EXPECT_EQ (title, "Viola@" + juce::String (a));
}

// The programs of the track's plug-in instance, read and chosen through the
// engine's node: the test player has three, the test synth none; a track
// without an instance has none, and a program outside the count is not set.
TEST_F (TrackPortBindingTest, PluginProgramsOfTheTrackInstance)
{
    juce::String name;
    EXPECT_EQ (m_track.GetPluginProgramCount(), 0);
    EXPECT_EQ (m_track.GetPluginProgram(), -1);
    EXPECT_EQ (m_track.GetPluginProgramName(), "");
    m_track.SetPluginProgram (0);

    const int playerK = TestAudioEngine::ListTestInstruments();
    ASSERT_GE (playerK, 0);

    ASSERT_GE (ReplaceTrackSources (m_track, kFirstPluginPort + playerK), 0);
    EXPECT_EQ (m_track.GetPluginProgramCount(), 3);
    EXPECT_EQ (m_track.GetPluginProgram(), 0);
    EXPECT_EQ (m_track.GetPluginProgramName(), "Legato Strings");
    m_track.SetPluginProgram (2);
    EXPECT_EQ (m_track.GetPluginProgram(), 2);
    EXPECT_EQ (m_track.GetPluginProgramName(), "Tremolo");
    m_track.SetPluginProgram (3);
    m_track.SetPluginProgram (-1);
    EXPECT_EQ (m_track.GetPluginProgramName(), "Tremolo");

    ASSERT_GE (ReplaceTrackSources (m_track, kFirstPluginPort + 1 - playerK), 0);
    EXPECT_EQ (m_track.GetSoundName (name, false), "Staverly Test Synth (VST3)");
    EXPECT_EQ (m_track.GetPluginProgramCount(), 0);
    EXPECT_EQ (m_track.GetPluginProgramName(), "");
}
