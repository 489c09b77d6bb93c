// The instrument and effect-slot menus read without showing them, and the
// engine's plug-in lookups: counts, names, node names, port names, node
// creation from the known list and group buses.

#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/CInsert.h"
#include "audio/COutputProcessor.h"
#include "audio/CReverbProcessor.h"
#include "audio/PluginMenus.h"
#include "audio/TMidiDeviceRecord.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CScore.h"
#include "platform/ScopedCMessages.h"
#include "support/FakeAudioSystem.h"
#include "support/TaskFixture.h"
#include "support/TestAudioEngine.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    // A processor of a given name whose MIDI input bus 0 is named "Port A".
    class CNamedBusProcessor : public CPluginInstance
    {
    public:
        explicit CNamedBusProcessor (const juce::String& name) : m_name (name) {}
        const juce::String getName() const override { return m_name; }
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        using CPluginInstance::processBlock;
        void fillInPluginDescription (juce::PluginDescription& d) const override
        {
            FillInternalDescription (d, m_name, "Test", true, 0, 2);
        }
        juce::String getMidiInputBusName (int bus) override { return bus == 0 ? "Port A" : ""; }

    private:
        juce::String m_name;
    };

    // A known-list entry.
    juce::PluginDescription MenuEntry (const juce::String& name, const juce::String& maker, bool instrument,
                                       const juce::String& format = "VST")
    {
        juce::PluginDescription d;
        d.name = d.descriptiveName = name;
        d.manufacturerName = maker;
        d.isInstrument = instrument;
        d.pluginFormatName = format;
        d.fileOrIdentifier = "/plugins/" + name;
        d.uniqueId = name.hashCode();
        return d;
    }

    // Every item of the menu and its submenus: id -> (text, enabled, submenu name).
    struct TMenuItem
    {
        juce::String text;
        bool enabled;
        juce::String submenu;
    };
    void ReadMenu (const juce::PopupMenu& menu, std::map<int, TMenuItem>& items, const juce::String& submenu = {})
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.subMenu != nullptr)
                ReadMenu (*item.subMenu, items, item.text);
            else if (item.itemID != 0)
                items[item.itemID] = { item.text, item.isEnabled, submenu };
        }
    }

    class PluginMenusTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            TestAudioEngine::Start (m_system, "plugin-menus", true);
            ASSERT_NE (gAudioEngine->GetCurrentGraph(), nullptr);
            auto& list = gAudioEngine->GetPluginList();
            list.clear();
            list.addType (MenuEntry ("Alpha Synth", "Amaker", true, "VST3"));
            list.addType (MenuEntry ("Alpha Delay", "Amaker", false, "VST3"));
            list.addType (MenuEntry ("Bravo Piano", "Bmaker", true));
            list.addType (MenuEntry ("Bravo Organ", "Bmaker", true));
            list.addType (MenuEntry ("Bravo Chorus", "Bmaker", false));
            list.sort (juce::KnownPluginList::sortByManufacturer, true);
        }

        void TearDown() override { ResetProgramGlobals(); }

        // The id the menu gives when the item of this text is picked.
        static int PickId (const juce::PopupMenu& menu, const juce::String& text)
        {
            std::map<int, TMenuItem> items;
            ReadMenu (menu, items);
            for (const auto& [id, item] : items)
                if (item.text == text)
                    return id;
            return 0;
        }

        FakeAudioSystem m_system { juce::StringArray ({ "Out A", "Out B", "Out C", "Out D" }) };
    };
}

// "None" gives 10000 and a dismissed menu -1; an enabled port i gives i,
// a disabled port 3 leaves a gap; port 0 shows its user name.
TEST_F (PluginMenusTest, InstrumentMenuPorts)
{
    const int ports = gAudioEngine->GetPortNames().size();
    ASSERT_GE (ports, 6);
    ASSERT_GE ((int) gMidiOutputRecords.size(), ports);
    for (int i = 0; i < ports; ++i)
        gMidiOutputRecords[(size_t) i].enabled = i != 3;

    int pick = 10001;
    gPluginMenuLinks.showMenu = [&pick] (const juce::PopupMenu&, juce::Component*) { return pick; };
    EXPECT_EQ (ShowInstrumentMenu (nullptr, -1), 10000);
    pick = 0;
    EXPECT_EQ (ShowInstrumentMenu (nullptr, -1), -1);
    pick = 3;
    EXPECT_EQ (ShowInstrumentMenu (nullptr, 0), 2);

    std::map<int, TMenuItem> items;
    ReadMenu (BuildInstrumentMenu (-1), items);
    EXPECT_EQ (items[1].text, "GM Player 1 - General MIDI");
    EXPECT_EQ (items[1].submenu, "MIDI Devices");
    EXPECT_EQ (items.count (4), 0u);
    EXPECT_EQ (items.count (3), 1u);
    EXPECT_EQ (items.count (5), 1u);
    EXPECT_EQ (items[10001].text, "None");

    std::map<int, TMenuItem> portsOnly;
    ReadMenu (BuildInstrumentMenu (0), portsOnly);
    EXPECT_TRUE (portsOnly[1].submenu.isEmpty());
    EXPECT_EQ (portsOnly.count (2001), 0u);
}

// Instruments by maker: the k-th of the second maker's submenu answers
// 2000 + its place among all instruments; VST3 instruments carry " (VST3)";
// shared track nodes are listed once with the track's name.
TEST_F (PluginMenusTest, InstrumentMenuPlugins)
{
    std::map<int, TMenuItem> items;
    ReadMenu (BuildInstrumentMenu (2), items);
    EXPECT_EQ (items[2001].text, "Alpha Synth (VST3)");
    EXPECT_EQ (items[2001].submenu, "Amaker");
    EXPECT_EQ (items[2003].submenu, "Bmaker");
    EXPECT_EQ (items.count (1), 0u);

    const auto menu = BuildInstrumentMenu (-1);
    const int id = PickId (menu, items[2003].text);
    gPluginMenuLinks.showMenu = [id] (const juce::PopupMenu&, juce::Component*) { return id; };
    EXPECT_EQ (ShowInstrumentMenu (nullptr, 2), 2002);

    const int node = gAudioEngine->AddNode (std::make_unique<CReverbProcessor>());
    gPluginMenuLinks.listTrackNodes = [node] {
        return std::vector<std::pair<int, juce::String>> { { node, "Strings" }, { -1, "Empty" }, { node, "Violas" } };
    };
    std::map<int, TMenuItem> shared;
    ReadMenu (BuildInstrumentMenu (-1), shared);
    EXPECT_EQ (shared[node + 3001].text, "Reverb - Strings");
    EXPECT_EQ (shared[node + 3001].submenu, "Share Existing Track Plugin");
    int sharedItems = 0;
    for (const auto& [itemId, item] : shared)
        sharedItems += item.submenu == "Share Existing Track Plugin" ? 1 : 0;
    EXPECT_EQ (sharedItems, 1);
}

// The installed walker over the current score: tracks on track buses whose
// voice 0 names a plug-in give their bus's first source, a node shared by
// two tracks once (with the first track's name); a track whose voice names
// no plug-in, or whose bus has no source, gives nothing.
TEST_F (PluginMenusTest, SharedNodesOfTheScoreTracks)
{
    CScore score;
    TaskFixture::Build (score, 4, 1, {});
    auto* graph = gAudioEngine->GetCurrentGraph();
    const int shared = gAudioEngine->AddNode (std::make_unique<CReverbProcessor>());
    const int own = gAudioEngine->AddNode (std::make_unique<CReverbProcessor>());
    const struct
    {
        const char* name;
        int source;
        int pluginIndex;
    } tracks[] = { { "Violins", shared, 0 }, { "Violas", shared, 0 }, { "Cellos", own, -1 }, { "Basses", -1, 0 } };
    for (int t = 0; t < 4; ++t)
    {
        auto& track = *score.GetTrack (t);
        CTrackNames::SetName (track, tracks[t].name);
        track.m_engineTrackIndex = graph->AddTrackInsert();
        graph->m_trackInserts[(size_t) track.m_engineTrackIndex].m_sources[0] = tracks[t].source;
        track.SetVoicePluginIndexes (tracks[t].pluginIndex);
    }

    const auto nodes = ListTrackPluginNodes();
    ASSERT_EQ (nodes.size(), 1u);
    EXPECT_EQ (nodes[0], std::make_pair (shared, juce::String ("Violins")));

    std::map<int, TMenuItem> items;
    ReadMenu (BuildInstrumentMenu (1), items);
    EXPECT_EQ (items[shared + 3001].text, "Reverb - Violins");
    EXPECT_EQ (items.count (own + 3001), 0u);
    gScore = gMainScore = nullptr;
}

// Open and Remove are enabled only on a filled slot; effects by maker with
// their plain names; "Reverb" in the program's maker submenu gives 2001.
TEST_F (PluginMenusTest, EffectSlotMenu)
{
    for (const bool occupied : { false, true })
    {
        std::map<int, TMenuItem> items;
        ReadMenu (BuildEffectSlotMenu (occupied), items);
        EXPECT_EQ (items[-1].text, "Open");
        EXPECT_EQ (items[-1].enabled, occupied);
        EXPECT_EQ (items[-2].text, "Remove");
        EXPECT_EQ (items[-2].enabled, occupied);
        EXPECT_EQ (items[2001].text, "Reverb");
        EXPECT_EQ (items[2001].submenu, "Kestrelbay");
        EXPECT_EQ (items[1].text, "Alpha Delay");
        EXPECT_EQ (items[1].submenu, "Amaker");
        EXPECT_EQ (items[2].text, "Bravo Chorus");
    }

    gPluginMenuLinks.showMenu = [] (const juce::PopupMenu&, juce::Component*) { return 0; };
    EXPECT_EQ (ShowEffectSlotMenu (true), 0);
}

// Counts and names of the list; node and port names.
TEST_F (PluginMenusTest, Lookups)
{
    auto& engine = *gAudioEngine;
    EXPECT_EQ (engine.CountInstrumentPlugins(), 3);
    EXPECT_EQ (engine.CountEffectPlugins(), 2);
    juce::String maker = "untouched";
    EXPECT_EQ (engine.GetInstrumentPluginName (2, maker), "Bravo Piano");
    EXPECT_EQ (maker, "Bmaker");
    maker = "untouched";
    EXPECT_EQ (engine.GetInstrumentPluginName (3, maker), "");
    EXPECT_EQ (maker, "untouched");
    EXPECT_EQ (engine.GetEffectPluginName (0, maker), "Alpha Delay");
    EXPECT_EQ (engine.GetMidiOutputName (0, false), "GM Player 1");
    EXPECT_EQ (engine.GetMidiOutputName (0, true), "General MIDI");
    EXPECT_EQ (engine.GetMidiOutputName (engine.GetPortNames().size(), false), "");

    const int reverb = engine.AddNode (std::make_unique<CReverbProcessor>());
    EXPECT_EQ (engine.GetAudioNodeName (reverb), "Reverb");
    EXPECT_EQ (engine.GetAudioNodeName (-1), "");
    EXPECT_EQ (engine.GetAudioNodeName (9999), "");

    const struct { const char* processor; const char* port; } ports[] = {
        { "Vienna Ensemble Pro", "VE PRO Port A" },
        { "Vienna Instruments Pro", "VI PRO Port A" },
        { "Other Sampler", "Other Sampler Port A" },
    };
    for (const auto& p : ports)
    {
        const int node = engine.AddNode (std::make_unique<CNamedBusProcessor> (p.processor));
        EXPECT_EQ (GetPluginPortName (node, 0), p.port);
        EXPECT_EQ (GetPluginPortName (node, 1), "");
    }
    EXPECT_EQ (GetPluginPortName (engine.AddNode (std::make_unique<COutputProcessor>()), 0), "");
}

// A node made from the known list through its format (a Debian VST 2
// effect); an index past the list or an instrument past the count gives -1.
TEST_F (PluginMenusTest, NodesFromTheKnownList)
{
    auto& engine = *gAudioEngine;
    const juce::String file ("/usr/lib/lxvst/DragonflyRoomReverb-vst.so");
    ASSERT_TRUE (juce::File (file).existsAsFile()) << "scripts/setup.sh installs dragonfly-reverb-vst";
    juce::OwnedArray<juce::PluginDescription> found;
    {
        const ScopedCMessages cMessages; // as the program's scan does
        engine.GetFormatManager().getFormat (0)->findAllTypesForFile (found, file);
    }
    ASSERT_EQ (found.size(), 1);
    auto& list = engine.GetPluginList();
    list.clear();
    list.addType (*found[0]);

    const int node = engine.CreatePluginNode (0);
    ASSERT_GE (node, 0);
    EXPECT_EQ (engine.GetAudioNodeName (node), "DragonflyRoomReverb-vst");
    EXPECT_EQ (engine.GetAudioNodeName (node, true), "Dragonfly Room Reverb");
    EXPECT_EQ (CreateInstrumentPluginNode (0), -1);
    EXPECT_EQ (engine.CreatePluginNode (1), -1);
}

// Group buses: a new one gets its output node; deleting one removes its
// effect nodes from the graph and moves later buses down.
TEST_F (PluginMenusTest, GroupBuses)
{
    auto& engine = *gAudioEngine;
    auto* graph = engine.GetCurrentGraph();
    const int first = engine.AddGroupBus();
    const int second = engine.AddGroupBus();
    ASSERT_EQ (second, first + 1);
    auto* bus = graph->GetInsert (CInsert::groupBus, first);
    ASSERT_NE (bus, nullptr);
    EXPECT_NE (engine.GetNodeProcessor (bus->m_outputNode), nullptr);
    bus->SetEffect (1, 2000);
    const int effect = bus->m_effects[1];
    ASSERT_NE (effect, -1);
    const int secondOutput = graph->GetInsert (CInsert::groupBus, second)->m_outputNode;

    engine.DeleteGroupBus (first);
    EXPECT_EQ (engine.GetNodeProcessor (effect), nullptr);
    ASSERT_NE (graph->GetInsert (CInsert::groupBus, first), nullptr);
    EXPECT_EQ (graph->GetInsert (CInsert::groupBus, first)->m_outputNode, secondOutput);
    EXPECT_EQ (graph->GetInsert (CInsert::groupBus, second), nullptr);
}
