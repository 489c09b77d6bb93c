// Outside VST 2 plug-ins from Debian played through the engine: the
// ZynAddSubFX instrument made from the known list and fed through its port
// (2000 + node id), and a Dragonfly reverb in a bus's effect slot ringing on
// after a click.

#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/CInsert.h"
#include "audio/CPluginNode.h"
#include "platform/ScopedCMessages.h"
#include "support/FakeAudioSystem.h"
#include "support/TestAudioEngine.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double kDebianRate = 44100.0;
    constexpr int kDebianBlock = 512;

    class DebianPluginsPlayTest : public testing::Test
    {
    protected:
        void SetUp() override { TestAudioEngine::Start (m_system, "debian-plugins", true); }
        void TearDown() override { ResetProgramGlobals(); }

        // The file's plug-in as the only known one; false when not installed.
        static bool KnowOnly (const char* file)
        {
            EXPECT_TRUE (juce::File (file).existsAsFile()) << file << ": scripts/setup.sh installs it";
            juce::OwnedArray<juce::PluginDescription> found;
            const ScopedCMessages cMessages; // as the program's scan does
            gAudioEngine->GetFormatManager().getFormat (0)->findAllTypesForFile (found, file);
            if (found.isEmpty())
                return false;
            auto& list = gAudioEngine->GetPluginList();
            list.clear();
            list.addType (*found[0]);
            return true;
        }

        // The node's processor prepared for the test's blocks.
        static CPluginNode* Prepared (int nodeId)
        {
            auto* node = dynamic_cast<CPluginNode*> (gAudioEngine->GetNodeProcessor (nodeId));
            if (node != nullptr)
            {
                node->setPlayConfigDetails (node->getTotalNumInputChannels(), node->getTotalNumOutputChannels(),
                                            kDebianRate, kDebianBlock);
                node->prepareToPlay (kDebianRate, kDebianBlock);
            }
            return node;
        }

        // The loudest sample of each channel over a number of blocks, the
        // first of them holding the input (or silence).
        static std::pair<float, float> Render (CPluginNode& node, int blocks, const juce::AudioBuffer<float>* input = nullptr)
        {
            std::pair<float, float> peaks { 0.0f, 0.0f };
            const int channels = juce::jmax (2, node.getTotalNumInputChannels(), node.getTotalNumOutputChannels());
            juce::AudioBuffer<float> buffer (channels, kDebianBlock);
            for (int block = 0; block < blocks; ++block)
            {
                buffer.clear();
                if (block == 0 && input != nullptr)
                    for (int c = 0; c < 2; ++c)
                        buffer.copyFrom (c, 0, *input, c, 0, kDebianBlock);
                juce::MidiBuffer midi;
                node.processBlock (buffer, midi);
                peaks.first = juce::jmax (peaks.first, buffer.getMagnitude (0, 0, kDebianBlock));
                peaks.second = juce::jmax (peaks.second, buffer.getMagnitude (1, 0, kDebianBlock));
            }
            return peaks;
        }

        FakeAudioSystem m_system { juce::StringArray() };
    };
}

// A note-on sent to port 2000 + the node's id sounds on both channels of
// the ZynAddSubFX node that the first known instrument makes.
TEST_F (DebianPluginsPlayTest, ZynAddSubFXPlaysANote)
{
    ASSERT_TRUE (KnowOnly ("/usr/lib/vst/ZynAddSubFX.so"));
    const int nodeId = CreateInstrumentPluginNode (0);
    ASSERT_GT (nodeId, 0);
    auto* node = Prepared (nodeId);
    ASSERT_NE (node, nullptr);
    ASSERT_GE (node->getTotalNumOutputChannels(), 2);

    const auto before = Render (*node, 4);
    EXPECT_LT (before.first, 1.0e-4f);
    gAudioEngine->RouteMidiEvent (2000 + nodeId, 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 110));
    EXPECT_EQ (node->GetNumPendingEvents(), 1);
    const auto sounding = Render (*node, 40);
    EXPECT_GT (sounding.first, 0.01f);
    EXPECT_GT (sounding.second, 0.01f);
}

// A Dragonfly room reverb in a bus's first effect slot still sounds in the
// blocks after a click, whose input (the dry signal) is silent.
TEST_F (DebianPluginsPlayTest, DragonflyReverbLeavesATail)
{
    ASSERT_TRUE (KnowOnly ("/usr/lib/lxvst/DragonflyRoomReverb-vst.so"));
    auto* graph = gAudioEngine->GetCurrentGraph();
    auto& bus = graph->m_trackInserts[(size_t) graph->AddTrackInsert()];
    bus.SetEffect (0, 0);
    ASSERT_GT (bus.m_effects[0], 0);
    auto* node = Prepared (bus.m_effects[0]);
    ASSERT_NE (node, nullptr);

    juce::AudioBuffer<float> click (2, kDebianBlock);
    click.clear();
    click.setSample (0, 0, 1.0f);
    click.setSample (1, 0, 1.0f);
    Render (*node, 1, &click);
    const auto tail = Render (*node, 20);
    EXPECT_GT (tail.first, 1.0e-4f);
    EXPECT_GT (tail.second, 1.0e-4f);
}
