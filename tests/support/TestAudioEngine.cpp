/*
 * Brings up the state an engine test starts from and reads the two in-tree plug-ins from disk.
 * Start has to run before ListTestInstruments, which works on the plug-in list and format manager
 * of gAudioEngine, while ReadTestSynth makes its own VST 3 reader. Both readers report a wrong
 * plug-in count as a test failure and through their return value.
 */
#include "support/TestAudioEngine.h"

#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "platform/ScopedCMessages.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>

namespace TestEnvironment
{
    extern const char* const gTestPlayerVst2;
    extern const char* const gTestSynthVst3;
}

namespace TestAudioEngine
{
    // Reset, folders, names, system, engine, graph.
    juce::File Start (FakeAudioSystem& system, const char* folderName, bool withScoreGraph)
    {
        ResetProgramGlobals();
        const auto folder = TestEnvironment::MakeTempFolder (folderName);
        CSystemFolders::PointAt (folder);
        SetProgramNames ("Kestrelbay", "Staverly 5");
        system.Install();
        // The engine is reached through gAudioEngine from here on. It is made after the steps
        // above so that its constructor finds them done.
        new CAudioEngine();
        if (withScoreGraph)
            gAudioEngine->CreateScoreGraph();
        return folder;
    }

    // Each file read by its format (VST 2 first, then VST 3).
    int ListTestInstruments()
    {
        auto& list = gAudioEngine->GetPluginList();
        list.clear();
        for (auto [format, file] : { std::pair (0, TestEnvironment::gTestPlayerVst2), std::pair (1, TestEnvironment::gTestSynthVst3) })
        {
            juce::OwnedArray<juce::PluginDescription> found;
            const ScopedCMessages cMessages; // as the program's scan does
            // The pair's number is an index into the engine's format manager: 0 must be VST 2 and
            // 1 VST 3.
            gAudioEngine->GetFormatManager().getFormat (format)->findAllTypesForFile (found, file);
            EXPECT_EQ (found.size(), 1) << file;
            // EXPECT_EQ lets the function run on, so this return keeps found[0] from being read
            // when nothing was found.
            if (found.size() != 1)
                return -1;
            list.addType (*found[0]);
        }
        // With two entries, a first name other than the player's puts the player at 1, whatever
        // order the list keeps.
        return list.getTypes()[0].name == "Staverly Test Player" ? 0 : 1;
    }

    // The framework's VST 3 format on the bundle.
    bool ReadTestSynth (juce::PluginDescription& description)
    {
        juce::VST3PluginFormat vst3;
        juce::OwnedArray<juce::PluginDescription> found;
        vst3.findAllTypesForFile (found, TestEnvironment::gTestSynthVst3);
        EXPECT_EQ (found.size(), 1) << TestEnvironment::gTestSynthVst3;
        if (found.size() != 1)
            return false;
        description = *found[0];
        return true;
    }
}
