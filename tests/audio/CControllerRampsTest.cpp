// The record of a run's controller ramps: which earlier ramp a new one
// cuts, the value it takes over from, and the values it then plays.

#include "audio/CControllerRamps.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
    const CControllerRamps::TKey VOLUME { 2, 0, 0, 7 };

    // A ramp of steps (tick, value) every 100 ticks from start to end.
    std::int32_t Ramp (CControllerRamps& ramps, const CControllerRamps::TKey& key, int start, int end, int first, int last,
                       CControllerRamps::TTakeOver& takeOver)
    {
        const std::int32_t id = ramps.Begin (key, start, end, takeOver);
        for (int t = start; t <= end; t += 100)
            ramps.Step (id, t, first + (last - first) * (t - start) / std::max (1, end - start));
        return id;
    }
}

TEST (CControllerRampsTest, ARampCutsOnlyTheRampItBeginsInsideOnItsOwnController)
{
    struct TCase
    {
        const char* what;
        CControllerRamps::TKey key;
        int start;
        bool cuts;
        int reached;
    };
    // The earlier ramp: 0 to 1000, 50 up to 100 (a step of 5 each 100 ticks).
    const TCase cases[] = {
        { "inside, same controller", VOLUME, 450, true, 70 },
        { "on the earlier ramp's first tick", VOLUME, 0, true, 50 },
        { "where the earlier one ends: its end is the level in force", VOLUME, 1000, false, 100 },
        { "another channel", { 2, 0, 1, 7 }, 450, false, -1 },
        { "another output", { 3, 0, 0, 7 }, 450, false, -1 },
        { "another controller", { 2, 0, 0, 11 }, 450, false, -1 },
    };
    for (const TCase& c : cases)
    {
        CControllerRamps ramps;
        CControllerRamps::TTakeOver first, later;
        const std::int32_t earlier = Ramp (ramps, VOLUME, 0, 1000, 50, 100, first);
        EXPECT_EQ (first.cutRamp, 0) << c.what;
        const std::int32_t id = ramps.Begin (c.key, c.start, c.start + 500, later);
        EXPECT_NE (id, earlier) << c.what;
        EXPECT_EQ (later.cutRamp, c.cuts ? earlier : 0) << c.what;
        EXPECT_EQ (later.reached, c.reached) << c.what;
    }
}

TEST (CControllerRampsTest, ADynamicOnOrBeforeTheStartTickIsTheValueARampBeginsFrom)
{
    CControllerRamps ramps;
    CControllerRamps::TTakeOver takeOver;
    Ramp (ramps, VOLUME, 0, 1000, 50, 100, takeOver);
    // Inside the running ramp, the dynamic's value wins over the one reached.
    ramps.SetLevel (VOLUME, 500, 96);
    ramps.Begin (VOLUME, 500, 900, takeOver);
    EXPECT_NE (takeOver.cutRamp, 0);
    EXPECT_EQ (takeOver.reached, 96);
    // A dynamic before the start is the level in force there, when no ramp
    // sent anything after it; a cleared record has none.
    ramps.Begin (VOLUME, 1000, 1500, takeOver);
    EXPECT_EQ (takeOver.reached, 96);
    ramps.SetLevel (VOLUME, 2000, 40);
    ramps.Clear();
    ramps.Begin (VOLUME, 2000, 2500, takeOver);
    EXPECT_EQ (takeOver.reached, -1);
}

TEST (CControllerRampsTest, ARampTakenOverEndsWhereItWasWrittenToEnd)
{
    const std::array<int, 7> falling { 110, 100, 90, 80, 70, 60, 50 };
    struct TCase
    {
        int reached;
        std::array<int, 7> expected;
    };
    const TCase cases[] = {
        { -1, falling },                                   // nothing to take over
        { 110, falling },                                  // reached its own start
        { 80, { 80, 75, 70, 65, 60, 55, 50 } },            // below its start: still one fall
        { 127, { 127, 114, 101, 88, 75, 62, 50 } },
    };
    for (const TCase& c : cases)
        EXPECT_EQ (CControllerRamps::FromReached (falling, c.reached), c.expected) << c.reached;
}
