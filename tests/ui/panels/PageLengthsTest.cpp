// The page lengths of the "Page" tab: shown in inches or centimetres,
// typed values converted and truncated, never overflowing, and paper and
// margins that always leave room for music.

#include "ui/panels/PageLengths.h"

#include <gtest/gtest.h>

TEST (PageLengths, ShownInInchesOrCentimetres)
{
    struct Case
    {
        int units;
        bool cm;
        const char* shown;
    };
    const Case cases[] = {
        { 10200, false, "8.50" }, { 13200, false, "11.00" }, { 10200, true, "21.59" },
        { 13200, true, "27.94" }, { 600, false, "0.50" },    { 0, true, "0.00" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PageLengths::Format (c.units, c.cm), c.shown) << c.units << (c.cm ? " cm" : " in");
}

TEST (PageLengths, TypedValuesAreConvertedAndBounded)
{
    struct Case
    {
        const char* text;
        bool cm;
        int units;
    };
    const Case cases[] = {
        { "21.01", true, 9925 },     // 9925.98, truncated: not snapped to A4's 9924
        { "12", false, 14400 },
        { "8.5", false, 10200 },
        { "-3", false, 0 },
        { "abc", false, 0 },
        { "1000", false, PageLengths::MAX_PAPER },
        { "1e300", false, PageLengths::MAX_PAPER },   // x 1200 would overflow 32 bits
        { "inf", true, PageLengths::MAX_PAPER },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PageLengths::Parse (c.text, c.cm), c.units) << c.text;
}

TEST (PageLengths, PaperAndMarginsLeaveRoomForMusic)
{
    EXPECT_EQ (PageLengths::ClampPaper (0), PageLengths::MIN_PAPER);
    EXPECT_EQ (PageLengths::ClampPaper (1000 * 1200), PageLengths::MAX_PAPER);
    EXPECT_EQ (PageLengths::ClampPaper (13200), 13200);

    struct Case
    {
        int margin, opposite, paper, kept;
    };
    const Case cases[] = {
        { 600, 600, 13200, 600 },
        { 13200, 600, 13200, 12000 },   // a top margin as tall as the paper
        { 20000, 20000, 13200, 0 },     // the opposite margin takes all the room
        { -5, 600, 13200, 0 },
        { 900, 0, 0, 600 },             // a paper of nothing counts as one inch
    };
    for (const auto& c : cases)
    {
        const int kept = PageLengths::ClampMargin (c.margin, c.opposite, c.paper);
        EXPECT_EQ (kept, c.kept) << c.margin << " / " << c.opposite << " on " << c.paper;
        const int paper = PageLengths::ClampPaper (c.paper);
        const int opposite = PageLengths::ClampMargin (c.opposite, 0, paper);
        EXPECT_GE (paper - kept - opposite, PageLengths::MIN_CONTENT) << "the content area";
    }
}
