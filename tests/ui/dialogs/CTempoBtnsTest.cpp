// The note-value button row keeps to its eleven rectangles whatever count
// its owner sets.

#include "app/ProgramGlobals.h"
#include "ui/dialogs/CTempoBtns.h"

#include <gtest/gtest.h>

// A count above eleven lays out, picks and paints eleven buttons (the last
// the dot toggle); a count below one shows one.
TEST (CTempoBtnsTest, ButtonCountIsKeptToEleven)
{
    ResetProgramGlobals();
    CTempoBtns row;
    row.setSize (220, 26);
    row.m_count = 40;

    const auto last = row.GetButtonRect (CTempoBtns::MAX_BUTTONS - 1);
    EXPECT_EQ (last.getWidth(), 220 / CTempoBtns::MAX_BUTTONS);
    EXPECT_LE (last.getRight(), 220);

    juce::Image image (juce::Image::ARGB, 220, 26, true);
    {
        juce::Graphics g (image);
        row.paintButton (g, false, false);
    }
    EXPECT_EQ (row.m_rects.back(), last);

    EXPECT_TRUE (row.PickAt (last.getCentre()));
    EXPECT_EQ (row.m_bDotted, 1);
    EXPECT_FALSE (row.PickAt ({ 219, 13 }));

    row.m_count = 0;
    EXPECT_EQ (row.GetButtonRect (0).getWidth(), 220);
    EXPECT_TRUE (row.PickAt ({ 100, 13 }));
    EXPECT_EQ (row.m_bDotted, 0);
    ResetProgramGlobals();
}

// The arrows walk the chosen button: a new row has button 0 chosen, right
// moves to 1 and left back to 0, left at 0 and right at the last button
// (the dot button's place, 5 on the chord page's six-button row) are not
// used, and neither is an arrow with Shift, Ctrl or Alt.
TEST (CTempoBtnsTest, ArrowsMoveTheChosenButtonWithinTheRow)
{
    struct TCase
    {
        const char* what;
        int count, selected, key;
        juce::ModifierKeys mods;
        bool used;
        int after;
    };

    const auto left = juce::KeyPress::leftKey;
    const auto right = juce::KeyPress::rightKey;
    const TCase cases[] = {
        { "right from the first", 7, 0, right, {}, true, 1 },
        { "left back to the first", 7, 1, left, {}, true, 0 },
        { "left at the first", 7, 0, left, {}, false, 0 },
        { "right onto the dot button's place", 6, 4, right, {}, true, 5 },
        { "right at the last", 6, 5, right, {}, false, 5 },
        { "none chosen, left", 6, -1, left, {}, false, -1 },
        { "none chosen, right", 6, -1, right, {}, true, 0 },
        { "a count past eleven stops at eleven", 40, 10, right, {}, false, 10 },
        { "shift", 7, 2, right, juce::ModifierKeys::shiftModifier, false, 2 },
        { "ctrl", 7, 2, left, juce::ModifierKeys::ctrlModifier, false, 2 },
        { "alt", 7, 2, left, juce::ModifierKeys::altModifier, false, 2 },
        { "another key", 7, 2, juce::KeyPress::upKey, {}, false, 2 },
    };

    CTempoBtns fresh;
    EXPECT_EQ (fresh.m_selected, 0);
    EXPECT_EQ (fresh.m_count, 7);
    EXPECT_EQ (fresh.m_bDotButton, 1);
    EXPECT_EQ (fresh.m_bCanDeselect, 0);
    EXPECT_EQ (fresh.m_fontId, -1);

    for (const auto& c : cases)
    {
        CTempoBtns row;
        row.m_count = c.count;
        row.m_selected = c.selected;
        EXPECT_EQ (row.keyPressed (juce::KeyPress (c.key, c.mods, 0)), c.used) << c.what;
        EXPECT_EQ (row.m_selected, c.after) << c.what;
    }
}

// A press on the chosen button keeps it chosen unless the row allows none,
// which clears the choice; the dot button only switches the dot.
TEST (CTempoBtnsTest, PressOnTheChosenButton)
{
    CTempoBtns row;
    row.setSize (180, 26);
    row.m_count = 6;
    row.m_selected = 2;

    EXPECT_TRUE (row.PickAt (row.GetButtonRect (2).getCentre()));
    EXPECT_EQ (row.m_selected, 2);

    row.m_bCanDeselect = 1;
    EXPECT_TRUE (row.PickAt (row.GetButtonRect (2).getCentre()));
    EXPECT_EQ (row.m_selected, -1);

    EXPECT_TRUE (row.PickAt (row.GetButtonRect (5).getCentre()));
    EXPECT_EQ (row.m_selected, -1);
    EXPECT_EQ (row.m_bDotted, 1);
}
