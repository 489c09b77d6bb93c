// The buttons' own behaviour: the menu button's wheel messages, the
// close box without a score, and a disabled glyph button's greyed glyph.

#include "app/ProgramGlobals.h"
#include "model/score/CScore.h"
#include "support/LoopUntil.h"
#include "ui/controls/CCloseBox.h"
#include "ui/controls/CFontCharBtn.h"
#include "ui/controls/CMenuButton.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    class ButtonsTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // Keeps the command messages it receives.
    struct CMessageRecorder : juce::Component
    {
        std::vector<int> messages;
        void handleCommandMessage (int id) override { messages.push_back (id); }
    };

    juce::MouseEvent ButtonEventOn (juce::Component& component)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        return juce::MouseEvent (source, { 2.0f, 2.0f }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                                 juce::Time::getCurrentTime(), { 2.0f, 2.0f }, juce::Time::getCurrentTime(), 1, false);
    }
}

// -1 for a step up, +1 for a step down, then 0 once the wheel rested.
TEST_F (ButtonsTest, MenuButtonWheelPostsSteps)
{
    CMessageRecorder parent;
    CMenuButton button;
    parent.addAndMakeVisible (button);
    EXPECT_EQ (button.getName(), "MenuButton");
    EXPECT_EQ (button.m_justify, 1);

    juce::MouseWheelDetails up {}, down {};
    up.deltaY = 0.2f;
    down.deltaY = -0.2f;
    button.mouseWheelMove (ButtonEventOn (button), up);
    button.mouseWheelMove (ButtonEventOn (button), down);
    LoopUntil::Holds ([&parent] { return parent.messages.size() >= 2; });
    EXPECT_EQ (parent.messages, (std::vector<int> { -1, 1 }));
    LoopUntil::Holds ([&parent] { return parent.messages.size() >= 3; });
    EXPECT_EQ (parent.messages, (std::vector<int> { -1, 1, 0 }));
}

// Without an open score the close box does nothing; with one it asks the
// link to close it.
TEST_F (ButtonsTest, CloseBoxClosesOnlyAnOpenScore)
{
    int closed = 0;
    gCloseScoreLink = [&closed] (CScore&) { ++closed; };
    CCloseBox box;
    box.mouseDown (ButtonEventOn (box));
    EXPECT_EQ (closed, 0);

    CScore score;
    gScore = &score;
    box.mouseDown (ButtonEventOn (box));
    EXPECT_EQ (closed, 1);
    gScore = nullptr;
}

// A tool button that waits (the insert tool while a part is shown) shows
// its glyph greyed: none of its pixels is as bright as the enabled glyph's.
TEST_F (ButtonsTest, ADisabledGlyphButtonGreysItsGlyph)
{
    CFontCharBtn button;
    button.m_charCode = 0x2601;   // the pencil of the tool bar
    button.m_offColour = 0xffffffff;
    button.setSize (36, 30);
    const auto brightPixels = [&button] {
        const juce::Image image = button.createComponentSnapshot (button.getLocalBounds());
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.9f)
                    ++count;
        return count;
    };
    const int enabled = brightPixels();
    button.setEnabled (false);
    const int disabled = brightPixels();
    EXPECT_GT (enabled, 0) << "the glyph in its colour";
    EXPECT_EQ (disabled, 0) << "the glyph greyed";
}
