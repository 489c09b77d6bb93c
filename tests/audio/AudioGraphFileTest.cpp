// The score's processor graph in its file: what "AudioEngine" holds and in
// which order, a save and load that keeps node ids and connections (an
// outside plug-in read back hosted in the node that takes the tracks' MIDI),
// which plug-ins a file may have made, and files that ask for too much.

#include "app/ProgramGlobals.h"
#include "audio/AudioGraphFile.h"
#include "audio/CAudioEngine.h"
#include "audio/COutputProcessor.h"
#include "audio/CPluginNode.h"
#include "audio/ScoreGraphs.h"
#include "files/CScoreXml.h"
#include "model/items/CTrack.h"
#include "model/items/TemplatePreview.h"
#include "model/score/CScore.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "support/CStubPluginInstance.h"
#include "support/FakeAudioSystem.h"
#include "support/ScoreFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace
{
    constexpr const char* TEST_FORMAT = "Recorder";

    // A plug-in whose state is a line of text and whose description is the
    // one it was made from.
    class CTextStatePlugin : public CStubPluginInstance
    {
    public:
        explicit CTextStatePlugin (const juce::PluginDescription& description)
            : CStubPluginInstance (description.name),
              m_description (description)
        {
        }

        void getStateInformation (juce::MemoryBlock& destData) override { destData.replaceAll (state.toRawUTF8(), state.getNumBytesAsUTF8()); }
        void setStateInformation (const void* data, int size) override { state = juce::String::fromUTF8 ((const char*) data, size); }
        void fillInPluginDescription (juce::PluginDescription& description) const override { description = m_description; }

        juce::String state;

    private:
        juce::PluginDescription m_description;
    };

    // A plug-in format that keeps the file of every instance it was asked
    // for, and makes none whose name holds "x86" (a 32-bit build).
    class CRecordingFormat : public juce::AudioPluginFormat
    {
    public:
        juce::String getName() const override { return TEST_FORMAT; }
        void findAllTypesForFile (juce::OwnedArray<juce::PluginDescription>&, const juce::String&) override {}
        bool fileMightContainThisPluginType (const juce::String&) override { return true; }
        juce::String getNameOfPluginFromIdentifier (const juce::String& id) override { return id; }
        bool pluginNeedsRescanning (const juce::PluginDescription&) override { return false; }
        bool doesPluginStillExist (const juce::PluginDescription&) override { return true; }
        bool canScanForPlugins() const override { return false; }
        bool isTrivialToScan() const override { return true; }
        juce::StringArray searchPathsForPlugins (const juce::FileSearchPath&, bool, bool) override { return {}; }
        juce::FileSearchPath getDefaultLocationsToSearch() override { return {}; }
        bool requiresUnblockedMessageThreadDuringCreation (const juce::PluginDescription&) const override { return false; }

        std::vector<juce::String>* asked = nullptr;

    protected:
        void createPluginInstance (const juce::PluginDescription& description, double, int,
                                   PluginCreationCallback callback) override
        {
            asked->push_back (description.fileOrIdentifier);
            if (description.name.contains ("x86"))
                callback (nullptr, "32-bit");
            else
                callback (std::make_unique<CTextStatePlugin> (description), {});
        }
    };

    juce::PluginDescription Description (const juce::String& name, const juce::String& file,
                                         const juce::String& descriptiveName = "Strings")
    {
        juce::PluginDescription description;
        description.name = name;
        description.descriptiveName = descriptiveName;
        description.manufacturerName = "Acme";
        description.pluginFormatName = TEST_FORMAT;
        description.fileOrIdentifier = file;
        description.isInstrument = true;
        return description;
    }

    // A "FILTER" as a file holds it: id, description, state.
    std::unique_ptr<juce::XmlElement> Filter (int nodeId, const juce::PluginDescription& description, const juce::String& state)
    {
        auto filter = std::make_unique<juce::XmlElement> ("FILTER");
        filter->setAttribute ("nodeId", nodeId);
        filter->addChildElement (description.createXml().release());
        juce::MemoryBlock bytes (state.toRawUTF8(), state.getNumBytesAsUTF8());
        filter->createNewChildElement ("STATE")->addTextElement (bytes.toBase64Encoding());
        return filter;
    }

    using TConnection = std::tuple<int, int, int, int>;

    std::set<TConnection> Connections (const juce::AudioProcessorGraph& graph)
    {
        std::set<TConnection> connections;
        for (const auto& c : graph.getConnections())
            connections.insert ({ (int) c.source.nodeID.uid, c.source.channelIndex, (int) c.destination.nodeID.uid,
                                  c.destination.channelIndex });
        return connections;
    }

    std::set<int> NodeIds (const juce::AudioProcessorGraph& graph)
    {
        std::set<int> ids;
        for (auto* node : graph.getNodes())
            ids.insert ((int) node->nodeID.uid);
        return ids;
    }

    class AudioGraphFileTest : public testing::Test
    {
    protected:
        // The test plug-in a node plays, inside the node that hosts it.
        static CTextStatePlugin* Hosted (int nodeId)
        {
            juce::AudioProcessor* processor = gAudioEngine->GetNodeProcessor (nodeId);
            if (auto* node = dynamic_cast<CPluginNode*> (processor))
                processor = &node->GetPlugin();
            return dynamic_cast<CTextStatePlugin*> (processor);
        }

        void SetUp() override
        {
            ResetProgramGlobals();
            m_root = TestEnvironment::MakeTempFolder ("graphfile");
            CSystemFolders::PointAt (m_root);
            SetProgramNames ("Kestrelbay", "Staverly 5");
            m_system = std::make_unique<FakeAudioSystem> (juce::StringArray {});
            m_system->Install();
            new CAudioEngine();
            auto format = std::make_unique<CRecordingFormat>();
            format->asked = &m_asked;
            gAudioEngine->GetFormatManager().addFormat (format.release());
            m_score = std::make_unique<CScore>();
            ScoreFixture::Build (*m_score, 3, 1, 1, 1);
            gScore = m_score.get();
        }

        void TearDown() override
        {
            gScore = nullptr;
            ResetProgramGlobals();
            m_score.reset();
        }

        static CAudioEngine& Engine() { return *gAudioEngine; }
        static CAudioProcessorGraph& Graph() { return *gAudioEngine->GetCurrentGraph(); }

        static juce::XmlElement Save()
        {
            juce::XmlElement element ("AudioEngine");
            SaveAudioGraph (element);
            return element;
        }

        juce::File m_root;
        std::unique_ptr<FakeAudioSystem> m_system;
        std::unique_ptr<CScore> m_score;
        std::vector<juce::String> m_asked;
    };
}

// A graph with five track buses for a score of three tracks, a known
// plug-in on the first track, and its default nodes: the children in
// their order, three track buses, no group buses, every connection from a
// kept node counted; loaded into a new graph it has the same node ids,
// connections and plug-in state, and writes the same element again.
TEST_F (AudioGraphFileTest, ASavedGraphComesBackWithItsNodeIdsAndConnections)
{
    ASSERT_EQ (Engine().CreateScoreGraph(), 0);
    for (int i = 0; i < 5; ++i)
        Graph().AddTrackInsert();
    const auto synth = Description ("Synth", "/plugins/Synth.so");
    Engine().GetPluginList().addType (synth);
    auto plugin = std::make_unique<CTextStatePlugin> (synth);
    plugin->state = "bright";
    const int pluginNode = Engine().AddNode (std::move (plugin));
    ASSERT_GT (pluginNode, 0);
    Graph().m_trackInserts[0].AddSource (pluginNode);

    const auto saved = Save();
    juce::StringArray names;
    for (const auto* child : saved.getChildIterator())
        names.add (child->getTagName());
    EXPECT_EQ (names.joinIntoString (","), "Header,NODES,CONNECTIONS,TRACK_INSERTS,EFFECT_INSERTS,MASTER_INSERT");
    EXPECT_EQ (saved.getChildByName ("Header")->getStringAttribute ("version"), "1");
    EXPECT_EQ (saved.getChildByName ("TRACK_INSERTS")->getIntAttribute ("numInserts"), 3);
    EXPECT_EQ (saved.getChildByName ("TRACK_INSERTS")->getNumChildElements(), 3);
    const auto* connections = saved.getChildByName ("CONNECTIONS");
    EXPECT_GT (connections->getNumChildElements(), 0);
    EXPECT_EQ (connections->getIntAttribute ("numConnections"), connections->getNumChildElements());
    const auto* nodes = saved.getChildByName ("NODES");
    EXPECT_EQ (nodes->getIntAttribute ("numNodes"), nodes->getNumChildElements());

    const auto ids = NodeIds (Graph());
    const auto kept = Connections (Graph());
    const int gm0 = Graph().m_gmPlayerNode[0];
    const int output = Graph().m_audioOutputNode;

    ASSERT_EQ (Engine().CreateScoreGraph(), 1);
    LoadAudioGraph (saved);
    EXPECT_EQ (Graph().m_gmPlayerNode[0], gm0);
    EXPECT_EQ (Graph().m_audioOutputNode, output);
    EXPECT_EQ (Graph().m_trackInserts.size(), 3u);
    for (const int id : NodeIds (Graph()))
        EXPECT_TRUE (ids.count (id)) << id;
    for (const auto& connection : Connections (Graph()))
        EXPECT_TRUE (kept.count (connection)) << std::get<0> (connection) << " " << std::get<2> (connection);
    EXPECT_NE (dynamic_cast<CMidiReceiver*> (Engine().GetNodeProcessor (pluginNode)), nullptr) << "the node takes the tracks' MIDI";
    auto* loaded = Hosted (pluginNode);
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->state, "bright");
    EXPECT_EQ (Graph().m_trackInserts[0].m_sources[0], pluginNode);
    EXPECT_EQ (Engine().GetRemappedNodeId (pluginNode), pluginNode);

    EXPECT_TRUE (Save().isEquivalentTo (&saved, false));
}

// Each track's bus is the one its bus index names, whatever the track's
// place: a track pointing past the array writes a default bus, and a bus no
// track names keeps its plug-in out of the file's nodes; a score written
// while another is shown writes its own tracks' buses.
TEST_F (AudioGraphFileTest, TracksWriteTheBusTheirIndexNames)
{
    ASSERT_EQ (Engine().CreateScoreGraph(), 0);
    for (int i = 0; i < 4; ++i)
    {
        Graph().AddTrackInsert();
        Graph().m_trackInserts.back().m_name = "Bus " + juce::String (i);
    }
    const auto synth = Description ("Synth", "/plugins/Synth.so");
    Engine().GetPluginList().addType (synth);
    const int played = Engine().AddNode (std::make_unique<CTextStatePlugin> (synth));
    const int unplayed = Engine().AddNode (std::make_unique<CTextStatePlugin> (synth));
    Graph().m_trackInserts[2].AddSource (played);
    Graph().m_trackInserts[1].AddSource (unplayed);

    const int busIndexes[] = { 2, -1, 0 };
    for (int track = 0; track < 3; ++track)
        m_score->GetTrack (track)->m_engineTrackIndex = busIndexes[track];

    const auto ids = Engine().CollectNodeIds();
    EXPECT_TRUE (std::binary_search (ids.begin(), ids.end(), played));
    EXPECT_FALSE (std::binary_search (ids.begin(), ids.end(), unplayed));

    const auto saved = Save();
    juce::StringArray names;
    for (const auto* bus : saved.getChildByName ("TRACK_INSERTS")->getChildIterator())
        names.add (bus->getStringAttribute ("name", "(default)"));
    EXPECT_EQ (names.joinIntoString (","), "Bus 2,(default),Bus 0");
    std::set<int> filters;
    for (const auto* filter : saved.getChildByName ("NODES")->getChildIterator())
        filters.insert (filter->getIntAttribute ("nodeId"));
    EXPECT_TRUE (filters.count (played));
    EXPECT_FALSE (filters.count (unplayed));

    // Written for its own score while a score of one track is shown: the
    // buses of its own three tracks.
    CScore shown;
    ScoreFixture::Build (shown, 1, 1, 1, 1);
    gScore = &shown;
    m_score->m_graphIndex = 0;
    juce::XmlElement written ("AudioEngine");
    WriteScoreAudioGraph (*m_score, written);
    gScore = m_score.get();
    ASSERT_NE (written.getChildByName ("TRACK_INSERTS"), nullptr);
    EXPECT_EQ (written.getChildByName ("TRACK_INSERTS")->getIntAttribute ("numInserts"), 3);
}

// Saving and loading move the transport's progress bar by the amounts of
// each stage, a node's share on saving being 1 / max (8, nodes + 4) and on
// loading 0.6 / children; both end with the bar emptied or full.
TEST_F (AudioGraphFileTest, SavingAndLoadingMoveTheProgressBar)
{
    std::vector<float> steps;
    gAudioEngineLinks.stepProgress = [&steps] (float fraction) { steps.push_back (fraction); };
    ASSERT_EQ (Engine().CreateScoreGraph(), 0);

    const auto saved = Save();
    const int numIds = saved.getChildByName ("NODES")->getIntAttribute ("numNodes");
    ASSERT_GT (numIds, 4);
    std::vector<float> expected { 0.1f };
    expected.insert (expected.end(), (size_t) numIds, 1.0f / (float) std::max (8, numIds + 4));
    expected.insert (expected.end(), { 0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.0f });
    EXPECT_EQ (steps, expected);

    juce::XmlElement loaded ("AudioEngine");
    auto* nodes = loaded.createNewChildElement ("NODES");
    for (int i = 0; i < 10; ++i)
        nodes->addChildElement (Filter (100 + i, Description ("Unknown", "/nowhere.so"), "s").release());
    steps.clear();
    LoadAudioGraph (loaded);
    expected = { 0.0f };
    expected.insert (expected.end(), 10, 0.06f);
    expected.insert (expected.end(), { 0.1f, 0.1f, 0.1f, 0.1f, 0.1f });
    ASSERT_EQ (steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_NEAR (steps[i], expected[i], 1e-6f) << i;
}

// Only a plug-in of the known list (same file, format and name) is made,
// and from the list's entry; a 32-bit name that fails is tried once more
// as the known 64-bit build of the same descriptive name and maker.
TEST_F (AudioGraphFileTest, OnlyKnownPluginsAreMade)
{
    ASSERT_EQ (Engine().CreateScoreGraph(), 0);
    Engine().GetPluginList().addType (Description ("Synth", "/plugins/Synth.so"));
    Engine().GetPluginList().addType (Description ("Synth x64", "/plugins/Synth x64.so"));

    struct TCase
    {
        const char* name;
        const char* file;
        const char* descriptiveName;
        int nodeId;
        int made;                 // the node id made, -1 none
        std::vector<juce::String> asked;
    };
    const TCase cases[] = {
        { "Synth", "/plugins/Synth.so", "Strings", 40, 40, { "/plugins/Synth.so" } },
        // A file the list does not hold, or a name it does not: nothing is
        // loaded; of the same descriptive name and maker, the known one is.
        { "Synth", "/tmp/elsewhere/evil.so", "Unknown", 41, -1, {} },
        { "Other", "/plugins/Synth.so", "Unknown", 42, -1, {} },
        { "Synth", "/tmp/elsewhere/evil.so", "Strings", 43, 43, { "/plugins/Synth.so" } },
        { "Synth", "/plugins/Synth.so", "Strings", 0, -1, { "/plugins/Synth.so" } },
    };
    for (const auto& c : cases)
    {
        m_asked.clear();
        EXPECT_EQ (Engine().CreateNodeFromXml (*Filter (c.nodeId, Description (c.name, c.file, c.descriptiveName), "s")), c.made) << c.file;
        EXPECT_EQ (m_asked, c.asked) << c.file;
    }

    // The 32-bit build known too: it fails, and the 64-bit one is made.
    Engine().GetPluginList().addType (Description ("Synth x86", "/plugins/Synth x86.so"));
    m_asked.clear();
    EXPECT_EQ (Engine().CreateNodeFromXml (*Filter (44, Description ("Synth x86", "/plugins/Synth x86.so"), "s")), 44);
    EXPECT_EQ (m_asked, (std::vector<juce::String> { "/plugins/Synth x86.so", "/plugins/Synth x64.so" }));
    auto* made = Hosted (44);
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getName(), "Synth x64");
    EXPECT_EQ (made->state, "s");

    auto description = Description ("Pad x86", "/x");
    description.descriptiveName = "Nothing known";
    EXPECT_FALSE (Engine().FindReplacementPlugin (description));
    EXPECT_EQ (description.name, "Pad x64");
}

// A file asking for 100000 buses with two "INSERT" children gets two; a
// graph saved without an audio output gets one at id 1, or at a free id
// when a saved node holds 1; an empty element keeps the default graph with
// its two GM Players.
TEST_F (AudioGraphFileTest, FilesThatAskTooMuchOrTooLittle)
{
    ASSERT_EQ (Engine().CreateScoreGraph(), 0);
    juce::XmlElement list ("TRACK_INSERTS");
    list.setAttribute ("numInserts", 100000);
    list.createNewChildElement ("INSERT")->setAttribute ("type", 0);
    list.createNewChildElement ("INSERT")->setAttribute ("type", 0);
    std::vector<CInsert> buses;
    ReadInsertList (buses, list);
    EXPECT_EQ (buses.size(), 2u);

    // An empty element (written while no graph ran) keeps the default
    // graph whole: emptying it would leave the master bus without nodes.
    const auto defaultIds = NodeIds (Graph());
    const auto defaultConnections = Connections (Graph());
    juce::XmlElement empty ("AudioEngine");
    LoadAudioGraph (empty);
    EXPECT_EQ (NodeIds (Graph()), defaultIds);
    EXPECT_EQ (Connections (Graph()), defaultConnections);
    EXPECT_EQ (Graph().m_audioOutputNode, 1);
    EXPECT_GT (Graph().m_gmPlayerNode[0], 0);
    EXPECT_GT (Graph().m_gmPlayerNode[1], 0);

    Engine().GetPluginList().addType (Description ("Synth", "/plugins/Synth.so"));
    juce::XmlElement holder ("AudioEngine");
    holder.createNewChildElement ("NODES")->addChildElement (Filter (1, Description ("Synth", "/plugins/Synth.so"), "one").release());
    LoadAudioGraph (holder);
    ASSERT_NE (Hosted (1), nullptr);
    EXPECT_GT (Graph().m_audioOutputNode, 1);
    auto* io = dynamic_cast<juce::AudioProcessorGraph::AudioGraphIOProcessor*> (Engine().GetNodeProcessor (Graph().m_audioOutputNode));
    ASSERT_NE (io, nullptr);
    EXPECT_EQ (io->getType(), juce::AudioProcessorGraph::AudioGraphIOProcessor::audioOutputNode);
}

// Through the score file: a score written with its graph and read into a
// new score gives that score a graph of its own with the same node ids and
// connections; a file without "AudioEngine" gets the default graph made as
// reading began, which goes with the score.
TEST_F (AudioGraphFileTest, TheScoreFileCarriesTheGraph)
{
    ShowScoreGraph (*m_score);
    ASSERT_EQ (m_score->m_graphIndex, 0);
    Engine().GetPluginList().addType (Description ("Synth", "/plugins/Synth.so"));
    const int pluginNode = Engine().AddNode (std::make_unique<CTextStatePlugin> (Description ("Synth", "/plugins/Synth.so")));
    for (int track = 0; track < 3; ++track)
        Graph().AddTrackInsert();
    Graph().m_trackInserts[0].AddSource (pluginNode);
    const auto ids = NodeIds (Graph());
    const auto connections = Connections (Graph());

    juce::XmlElement root ("Score");
    CScoreXml::WriteXml (*m_score, root);
    ASSERT_NE (root.getChildByName ("AudioEngine"), nullptr);

    CScore read;
    ASSERT_EQ (CScoreXml::ReadXml (read, root), 0);
    ASSERT_EQ (read.m_graphIndex, 1);
    EXPECT_EQ (Engine().GetCurrentGraph(), Engine().GetScoreGraph (1));
    EXPECT_EQ (NodeIds (Graph()), ids);
    EXPECT_EQ (Connections (Graph()), connections);
    EXPECT_NE (Hosted (pluginNode), nullptr);
    ReleaseScoreGraph (read);

    root.removeChildElement (root.getChildByName ("AudioEngine"), true);
    {
        CScore bare;
        ASSERT_EQ (CScoreXml::ReadXml (bare, root), 0);
        EXPECT_EQ (bare.m_graphIndex, 1);
        EXPECT_EQ (Engine().GetCurrentGraph(), Engine().GetScoreGraph (1));
        EXPECT_GT (Graph().m_gmPlayerNode[0], 0);
        EXPECT_GT (Graph().m_audioOutputNode, 0);
    }
    // The score took its graph with it.
    EXPECT_EQ (Engine().GetScoreGraph (1), nullptr);
    EXPECT_EQ (Engine().GetCurrentGraph(), nullptr);

    // A previewed file takes no graph.
    gPreviewOpen = true;
    CScore previewed;
    ASSERT_EQ (CScoreXml::ReadXml (previewed, root), 0);
    EXPECT_EQ (previewed.m_graphIndex, -1);
    gPreviewOpen = false;
}
