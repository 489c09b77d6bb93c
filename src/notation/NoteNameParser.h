#pragma once

// The reading of a typed note name. It falls back on the model's number
// reader for a text that is no note name, so it stays above the note names
// of music/NoteNames.

#include "music/NoteNames.h"

#include <juce_core/juce_core.h>

// The pitch a typed note name stands for ("Bb4", "c#", "C-1"); limited to
// 0-127. A text that is not a note name is read as a number and answered
// unlimited, so callers that store a pitch clamp it themselves.
int ParseNoteName (const juce::String& text, int middleC);
