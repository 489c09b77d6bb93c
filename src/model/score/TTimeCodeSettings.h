#pragma once

#include <cstddef>
#include <cstdint>

// How the score view shows film time code over the music, one 24-byte
// record of the score, written as the element "TimeCode" under these
// field names. Times are in milliseconds; frames is the frame-rate kind
// (0 23.976, 1 24, 2 25, 3 29.97 drop frame, 4 30 non-drop), the rate the
// time codes are counted at.
struct TTimeCodeSettings
{
    std::int8_t pos = 0;            // 0 nowhere, 1 above every measure, 2 above every system
    bool atEnd = false;             // total time at the end of the score
    std::int8_t type = 0;           // kept as read
    bool hideFirst = false;         // none above the first measure
    bool centerText = false;
    bool drawGrid = false;          // film cues
    bool drawTempo = false;         // the film cues' tempi
    std::uint8_t spare = 0;
    std::int32_t videoAtTime = 0;   // into the score where the video starts; subtracted from score times
    std::int32_t videoFromTime = 0; // into the video where it plays from
    std::int16_t frames = 1;
    std::int16_t spare2 = 0;
    std::int32_t start = 0;         // time code of the score's start

    bool operator== (const TTimeCodeSettings&) const = default;
};

static_assert (sizeof (bool) == 1);
static_assert (sizeof (TTimeCodeSettings) == 24);
static_assert (offsetof (TTimeCodeSettings, drawTempo) == 6);
static_assert (offsetof (TTimeCodeSettings, videoAtTime) == 8);
static_assert (offsetof (TTimeCodeSettings, videoFromTime) == 12);
static_assert (offsetof (TTimeCodeSettings, frames) == 16);
static_assert (offsetof (TTimeCodeSettings, start) == 20);
