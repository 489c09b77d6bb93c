// The built-in reverb: its five parameters, mono and stereo processing, a
// decay that keeps its length in seconds at every device rate, its saved
// settings, and its creation in a bus's effect slot.

#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/CEQProcessor.h"
#include "audio/CInsert.h"
#include "audio/CReverbProcessor.h"
#include "support/FakeAudioSystem.h"
#include "support/TestAudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    class CReverbProcessorTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // The state of the element, handed to the reverb as a saved graph does.
    void RestoreReverbFrom (CReverbProcessor& reverb, const juce::XmlElement& xml)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        reverb.setStateInformation (block.getData(), (int) block.getSize());
    }

    // The seconds after a click at which the wet signal of channel 0 last
    // rises above -60 dB of its peak (dry level 0, full wet).
    double ReverbDecaySeconds (double rate)
    {
        CReverbProcessor reverb;
        reverb.SetParameter (CReverbProcessor::dryLevel, 0.0f);
        reverb.SetParameter (CReverbProcessor::wetLevel, 1.0f);
        reverb.SetParameter (CReverbProcessor::roomSize, 0.5f);
        reverb.prepareToPlay (rate, 512);

        const int length = (int) (rate * 4.0);
        juce::AudioBuffer<float> buffer (2, length);
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        buffer.setSample (1, 0, 1.0f);
        juce::MidiBuffer midi;
        for (int start = 0; start < length; start += 512)
        {
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, std::min (512, length - start));
            reverb.processBlock (block, midi);
        }

        const float peak = buffer.getMagnitude (0, 0, length);
        int last = 0;
        for (int i = 0; i < length; ++i)
            if (std::abs (buffer.getSample (0, i)) > peak * 0.001f)
                last = i;
        return last / rate;
    }
}

// Five named parameters; setting one changes that field of the running set
// alone, and indices outside them read 0 and change nothing.
TEST_F (CReverbProcessorTest, FiveParametersEachSetAlone)
{
    CReverbProcessor reverb;
    EXPECT_EQ (reverb.getName(), "Reverb");
    ASSERT_EQ (reverb.getParameters().size(), CReverbProcessor::NUM_PARAMETERS);
    const char* names[] = { "Room Size", "Damping", "Wet Level", "Dry Level", "Width" };
    for (int i = 0; i < CReverbProcessor::NUM_PARAMETERS; ++i)
        EXPECT_EQ (reverb.getParameters()[i]->getName (100), names[i]);
    EXPECT_TRUE (CReverbProcessor::ParameterName (5).isEmpty());

    EXPECT_FLOAT_EQ (reverb.GetParameter (CReverbProcessor::roomSize), 0.5f);
    EXPECT_FLOAT_EQ (reverb.GetParameter (CReverbProcessor::dryLevel), 0.4f);

    reverb.SetParameter (CReverbProcessor::width, 0.2f);
    reverb.getParameters()[CReverbProcessor::damping]->setValue (0.9f);
    reverb.SetParameter (7, 0.9f);
    const auto& p = reverb.GetReverbParameters();
    EXPECT_FLOAT_EQ (p.width, 0.2f);
    EXPECT_FLOAT_EQ (p.damping, 0.9f);
    EXPECT_FLOAT_EQ (p.roomSize, 0.5f);
    EXPECT_FLOAT_EQ (p.wetLevel, 0.33f);
    EXPECT_EQ (reverb.GetParameter (7), 0.0f);
}

// A one-channel buffer is reverberated in mono, as the framework's reverb
// does it alone; in a three-channel buffer the third channel is untouched.
TEST_F (CReverbProcessorTest, MonoAndStereoBuffers)
{
    CReverbProcessor reverb;
    reverb.prepareToPlay (44100.0, 4096);
    juce::Reverb plain;
    plain.setSampleRate (44100.0);
    plain.setParameters (reverb.GetReverbParameters());

    juce::AudioBuffer<float> mono (1, 4096), expected (1, 4096);
    mono.clear();
    mono.setSample (0, 0, 1.0f);
    expected.makeCopyOf (mono);
    juce::MidiBuffer midi;
    reverb.processBlock (mono, midi);
    plain.processMono (expected.getWritePointer (0), 4096);

    EXPECT_GT (mono.getMagnitude (0, 2048, 2048), 0.0f);
    for (int i = 0; i < 4096; ++i)
        ASSERT_FLOAT_EQ (mono.getSample (0, i), expected.getSample (0, i)) << i;

    juce::AudioBuffer<float> three (3, 4096);
    three.clear();
    for (int c = 0; c < 3; ++c)
        three.setSample (c, 0, 1.0f);
    reverb.processBlock (three, midi);
    EXPECT_GT (three.getMagnitude (1, 2048, 2048), 0.0f);
    EXPECT_EQ (three.getSample (2, 0), 1.0f);
    EXPECT_EQ (three.getMagnitude (2, 1, 4095), 0.0f);
}

// The reverb is tuned to the device's rate: its decay lasts as long in
// seconds at 88.2 kHz as at 44.1 kHz.
TEST_F (CReverbProcessorTest, TheDecayKeepsItsLengthAtEveryRate)
{
    const double at44 = ReverbDecaySeconds (44100.0);
    const double at88 = ReverbDecaySeconds (88200.0);
    ASSERT_GT (at44, 0.3);
    EXPECT_NEAR (at88 / at44, 1.0, 0.15) << at44 << " s against " << at88 << " s";
}

// Settings survive a save and restore; a "ReverbSettings" without values
// restores 0.75, 0.5, 0.75, 0.5, 0.5 (any letter case), and another element
// changes nothing.
TEST_F (CReverbProcessorTest, SettingsSurviveSaveAndReload)
{
    CReverbProcessor saved;
    const float values[] = { 0.1f, 0.2f, 0.3f, 0.4f, 0.6f };
    for (int i = 0; i < CReverbProcessor::NUM_PARAMETERS; ++i)
        saved.SetParameter (i, values[i]);
    juce::MemoryBlock state;
    saved.getStateInformation (state);

    CReverbProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    for (int i = 0; i < CReverbProcessor::NUM_PARAMETERS; ++i)
        EXPECT_NEAR (restored.GetParameter (i), values[i], 1e-6) << i;
    EXPECT_NEAR (restored.GetReverbParameters().width, 0.6f, 1e-6);

    RestoreReverbFrom (restored, juce::XmlElement ("reverbsettings"));
    const float defaults[] = { 0.75f, 0.5f, 0.75f, 0.5f, 0.5f };
    for (int i = 0; i < CReverbProcessor::NUM_PARAMETERS; ++i)
        EXPECT_FLOAT_EQ (restored.GetParameter (i), defaults[i]) << i;
    EXPECT_FLOAT_EQ (restored.GetReverbParameters().roomSize, 0.75f);

    juce::XmlElement other ("EQSettings");
    other.setAttribute ("roomSize", 0.0);
    RestoreReverbFrom (restored, other);
    EXPECT_FLOAT_EQ (restored.GetParameter (CReverbProcessor::roomSize), 0.75f);
}

// Effect choices 2000 and 2001 put a new reverb and a new equalizer in a
// bus's effect slot, wired into the bus; other choices leave the slot.
TEST_F (CReverbProcessorTest, EffectChoicesMakeTheBuiltInEffects)
{
    FakeAudioSystem system { juce::StringArray() };
    TestAudioEngine::Start (system, "builtin-effects", true);
    ASSERT_NE (gAudioEngine->GetCurrentGraph(), nullptr);
    auto& bus = gAudioEngine->GetCurrentGraph()->m_masterInsert;

    bus.SetEffect (0, 2000);
    bus.SetEffect (1, 2001);
    bus.SetEffect (2, 2002);
    ASSERT_NE (bus.m_effects[0], -1);
    ASSERT_NE (bus.m_effects[1], -1);
    EXPECT_EQ (bus.m_effects[2], -1);
    EXPECT_NE (dynamic_cast<CReverbProcessor*> (gAudioEngine->GetNodeProcessor (bus.m_effects[0])), nullptr);
    EXPECT_NE (dynamic_cast<CEQProcessor*> (gAudioEngine->GetNodeProcessor (bus.m_effects[1])), nullptr);

    auto* graph = gAudioEngine->GetCurrentGraph();
    using TNodeID = juce::AudioProcessorGraph::NodeID;
    EXPECT_TRUE (graph->isConnected (TNodeID ((juce::uint32) bus.m_effects[0]), TNodeID ((juce::uint32) bus.m_effects[1])));

    // The engine goes before the audio system it stands on.
    ResetProgramGlobals();
}
