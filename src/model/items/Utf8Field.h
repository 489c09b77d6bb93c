#pragma once

#include <juce_core/juce_core.h>

// Text fields of records (track, voice and technique names): fixed-size
// fields of UTF-8 text with a terminating NUL.

// Clears the field and stores the text: at most size - 1 bytes, never cut
// inside a character (a character that does not fit whole is dropped with
// everything after it).
void StoreUtf8Field (char* field, int size, const juce::String& text);

// The text of a field; a field without a NUL ends with the field, and a
// character cut there is dropped.
juce::String ReadUtf8Field (const char* field, int size);
