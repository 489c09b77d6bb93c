#include "render/TimeHelpers.h"

#include <algorithm>

namespace
{
    // The last frame number of a second at 29.97 frames.
    constexpr int MAX_DROP_FRAME = 29;

    // Frames per second of a rate type.
    float FrameRate (int rateType)
    {
        switch (rateType)
        {
            case 0: return 23.976f;
            case 1: return 24.0f;
            case 2: return 25.0f;
            case 3: return 29.97f;
            default: return 30.0f;
        }
    }

    // The frame MsToSmpte shows for a millisecond within a second (counted
    // the same way, in float) before the drop-frame numbers are added.
    int FrameOfMillisecond (int ms, float rate)
    {
        return static_cast<int> (static_cast<float> (ms) * rate / 1000.0f);
    }
}

// Converts milliseconds to hours, minutes, seconds and frames at the given rate.
void MsToSmpte (int ms, int rateType, TSmpteTime& out)
{
    if (ms < 0)
        ms = 0;

    const float rate = FrameRate (rateType);

    out.m_hours = ms / 3600000;
    out.m_minutes = (ms % 3600000) / 60000;
    out.m_seconds = (ms % 60000) / 1000;

    int frames = FrameOfMillisecond (ms % 1000, rate);

    // Drop frame: the numbers skipped at the start of a minute are made up
    // here; the added frames never run past the last frame of a second.
    if (rateType == 3 && out.m_minutes >= 1 && out.m_minutes % 10 != 0)
        frames = std::min (frames + 2, MAX_DROP_FRAME);

    out.m_frames = frames;
}

// The whole milliseconds of the time, then the first millisecond of its
// second whose frame (as MsToSmpte counts it) reaches the frame asked for.
int SmpteToMs (const TSmpteTime& time, int rateType)
{
    const float rate = FrameRate (rateType);
    const int hours = std::max (0, time.m_hours);
    const int minutes = std::max (0, time.m_minutes);
    const int seconds = std::max (0, time.m_seconds);
    int frame = std::max (0, time.m_frames);
    if (rateType == 3 && minutes % 60 >= 1 && (minutes % 60) % 10 != 0)
        frame = std::max (0, frame - 2);
    frame = std::min (frame, FrameOfMillisecond (999, rate));

    int ms = 0;
    while (ms < 999 && FrameOfMillisecond (ms, rate) < frame)
        ++ms;
    return ((hours * 60 + minutes) * 60 + seconds) * 1000 + ms;
}

// The tens and the units of a number, each in decimal: "05", "123".
juce::String TwoDigits (int n)
{
    return juce::String (n / 10) + juce::String (n % 10);
}

// "hh:mm:ss:ff" of a start plus a time, both in milliseconds.
juce::String FormatTimeCode (int framesKind, int start, int ms)
{
    TSmpteTime t;
    MsToSmpte (start + ms, framesKind, t);
    return TwoDigits (t.m_hours) + ":" + TwoDigits (t.m_minutes) + ":" + TwoDigits (t.m_seconds) + ":"
           + TwoDigits (t.m_frames);
}
