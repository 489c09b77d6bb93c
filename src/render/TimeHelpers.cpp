#include "render/TimeHelpers.h"

#include <algorithm>

namespace
{
    // The last frame number of a second at 29.97 frames.
    constexpr int MAX_DROP_FRAME = 29;
}

// Converts milliseconds to hours, minutes, seconds and frames at the given rate.
void MsToSmpte (int ms, int rateType, TSmpteTime& out)
{
    if (ms < 0)
        ms = 0;

    float rate = 30.0f;
    switch (rateType)
    {
        case 0: rate = 23.976f; break;
        case 1: rate = 24.0f; break;
        case 2: rate = 25.0f; break;
        case 3: rate = 29.97f; break;
        default: break;
    }

    out.m_hours = ms / 3600000;
    out.m_minutes = (ms % 3600000) / 60000;
    out.m_seconds = (ms % 60000) / 1000;

    float frames = static_cast<float> (ms % 1000) * rate / 1000.0f;

    // Drop frame: the numbers skipped at the start of a minute are made up here.
    if (rateType == 3 && out.m_minutes >= 1 && out.m_minutes % 10 != 0)
        frames += 2.0f;

    // The added frames never run past the last frame of a second.
    out.m_frames = rateType == 3 ? std::min (static_cast<int> (frames), MAX_DROP_FRAME) : static_cast<int> (frames);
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
