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
