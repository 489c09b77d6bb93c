#pragma once

#include <juce_core/juce_core.h>

// Small shell services with no state: a wait that keeps the message loop
// still, and a case-blind name test.

// Waits until the millisecond counter has advanced by ms; nothing else runs.
void PauseMilliseconds (int ms);

// Whether a name equals a text ignoring case; a null text matches an empty name.
bool NameEqualsNoCase (const juce::String& name, const char* text);
