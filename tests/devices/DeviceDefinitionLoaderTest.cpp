// Loading a "Sound Maps" folder of definition files: which Devices are
// accepted, document names, repeated loads, capacities, comments and list
// names that must not leak from one file into the next; and the shipped
// General MIDI definition.

#include "app/ProgramGlobals.h"
#include "devices/CDeviceElementReader.h"
#include "devices/DeviceDefinitionLoader.h"
#include "devices/DevicePortLinks.h"
#include "devices/TDeviceDef.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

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

    // The files the fuzzer found (tests/devices_data/fuzz/README.md): each
    // loads with no sanitizer report, its broken bytes read as Latin-1, and
    // the file of 256 devices keeps one list in each, all of it a few
    // megabytes of records.
    TEST_F (DeviceDefinitionLoaderTest, FuzzedFilesLoadOnce)
    {
        const auto fuzz = TestEnvironment::DataFolder ("devices").getChildFile ("fuzz");
        for (const auto* name : { "device-note-name-invalid-utf8.xml", "device-sound-id-invalid-utf8.xml",
                                  "device-note-name-list-256-devices-2.5GB.xml" })
        {
            m_folder.deleteRecursively();
            m_folder.createDirectory();
            ASSERT_TRUE (fuzz.getChildFile (name).copyFileTo (m_folder.getChildFile (name))) << name;
            EXPECT_TRUE (LoadDeviceDefinitionsFrom (m_folder).isEmpty()) << name;

            std::size_t bytes = 0;
            for (int n = 0; n < gDeviceDefs.count; ++n)
                bytes += DefinitionRecordBytes (gDeviceDefs.entries[static_cast<std::size_t> (n)]);
            EXPECT_LT (bytes, 8u * 1024 * 1024) << name;
        }

        ASSERT_EQ (gDeviceDefs.count, 256);
        for (int n = 0; n < gDeviceDefs.count; ++n)
        {
            const auto& entry = gDeviceDefs.entries[static_cast<std::size_t> (n)];
            EXPECT_EQ (entry.deviceName.View(), "General MIDI");
            ASSERT_EQ (entry.noteNameLists.size(), 1u);
            EXPECT_EQ (entry.noteNameLists[0].Count(), 128);
        }

        m_folder.deleteRecursively();
        m_folder.createDirectory();
        fuzz.getChildFile ("device-sound-id-invalid-utf8.xml").copyFileTo (m_folder.getChildFile ("sound.xml"));
        LoadDeviceDefinitionsFrom (m_folder);
        ASSERT_EQ (gDeviceDefs.count, 1);
        ASSERT_EQ (gDeviceDefs.entries[0].patches.size(), 1u);
        TSoundId latin1 {};
        CDeviceElementReader::HashSoundId ("a\xC3\xB4", latin1); // the byte F4 is "o" with a circumflex
        EXPECT_TRUE (SameSoundId (gDeviceDefs.entries[0].patches[0].soundId, latin1));
    }

    // A file in Latin-1 reads as its letters; every Device of a file gets
    // the same lists and instruments under its own name.
    TEST_F (DeviceDefinitionLoaderTest, Latin1FileAndDevicesSharingAFile)
    {
        Write ("latin.xml", Document ("Fl\xF6ten", "<Device name=\"General MIDI\"/><Device name=\"Out B\"/>"
                                                   "<NoteNameList name=\"K\"><NoteName name=\"Gro\xDF\" pitch=\"36\"/></NoteNameList>"
                                                   "<Instruments><Instrument name=\"Fl\xF6te\" noteNameList=\"K\"/></Instruments>"));
        EXPECT_TRUE (LoadDeviceDefinitionsFrom (m_folder).isEmpty());
        ASSERT_EQ (gDeviceDefs.count, 2);
        for (int n = 0; n < 2; ++n)
        {
            const auto& entry = gDeviceDefs.entries[static_cast<std::size_t> (n)];
            EXPECT_EQ (entry.mapName.Text(), juce::String::fromUTF8 ("Fl\xC3\xB6ten"));
            ASSERT_EQ (entry.patches.size(), 1u);
            EXPECT_EQ (entry.patches[0].name.Text(), juce::String::fromUTF8 ("Fl\xC3\xB6te"));
            EXPECT_EQ (entry.patches[0].noteNameListIndex, 0);
            ASSERT_EQ (entry.noteNameLists.size(), 1u);
            EXPECT_EQ (entry.noteNameLists[0].entries[0].name.Text(), juce::String::fromUTF8 ("Gro\xC3\x9F"));
        }
        EXPECT_EQ (gDeviceDefs.entries[1].deviceName.View(), "Out B");
    }

    // A file too large to read, and a definition repeated for more devices
    // than the table's memory allows, are each told in a line naming the
    // file; the other files load.
    TEST_F (DeviceDefinitionLoaderTest, RefusedFilesAreToldAndTheOthersLoad)
    {
        Write ("gm.xml", Document ("GM", "<Device name=\"General MIDI\"><Instruments><Instrument name=\"Piano\"/></Instruments></Device>"));
        Write ("sub/huge.xml", std::string (static_cast<std::size_t> (kMaxDefinitionFileBytes) + 1, ' '));

        std::string devices;
        for (int n = 0; n < 250; ++n)
            devices += "<Device name=\"Out B\"/>";
        std::string instruments = "<Instruments>";
        for (int n = 0; n < 6000; ++n)
            instruments += "<Instrument/>";
        Write ("many.xml", Document ("Many", devices + instruments + "</Instruments>"));

        const auto problems = LoadDeviceDefinitionsFrom (m_folder);

        int many = 0, gm = 0;
        std::size_t bytes = 0;
        for (int n = 0; n < gDeviceDefs.count; ++n)
        {
            const auto& entry = gDeviceDefs.entries[static_cast<std::size_t> (n)];
            (entry.mapName.View() == "Many" ? many : gm) += 1;
            if (entry.mapName.View() == "Many")
                bytes = DefinitionRecordBytes (entry);
        }
        EXPECT_EQ (gm, 1);
        ASSERT_GT (bytes, 0u);
        const auto fitting = static_cast<int> (kMaxDeviceTableBytes / bytes);
        EXPECT_GE (many, fitting - 1); // the General MIDI file may have come first
        EXPECT_LE (many, fitting);
        EXPECT_LT (many, 250);

        ASSERT_EQ (problems.size(), 2) << problems.joinIntoString ("\n");
        const auto separator = juce::File::getSeparatorString();
        EXPECT_TRUE (problems.contains ("sub" + separator + "huge.xml: not read: it is larger than 16 MB.")) << problems[0];
        EXPECT_TRUE (problems.contains ("many.xml: " + juce::String (250 - many)
                                        + " devices were not loaded: the definitions take more memory than the program gives them."))
            << problems.joinIntoString ("\n");
    }
}
