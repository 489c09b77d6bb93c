#include "app/ProgramGlobals.h"
#include "audio/CPluginInstance.h"
#include "platform/DataFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
    // A built-in processor that overrides only what every subclass must.
    class CBarePlugin : public CPluginInstance
    {
    public:
        const juce::String getName() const override { return "Bare"; }
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        void fillInPluginDescription (juce::PluginDescription& d) const override
        {
            FillInternalDescription (d, getName(), "Internal Processor", false, 2, 2);
        }
    };

    // The notes of a buffer, in order.
    std::vector<int> BufferNotes (const juce::MidiBuffer& midi)
    {
        std::vector<int> notes;
        for (const auto metadata : midi)
            notes.push_back (metadata.getMessage().getNoteNumber());
        return notes;
    }

    class CPluginInstanceTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// a plain built-in processor is a quiet stereo effect: one parameter that
// drives nothing, no editor, no programs, no MIDI, no state, no names
TEST_F (CPluginInstanceTest, DefaultsOfAPlainProcessor)
{
    CBarePlugin plugin;

    EXPECT_EQ (plugin.getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin.getTotalNumOutputChannels(), 2);
    ASSERT_EQ (plugin.getParameters().size(), 1);
    auto* parameter = plugin.getParameters()[0];
    parameter->setValue (0.7f);
    EXPECT_EQ (parameter->getValue(), 0.0f);
    EXPECT_EQ (parameter->getName (100), juce::String());
    EXPECT_EQ (parameter->getText (0.5f, 100), juce::String());

    EXPECT_FALSE (plugin.acceptsMidi());
    EXPECT_FALSE (plugin.producesMidi());
    EXPECT_TRUE (plugin.silenceInProducesSilenceOut());
    EXPECT_EQ (plugin.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (plugin.hasEditor());
    EXPECT_EQ (plugin.createEditor(), nullptr);
    EXPECT_EQ (plugin.getNumPrograms(), 0);
    EXPECT_EQ (plugin.getProgramName (0), juce::String());
    EXPECT_EQ (plugin.getInputChannelName (0), juce::String());
    EXPECT_FALSE (plugin.isOutputChannelStereoPair (0));

    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    EXPECT_EQ (state.getSize(), 0u);

    int parameterIndex = -5;
    EXPECT_FALSE (plugin.getMidiControllerParameter (0, 3, 7, parameterIndex));
    EXPECT_EQ (parameterIndex, -5);
    EXPECT_EQ (plugin.getNumMidiInputBuses(), 0);
    EXPECT_EQ (plugin.getMidiInputBusName (0), juce::String());

    EXPECT_EQ (plugin.GetPreparedSampleRate(), 0.0);
    plugin.prepareToPlay (48000.0, 256);
    EXPECT_EQ (plugin.GetPreparedSampleRate(), 48000.0);
}

// queued MIDI lands in the next block at its position, events outside the
// block are dropped rather than carried over, and the queue starts empty again
TEST_F (CPluginInstanceTest, QueuedMidiGoesIntoTheNextBlockOnly)
{
    CBarePlugin plugin;
    plugin.addMidiEvent (0, juce::MidiMessage::noteOn (1, 60, 0.5f), 0);
    plugin.addMidiEvent (3, juce::MidiMessage::noteOn (1, 61, 0.5f), 511);
    plugin.addMidiEvent (0, juce::MidiMessage::noteOn (1, 62, 0.5f), 512);
    plugin.addMidiEvent (0, juce::MidiMessage::noteOn (1, 63, 0.5f), -1);
    plugin.addMidiEvent (0, juce::MidiMessage::noteOn (1, 64, 0.5f), 100);
    EXPECT_EQ (plugin.GetNumPendingEvents(), 5);

    juce::MidiBuffer block;
    plugin.MergePendingMidi (block, 512);
    EXPECT_EQ (BufferNotes (block), (std::vector<int> { 60, 64, 61 }));
    EXPECT_EQ (plugin.GetNumPendingEvents(), 0);

    juce::MidiBuffer next;
    plugin.MergePendingMidi (next, 512);
    EXPECT_TRUE (next.isEmpty());

    plugin.addMidiEvent (0, juce::MidiMessage::noteOff (1, 60), 0);
    plugin.MergePendingMidi (next, 512);
    EXPECT_EQ (next.getNumEvents(), 1);
}

// a sender on another thread and the rendering thread's hand-over lose and
// duplicate nothing
TEST_F (CPluginInstanceTest, SendsFromAnotherThreadAreNeitherLostNorDoubled)
{
    CBarePlugin plugin;
    constexpr int kSends = 20000;
    std::atomic<bool> sending { true };
    int received = 0;

    std::thread sender ([&] {
        for (int i = 0; i < kSends; ++i)
            plugin.addMidiEvent (0, juce::MidiMessage::controllerEvent (1, 7, i % 128), 0);
        sending = false;
    });

    juce::MidiBuffer block;
    while (sending || plugin.GetNumPendingEvents() > 0)
    {
        block.clear();
        plugin.MergePendingMidi (block, 512);
        received += block.getNumEvents();
    }
    sender.join();

    EXPECT_EQ (received, kSends);
}

// the unique id of a built-in description is the 32-bit hash of its name
// (h = 31h + c), the same on every machine; the other fields are fixed
TEST_F (CPluginInstanceTest, InternalDescriptionsHashTheirNames)
{
    SetProgramNames ("Kestrelbay", "Staverly 5");

    const struct { const char* name; std::uint32_t uid; } cases[] = {
        { "GM Player", 0x8920377Bu },
        { "Output Processor", 0x1A4E6033u },
        { "Send Processor", 0x8BA461FAu },
        { "Reverb", 0x91B3D5F2u },
        { "Equalizer", 0xA9B95EB2u },
        { "", 0u },
    };

    for (const auto& c : cases)
    {
        juce::PluginDescription d;
        CPluginInstance::FillInternalDescription (d, c.name, "Internal Processor", false, 2, 2);
        EXPECT_EQ (static_cast<std::uint32_t> (d.uniqueId), c.uid) << c.name;
    }

    juce::PluginDescription d;
    CPluginInstance::FillInternalDescription (d, "GM Player", "Internal Processor", true, 0, 2);
    EXPECT_LT (d.uniqueId, 0);
    EXPECT_EQ (d.descriptiveName, "GM Player");
    EXPECT_EQ (d.pluginFormatName, "Internal");
    EXPECT_EQ (d.manufacturerName, "Kestrelbay");
    EXPECT_EQ (d.version, "1.00");
    EXPECT_TRUE (d.fileOrIdentifier.isEmpty());
    EXPECT_TRUE (d.isInstrument);
    EXPECT_EQ (d.numInputChannels, 0);
}
