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
