// Loading a "Sound Maps" folder of definition files: which Devices are
// accepted, document names, repeated loads, capacities, comments and list
// names that must not leak from one file into the next; and the shipped
// General MIDI definition.

#include "app/ProgramGlobals.h"
#include "devices/DeviceDefinitionLoader.h"
#include "devices/DevicePortLinks.h"
#include "devices/TDeviceDef.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    class DeviceDefinitionLoaderTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_folder = TestEnvironment::MakeTempFolder ("SoundMaps");
            gDevicePortLinks.getInstrumentPluginName = [] (int index, bool descriptive) {
                return index == 0 ? juce::String (descriptive ? "Plug A (VST3)" : "Plug A") : juce::String();
            };
            gDevicePortLinks.getMidiOutputName = [] (int port, bool alias) {
                return port == 0 ? juce::String (alias ? "Out B" : "Device 0") : juce::String();
            };
        }

        void TearDown() override
        {
            ResetProgramGlobals();
            m_folder.deleteRecursively();
        }

        // Writes a definition file below the folder.
        void Write (const juce::String& relativePath, const std::string& text) const
        {
            const auto file = m_folder.getChildFile (relativePath);
            file.getParentDirectory().createDirectory();
            file.replaceWithData (text.data(), text.size());
        }

        // The definitions as (device name, map name) pairs, in table order.
        static juce::StringArray Names()
        {
            juce::StringArray names;
            for (int n = 0; n < gDeviceDefs.count; ++n)
                names.add (gDeviceDefs.entries[static_cast<std::size_t> (n)].deviceName.Text() + "|"
                           + gDeviceDefs.entries[static_cast<std::size_t> (n)].mapName.Text());
            names.sort (false);
            return names;
        }

        juce::File m_folder;
    };

    std::string Document (const std::string& name, const std::string& devices)
    {
        return "<?xml version=\"1.0\"?>\n<VSTNameDocument name=\"" + name + "\">" + devices + "</VSTNameDocument>";
    }

    // Acceptance by the engine's names in files of sub-folders and of any
    // extension case; a refused first Device ends its file.
    TEST_F (DeviceDefinitionLoaderTest, AcceptsDevicesTheEngineKnows)
    {
        Write ("gm.xml", Document ("GM Set", "<Device name=\"General MIDI\"><Instruments><Instrument name=\"Piano\"/></Instruments></Device>"));
        Write ("plugins/a.XML", Document ("A Strings", "<Device name=\"Plug A (VST3)\"></Device><Device name=\"Out B\"></Device>"));
        Write ("plugins/deep/nameless.xml", Document ("Out B", "<Device></Device>"));
        Write ("absent.xml", Document ("Absent", "<Device name=\"Plug Z\"></Device><Device name=\"Plug A\"></Device>"));
        Write ("notes.txt", Document ("Text", "<Device name=\"General MIDI\"></Device>"));

        LoadDeviceDefinitionsFrom (m_folder);

        EXPECT_EQ (Names(), (juce::StringArray { "General MIDI|GM Set", "Out B|A Strings", "Out B|Out B", "Plug A (VST3)|A Strings" }));
        const auto before = Names();
        LoadDeviceDefinitionsFrom (m_folder);
        EXPECT_EQ (Names(), before);

        ClearDeviceTable();
        EXPECT_EQ (gDeviceDefs.count, 0);
        for (const auto& entry : gDeviceDefs.entries)
            EXPECT_TRUE (entry.patches.empty() && entry.noteNameLists.empty() && entry.mapName.IsEmpty());
    }

    // Without engine names only "General MIDI" is taken; a missing folder
    // leaves the table empty.
    TEST_F (DeviceDefinitionLoaderTest, GeneralMidiNeedsNoEngine)
    {
        ResetDevicePortLinks();
        Write ("gm.xml", Document ("GM", "<Device name=\"General MIDI\"></Device>"));
        Write ("b.xml", Document ("B", "<Device name=\"Out B\"></Device>"));
        LoadDeviceDefinitionsFrom (m_folder);
        EXPECT_EQ (Names(), juce::StringArray { "General MIDI|GM" });

        LoadDeviceDefinitionsFrom (m_folder.getChildFile ("missing"));
        EXPECT_EQ (gDeviceDefs.count, 0);
    }

    // 300 devices keep 256 entries; a 200-entry list keeps 128; a name too
    // long for its tag is absent and one too long for its field is cut.
    TEST_F (DeviceDefinitionLoaderTest, CapacitiesAreKeptWithoutFailing)
    {
        std::string devices;
        for (int n = 0; n < 300; ++n)
            devices += "<Device name=\"General MIDI\"/>";
        std::string notes = "<NoteNameList name=\"Kit\">";
        for (int n = 0; n < 200; ++n)
            notes += "<NoteName name=\"n\" pitch=\"" + std::to_string (n % 128) + "\"/>";
        notes += "</NoteNameList><Instruments><Instrument name=\"" + std::string (100, 'v') + "\"/></Instruments>";
        Write ("many.xml", Document ("Many", notes + devices));
        Write ("long.xml", Document (std::string (400, 'n'), "<Device name=\"General MIDI\"/>"));

        LoadDeviceDefinitionsFrom (m_folder);

        EXPECT_EQ (gDeviceDefs.count, kMaxDeviceDefs);
        int named = 0;
        for (int n = 0; n < gDeviceDefs.count; ++n)
        {
            const auto& entry = gDeviceDefs.entries[static_cast<std::size_t> (n)];
            if (entry.mapName.View() != "Many")
                continue;
            ++named;
            ASSERT_EQ (entry.noteNameLists.size(), 1u);
            EXPECT_EQ (entry.noteNameLists[0].Count(), kMaxListEntries);
            ASSERT_EQ (entry.patches.size(), 1u);
            EXPECT_EQ (entry.patches[0].name.View(), std::string (63, 'v'));
        }
        EXPECT_GE (named, 255);
    }

    // A commented-out Device is not loaded, even when its comment holds a
    // ">" before the Device; and an unclosed Menu in one file lends its
    // list name to no instrument of the next.
    TEST_F (DeviceDefinitionLoaderTest, CommentsAndLeftOverListNames)
    {
        Write ("commented.xml", Document ("Hidden", "<!-- old > <Device name=\"General MIDI\"/> -->"));
        LoadDeviceDefinitionsFrom (m_folder);
        EXPECT_EQ (gDeviceDefs.count, 0);

        m_folder.getChildFile ("commented.xml").deleteFile();
        Write ("open.xml", Document ("Open", "<Device name=\"General MIDI\"><Instruments><Menu name=\"M\" noteNameList=\"Kit\">"
                                             "<Instrument name=\"A\"/></Instruments></Device>"));
        Write ("next.xml", Document ("Next", "<Device name=\"General MIDI\"><NoteNameList name=\"Kit\"><NoteName name=\"k\" pitch=\"36\"/>"
                                             "</NoteNameList><NoteNameList name=\"B\"></NoteNameList><Instruments>"
                                             "<Instrument name=\"B\"/></Instruments></Device>"));
        LoadDeviceDefinitionsFrom (m_folder);
        ASSERT_EQ (gDeviceDefs.count, 2);
        for (int n = 0; n < 2; ++n)
        {
            const auto& entry = gDeviceDefs.entries[static_cast<std::size_t> (n)];
            if (entry.mapName.View() != "Next")
                continue;
            ASSERT_EQ (entry.patches.size(), 1u);
            EXPECT_EQ (entry.patches[0].noteNameListIndex, 1); // its own name, not "Kit"
        }
    }

    // The shipped definition: 128 programs in sixteen menus and a drum kit
    // with the General MIDI drum names.
    TEST_F (DeviceDefinitionLoaderTest, ShippedGeneralMidiDefinition)
    {
        ResetDevicePortLinks();
        LoadDeviceDefinitionsFrom (TestEnvironment::SourceFolder().getChildFile ("data/Sound Maps"));
        ASSERT_EQ (gDeviceDefs.count, 1);
        const auto& gm = gDeviceDefs.entries[0];
        EXPECT_EQ (gm.deviceName.View(), "General MIDI");
        EXPECT_EQ (gm.usesPatchNames, 1);
        EXPECT_EQ (gm.hasBanks, 0);
        ASSERT_EQ (gm.patches.size(), 129u);
        EXPECT_EQ (gm.menus.size(), 17u);
        for (int program = 0; program < 128; ++program)
        {
            const auto& patch = gm.patches[static_cast<std::size_t> (program)];
            EXPECT_EQ (patch.program, program);
            EXPECT_EQ (patch.menuIndex, program / 8);
        }
        EXPECT_EQ (gm.patches[40].name.View(), "Violin");
        EXPECT_EQ (gm.patches[42].clef, 1);
        const auto& kit = gm.patches[128];
        EXPECT_EQ (kit.channel, 9);
        EXPECT_EQ (kit.clef, 11);
        ASSERT_GE (kit.noteNameListIndex, 0);
        const auto& drums = gm.noteNameLists[static_cast<std::size_t> (kit.noteNameListIndex)];
        ASSERT_EQ (drums.Count(), 47);
        EXPECT_EQ (drums.entries[0].pitch, 35);
        EXPECT_EQ (drums.entries[7].name.View(), "Closed Hi-Hat");
    }
}
