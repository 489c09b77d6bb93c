#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// What the program remembers of one MIDI input device or output port: the
// user's choice to use it, whether it is attached now (never stored), its
// name and the user's own name for it (for the two built-in ports "General
// MIDI" unless the saved state says otherwise).
struct TMidiDeviceRecord
{
    bool enabled = false;
    bool present = false;
    juce::String name;
    juce::String userName;

    // Sets "enabled" (1 or 0), "name" and "userName" on the element.
    void Write (juce::XmlElement& element) const;
    // A record from an element: "enabled" other than 0 (0 when missing),
    // "name", "userName" (empty when missing); never present.
    static TMidiDeviceRecord Read (const juce::XmlElement& element);
};

using TMidiDeviceList = std::vector<TMidiDeviceRecord>;

// One record from every child element, whatever its name, in order.
TMidiDeviceList ReadMidiDeviceList (const juce::XmlElement& element);

// "midiDeviceState" with "Inputs" then "Outputs", one "Device" per record.
std::unique_ptr<juce::XmlElement> CreateMidiDeviceState (const TMidiDeviceList& inputs, const TMidiDeviceList& outputs);

// The program's records: one per MIDI input device, and one per output port
// in port order followed by remembered ports that are not attached.
extern TMidiDeviceList gMidiInputRecords;
extern TMidiDeviceList gMidiOutputRecords;

// Both lists empty.
void ResetMidiDeviceRecords();
