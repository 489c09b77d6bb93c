// The colour picker's swatches, presses and results, and the swatch
// control that opens it.

#include "app/ProgramGlobals.h"
#include "render/Palette.h"
#include "support/LoopUntil.h"
#include "ui/dialogs/CColorPicker.h"
#include "ui/dialogs/CPickColor.h"

#include <gtest/gtest.h>

namespace
{
    class CColorPickerTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // A press at (x, y) with a click count.
    juce::MouseEvent PressAt (juce::Component& component, int x, int y, int clicks)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::Point<float> at (static_cast<float> (x), static_cast<float> (y));
        return juce::MouseEvent (source, at, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                                 juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), clicks, false);
    }

    // The picker painted into a picture.
    juce::Image PaintPicker (CColorPicker& picker)
    {
        picker.setBounds (0, 20, 350, 220);
        return picker.createComponentSnapshot (picker.getLocalBounds(), true, 1.0f);
    }

    // The picker of the running call-out.
    CColorPicker* RunningPicker()
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        for (int i = 0; modal != nullptr && i < modal->getNumChildComponents(); ++i)
            if (auto* picker = dynamic_cast<CColorPicker*> (modal->getChildComponent (i)))
                return picker;
        return nullptr;
    }

    // Counts the colour-change commands it receives.
    struct CCommandCounter : juce::Component
    {
        int count = 0;
        void handleCommandMessage (int id) override { count += id == CPickColor::COLOUR_CHANGED_COMMAND ? 1 : 0; }
    };
}

// Swatch 17 lies at (26, 92, 17, 17); the selection's frame is 3 thick; an
// index past the swatches shows only in the preview.
TEST_F (CColorPickerTest, SwatchesAndTheSelectionFrame)
{
    EXPECT_EQ (CColorPicker::SwatchBounds (17), juce::Rectangle<int> (26, 92, 17, 17));
    EXPECT_EQ (CColorPicker::SwatchBounds (121), juce::Rectangle<int> (10 + 16 * 9, 76 + 16 * 7, 17, 17));

    CColorPicker picker (17, false);
    auto image = PaintPicker (picker);
    EXPECT_EQ (image.getPixelAt (28, 94), juce::Colours::black);   // inside the 3-pixel frame
    EXPECT_EQ (image.getPixelAt (28 + 16, 94), GetPaletteColour (18));
    EXPECT_EQ (picker.m_cells[17], CColorPicker::SwatchBounds (17));

    CColorPicker high (130, true);
    image = PaintPicker (high);
    EXPECT_EQ (image.getPixelAt (100, 45), GetPaletteColour (130));
    for (int i = 0; i < CColorPicker::SWATCHES; ++i)
    {
        const auto cell = CColorPicker::SwatchBounds (i);
        EXPECT_EQ (image.getPixelAt (cell.getX() + 2, cell.getY() + 2), GetPaletteColour (i)) << i;
    }
    EXPECT_TRUE (high.m_cancel.isVisible());
}

// A click selects a swatch; a click on the preview keeps the selection; a
// double click ends the run with index + 1; Done with selected + 1,
// Cancel with 0.
TEST_F (CColorPickerTest, PressesAndButtonsEndTheRun)
{
    CColorPicker picker (5, true);
    PaintPicker (picker);
    picker.mouseDown (PressAt (picker, 30, 95, 1));
    EXPECT_EQ (picker.m_selected, 17);
    picker.mouseDown (PressAt (picker, 100, 45, 1));
    EXPECT_EQ (picker.m_selected, 17);

    juce::Timer::callAfterDelay (30, [&picker] { picker.mouseDown (PressAt (picker, 12, 78, 2)); });
    EXPECT_EQ (picker.ShowAtRect ("Set Color", { 400, 300 }), 1);

    juce::Timer::callAfterDelay (30, [&picker] { picker.buttonClicked (&picker.m_done); });
    EXPECT_EQ (picker.ShowAtRect ("Set Color", { 400, 300 }), 1);
    picker.m_selected = 40;
    juce::Timer::callAfterDelay (30, [&picker] { picker.buttonClicked (&picker.m_done); });
    EXPECT_EQ (picker.ShowAtRect ("Set Color", { 400, 300 }), 41);
    juce::Timer::callAfterDelay (30, [&picker] { picker.buttonClicked (&picker.m_cancel); });
    EXPECT_EQ (picker.ShowAtRect ("Set Color", { 400, 300 }), 0);
}

// A swatch control with a target posts 13620 after a choice, also for the
// same colour; a disabled one opens nothing.
TEST_F (CColorPickerTest, PickColorAnnouncesTheChoice)
{
    juce::Component window;
    window.setBounds (100, 100, 300, 200);
    window.addToDesktop (0);
    CPickColor swatch;
    CCommandCounter target;
    swatch.m_pTarget = &target;
    swatch.m_colour = 9;
    swatch.setBounds (10, 10, 40, 20);
    window.addAndMakeVisible (swatch);

    juce::Timer::callAfterDelay (50, [] {
        if (auto* picker = RunningPicker())
            picker->buttonClicked (&picker->m_done);
    });
    swatch.mouseDown (PressAt (swatch, 5, 5, 1));
    EXPECT_EQ (swatch.m_colour, 9);
    LoopUntil::Holds ([&target] { return target.count > 0; });
    EXPECT_EQ (target.count, 1);

    window.setEnabled (false);
    swatch.mouseDown (PressAt (swatch, 5, 5, 1));   // returns at once, no picker
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    EXPECT_EQ (target.count, 1);
}
