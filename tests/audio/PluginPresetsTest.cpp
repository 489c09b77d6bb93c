// Patch files and preset files between graph nodes and XML: appending
// patches, MIDI-port patches without state, presets applied to another
// node of the same plug-in, refused presets and failed saves.

#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/CReverbProcessor.h"
#include "support/FakeAudioSystem.h"
#include "support/TestAudioEngine.h"

#include <gtest/gtest.h>

namespace
{
    class PluginPresetsTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            m_folder = TestAudioEngine::Start (m_system, "plugin-presets", true);
            ASSERT_NE (gAudioEngine->GetCurrentGraph(), nullptr);
        }

        void TearDown() override { ResetProgramGlobals(); }

        // A reverb node with the room size.
        int ReverbNode (float roomSize)
        {
            auto reverb = std::make_unique<CReverbProcessor>();
            reverb->SetParameter (CReverbProcessor::roomSize, roomSize);
            return gAudioEngine->AddNode (std::move (reverb));
        }

        CReverbProcessor* Reverb (int node) const
        {
            return dynamic_cast<CReverbProcessor*> (gAudioEngine->GetNodeProcessor (node));
        }

        FakeAudioSystem m_system { juce::StringArray() };
        juce::File m_folder;
    };
}

// Two saves to one file leave two "Patch" elements of the file's name; a
// node's patch names the plug-in and carries its state, a MIDI port's
// names the port, holds the caller's element and no "State".
TEST_F (PluginPresetsTest, PatchesAreAppended)
{
    const int node = ReverbNode (0.3f);
    const auto file = m_folder.getChildFile ("Strings.xml");
    juce::XmlElement track ("TRACK");
    track.setAttribute ("channel", 3);

    ASSERT_TRUE (gAudioEngine->SavePatchFile (file, 2000 + node, node, "Library A", nullptr));
    ASSERT_TRUE (gAudioEngine->SavePatchFile (file, 0, -1, "Library B", &track));

    const auto root = juce::parseXML (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "Patches");
    ASSERT_EQ (root->getNumChildElements(), 2);

    const auto* first = root->getChildElement (0);
    const auto* second = root->getChildElement (1);
    EXPECT_EQ (first->getChildByName ("Info")->getStringAttribute ("name"), "Strings");
    EXPECT_EQ (second->getChildByName ("Info")->getStringAttribute ("name"), "Strings");
    EXPECT_EQ (first->getChildByName ("Info")->getStringAttribute ("device"), "Reverb");
    EXPECT_EQ (first->getChildByName ("Info")->getStringAttribute ("library"), "Library A");
    ASSERT_NE (first->getChildByName ("State"), nullptr);

    EXPECT_EQ (second->getChildByName ("Info")->getStringAttribute ("device"), "GM Player 1");
    ASSERT_NE (second->getChildByName ("TRACK"), nullptr);
    EXPECT_EQ (second->getChildByName ("TRACK")->getIntAttribute ("channel"), 3);
    EXPECT_EQ (second->getChildByName ("State"), nullptr);

    // The saved state restores the node's settings.
    const int other = ReverbNode (0.9f);
    ASSERT_TRUE (gAudioEngine->SetPluginStateFromXml (first->getChildByName ("State"), other));
    EXPECT_NEAR (Reverb (other)->GetParameter (CReverbProcessor::roomSize), 0.3f, 1e-6);
}

// A "FILTER" preset with a "STATE" applies to another node of the same
// plug-in; another root, a missing "STATE" or a gone node are refused.
TEST_F (PluginPresetsTest, PresetsApplyToAnotherNode)
{
    const int source = ReverbNode (0.2f);
    const int target = ReverbNode (0.8f);
    juce::MemoryBlock state;
    Reverb (source)->getStateInformation (state);

    juce::XmlElement preset ("FILTER");
    preset.createNewChildElement ("STATE")->addTextElement (state.toBase64Encoding());
    const auto file = m_folder.getChildFile ("preset.xml");
    ASSERT_TRUE (preset.writeTo (file));
    EXPECT_TRUE (ApplyPluginPresetFile (file, target));
    EXPECT_NEAR (Reverb (target)->GetParameter (CReverbProcessor::roomSize), 0.2f, 1e-6);

    const struct { const char* name; const char* xml; } refused[] = {
        { "other root", "<PRESET><STATE>AAAA</STATE></PRESET>" },
        { "no STATE", "<FILTER><OTHER/></FILTER>" },
        { "not XML", "just text" },
    };
    for (const auto& r : refused)
    {
        ASSERT_TRUE (file.replaceWithText (r.xml));
        EXPECT_FALSE (ApplyPluginPresetFile (file, target)) << r.name;
    }

    ASSERT_TRUE (preset.writeTo (file));
    EXPECT_FALSE (ApplyPluginPresetFile (file, 9999));
    EXPECT_FALSE (gAudioEngine->SetPluginStateFromXml (preset.getChildByName ("STATE"), 9999));
    EXPECT_FALSE (gAudioEngine->SetPluginStateFromXml (preset.getChildByName ("STATE"), -1));
    EXPECT_FALSE (gAudioEngine->SetPluginStateFromXml (nullptr, target));
}

// A failed save reports false and keeps what was there: an unreadable
// patch file, or a target that cannot be replaced (a folder of its name).
TEST_F (PluginPresetsTest, AFailedSaveKeepsTheOldFile)
{
    const int node = ReverbNode (0.5f);
    const auto broken = m_folder.getChildFile ("broken.xml");
    ASSERT_TRUE (broken.replaceWithText ("<Patches><Patch>"));
    EXPECT_FALSE (gAudioEngine->SavePatchFile (broken, 2000 + node, node, "", nullptr));
    EXPECT_EQ (broken.loadFileAsString(), "<Patches><Patch>");

    const auto folder = m_folder.getChildFile ("taken.xml");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("inside.txt").replaceWithText ("kept"));
    EXPECT_FALSE (gAudioEngine->SavePatchFile (folder, 2000 + node, node, "", nullptr));
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (folder.getChildFile ("inside.txt").loadFileAsString(), "kept");

    juce::Array<juce::File> leftovers;
    m_folder.findChildFiles (leftovers, juce::File::findFiles, false, "*.tmp");
    EXPECT_TRUE (leftovers.isEmpty());
}
