#include "app/ProgramGlobals.h"
#include "ui/controls/ControlFonts.h"
#include "ui/dialogs/CTooManyBeats.h"

#include <gtest/gtest.h>

namespace
{
    class CTooManyBeatsTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override
        {
            juce::LocalisedStrings::setCurrentMappings (nullptr);
            ResetProgramGlobals();
        }
    };
}

// With the program's own lines the frame is 360 x 190 and the buttons sit
// at one and two thirds of the dialog; a translation whose first line is
// wider widens the frame to that line plus 60.
TEST_F (CTooManyBeatsTest, FrameFollowsTheFirstTwoLines)
{
    {
        CTooManyBeats box;
        EXPECT_EQ (box.m_frame.getWidth(), 360);
        EXPECT_EQ (box.m_frame.getHeight(), 190);
        EXPECT_EQ (box.getWidth(), 340);
        EXPECT_NEAR (box.m_yes.getBounds().getCentreX(), 340 / 3, 1);
        EXPECT_NEAR (box.m_no.getBounds().getCentreX(), 2 * (340 / 3), 1);
        EXPECT_EQ (box.m_yes.getY(), 110);
        EXPECT_EQ (box.m_yes.getWidth(), box.m_no.getWidth());
        EXPECT_FALSE (box.getWantsKeyboardFocus());
        EXPECT_EQ (box.m_yes.getExplicitFocusOrder(), 1);
        EXPECT_EQ (box.m_no.getExplicitFocusOrder(), 2);
    }

    const juce::String longLine = juce::String::repeatedString ("W", 30);
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (
        "language: test\n\"Inserting this note places too many beats\" = \"" + longLine + "\"\n", false));
    const int width = juce::roundToInt (InterfaceFont (15.0f).getStringWidthFloat (longLine));
    ASSERT_GT (width, 300);
    CTooManyBeats wide;
    EXPECT_EQ (wide.m_lines[0], longLine);
    EXPECT_EQ (wide.m_frame.getWidth(), width + 60);
}

// Under translations: short lines give 360 x 190 with "Yes" and "No" at
// s - b/2 and 2s - b/2 (s a third of w + 40, b the wider text + 20) at
// y 110; a first or second line wider than 300 sets w; the third never
// does; only "Yes" is the default face.
TEST_F (CTooManyBeatsTest, TranslatedLinesSetTheWidth)
{
    const juce::Font font = InterfaceFont (15.0f);
    const auto measure = [&font] (const juce::String& text) { return juce::roundToInt (font.getStringWidthFloat (text)); };
    // A run of "m" about the width.
    const auto ofWidth = [&measure] (int width) {
        juce::String text;
        while (measure (text + "m") <= width)
            text += "m";
        return text;
    };

    struct TCase
    {
        const char* what;
        juce::String lines[3];
        juce::String yes, no;
    };
    const juce::String wide = ofWidth (420);
    const TCase cases[] = {
        { "short", { "Too many beats", "in this voice.", "Go on?" }, "Ja", "Nein" },
        { "wide first line", { wide, "in this voice.", "Go on?" }, "Yes", "No" },
        { "wide second line", { "Too many beats", wide, "Go on?" }, "Yes", "No" },
        { "wide third line", { "Too many beats", "in this voice.", wide }, "Yes", "No" },
    };

    for (const auto& c : cases)
    {
        juce::String mappings = "language: test\n";
        const char* keys[] = { "Inserting this note places too many beats", "for this voice in the current measure.",
                               "Do you wish to continue?" };
        for (int i = 0; i < 3; ++i)
            mappings << "\"" << keys[i] << "\" = \"" << c.lines[i] << "\"\n";
        mappings << "\"Yes\" = \"" << c.yes << "\"\n\"No\" = \"" << c.no << "\"\n";
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (mappings, false));

        CTooManyBeats box;
        const int w = std::max ({ 300, measure (c.lines[0]), measure (c.lines[1]) });
        const int b = std::max (measure (c.yes), measure (c.no)) + 20;
        const int s = (w + 40) / 3;
        EXPECT_EQ (box.m_frame.getWidth(), w + 60) << c.what;
        EXPECT_EQ (box.m_frame.getHeight(), 190) << c.what;
        EXPECT_EQ (box.m_yes.getBounds(), juce::Rectangle<int> (s - b / 2, 110, b, 21)) << c.what;
        EXPECT_EQ (box.m_no.getBounds(), juce::Rectangle<int> (2 * s - b / 2, 110, b, 21)) << c.what;
        EXPECT_EQ (box.m_yes.getButtonText(), c.yes) << c.what;
        EXPECT_TRUE (box.m_yes.m_bDefault && ! box.m_no.m_bDefault) << c.what;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (box.m_lines[i], c.lines[i]) << c.what;
        juce::LocalisedStrings::setCurrentMappings (nullptr);
    }
    EXPECT_GE (measure (wide), 410);
}

// Yes answers 1, No 2 and Escape 0 in the modal run.
TEST_F (CTooManyBeatsTest, AnswersOfTheModalRun)
{
    struct TCase
    {
        int press;   // 0 Yes, 1 No, 2 Escape
        int result;
    };
    for (const TCase c : { TCase { 0, 1 }, TCase { 1, 2 }, TCase { 2, 0 } })
    {
        CTooManyBeats box;
        juce::Timer::callAfterDelay (30, [&box, c] {
            if (c.press == 0)
                box.buttonClicked (&box.m_yes);
            else if (c.press == 1)
                box.buttonClicked (&box.m_no);
            else
                box.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        });
        EXPECT_EQ (box.RunWithTitle ("Caution"), c.result) << c.press;
        EXPECT_EQ (box.m_frame.getName(), "Caution");
    }

    // The opener runs its own box under the title "Caution".
    juce::String title;
    juce::Timer::callAfterDelay (30, [&title] {
        ASSERT_NE (gCurDlgFrame, nullptr);
        title = gCurDlgFrame->getName();
        auto* box = static_cast<CTooManyBeats*> (gCurDlgFrame->m_pOwner);
        box->buttonClicked (&box->m_no);
    });
    EXPECT_EQ (RunCautionBox(), CTooManyBeats::RESULT_NO);
    EXPECT_EQ (title, "Caution");
}
