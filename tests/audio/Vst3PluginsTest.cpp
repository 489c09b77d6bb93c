// The in-tree VST3 instrument and echo hosted as the program hosts any VST3
// plug-in: made from the known list into a graph node, played through the
// node's MIDI queue, a mapped controller turned into a parameter change, and
// the echo's tail after a click.

#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/CPluginNode.h"
#include "support/FakeAudioSystem.h"
#include "support/TestAudioEngine.h"

#include <gtest/gtest.h>

namespace TestEnvironment
{
    extern const char* const gTestSynthVst3;
    extern const char* const gTestEchoVst3;
}

namespace
{
    constexpr double kVst3Rate = 44100.0;
    constexpr int kVst3Block = 512;

    class Vst3PluginsTest : public testing::Test
    {
    protected:
        void SetUp() override { TestAudioEngine::Start (m_system, "vst3-plugins", true); }
        void TearDown() override { ResetProgramGlobals(); }

        // A node of the bundle's plug-in made through the known list, ready
        // to play at the test rate.
        CPluginNode* MakeNode (const char* bundle)
        {
            auto& engine = *gAudioEngine;
            juce::OwnedArray<juce::PluginDescription> found;
            engine.GetFormatManager().getFormat (1)->findAllTypesForFile (found, bundle);
            EXPECT_EQ (found.size(), 1) << bundle;
            if (found.isEmpty())
                return nullptr;
            auto& list = engine.GetPluginList();
            list.clear();
            list.addType (*found[0]);
            const int id = engine.CreatePluginNode (0);
            auto* node = dynamic_cast<CPluginNode*> (engine.GetNodeProcessor (id));
            EXPECT_NE (node, nullptr);
            if (node != nullptr)
            {
                node->setPlayConfigDetails (node->getTotalNumInputChannels(), node->getTotalNumOutputChannels(),
                                            kVst3Rate, kVst3Block);
                node->prepareToPlay (kVst3Rate, kVst3Block);
            }
            return node;
        }

        // One block through the node; the buffer is as wide as the node.
        static juce::AudioBuffer<float> Play (CPluginNode& node, const juce::AudioBuffer<float>* input = nullptr)
        {
            juce::AudioBuffer<float> buffer (juce::jmax (node.getTotalNumInputChannels(),
                                                         node.getTotalNumOutputChannels()), kVst3Block);
            buffer.clear();
            if (input != nullptr)
                for (int channel = 0; channel < juce::jmin (buffer.getNumChannels(), input->getNumChannels()); ++channel)
                    buffer.copyFrom (channel, 0, *input, channel, 0, kVst3Block);
            juce::MidiBuffer midi;
            node.processBlock (buffer, midi);
            return buffer;
        }

        static juce::AudioProcessorParameter* FindParameter (CPluginNode& node, const juce::String& name)
        {
            for (auto* parameter : node.GetPlugin().getParameters())
                if (parameter->getName (100) == name)
                    return parameter;
            return nullptr;
        }

        FakeAudioSystem m_system { juce::StringArray() };
    };
}

// A note queued on bus 0 sounds on both channels in the next block and
// stops after its note-off.
TEST_F (Vst3PluginsTest, InstrumentPlaysNotesOfBusZero)
{
    auto* node = MakeNode (TestEnvironment::gTestSynthVst3);
    ASSERT_NE (node, nullptr);
    EXPECT_TRUE (node->GetPlugin().acceptsMidi());
    ASSERT_EQ (node->getTotalNumOutputChannels(), 2);

    EXPECT_EQ (Play (*node).getMagnitude (0, kVst3Block), 0.0f);
    node->addMidiEvent (0, juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0);
    const auto sounding = Play (*node);
    EXPECT_GT (sounding.getMagnitude (0, 0, kVst3Block), 0.05f);
    EXPECT_GT (sounding.getMagnitude (1, 0, kVst3Block), 0.05f);

    node->addMidiEvent (0, juce::MidiMessage::noteOff (1, 69), 0);
    Play (*node);
    EXPECT_EQ (Play (*node).getMagnitude (0, kVst3Block), 0.0f);
}

// Controller 7 on channel 3, which the plug-in maps onto a parameter of its
// own, sets that parameter to value / 127 and is not played as a note event
// (the instrument stays silent and other channels' parameter stays put).
TEST_F (Vst3PluginsTest, MappedControllerSetsItsParameter)
{
    auto* node = MakeNode (TestEnvironment::gTestSynthVst3);
    ASSERT_NE (node, nullptr);
    auto* mapped = FindParameter (*node, "MIDI CC 2|7");
    auto* otherChannel = FindParameter (*node, "MIDI CC 3|7");
    ASSERT_NE (mapped, nullptr);
    ASSERT_NE (otherChannel, nullptr);
    const float before = otherChannel->getValue();

    node->addMidiEvent (0, juce::MidiMessage::controllerEvent (3, 7, 100), 0);
    EXPECT_EQ (Play (*node).getMagnitude (0, kVst3Block), 0.0f);

    EXPECT_NEAR (mapped->getValue(), 100.0f / 127.0f, 1.0e-4f);
    EXPECT_EQ (otherChannel->getValue(), before);
}

// A click through the echo leaves repeats in the blocks after it, where the
// dry signal is silent; the echo reports its tail.
TEST_F (Vst3PluginsTest, EffectLeavesATail)
{
    auto* node = MakeNode (TestEnvironment::gTestEchoVst3);
    ASSERT_NE (node, nullptr);
    EXPECT_FALSE (node->GetPlugin().acceptsMidi());
    EXPECT_GT (node->getTailLengthSeconds(), 0.0);

    juce::AudioBuffer<float> click (2, kVst3Block);
    click.clear();
    click.setSample (0, 0, 1.0f);
    click.setSample (1, 0, 1.0f);
    const auto first = Play (*node, &click);
    EXPECT_NEAR (first.getSample (0, 0), 1.0f, 1.0e-6f);

    float tail = 0.0f;
    for (int block = 0; block < 30; ++block)
        tail = juce::jmax (tail, Play (*node).getMagnitude (0, 0, kVst3Block));
    EXPECT_GT (tail, 0.1f);
}
