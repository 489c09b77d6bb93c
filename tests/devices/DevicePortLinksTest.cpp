// Port names by id range, finding ports, outputs and plug-ins by stored
// names (Kontakt's variants, the "Microsoft GS" outputs), and the sample
// player's instrument files.

#include "app/ProgramGlobals.h"
#include "devices/DevicePortLinks.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    // This fixture needs no definition files: it installs just the engine's name queries, with
    // four outputs, two plug-ins, numbered audio nodes and two effects.
    class DevicePortLinksTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            const juce::StringArray outputs { "GM Player 1", "GM Player 2", "Microsoft GS Wavetable", "USB Out" };
            // The list is copied into the function because the local one is gone when SetUp
            // returns, while the query is called later by the tests.
            gDevicePortLinks.getMidiOutputName = [outputs] (int port, bool alias) {
                if (port >= outputs.size())
                    return juce::String();
                // Port 3 alone has an alias that differs from its name, so it shows which of the
                // two a lookup used.
                return alias && port == 3 ? juce::String ("My Keys") : outputs[port];
            };
            const juce::StringArray plugins { "Kontakt 5", "Strings (VST3)" };
            gDevicePortLinks.getInstrumentPluginName = [plugins] (int index, bool descriptive) {
                if (index >= plugins.size())
                    return juce::String();
                // Each plug-in's descriptive name differs from its plain one, for the same
                // purpose.
                return descriptive ? plugins[index] + " Desc" : plugins[index];
            };
            gDevicePortLinks.getAudioNodeName = [] (int node, bool) { return "Node " + juce::String (node); };
            gDevicePortLinks.getEffectPluginNames = [] { return juce::StringArray { "Reverb", "EQ" }; };
        }

        void TearDown() override { ResetProgramGlobals(); }
    };

    // The id range chooses the query: 3 is output 3, 2001 is plug-in 1, and 3007 is audio node 7.
    // Port 2002 would be plug-in 2, past the two installed, and has an empty name.
    TEST_F (DevicePortLinksTest, NamesByPortRange)
    {
        EXPECT_EQ (GetPortName (-1, false), "");
        EXPECT_EQ (GetPortName (3, false), "USB Out");
        EXPECT_EQ (GetPortName (3, true), "My Keys");
        EXPECT_EQ (GetPortName (2001, false), "Strings (VST3)");
        EXPECT_EQ (GetPortName (2001, true), "Strings (VST3) Desc");
        EXPECT_EQ (GetPortName (2002, false), "");
        EXPECT_EQ (GetPortName (3007, false), "Node 7");

        EXPECT_EQ (FindPortByName ("USB Out"), 3);
        EXPECT_EQ (FindPortByName ("Kontakt 5"), 2000);
        // FindPortByName compares plain names, so an alias finds nothing here.
        EXPECT_EQ (FindPortByName ("My Keys"), -1);
        EXPECT_EQ (FindPortByName (""), -1);

        // The engine's list holds descriptive names and aliases, so "My Keys" stands in place of
        // "USB Out".
        EXPECT_TRUE (GetEngineDeviceNames().contains ("Strings (VST3) Desc"));
        EXPECT_TRUE (GetEngineDeviceNames().contains ("My Keys"));
        EXPECT_FALSE (GetEngineDeviceNames().contains ("USB Out"));
    }

    // Unlike FindPortByName, these searches accept both the plain and the descriptive name.
    TEST_F (DevicePortLinksTest, StoredNamesFindTheirPorts)
    {
        // Any name beginning with "Microsoft GS" leads to the output of that kind, even if the
        // rest differs; "Microsoft" alone is too short for that.
        for (const auto& [name, port] : { std::pair { "USB Out", 3 }, { "My Keys", 3 }, { "Microsoft GS Other Synth", 2 },
                                          { "Microsoft", -1 }, { "", -1 } })
            EXPECT_EQ (FindMidiOutputByName (name), port) << name;

        // For Kontakt an ending such as " 16out" or " x64", or both together, is ignored. The
        // capitals of "8OUT" and the missing blank in "516out" prevent that, and "Strings" fails
        // because other plug-ins need their whole name.
        for (const auto& [name, index] : { std::pair { "Kontakt 5", 0 }, { "Kontakt 5 16out", 0 }, { "Kontakt 5 x64", 0 },
                                           { "Kontakt 5 8OUT", -1 }, { "Kontakt 5 x64 32out", 0 }, { "Kontakt 516out", -1 },
                                           { "Strings (VST3) Desc", 1 }, { "Strings", -1 } })
            EXPECT_EQ (FindInstrumentPluginIndex (name), index) << name;

        EXPECT_EQ (FindEffectPluginIndex ("EQ"), 1);
        EXPECT_EQ (FindEffectPluginIndex ("eq"), -1);
    }

    // The multi-channel player reads the player's folder; the preset goes
    // to the node through the engine.
    TEST_F (DevicePortLinksTest, SampleInstrumentFiles)
    {
        // The system folders are pointed at a temporary root before the shared folder is asked
        // for, so the files made here stay inside it.
        const auto root = TestEnvironment::MakeTempFolder ("SampleRoot");
        CSystemFolders::PointAt (root);
        SetProgramNames ("Maker", "App");
        const auto folder = GetSharedDataFolder ("Sample Instruments").getChildFile ("ARIA Player/Strings/Solo");
        folder.createDirectory();
        folder.getChildFile ("Violin.xml").replaceWithText ("<preset/>");
        // The text file is there to be passed over: the search for "Viola" below must fail because
        // of the "*.xml*" pattern.
        folder.getChildFile ("Viola.txt").replaceWithText ("x");

        // The ending is removed in this exact spelling; "(multi)" in small letters stays.
        EXPECT_EQ (AriaPlayerName ("ARIA Player (Multi)"), "ARIA Player");
        EXPECT_EQ (AriaPlayerName ("ARIA Player (multi)"), "ARIA Player (multi)");
        // The file is found although the case differs, and the result carries the name as it is on
        // disk.
        EXPECT_EQ (FindSampleInstrumentFile ("ARIA Player", "Strings", "Solo", "VIOLIN", "*.xml*"),
                   folder.getChildFile ("Violin.xml").getFullPathName());
        // A named sub-folder must exist: "Tutti" does not lead to the file in "Solo".
        EXPECT_EQ (FindSampleInstrumentFile ("ARIA Player", "Strings", "Tutti", "Violin", "*.xml*"), "");
        EXPECT_EQ (FindSampleInstrumentFile ("ARIA Player", "", "", "Viola", "*.xml*"), "");

        int appliedNode = -1;
        juce::File appliedFile;
        // The fake engine records its arguments, so the test can see which file reached which
        // node.
        gDevicePortLinks.applyPluginPresetFile = [&] (const juce::File& file, int node) {
            appliedFile = file;
            appliedNode = node;
            return true;
        };
        // An empty sub-folder name searches below "Strings", which finds the file in "Solo". The
        // player's "(Multi)" ending is dropped to get the folder name.
        EXPECT_TRUE (ApplyAriaInstrumentFile (12, "ARIA Player (Multi)", "Strings", "", "Violin"));
        EXPECT_EQ (appliedNode, 12);
        EXPECT_EQ (appliedFile, folder.getChildFile ("Violin.xml"));
        EXPECT_FALSE (ApplyAriaInstrumentFile (12, "ARIA Player", "Strings", "", "Cello"));

        // TearDown resets the program globals but does not delete this folder, so the test cleans
        // up its own data folders.
        ResetDataFolders();
        root.deleteRecursively();
    }
}
