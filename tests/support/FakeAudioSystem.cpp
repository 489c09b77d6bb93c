#include "support/FakeAudioSystem.h"

#include "platform/CSilentAudioDeviceType.h"

namespace
{
    // A port that keeps its messages in its fake output.
    class CRecordingOutputPort : public CMidiOutputPort
    {
    public:
        explicit CRecordingOutputPort (FakeAudioSystem::TOutput& output) : CMidiOutputPort (nullptr), m_output (output) {}

        void sendMessageNow (const juce::MidiMessage& message) override
        {
            std::vector<int> bytes (message.getRawData(), message.getRawData() + message.getRawDataSize());
            const std::lock_guard<std::mutex> lock (m_output.lock);
            m_output.messages.push_back (std::move (bytes));
        }

    private:
        FakeAudioSystem::TOutput& m_output;
    };

    // A sound system with no device in it.
    class CEmptyDeviceType : public juce::AudioIODeviceType
    {
    public:
        CEmptyDeviceType() : juce::AudioIODeviceType ("No Sound Card") {}

        void scanForDevices() override {}
        juce::StringArray getDeviceNames (bool) const override { return {}; }
        int getDefaultDeviceIndex (bool) const override { return -1; }
        int getIndexOfDevice (juce::AudioIODevice*, bool) const override { return -1; }
        bool hasSeparateInputsAndOutputs() const override { return true; }
        juce::AudioIODevice* createDevice (const juce::String&, const juce::String&) override { return nullptr; }
    };
}

// A copy taken under the output's lock.
std::vector<std::vector<int>> FakeAudioSystem::TOutput::Messages()
{
    const std::lock_guard<std::mutex> guard (lock);
    return messages;
}

// One record per output name.
FakeAudioSystem::FakeAudioSystem (const juce::StringArray& outputs_, const juce::StringArray& inputs)
    : outputNames (outputs_), inputNames (inputs)
{
    for (const auto& name : outputNames)
    {
        outputs.push_back (std::make_unique<TOutput>());
        outputs.back()->name = name;
    }
}

// The silent device type, the named outputs and inputs, the input log.
void FakeAudioSystem::Install()
{
    gAudioSystem.addDeviceTypes = [] (juce::AudioDeviceManager& manager)
    {
        manager.addAudioDeviceType (std::make_unique<CSilentAudioDeviceType>());
    };
    gAudioSystem.midiOutputNames = [this] { return outputNames; };
    gAudioSystem.openMidiOutput = [this] (int index) -> std::unique_ptr<CMidiOutputPort>
    {
        if (! juce::isPositiveAndBelow (index, (int) outputs.size()))
            return nullptr;

        openedOutputs.push_back (outputs[(size_t) index]->name);
        return std::make_unique<CRecordingOutputPort> (*outputs[(size_t) index]);
    };
    gAudioSystem.midiInputNames = [this] { return inputNames; };
    gAudioSystem.enableMidiInput = [this] (juce::AudioDeviceManager&, const juce::String& name, bool enable)
    {
        inputCalls.emplace_back (name, enable);
    };
}

// The first output of the name.
FakeAudioSystem::TOutput* FakeAudioSystem::Output (const juce::String& name)
{
    for (auto& output : outputs)
        if (output->name == name)
            return output.get();

    return nullptr;
}

// Whether the engine opened an output of the name.
bool FakeAudioSystem::IsOpened (const juce::String& name) const
{
    return std::find (openedOutputs.begin(), openedOutputs.end(), name) != openedOutputs.end();
}

// The fake's ports, and a device type that finds nothing.
void FakeAudioSystem::InstallWithoutSoundCard()
{
    Install();
    gAudioSystem.addDeviceTypes = [] (juce::AudioDeviceManager& manager)
    {
        manager.addAudioDeviceType (std::make_unique<CEmptyDeviceType>());
    };
}
