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

    EXPECT_TRUE (row.ClickAt (last.getCentre()));
    EXPECT_EQ (row.m_bToggle, 1);
    EXPECT_FALSE (row.ClickAt ({ 219, 13 }));

    row.m_count = 0;
    EXPECT_EQ (row.GetButtonRect (0).getWidth(), 220);
    EXPECT_TRUE (row.ClickAt ({ 100, 13 }));
    EXPECT_EQ (row.m_bToggle, 0);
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
    EXPECT_EQ (fresh.m_bLastCellToggles, 1);
    EXPECT_EQ (fresh.m_bSecondClickDeselects, 0);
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

    EXPECT_TRUE (row.ClickAt (row.GetButtonRect (2).getCentre()));
    EXPECT_EQ (row.m_selected, 2);

    row.m_bSecondClickDeselects = 1;
    EXPECT_TRUE (row.ClickAt (row.GetButtonRect (2).getCentre()));
    EXPECT_EQ (row.m_selected, -1);

    EXPECT_TRUE (row.ClickAt (row.GetButtonRect (5).getCentre()));
    EXPECT_EQ (row.m_selected, -1);
    EXPECT_EQ (row.m_bToggle, 1);
}

namespace
{
    // Counts the repaints asked of the component it is set on, at the moment
    // they are asked, and lets each go on to the window as usual.
    class CRepaintCounter : public juce::CachedComponentImage
    {
    public:
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { ++m_asked; return true; }
        bool invalidate (const juce::Rectangle<int>&) override { ++m_asked; return true; }
        void releaseResources() override {}

        int m_asked = 0;
    };
}

// A click on a row of seven 30-pixel cells (each starting 29 to the right
// of the one before, so neighbours share a pixel column that belongs to
// the first): the last cell flips the toggle and keeps the selection while
// it toggles, another cell is selected, a second click on the selected
// cell clears the selection only where the row allows that, and a point
// on no cell changes nothing.
TEST (CTempoBtnsTest, ClickActsOnTheFirstCellUnderThePoint)
{
    struct TCase
    {
        const char* what;
        std::uint8_t lastToggles, deselects, toggleBefore;
        int selectedBefore;
        juce::Point<int> point;
        bool hit;
        int selectedAfter;
        std::uint8_t toggleAfter;
    };

    const juce::Point<int> cell2 { 2 * 29 + 15, 13 }, cell6 { 6 * 29 + 15, 13 };
    const TCase cases[] = {
        { "cell 6 flips the toggle on", 1, 0, 0, 3, cell6, true, 3, 1 },
        { "cell 6 flips it off again", 1, 0, 1, 3, cell6, true, 3, 0 },
        { "cell 6 toggles even when the row deselects", 1, 1, 0, 6, cell6, true, 6, 1 },
        { "cell 2 is selected", 1, 0, 0, 3, cell2, true, 2, 0 },
        { "cell 2 from none", 1, 1, 0, -1, cell2, true, 2, 0 },
        { "the selected cell stays selected", 1, 0, 0, 2, cell2, true, 2, 0 },
        { "the selected cell clicked again leaves none", 1, 1, 1, 2, cell2, true, -1, 1 },
        { "without last-cell toggling cell 6 is a cell", 0, 0, 0, 3, cell6, true, 6, 0 },
        { "the shared column belongs to the first cell", 1, 0, 0, 0, { 29, 13 }, true, 0, 0 },
        { "the column after it is the second cell's", 1, 0, 0, 0, { 30, 13 }, true, 1, 0 },
        { "the last column of cell 6", 1, 0, 0, 3, { 6 * 29 + 29, 13 }, true, 3, 1 },
        { "right of every cell", 1, 0, 0, 3, { 6 * 29 + 30, 13 }, false, 3, 0 },
        { "below every cell", 1, 1, 1, 2, { 2 * 29 + 15, 26 }, false, 2, 1 },
        { "left of every cell", 1, 0, 0, 3, { -1, 13 }, false, 3, 0 },
    };

    for (const auto& c : cases)
    {
        CTempoBtns row;
        row.setSize (7 * 30, 26);
        row.m_bLastCellToggles = c.lastToggles;
        row.m_bSecondClickDeselects = c.deselects;
        row.m_bToggle = c.toggleBefore;
        row.m_selected = c.selectedBefore;
        EXPECT_EQ (row.ClickAt (c.point), c.hit) << c.what;
        EXPECT_EQ (row.m_selected, c.selectedAfter) << c.what;
        EXPECT_EQ (row.m_bToggle, c.toggleAfter) << c.what;
    }
}

// A click on a cell asks for the row to be repainted; a click on no cell
// does not. The request is counted when it is made, so no window system's
// exposures, early or late, are counted with it.
TEST (CTempoBtnsTest, AClickOnNoCellDoesNotRepaint)
{
    ResetProgramGlobals();
    CTempoBtns row;
    row.setSize (7 * 30, 26);
    row.setVisible (true);
    auto* counter = new CRepaintCounter;
    row.setCachedComponentImage (counter);
    counter->m_asked = 0;   // the installation's own repaint

    EXPECT_FALSE (row.ClickAt ({ 6 * 29 + 30, 13 }));
    EXPECT_EQ (counter->m_asked, 0);

    EXPECT_TRUE (row.ClickAt ({ 2 * 29 + 15, 13 }));
    EXPECT_GT (counter->m_asked, 0) << "the click repaints the row";
    ResetProgramGlobals();
}
