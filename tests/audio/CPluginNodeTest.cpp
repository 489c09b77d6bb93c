// The node that hosts an outside plug-in instance: it names a VST3
// component's event input buses, plays MIDI queued for any bus on the
// instance's one MIDI stream at the start of the next block, and hands the
// framework's calls on to the instance.

#include "audio/CPluginNode.h"
#include "support/CStubPluginInstance.h"

#include <gtest/gtest.h>

#include <pluginterfaces/vst/ivstcomponent.h>

namespace
{
    using Steinberg::FUnknown;
    using Steinberg::IBStream;
    using Steinberg::int32;
    using Steinberg::kNoInterface;
    using Steinberg::kNotImplemented;
    using Steinberg::kResultFalse;
    using Steinberg::kResultOk;
    using Steinberg::TBool;
    using Steinberg::tresult;
    using Steinberg::TUID;
    using Steinberg::uint32;
    namespace Vst = Steinberg::Vst;

    // A VST3 component that only answers for its event input buses: three,
    // the second without a name it will give.
    class CEventBusComponent : public Vst::IComponent
    {
    public:
        tresult PLUGIN_API queryInterface (const TUID, void** obj) override { *obj = nullptr; return kNoInterface; }
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }
        tresult PLUGIN_API initialize (FUnknown*) override { return kResultOk; }
        tresult PLUGIN_API terminate() override { return kResultOk; }
        tresult PLUGIN_API getControllerClassId (TUID) override { return kNotImplemented; }
        tresult PLUGIN_API setIoMode (Vst::IoMode) override { return kResultOk; }
        int32 PLUGIN_API getBusCount (Vst::MediaType type, Vst::BusDirection dir) override
        {
            return type == Vst::kEvent && dir == Vst::kInput ? 3 : 1;
        }
        tresult PLUGIN_API getBusInfo (Vst::MediaType type, Vst::BusDirection dir, int32 index, Vst::BusInfo& bus) override
        {
            if (type != Vst::kEvent || dir != Vst::kInput || index == 1)
                return kResultFalse;

            const std::u16string name = index == 0 ? u"Part 1" : u"Drums";
            std::copy (name.begin(), name.end(), bus.name);
            bus.name[name.size()] = 0;
            return kResultOk;
        }
        tresult PLUGIN_API getRoutingInfo (Vst::RoutingInfo&, Vst::RoutingInfo&) override { return kNotImplemented; }
        tresult PLUGIN_API activateBus (Vst::MediaType, Vst::BusDirection, int32, TBool) override { return kResultOk; }
        tresult PLUGIN_API setActive (TBool) override { return kResultOk; }
        tresult PLUGIN_API setState (IBStream*) override { return kResultOk; }
        tresult PLUGIN_API getState (IBStream*) override { return kResultOk; }
    };

    // A plug-in instance that shows itself as a VST3 client of the component
    // (when it has one), keeps the MIDI of its blocks, and has a state.
    class CStandInPlugin : public CStubPluginInstance
    {
    public:
        explicit CStandInPlugin (Vst::IComponent* component)
            : CStubPluginInstance ("Stand-in"),
              m_component (component)
        {
        }

        void prepareToPlay (double rate, int) override { preparedRate = rate; }
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer& midi) override
        {
            for (const auto metadata : midi)
                events.push_back ({ blocks, metadata.samplePosition, metadata.getMessage().getNoteNumber() });
            ++blocks;
        }
        double getTailLengthSeconds() const override { return 1.5; }
        void getStateInformation (juce::MemoryBlock& data) override { data.replaceAll ("state", 5); }
        void setStateInformation (const void* data, int size) override { restored = juce::String::fromUTF8 ((const char*) data, size); }
        void fillInPluginDescription (juce::PluginDescription& description) const override
        {
            description.name = getName();
            description.pluginFormatName = "VST3";
        }
        void getExtensions (juce::ExtensionsVisitor& visitor) const override
        {
            struct TClient : juce::ExtensionsVisitor::VST3Client
            {
                explicit TClient (Vst::IComponent* c) : component (c) {}
                Vst::IComponent* getIComponentPtr() const noexcept override { return component; }
                juce::MemoryBlock getPreset() const override { return {}; }
                bool setPreset (const juce::MemoryBlock&) const override { return false; }
                Vst::IComponent* component;
            };

            if (m_component != nullptr)
                visitor.visitVST3Client (TClient (m_component));
        }

        struct TEvent { int block, sample, note; };
        std::vector<TEvent> events;
        int blocks = 0;
        double preparedRate = 0.0;
        juce::String restored;

    private:
        Vst::IComponent* m_component;
    };
}

// A VST3 component's event input buses are counted and named (a name it
// will not give is empty); any other instance has none.
TEST (CPluginNode, NamesTheEventInputBusesOfAVst3Component)
{
    CEventBusComponent component;
    CPluginNode vst3 (std::make_unique<CStandInPlugin> (&component));
    EXPECT_EQ (vst3.getNumMidiInputBuses(), 3);
    EXPECT_EQ (vst3.getMidiInputBusName (0), "Part 1");
    EXPECT_EQ (vst3.getMidiInputBusName (1), "");
    EXPECT_EQ (vst3.getMidiInputBusName (2), "Drums");
    EXPECT_EQ (vst3.getMidiInputBusName (3), "");
    int parameter = -1;
    EXPECT_FALSE (vst3.getMidiControllerParameter (0, 2, 7, parameter));

    CPluginNode plain (std::make_unique<CStandInPlugin> (nullptr));
    EXPECT_EQ (plain.getNumMidiInputBuses(), 0);
}

// Messages queued between two blocks, for any bus, are played at their
// positions in the next block and not again; the node's calls reach the
// instance.
TEST (CPluginNode, PlaysQueuedMidiInTheNextBlockAndHandsCallsOn)
{
    auto plugin = std::make_unique<CStandInPlugin> (nullptr);
    auto* instance = plugin.get();
    CPluginNode node (std::move (plugin));
    EXPECT_EQ (node.getName(), "Stand-in");
    EXPECT_EQ (node.getTotalNumOutputChannels(), 2);
    node.prepareToPlay (48000.0, 256);
    EXPECT_EQ (instance->preparedRate, 48000.0);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    node.addMidiEvent (0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    node.addMidiEvent (2, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0);
    node.processBlock (buffer, midi);
    midi.clear();
    node.processBlock (buffer, midi);

    ASSERT_EQ (instance->events.size(), 2u);
    EXPECT_EQ (instance->events[0].block, 0);
    EXPECT_EQ (instance->events[0].sample, 0);
    EXPECT_EQ (instance->events[1].note, 64);
    EXPECT_EQ (instance->blocks, 2);

    juce::MemoryBlock state;
    node.getStateInformation (state);
    EXPECT_EQ (state.toString(), "state");
    node.setStateInformation ("again", 5);
    EXPECT_EQ (instance->restored, "again");
    EXPECT_EQ (node.getTailLengthSeconds(), 1.5);
    juce::PluginDescription description;
    node.fillInPluginDescription (description);
    EXPECT_EQ (description.pluginFormatName, "VST3");
}
