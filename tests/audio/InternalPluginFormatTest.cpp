#include "app/ProgramGlobals.h"
#include "audio/InternalPluginFormat.h"

#include <gtest/gtest.h>

namespace
{
    class InternalPluginFormatTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // A description of the name whose other fields say something else.
    juce::PluginDescription MisleadingDescription (const juce::String& name)
    {
        juce::PluginDescription d;
        d.name = name;
        d.pluginFormatName = "VST3";
        d.uniqueId = 12345;
        d.fileOrIdentifier = "/usr/lib/vst3/Other.vst3";
        d.numInputChannels = 7;
        return d;
    }
}

// the format offers nothing to scan and no file holds its processors
TEST_F (InternalPluginFormatTest, OffersNothingToScan)
{
    InternalPluginFormat format;

    EXPECT_EQ (format.getName(), "Internal");
    EXPECT_FALSE (format.canScanForPlugins());
    EXPECT_FALSE (format.fileMightContainThisPluginType ("/tmp/anything.vst3"));
    EXPECT_EQ (format.getNameOfPluginFromIdentifier ("GM Player"), "GM Player");
    EXPECT_TRUE (format.doesPluginStillExist (MisleadingDescription ("gone")));
    EXPECT_FALSE (format.pluginNeedsRescanning (MisleadingDescription ("GM Player")));
    EXPECT_TRUE (format.searchPathsForPlugins (juce::FileSearchPath ("/tmp"), true, true).isEmpty());
    EXPECT_EQ (format.getDefaultLocationsToSearch().getNumPaths(), 0);

    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, "GM Player");
    EXPECT_TRUE (found.isEmpty());
}

// a processor is made by the exact name of a stored description, whatever
// the other fields say; a name off by case or a blank, or empty, makes none
TEST_F (InternalPluginFormatTest, CreatesByExactNameOnly)
{
    InternalPluginFormat format;
    const juce::String output = format.GetDescription (InternalPluginFormat::kAudioOutput).name;
    const juce::String input = format.GetDescription (InternalPluginFormat::kAudioInput).name;
    const juce::String midi = format.GetDescription (InternalPluginFormat::kMidiInput).name;
    ASSERT_FALSE (output.isEmpty());
    EXPECT_TRUE (format.GetDescription (InternalPluginFormat::kUnused).name.isEmpty());

    using TGraphIO = juce::AudioProcessorGraph::AudioGraphIOProcessor;
    const struct { juce::String name; bool made; int ioKind; } cases[] = {
        { output, true, TGraphIO::audioOutputNode },
        { input, true, TGraphIO::audioInputNode },
        { midi, true, TGraphIO::midiInputNode },
        { output.toUpperCase(), false, 0 },
        { output + " ", false, 0 },
        { "", false, 0 },
        { "Nothing", false, 0 },
    };

    for (const auto& c : cases)
    {
        auto made = format.CreateInstance (MisleadingDescription (c.name));
        ASSERT_EQ (made != nullptr, c.made) << c.name;
        if (auto* io = dynamic_cast<TGraphIO*> (made.get()))
        {
            EXPECT_EQ (io->getType(), c.ioKind) << c.name;
        }
    }
}

// the framework's own creation call reaches the format synchronously and
// reports a name it does not know
TEST_F (InternalPluginFormatTest, FrameworkCreationCallGoesThroughTheFormat)
{
    InternalPluginFormat format;
    juce::String error;

    auto made = format.createInstanceFromDescription (format.GetDescription (InternalPluginFormat::kMidiInput),
                                                      44100.0, 512, error);
    EXPECT_NE (made, nullptr);
    EXPECT_TRUE (error.isEmpty());

    made = format.createInstanceFromDescription (MisleadingDescription ("gm player"), 44100.0, 512, error);
    EXPECT_EQ (made, nullptr);
    EXPECT_FALSE (error.isEmpty());
}

// the GM Player's description, kept without making a player, is the one a
// player gives of itself, and makes a player by its name
TEST_F (InternalPluginFormatTest, GMPlayerDescriptionIsThePlayersOwn)
{
    InternalPluginFormat format;
    const juce::PluginDescription& kept = format.GetDescription (InternalPluginFormat::kGMPlayer);
    auto player = format.CreateInstance (MisleadingDescription (kept.name));
    ASSERT_NE (player, nullptr);

    juce::PluginDescription own;
    player->fillInPluginDescription (own);
    EXPECT_EQ (kept.name, "GM Player");
    EXPECT_EQ (kept.createXml()->toString(), own.createXml()->toString());
}
