#include "platform/AudioSystem.h"

namespace
{
    // ALSA, then JACK when the framework has it.
    void AddMachineDeviceTypes (juce::AudioDeviceManager& manager)
    {
        if (auto* alsa = juce::AudioIODeviceType::createAudioIODeviceType_ALSA())
            manager.addAudioDeviceType (std::unique_ptr<juce::AudioIODeviceType> (alsa));

        if (auto* jack = juce::AudioIODeviceType::createAudioIODeviceType_JACK())
            manager.addAudioDeviceType (std::unique_ptr<juce::AudioIODeviceType> (jack));
    }

    // The framework's input names.
    juce::StringArray MachineMidiInputNames()
    {
        juce::StringArray names;

        for (const auto& info : juce::MidiInput::getAvailableDevices())
            names.add (info.name);

        return names;
    }

    // The first input of that name, by its identifier.
    void EnableMachineMidiInput (juce::AudioDeviceManager& manager, const juce::String& name, bool enable)
    {
        for (const auto& info : juce::MidiInput::getAvailableDevices())
        {
            if (info.name == name)
            {
                manager.setMidiInputDeviceEnabled (info.identifier, enable);
                return;
            }
        }
    }

    // The table of the machine's answers.
    TAudioSystem MachineAudioSystem()
    {
        TAudioSystem system;
        system.addDeviceTypes = AddMachineDeviceTypes;
        system.midiOutputNames = CMidiOutputPort::ListSystemOutputs;
        system.openMidiOutput = CMidiOutputPort::OpenSystemOutput;
        system.midiInputNames = MachineMidiInputNames;
        system.enableMidiInput = EnableMachineMidiInput;
        return system;
    }
}

TAudioSystem gAudioSystem = MachineAudioSystem();

// The machine's devices and ports.
void ResetAudioSystem()
{
    gAudioSystem = MachineAudioSystem();
}

// The home folder's hidden plug-in folder, then the system library's.
juce::FileSearchPath DefaultPluginFolders (bool vst2)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    juce::FileSearchPath path;
    path.add (home.getChildFile (vst2 ? ".vst" : ".vst3"));
    path.add (juce::File (vst2 ? "/usr/lib/vst" : "/usr/lib/vst3"));
    return path;
}
