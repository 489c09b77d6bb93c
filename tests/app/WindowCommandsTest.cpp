// The Windows menu's view switches: Parts View only where a part or the
// full score can be switched to, Linear View and Parts View ticked by the
// view the shown score is in.

#include "app/CommandIds.h"
#include "app/TCommandContext.h"
#include "app/WindowCommands.h"
#include "support/MenuBarNames.h"

#include <gtest/gtest.h>

namespace
{
    const juce::StringArray& kWindowMenuNames = MenuBarNames();

    // Both flags are in the positive sense, so active is the inverse of JUCE's isDisabled bit.
    struct TWindowState
    {
        bool active;
        bool ticked;
    };

    // The info starts with no flags set, so a command that DescribeWindowsCommand leaves untouched
    // would read as active and unticked.
    TWindowState Describe (int id, const TCommandContext& context)
    {
        juce::ApplicationCommandInfo info (id);
        DescribeWindowsCommand (id, context, kWindowMenuNames, info);
        return { (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0,
                 (info.flags & juce::ApplicationCommandInfo::isTicked) != 0 };
    }
}

TEST (WindowCommandsTest, ViewSwitchesFollowTheShownScore)
{
    struct TCase
    {
        const char* what;
        int id;
        bool hasScore;
        int parts;
        bool isPart;
        bool linear;
        TWindowState expected;
    };
    // A parts value of -1 stands for no parts list. A count of 1 leaves Parts View disabled while
    // 3 enables it, and a shown part enables and ticks it even at -1. The last row sets linear
    // without a score and expects neither flag.
    const TCase cases[] = {
        { "no score: nothing to switch", CMD_PARTS_VIEW, false, -1, false, false, { false, false } },
        { "a score without a parts list", CMD_PARTS_VIEW, true, -1, false, false, { false, false } },
        { "a parts list of the full score alone", CMD_PARTS_VIEW, true, 1, false, false, { false, false } },
        { "a full score with parts", CMD_PARTS_VIEW, true, 3, false, false, { true, false } },
        { "a part shown: back to the full score", CMD_PARTS_VIEW, true, -1, true, false, { true, true } },
        { "page view", CMD_PAGE_LINEAR_VIEW, true, -1, false, false, { true, false } },
        { "linear view", CMD_PAGE_LINEAR_VIEW, true, -1, false, true, { true, true } },
        { "linear view without a score", CMD_PAGE_LINEAR_VIEW, false, -1, false, true, { false, false } },
    };
    for (const auto& c : cases)
    {
        // A new context for each row keeps one case from leaking into the next; fields not set
        // below keep their defaults.
        TCommandContext context;
        context.hasScore = c.hasScore;
        // Kept in step with hasScore, so no row describes a shown score with none open.
        context.openScores = c.hasScore ? 1 : 0;
        context.scoreParts = c.parts;
        context.scoreIsPart = c.isPart;
        context.linearView = c.linear;
        const auto state = Describe (c.id, context);
        // EXPECT lets the remaining rows run after a mismatch, and the row's text identifies it.
        EXPECT_EQ (state.active, c.expected.active) << c.what;
        EXPECT_EQ (state.ticked, c.expected.ticked) << c.what;
    }
}
