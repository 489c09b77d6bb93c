#pragma once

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
// every minute that is not a multiple of 10.
void MsToSmpte (int ms, int rateType, TSmpteTime& out);
