#pragma once

#include <juce_core/juce_core.h>

// Tag names compared exactly, as XML has them. The framework's own look-ups
// (getChildByName, hasTagName) match regardless of case and stop in a debug
// build when a file's tag differs from the name only in case: a damaged or
// foreign file could then stop the program, and a score's "Tracks" would be
// taken for a part's "tracks".

// Whether the element's tag is the name, case included.
bool IsNamed (const juce::XmlElement& element, juce::StringRef name);

// The first child whose tag is the name, case included; null when none is.
juce::XmlElement* FindChildNamed (const juce::XmlElement& parent, juce::StringRef name);

// The text inside the first child of that name; the fallback when none is.
juce::String ChildTextNamed (const juce::XmlElement& parent, juce::StringRef name, const juce::String& fallback);
