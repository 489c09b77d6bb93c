#pragma once

#include <juce_core/juce_core.h>

// Small text conversions shared by drawing, the file readers and the dialogs.

// The decimal text of a value, with "-" for negatives.
juce::String IntToText (int value);

// Appends the decimal text of a value to a text.
void AppendIntToText (juce::String& text, int value);

// A value in hundredths as "units.hh" (12005 gives "120.05"); used for tempi.
juce::String HundredthsToText (int value);

// The number at the start of a text (optional sign, then digits), 0 when there
// is none; values beyond the 32-bit range are held at its ends.
int ReadLeadingInt (const juce::String& text);

// Converts a zero-terminated 8-bit (Latin-1) text in place to UTF-8: 0xA0 and
// 0x96 become a no-break space, other bytes from 0x80 take two bytes. The
// result is cut at a character boundary to fit capacity bytes and is always
// terminated; returns its length in bytes with the terminator (0 when
// capacity is below 1).
int AnsiToUtf8 (char* text, int capacity);

// count bytes of 8-bit (Latin-1) text, cut at a zero byte, as a string.
juce::String Latin1ToString (const char* text, int count);

// Today's local date: format 0 the framework's date text, 1 "YYYY-MM-DD",
// anything else "M/D/YYYY" without padding.
juce::String GetDateText (int format);

// The local time of day as the framework's time text.
juce::String GetTimeText();
