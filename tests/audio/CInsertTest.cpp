// Mixer buses in a score graph, read off the graph's connections: how
// sources, effects and bypasses chain into the output processor, what a new
// track bus starts with, and the "INSERT" element it is saved as.

#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/CInsert.h"
#include "audio/COutputProcessor.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "support/FakeAudioSystem.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    using TNodeID = juce::AudioProcessorGraph::NodeID;
    using TLink = std::pair<int, int>;   // (from node, to node), both channels

    class CInsertTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CSystemFolders::PointAt (TestEnvironment::MakeTempFolder ("insert"));
            SetProgramNames ("Kestrelbay", "Staverly 5");
            m_system.Install();
            new CAudioEngine();
            ASSERT_EQ (gAudioEngine->CreateScoreGraph(), 0);
            m_graph = gAudioEngine->GetCurrentGraph();
        }

        void TearDown() override { ResetProgramGlobals(); }

        // A processor node standing for an instrument or an effect.
        int AddNode() { return gAudioEngine->AddNode (std::make_unique<COutputProcessor>()); }

        // The links leaving these nodes; a link counts when both channel
        // pairs (0 to 0, 1 to 1) are there, and a lone channel is reported
        // as a link to -1.
        std::set<TLink> LinksFrom (const std::vector<int>& nodes) const
        {
            std::set<TLink> links;

            for (const auto& c : m_graph->getConnections())
            {
                const int from = (int) c.source.nodeID.uid, to = (int) c.destination.nodeID.uid;

                if (std::find (nodes.begin(), nodes.end(), from) == nodes.end())
                    continue;

                const bool pair = m_graph->isConnected ({ { c.source.nodeID, 0 }, { c.destination.nodeID, 0 } })
                                  && m_graph->isConnected ({ { c.source.nodeID, 1 }, { c.destination.nodeID, 1 } });
                links.insert ({ from, pair ? to : -1 });
            }

            return links;
        }

        FakeAudioSystem m_system { juce::StringArray() };
        CAudioProcessorGraph* m_graph = nullptr;
    };
}

// The chain from the sources to the output processor for each set of
// effects and bypasses: empty or bypassed slots are left out, the bus
// bypass leaves every effect out (they stay in their slots), and bypassing
// the middle of three effects chains the other two.
TEST_F (CInsertTest, SourcesFeedTheActiveEffectsInSlotOrder)
{
    const int index = m_graph->AddTrackInsert();
    auto& bus = m_graph->m_trackInserts[(size_t) index];
    const int source = AddNode();
    const int effects[4] = { AddNode(), AddNode(), AddNode(), AddNode() };
    bus.AddSource (source);
    const int out = bus.m_outputNode;

    struct TCase
    {
        const char* name;
        std::array<bool, 4> present, bypassed;
        bool busBypass;
        std::vector<int> chain;   // effect slots between the source and the output
    };
    const TCase cases[] = {
        { "no effects", { false, false, false, false }, {}, false, {} },
        { "all bypassed", { true, true, false, true }, { true, true, false, true }, false, {} },
        { "bus bypass", { true, true, true, false }, {}, true, {} },
        { "middle of three bypassed", { true, true, true, false }, { false, true, false, false }, false, { 0, 2 } },
        { "slots 1 and 3", { false, true, false, true }, {}, false, { 1, 3 } },
    };

    for (const auto& c : cases)
    {
        bus.Disconnect();
        for (int slot = 0; slot < 4; ++slot)
        {
            bus.m_effects[(size_t) slot] = c.present[(size_t) slot] ? effects[slot] : -1;
            bus.m_effectBypass[(size_t) slot] = false;
        }
        bus.m_bypass = false;
        bus.Connect();
        for (int slot = 0; slot < 4; ++slot)
            if (c.bypassed[(size_t) slot])
                bus.SetEffectBypass (slot, true);
        bus.SetBusBypass (c.busBypass);

        std::set<TLink> expected;
        int from = source;
        for (const int slot : c.chain)
        {
            expected.insert ({ from, effects[slot] });
            from = effects[slot];
        }
        expected.insert ({ from, out });

        EXPECT_EQ (LinksFrom ({ source, effects[0], effects[1], effects[2], effects[3] }), expected) << c.name;
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ (bus.m_effects[(size_t) slot], c.present[(size_t) slot] ? effects[slot] : -1) << c.name;
    }
}

// A source added twice takes two slots on one pair of connections;
// removing it clears both and leaves it unconnected. A track bus takes
// channels 0 and 1 again for each new source; a channel pair moves both.
TEST_F (CInsertTest, SourcesAndChannelPairs)
{
    const int index = m_graph->AddTrackInsert();
    auto& bus = m_graph->m_trackInserts[(size_t) index];
    const int source = AddNode();

    bus.AddSource (source);
    bus.AddSource (source);
    EXPECT_EQ (bus.m_sources[0], source);
    EXPECT_EQ (bus.m_sources[1], source);
    EXPECT_EQ (LinksFrom ({ source }), (std::set<TLink> { { source, bus.m_outputNode } }));

    bus.SetSourceChannelPair (1);
    EXPECT_EQ (bus.m_leftChannel, 2);
    EXPECT_EQ (bus.m_rightChannel, 3);
    bus.AddSource (AddNode());
    EXPECT_EQ (bus.m_leftChannel, 0);

    bus.RemoveSource (source);
    EXPECT_EQ (std::count (bus.m_sources.begin(), bus.m_sources.end(), source), 0);
    EXPECT_TRUE (LinksFrom ({ source }).empty());
}

// A new track bus plays at gain 0.81 and pan 0.5 into the master bus, with
// one send per effect bus at level 0 feeding that bus; mute suspends its
// output processor, and its meters read the processor's peaks.
TEST_F (CInsertTest, ANewTrackBusStartsAtItsStripDefaults)
{
    const int index = m_graph->AddTrackInsert();
    auto& bus = m_graph->m_trackInserts[(size_t) index];
    EXPECT_FLOAT_EQ (bus.GetGain(), 0.81f);
    EXPECT_FLOAT_EQ (bus.GetPan(), 0.5f);
    EXPECT_EQ (m_graph->m_masterInsert.m_sources[4], bus.m_outputNode);   // after the four effect buses

    std::set<TLink> expected { { bus.m_outputNode, m_graph->m_masterInsert.m_outputNode } };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (bus.GetSendLevel (i), 0.0f) << i;
        EXPECT_EQ (m_graph->m_effectInserts[(size_t) i].m_sources[0], bus.m_sends[(size_t) i]) << i;
        expected.insert ({ bus.m_outputNode, bus.m_sends[(size_t) i] });
    }
    EXPECT_EQ (LinksFrom ({ bus.m_outputNode }), expected);

    bus.SetSendLevel (2, 0.4f);
    EXPECT_FLOAT_EQ (bus.GetSendLevel (2), 0.4f);
    bus.SetMute (true);
    auto* output = dynamic_cast<COutputProcessor*> (gAudioEngine->GetNodeProcessor (bus.m_outputNode));
    ASSERT_NE (output, nullptr);
    EXPECT_TRUE (output->isSuspended());
    bus.SetMute (false);
    EXPECT_FALSE (output->isSuspended());

    float left = -1.0f, right = -1.0f;
    bus.GetMeterLevels (left, right);
    EXPECT_EQ (left, output->GetPeakLeft());
    EXPECT_EQ (right, output->GetPeakRight());
}

// Saving writes the attributes in their order with the sources packed
// (slots 0, 5 and 9 become "srcNode-0" to "srcNode-2"); reading puts them
// into slots 0-2 through the loader's id table, and the bus is connected.
TEST_F (CInsertTest, AnInsertIsWrittenPackedAndReadBack)
{
    CInsert bus;
    bus.m_type = CInsert::groupBus;
    bus.m_name = "Strings";
    bus.m_outputNode = AddNode();
    const int sources[3] = { AddNode(), AddNode(), AddNode() };
    bus.m_sources[0] = sources[0];
    bus.m_sources[5] = sources[1];
    bus.m_sources[9] = sources[2];
    bus.m_effectBypass[2] = true;
    bus.m_controllerValues[0] = 100;

    const auto element = WriteInsert (bus);
    const char* names[] = { "name", "type", "outputNode", "byPass", "leftChannel", "rightChannel", "numSrcNodes",
                            "srcNode-0", "srcNode-1", "srcNode-2", "effectNode-0", "effectNode-1", "effectNode-2",
                            "effectNode-3", "effectbyPass-0", "effectbyPass-1", "effectbyPass-2", "effectbyPass-3",
                            "sendNode-0", "sendNode-1", "sendNode-2", "sendNode-3", "midiCtrl-7", "midiCtrl-10",
                            "midiCtrl-91", "midiCtrl-93", "midiCtrl-11", "midiCtrl-1" };
    ASSERT_EQ (element->getNumAttributes(), (int) std::size (names));
    for (int i = 0; i < element->getNumAttributes(); ++i)
        EXPECT_EQ (element->getAttributeName (i), names[i]) << i;
    EXPECT_EQ (element->getIntAttribute ("numSrcNodes"), 3);
    EXPECT_EQ (element->getIntAttribute ("srcNode-1"), sources[1]);
    EXPECT_EQ (element->getIntAttribute ("effectbyPass-2"), 1);
    EXPECT_EQ (element->getIntAttribute ("midiCtrl-7"), 100);

    // The loader made every node again under its own id.
    for (int id = 0; id < 64; ++id)
        gAudioEngine->m_nodeRemap[(size_t) id] = id;

    CInsert read;
    ReadInsert (read, *element);
    EXPECT_EQ (read.m_name, "Strings");
    EXPECT_EQ (read.m_type, CInsert::groupBus);
    EXPECT_EQ (read.m_outputNode, bus.m_outputNode);
    EXPECT_EQ (std::vector<int> (read.m_sources.begin(), read.m_sources.begin() + 4),
               (std::vector<int> { sources[0], sources[1], sources[2], -1 }));
    EXPECT_TRUE (read.m_effectBypass[2]);
    EXPECT_EQ (read.m_controllerValues[0], 100);
    EXPECT_EQ (LinksFrom ({ sources[1] }), (std::set<TLink> { { sources[1], bus.m_outputNode } }));
}

// Missing attributes: no "rightChannel" reads channel 1, no "midiCtrl-7"
// keeps the volume, an id the loader did not make again is -1, and a track
// bus whose instrument is gone loses it; another tag is not read at all.
TEST_F (CInsertTest, ReadingToleratesMissingAttributesAndNodes)
{
    gAudioEngine->m_nodeRemap[3] = 3;
    CInsert bus;
    bus.m_controllerValues[0] = 111;
    ReadInsert (bus, *juce::parseXML (R"(<insert type="0" leftChannel="4" numSrcNodes="2" srcNode-0="50" srcNode-1="3"
                                              effectNode-1="9000" midiCtrl-10="20"/>)"));
    EXPECT_EQ (bus.m_leftChannel, 4);
    EXPECT_EQ (bus.m_rightChannel, 1);
    EXPECT_EQ (bus.m_controllerValues[0], 111);
    EXPECT_EQ (bus.m_controllerValues[1], 20);
    EXPECT_EQ (bus.m_sources[0], -1);   // 50 was not made again
    EXPECT_EQ (bus.m_sources[1], 3);
    EXPECT_EQ (bus.m_effects[1], -1);
    EXPECT_EQ (bus.m_outputNode, -1);

    ReadInsert (bus, *juce::parseXML (R"(<BUS type="2" leftChannel="8"/>)"));
    EXPECT_EQ (bus.m_type, CInsert::trackBus);
    EXPECT_EQ (bus.m_leftChannel, 4);
}

// The GM Players play into the master bus's chain input whatever the
// master bus's effects: an effect in slot 0 takes them in front of it, a
// bypassed slot or a removed effect gives them back to the output, and a
// player still wired straight to the output (as an older file left it) is
// moved to the effect when the bus is wired again.
TEST_F (CInsertTest, TheGMPlayersFollowTheMasterBusChain)
{
    CInsert& master = m_graph->m_masterInsert;
    const std::vector<int> players { m_graph->m_gmPlayerNode[0], m_graph->m_gmPlayerNode[1] };
    ASSERT_GT (players[0], 0);
    ASSERT_GT (players[1], 0);
    const int out = master.m_outputNode;
    const auto feeding = [&players] (int node) { return std::set<TLink> { { players[0], node }, { players[1], node } }; };

    EXPECT_EQ (LinksFrom (players), feeding (out));

    master.SetEffect (0, 2000);
    const int reverb = master.m_effects[0];
    ASSERT_GT (reverb, 0);
    EXPECT_EQ (LinksFrom (players), feeding (reverb));
    EXPECT_EQ (LinksFrom ({ reverb }), (std::set<TLink> { { reverb, out } }));

    master.SetEffectBypass (0, true);
    EXPECT_EQ (LinksFrom (players), feeding (out));
    master.SetEffectBypass (0, false);
    EXPECT_EQ (LinksFrom (players), feeding (reverb));

    master.SetBusBypass (true);
    EXPECT_EQ (LinksFrom (players), feeding (out));
    master.SetBusBypass (false);
    EXPECT_EQ (LinksFrom (players), feeding (reverb));

    for (const int player : players)
    {
        m_graph->addConnection ({ { TNodeID ((juce::uint32) player), 0 }, { TNodeID ((juce::uint32) out), 0 } });
        m_graph->addConnection ({ { TNodeID ((juce::uint32) player), 1 }, { TNodeID ((juce::uint32) out), 1 } });
    }
    master.Disconnect();
    master.Connect();
    EXPECT_EQ (LinksFrom (players), feeding (reverb));

    master.RemoveEffect (0);
    EXPECT_EQ (LinksFrom (players), feeding (out));
}

// A track or group bus that names a GM Player as its source keeps it in its
// record but takes no wire from it, with or without an effect of its own:
// the player plays into the master bus only, so its sound is heard once.
// A wire an older file left from the player into the bus goes when the
// saved bus is read.
TEST_F (CInsertTest, ABusOnAGMPlayerTakesNoWireFromIt)
{
    const int player = m_graph->m_gmPlayerNode[0];
    ASSERT_GT (player, 0);
    const std::set<TLink> masterOnly { { player, m_graph->m_masterInsert.m_outputNode } };

    for (const bool group : { false, true })
    {
        SCOPED_TRACE (group ? "group bus" : "track bus");
        const int index = group ? m_graph->AddGroupInsert() : m_graph->AddTrackInsert();
        auto& bus = group ? m_graph->m_groupInserts[(size_t) index] : m_graph->m_trackInserts[(size_t) index];
        if (group)
            bus.CreateOutputNode();
        ASSERT_NE (bus.m_outputNode, -1);

        bus.AddSource (player);
        EXPECT_EQ (bus.m_sources[0], player);
        EXPECT_EQ (LinksFrom ({ player }), masterOnly);

        const int effect = AddNode();
        bus.m_effects[0] = effect;
        bus.Connect();
        EXPECT_EQ (LinksFrom ({ player }), masterOnly);

        for (const int node : { effect, bus.m_outputNode })
        {
            m_graph->addConnection ({ { TNodeID ((juce::uint32) player), 0 }, { TNodeID ((juce::uint32) node), 0 } });
            m_graph->addConnection ({ { TNodeID ((juce::uint32) player), 1 }, { TNodeID ((juce::uint32) node), 1 } });
        }
        // The loader made every node again under its own id.
        for (int id = 0; id < 64; ++id)
            gAudioEngine->m_nodeRemap[(size_t) id] = id;
        ReadInsert (bus, *WriteInsert (bus));
        EXPECT_EQ (bus.m_sources[0], player);
        EXPECT_EQ (LinksFrom ({ player }), masterOnly);
    }
}
