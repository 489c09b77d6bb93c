// The value bubble's size: one line is the text's width at 14 pixels + 2
// but never under 32, and 27 high (the drag bubble's two lines keep their
// own size, tested with it).

#include "app/ProgramGlobals.h"
#include "ui/controls/CBubble.h"

#include <gtest/gtest.h>

TEST (CBubbleTest, ContentSizeFollowsTheText)
{
    ResetProgramGlobals();
    CBubble bubble;
    const juce::String wide = "Room Size 0.75 of the hall";
    const struct { juce::String text; int width; } cases[] = {
        { "", 32 },
        { "A", 32 },
        { wide, juce::roundToInt (juce::Font (14.0f).getStringWidthFloat (wide)) + 2 },
    };

    for (const auto& c : cases)
    {
        bubble.m_text = c.text;
        int width = 0, height = 0;
        bubble.getContentSize (width, height);
        EXPECT_EQ (width, c.width) << c.text;
        EXPECT_EQ (height, 27) << c.text;
    }
    EXPECT_GT (cases[2].width, 32);
    ResetProgramGlobals();
}
