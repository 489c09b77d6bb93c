#pragma once

#include <juce_core/juce_core.h>

// A time code: hours, minutes, seconds and frames.
struct TSmpteTime
{
    int m_hours = 0;
    int m_minutes = 0;
    int m_seconds = 0;
    int m_frames = 0;
};

// Splits milliseconds (0 or more; negatives count as 0) into a time code.
// Frame-rate types: 0 = 23.976, 1 = 24, 2 = 25, 3 = 29.97 drop frame,
// anything else 30 frames per second. With type 3, 2 frames are added in
// every minute that is not a multiple of 10, never past frame 29.
void MsToSmpte (int ms, int rateType, TSmpteTime& out);

// The exact inverse of MsToSmpte: the first millisecond that MsToSmpte
// shows as the time code at the rate type, so that a time code read back
// and shown again is the same. Frames past the last one a second shows at
// the rate are taken as that last frame; with type 3 the two frame numbers
// a minute skips are taken as its first frame. Hours, minutes and seconds
// count as given (negatives as 0).
int SmpteToMs (const TSmpteTime& time, int rateType);

// The decimal text of n / 10 followed by that of n % 10: "05" for 5, "123"
// for 123.
juce::String TwoDigits (int n);

// "hh:mm:ss:ff" of start + ms (milliseconds) at a frame-rate type as
// MsToSmpte counts them.
juce::String FormatTimeCode (int framesKind, int start, int ms);
