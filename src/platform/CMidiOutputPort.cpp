#include "platform/CMidiOutputPort.h"

// Takes the device.
CMidiOutputPort::CMidiOutputPort (std::unique_ptr<juce::MidiOutput> device)
    : m_device (std::move (device))
{
}

// Closes the device.
CMidiOutputPort::~CMidiOutputPort() = default;

// Straight to the device, when there is one.
void CMidiOutputPort::sendMessageNow (const juce::MidiMessage& message)
{
    if (m_device != nullptr)
        m_device->sendMessageNow (message);
}

// The names of the framework's available outputs.
juce::StringArray CMidiOutputPort::ListSystemOutputs()
{
    juce::StringArray names;

    for (const auto& info : juce::MidiOutput::getAvailableDevices())
        names.add (info.name);

    return names;
}

// The output at the index of the framework's list, opened by its identifier.
std::unique_ptr<CMidiOutputPort> CMidiOutputPort::OpenSystemOutput (int index)
{
    const auto devices = juce::MidiOutput::getAvailableDevices();

    if (! juce::isPositiveAndBelow (index, devices.size()))
        return nullptr;

    auto device = juce::MidiOutput::openDevice (devices[index].identifier);

    if (device == nullptr)
        return nullptr;

    return std::make_unique<CMidiOutputPort> (std::move (device));
}
