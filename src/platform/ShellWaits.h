#pragma once

#include <juce_core/juce_core.h>

// Small shell services with no state: a wait that keeps the message loop
// still, one that lets it run, and a case-blind name test.

// Waits until the millisecond counter has advanced by ms; nothing else runs.
void PauseMilliseconds (int ms);

// Runs pending messages (repaints, timers, input) for up to ms
// milliseconds, sleeping a millisecond whenever none waits; ends early
// once the application has been asked to quit. Message thread only.
void DispatchMessagesFor (int ms);

// Whether a name equals a text ignoring case; a null text matches an empty name.
bool NameEqualsNoCase (const juce::String& name, const char* text);
