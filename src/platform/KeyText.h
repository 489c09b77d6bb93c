#pragma once

// Key presses as text and key presses compared, the same under every
// locale. The framework raises a shortcut letter and compares two of them
// with the C library's case rules, so under a Turkish locale the key "i"
// is described as a dotted capital "İ" that no key reads back as, and "I"
// differs from "i". Here only A to Z change case; every other key keeps
// the framework's own text ("ctrl + shift + S", "F5", "cursor left").

#include <juce_gui_basics/juce_gui_basics.h>

namespace KeyText
{
    // The key press with a letter a to z as its capital A to Z; the
    // modifiers and the typed character are kept.
    juce::KeyPress Canonical (const juce::KeyPress& press);

    // The framework's description of the key press with its letter raised
    // by ASCII rules ("ctrl + I").
    juce::String Describe (const juce::KeyPress& press);

    // The key press a description stands for, its letter raised by ASCII
    // rules. A dotted capital or dotless small i as the key's letter, which
    // the framework wrote for "i" under a Turkish locale and never for any
    // other key, is read as "I".
    juce::KeyPress Read (const juce::String& description);

    // True when the key presses are the same key: equal modifiers, the
    // typed characters equal where both are known, and equal key codes or
    // letters equal once A to Z are lowered.
    bool Same (const juce::KeyPress& a, const juce::KeyPress& b);

    // Raises the letters of every key press of the set to A to Z. A letter
    // the set already holds for another command leaves that command: the
    // small letter was the later assignment.
    void MakeCanonical (juce::KeyPressMappingSet& mappings);

    // The set as the framework stores it, each key written by Describe.
    std::unique_ptr<juce::XmlElement> WriteMappings (const juce::KeyPressMappingSet& mappings, bool differencesFromDefaults);

    // Restores the set from what WriteMappings (or the framework) stored,
    // each key read by Read; the set's letters end up as A to Z. False when
    // the element is no key mapping set.
    bool ReadMappings (juce::KeyPressMappingSet& mappings, const juce::XmlElement& stored);
}
