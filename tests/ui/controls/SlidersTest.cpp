// Sliders and knobs: bubble texts, the centred knob's arc, the pill
// slider's fill, wheel steps and resets.

#include "app/ProgramGlobals.h"
#include "ui/controls/CAEKnob.h"
#include "ui/controls/CAEPillSlider.h"
#include "ui/controls/CAESlider.h"
#include "ui/controls/CKnob.h"
#include "ui/controls/CSlider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    class SlidersTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // A mouse event on a component with modifiers.
    juce::MouseEvent EventOn (juce::Component& component, juce::ModifierKeys mods)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        return juce::MouseEvent (source, { 5.0f, 5.0f }, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                                 juce::Time::getCurrentTime(), { 5.0f, 5.0f }, juce::Time::getCurrentTime(), 1, false);
    }
}

// The bubble texts: plain with the value name, offset, percent without the
// name; numbers in general notation.
TEST_F (SlidersTest, BubbleTextsFollowTheDisplayMode)
{
    struct TCase
    {
        int mode;
        double value, scale;
        const char* text;
    };

    for (const auto& entry : { TCase { 2, 0.75, 1.0, "75%" }, TCase { 1, 0.5, 1.0, "Gain 0" },
                               TCase { 0, 0.25, 1.0, "Gain 0.25" }, TCase { 0, 0.5, 4.0, "Gain 2" } })
    {
        CAESlider slider;
        slider.Init (nullptr, "Gain", 1);
        slider.SetValueName ("Gain");
        slider.m_displayMode = entry.mode;
        slider.m_displayScale = entry.scale;
        slider.setValue (entry.value, juce::dontSendNotification);
        EXPECT_EQ (slider.GetBubbleText(), entry.text) << entry.mode;
    }

    CSlider tempo;
    tempo.setRange (0.0, 2000000.0, 1.0);
    tempo.SetValueName ("Tempo");
    tempo.setValue (1234567.0, juce::dontSendNotification);
    EXPECT_EQ (tempo.GetBubbleText(), "Tempo 1.23457e+06");
    tempo.setValue (100.0, juce::dontSendNotification);
    tempo.setTextValueSuffix (" bpm");
    EXPECT_EQ (tempo.GetBubbleText(), "Tempo 100 bpm");
}

// A centred knob draws its arc from the top toward the value and none at
// exactly half; a plain knob from the start of the scale.
TEST_F (SlidersTest, CentredKnobArcStartsAtTheTop)
{
    struct TCase
    {
        bool centred;
        double value;
        bool arcAt19;   // the arc covers the angle 1.9 pi
    };

    const float angle = 1.9f * juce::MathConstants<float>::pi;
    const int px = juce::roundToInt (30.0f + 26.0f * std::sin (angle));
    const int py = juce::roundToInt (30.0f - 26.0f * std::cos (angle));

    for (const auto& entry : { TCase { false, 0.5, true }, TCase { true, 0.5, false }, TCase { true, 0.4, true },
                               TCase { true, 0.6, false } })
    {
        CKnob knob;
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setRange (0.0, 1.0);
        knob.setValue (entry.value, juce::dontSendNotification);
        knob.m_bCentred = entry.centred;
        knob.setSize (60, 60);
        const auto image = knob.createComponentSnapshot (knob.getLocalBounds(), true, 1.0f);
        const int green = image.getPixelAt (px, py).getGreen();
        EXPECT_EQ (green > 140, entry.arcAt19) << entry.centred << " " << entry.value << " green " << green;
    }
}

// The fill bar: a rotary pill has none; a linear one from the left, never
// negative.
TEST_F (SlidersTest, PillSliderFillNeverDividesByNothing)
{
    struct TCase
    {
        juce::Slider::SliderStyle style;
        double value;
        bool positive;
    };

    for (const auto& entry : { TCase { juce::Slider::Rotary, 0.5, false },
                               TCase { juce::Slider::RotaryHorizontalVerticalDrag, 1.0, false },
                               TCase { juce::Slider::LinearHorizontal, 0.5, true },
                               TCase { juce::Slider::LinearHorizontal, 0.0, false } })
    {
        CAEPillSlider pill;
        pill.setSliderStyle (entry.style);
        pill.setRange (0.0, 1.0);
        pill.setSize (80, 16);
        pill.setValue (entry.value, juce::dontSendNotification);
        EXPECT_EQ (pill.GetFillWidth() > 0, entry.positive) << entry.style << " " << entry.value;
        EXPECT_GE (pill.GetFillWidth(), 0);
        (void) pill.createComponentSnapshot (pill.getLocalBounds(), true, 1.0f);
    }
}

// One interval per wheel event, clamped at the end; with a modifier the
// value stays; Ctrl at the release and a double click restore the default.
TEST_F (SlidersTest, WheelStepsAndResets)
{
    CSlider slider;
    slider.setRange (0.0, 10.0, 1.0);
    slider.setValue (9.0, juce::dontSendNotification);
    slider.SetDefaultValue (3.0);

    juce::MouseWheelDetails up {};
    up.deltaY = 0.5f;
    slider.mouseWheelMove (EventOn (slider, {}), up);
    EXPECT_EQ (slider.getValue(), 10.0);
    slider.mouseWheelMove (EventOn (slider, {}), up);
    EXPECT_EQ (slider.getValue(), 10.0);
    juce::MouseWheelDetails down {};
    down.deltaY = -3.0f;
    slider.mouseWheelMove (EventOn (slider, juce::ModifierKeys::shiftModifier), down);
    EXPECT_EQ (slider.getValue(), 10.0);
    slider.mouseWheelMove (EventOn (slider, {}), down);
    EXPECT_EQ (slider.getValue(), 9.0);

    slider.mouseDoubleClick (EventOn (slider, {}));
    EXPECT_EQ (slider.getValue(), 3.0);

    CAEPillSlider pill;
    pill.setRange (-1.0, 10.0, 1.0);
    pill.setValue (5.0, juce::dontSendNotification);
    pill.mouseUp (EventOn (pill, juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ (pill.getValue(), -1.0);
}

// The audio slider shows no bubble by default; the plain one does.
TEST_F (SlidersTest, BubblesByPlacement)
{
    juce::Component host;
    host.setSize (200, 200);
    CAESlider audio;
    CSlider plain;
    host.addAndMakeVisible (audio);
    host.addAndMakeVisible (plain);

    audio.mouseEnter (EventOn (audio, {}));
    EXPECT_EQ (audio.m_pBubble, nullptr);
    plain.mouseEnter (EventOn (plain, {}));
    ASSERT_NE (plain.m_pBubble, nullptr);
    EXPECT_EQ (plain.m_pBubble->getParentComponent(), &host);
    plain.SetValueName ("Volume");
    EXPECT_EQ (plain.m_pBubble->m_text, "Volume 0");
    plain.mouseExit (EventOn (plain, {}));
    EXPECT_EQ (plain.m_pBubble, nullptr);
}
