#include "render/TimeHelpers.h"

#include <gtest/gtest.h>

// Milliseconds split into a time code at each frame rate, drop frame included.
TEST (TimeHelpers, MsToSmpte)
{
    const struct
    {
        int m_ms, m_rate;
        int m_h, m_m, m_s, m_f;
    } cases[] = {
        { 61000, 3, 0, 1, 1, 2 },          // minute 1: two frames added
        { 60999, 3, 0, 1, 0, 29 },         // 29.94 + 2 frames: held at the last frame
        { 600000, 3, 0, 10, 0, 0 },        // minute 10: none
        { 999, 1, 0, 0, 0, 23 },
        { 999, 0, 0, 0, 0, 23 },           // 23.952 frames
        { 500, 2, 0, 0, 0, 12 },
        { 500, 4, 0, 0, 0, 15 },
        { 500, 9, 0, 0, 0, 15 },           // unknown types count 30
        { 3725500, 2, 1, 2, 5, 12 },
        { -5, 2, 0, 0, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.m_ms << " ms, type " << c.m_rate);
        TSmpteTime t;
        MsToSmpte (c.m_ms, c.m_rate, t);
        EXPECT_EQ (t.m_hours, c.m_h);
        EXPECT_EQ (t.m_minutes, c.m_m);
        EXPECT_EQ (t.m_seconds, c.m_s);
        EXPECT_EQ (t.m_frames, c.m_f);
    }
}

// Time codes as texts: two digits per field, more for a large hour.
TEST (TimeHelpers, FormatTimeCode)
{
    EXPECT_EQ (TwoDigits (5), "05");
    EXPECT_EQ (TwoDigits (123), "123");
    EXPECT_EQ (FormatTimeCode (1, 0, 3723500), "01:02:03:12");
    EXPECT_EQ (FormatTimeCode (3, 0, 60000), "00:01:00:02");
    EXPECT_EQ (FormatTimeCode (2, 1000, 500), "00:00:01:12");
    // No 29.97 label of a whole minute's milliseconds shows a frame above 29.
    for (int ms = 60000; ms < 120000; ms += 7)
        EXPECT_LE (FormatTimeCode (3, 0, ms).getTrailingIntValue(), 29) << ms;
}

// The inverse gives the first millisecond that shows the time code, so a
// time code read back and shown again is unchanged at every rate, drop
// frame included; frames past a second's last one are its last frame.
TEST (TimeHelpers, SmpteToMsIsTheExactInverse)
{
    for (int rate = 0; rate <= 4; ++rate)
        for (int ms = 0; ms < 3 * 60000 + 2000; ms += 7)
        {
            TSmpteTime shown;
            MsToSmpte (ms, rate, shown);
            const int back = SmpteToMs (shown, rate);
            TSmpteTime again;
            MsToSmpte (back, rate, again);
            ASSERT_TRUE (back <= ms && again.m_hours == shown.m_hours && again.m_minutes == shown.m_minutes
                         && again.m_seconds == shown.m_seconds && again.m_frames == shown.m_frames)
                << ms << " ms at type " << rate << " came back as " << back;
        }

    const struct
    {
        TSmpteTime time;
        int rate;
        int ms;
    } cases[] = {
        { { 0, 1, 2, 0 }, 3, 62000 },      // the two skipped frame numbers start the second
        { { 0, 1, 2, 2 }, 3, 62000 },
        { { 0, 0, 0, 12 }, 1, 500 },
        { { 0, 0, 0, 12 }, 0, 501 },       // 23.976 frames: 500 ms still shows frame 11
        { { 0, 0, 1, 29 }, 2, 1960 },      // past frame 24 at 25 frames: the last frame
        { { 1, 2, 5, 12 }, 2, 3725480 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SmpteToMs (c.time, c.rate), c.ms) << c.rate << " " << c.time.m_frames;
}
