// The pointing question box: its size from the measured question, its two
// equal buttons, its answers, and its paint of the question in up to three
// lines.

#include "app/ProgramGlobals.h"
#include "ui/controls/CYesNoWithArrow.h"
#include "ui/controls/ControlFonts.h"

#include <gtest/gtest.h>

namespace
{
    class CYesNoWithArrowTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    int Measured (const juce::String& text)
    {
        return juce::roundToInt (InterfaceFont (14.0f).getStringWidthFloat (text));
    }

    // A text of about the width, in the measuring font.
    juce::String TextOfWidth (int width)
    {
        juce::String text;
        while (Measured (text + "m") <= width)
            text += "m";
        return text;
    }
}

// The frame is (D + 60) x 180 where D is the question's width, 300 at
// least; the buttons are as wide as the wider text + 20, centred on one and
// two thirds of D + 40, at y 100; the base's Done and Cancel are not built.
TEST_F (CYesNoWithArrowTest, LayoutFollowsTheQuestion)
{
    struct TCase
    {
        const char* what;
        juce::String question;
        juce::String noText;
        juce::String yesText;
    };

    const TCase cases[] = {
        { "short", "Delete?", "Cancel", "Yes" },
        { "about 420 pixels", TextOfWidth (420), "No", "Yes" },
        { "long yes", "Revert?", "No", "Yes, throw the changes away" },
    };

    for (const auto& c : cases)
    {
        CYesNoWithArrow box (c.question, c.noText, c.yesText);
        const int q = Measured (c.question);
        const int d = q > 300 ? q : 300;
        const int t = std::max (Measured (c.noText), Measured (c.yesText)) + 20;
        const int v = (d + 40) / 3;

        EXPECT_EQ (box.m_frame.getWidth(), d + 60) << c.what;
        EXPECT_EQ (box.m_frame.getHeight(), 180) << c.what;
        EXPECT_EQ (box.getWidth(), d + 40) << c.what;
        EXPECT_EQ (box.m_yes.getBounds(), juce::Rectangle<int> (v - t / 2, 100, t, 21)) << c.what;
        EXPECT_EQ (box.m_no.getBounds(), juce::Rectangle<int> (2 * v - t / 2, 100, t, 21)) << c.what;
        EXPECT_EQ (box.m_yes.getButtonText(), c.yesText) << c.what;
        EXPECT_EQ (box.m_no.getButtonText(), c.noText) << c.what;
        EXPECT_EQ (box.m_question, c.question) << c.what;
        EXPECT_EQ (box.m_yes.getExplicitFocusOrder(), 1) << c.what;
        EXPECT_EQ (box.m_no.getExplicitFocusOrder(), 2) << c.what;
        EXPECT_FALSE (box.getWantsKeyboardFocus()) << c.what;
        EXPECT_EQ (box.m_done.getParentComponent(), nullptr) << c.what;
        EXPECT_EQ (box.m_cancel.getParentComponent(), nullptr) << c.what;
    }

    // The second case is the wide one: 420 pixels or a little less give a
    // frame that much wider than the short one's 360.
    CYesNoWithArrow wide (cases[1].question, "No", "Yes");
    EXPECT_GE (wide.m_frame.getWidth(), 470);
    EXPECT_LE (wide.m_frame.getWidth(), 480);
}

// Yes answers 1; No and Escape (through the frame's keys) answer 0; a
// pointing run aims the frame at its point.
TEST_F (CYesNoWithArrowTest, AnswersOfTheModalRun)
{
    struct TCase
    {
        const char* what;
        int press;   // 0 yes, 1 no, 2 Escape
        int result;
    };

    for (const TCase c : { TCase { "yes", 0, 1 }, TCase { "no", 1, 0 }, TCase { "Escape", 2, 0 } })
    {
        CYesNoWithArrow box ("Are you sure?", "Cancel", "Yes");
        juce::Rectangle<int> target;
        juce::Timer::callAfterDelay (30, [&box, &target, c] {
            target = box.m_frame.m_target;
            if (c.press == 0)
                box.buttonClicked (&box.m_yes);
            else if (c.press == 1)
                box.buttonClicked (&box.m_no);
            else
                box.m_frame.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        });
        EXPECT_EQ (box.RunAtPoint ("Delete Track", { 400, 300 }), c.result) << c.what;
        EXPECT_EQ (box.m_frame.getName(), "Delete Track") << c.what;
        EXPECT_EQ (target, juce::Rectangle<int> (400, 300, 10, 10)) << c.what;
    }
}

// The question is drawn in white inside (20, 30, W - 40, 40): a question
// three times the width wraps onto lines rather than being cut to one.
TEST_F (CYesNoWithArrowTest, QuestionIsPaintedInTheMiddleBand)
{
    const juce::String longQuestion = "Are you sure you want to delete the track named Violin I with all of its notes and marks?";
    CYesNoWithArrow box (longQuestion.substring (0, 30), "Cancel", "Yes");
    box.m_question = longQuestion;
    const auto image = box.createComponentSnapshot (box.getLocalBounds(), false, 1.0f);

    const auto whiteRows = [&image] (int from, int to) {
        int rows = 0;
        for (int y = from; y < to; ++y)
        {
            bool white = false;
            for (int x = 0; x < image.getWidth() && ! white; ++x)
                white = image.getPixelAt (x, y).getBrightness() > 0.8f && image.getPixelAt (x, y).getAlpha() > 200;
            rows += white ? 1 : 0;
        }
        return rows;
    };
    EXPECT_EQ (whiteRows (0, 28), 0);
    EXPECT_GT (whiteRows (30, 50), 0);
    EXPECT_GT (whiteRows (50, 70), 0);   // a second line
    EXPECT_EQ (whiteRows (72, 98), 0);
}
