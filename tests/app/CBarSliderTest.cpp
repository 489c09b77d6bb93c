// The bar slider: its scale labels per measure count, its value text, and a
// click moving the cursor while a right click's gesture does not.

#include "app/CBarSlider.h"
#include "app/CMainView.h"
#include "app/ProgramGlobals.h"
#include "commands/CurrentScore.h"
#include "commands/OpenScores.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "render/CArtist.h"

#include "support/MainViewFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // Every 4th measure up to 64, every 8th up to 256; none when the score
    // is no longer than one step.
    TEST (CBarSliderLabelsTest, LabelStepsByMeasureCount)
    {
        const std::vector<int> of64 = CBarSlider::GetBarLabels (64);
        ASSERT_EQ (of64.size(), 15u);
        EXPECT_EQ (of64.front(), 4);
        EXPECT_EQ (of64.back(), 60);
        const std::vector<int> of65 = CBarSlider::GetBarLabels (65);
        ASSERT_EQ (of65.size(), 8u);
        EXPECT_EQ (of65.front(), 8);
        EXPECT_EQ (of65.back(), 64);
        EXPECT_TRUE (CBarSlider::GetBarLabels (4).empty());
        EXPECT_EQ (CBarSlider::GetBarLabels (600).front(), 32);
        EXPECT_EQ (CBarSlider::GetBarLabels (300).front(), 16);
    }

    class CBarSliderTest : public MainViewFixture
    {
    protected:
        void SetUp() override
        {
            MainViewFixture::SetUp();
            m_slider.setBounds (0, 0, 400, 20);
            m_slider.setRange (0.0, gScore->GetNumBars() - 1, 1.0);
        }

        // A press and release at x with the given buttons.
        void Click (float x, juce::ModifierKeys mods)
        {
            auto source = juce::Desktop::getInstance().getMainMouseSource();
            const juce::MouseEvent event (source, { x, 10.0f }, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &m_slider,
                                          &m_slider, juce::Time::getCurrentTime(), { x, 10.0f },
                                          juce::Time::getCurrentTime(), 1, false);
            m_slider.mouseDown (event);
            m_slider.mouseUp (event);
        }

        CBarSlider m_slider;
    };

    // The value text names page and measure and the measure's barlines.
    TEST_F (CBarSliderTest, ValueTextNamesPageBarAndBarlines)
    {
        gScore->GetBar (1)->m_barTypes = 0x42;
        EXPECT_EQ (m_slider.getTextFromValue (1), "Page 1 Bar 2\n Repeat\n Right Double Bar");
        EXPECT_EQ (m_slider.getTextFromValue (0), "Page 1 Bar 1");
        ResetOpenScores();
        EXPECT_EQ (m_slider.getTextFromValue (0), "");
    }

    // A click moves the cursor to the clicked measure at clock 0; a right
    // click opens the bar menu and its release moves nothing; nothing while
    // playing.
    TEST_F (CBarSliderTest, ClickMovesTheCursorRightClickDoesNot)
    {
        const int last = gScore->GetNumBars() - 1;
        ASSERT_GT (last, 1);
        gScore->GetContext().m_clock = 240;
        Click (399.0f, juce::ModifierKeys::leftButtonModifier);
        EXPECT_EQ (gScore->GetContext().m_measure, last);
        EXPECT_EQ (gScore->GetContext().m_clock, 0.0);

        Click (1.0f, juce::ModifierKeys::rightButtonModifier);
        EXPECT_TRUE (gBarMenuOpen);
        EXPECT_EQ (gScore->GetContext().m_measure, last);

        gPlaying = true;
        Click (1.0f, juce::ModifierKeys::leftButtonModifier);
        EXPECT_EQ (gScore->GetContext().m_measure, last);
        gPlaying = false;
    }
}
