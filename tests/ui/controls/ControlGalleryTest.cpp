// Every control drawn once into one picture, written beside the test
// program as "ControlGallery.png" for a look by eye; the test checks that
// each control inked its own area.

#include "app/ProgramGlobals.h"
#include "support/ComponentPicture.h"
#include "support/TestEnvironment.h"
#include "ui/controls/CAEKnob.h"
#include "ui/controls/CAEPillSlider.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CFontCharBtn.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CKnob.h"
#include "ui/controls/CMenuButton.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"
#include "ui/controls/CSectionPane.h"
#include "ui/controls/FacePainters.h"
#include "ui/dialogs/CColorPicker.h"

#include <gtest/gtest.h>

namespace
{
    // The reset before the test gives it freshly reset globals whatever ran earlier in the
    // process; the one after keeps its own changes from reaching later tests.
    class ControlGalleryTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };


    // Whether the area holds at least a few pixels different from the
    // background.
    bool Inked (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
    {
        // Counts exact colour mismatches, so a faint antialiased edge counts as much as a solid
        // stroke. The area must lie inside the image: getPixelAt gives transparent black beyond
        // the edges, which would count as ink.
        int inked = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                inked += image.getPixelAt (x, y) != background ? 1 : 0;
        // Eleven differing pixels are the least that pass, so a few stray ones are not taken for a
        // drawn control.
        return inked > 10;
    }
}

TEST_F (ControlGalleryTest, EveryControlDrawsIntoOnePicture)
{
    // Opaque, so the filled pixels read back as exactly this colour, which the comparison in Inked
    // relies on.
    const juce::Colour background (0xff3a3f48);
    juce::Image image (juce::Image::ARGB, 900, 560, true);
    juce::Graphics g (image);
    g.fillAll (background);

    // A dialog whose frame points up at a target above it.
    CDialog dialog ("Properties");
    dialog.m_frame.setBounds (0, 0, 330, 220);
    dialog.BuildControls();
    // The target spans x 120 to 160 and ends at y -10. The tip at (140, -9) is thus centred under
    // it, one pixel below its bottom edge and 9 above the frame's top. The tip is given in screen
    // coordinates, hence the frame's screen position added to it.
    dialog.m_frame.m_target = { 120, -30, 40, 20 };
    dialog.m_frame.m_pointerTip = dialog.m_frame.getScreenPosition().toFloat() + juce::Point<float> (140.0f, -9.0f);
    {
        // Origins add up: (20, 40) and then (10, 34) put the buttons' origin at (30, 74) in the
        // picture. Without the saved state every later control would be shifted by that much.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (20, 40);
        dialog.m_frame.paint (g);
        g.setOrigin (10, 34);
        // The frame's paint() draws the frame alone, not its children, so the two buttons are
        // painted separately at their own positions.
        PaintAt (g, dialog.m_done, dialog.m_done.getX(), dialog.m_done.getY());
        PaintAt (g, dialog.m_cancel, dialog.m_cancel.getX(), dialog.m_cancel.getY());
    }

    // Check boxes and radio buttons: on, off, disabled; dialog style.
    juce::Component holder;
    std::vector<std::unique_ptr<CCheckBox>> boxes;
    const char* labels[] = { "On", "Off", "Disabled" };
    for (int i = 0; i < 6; ++i)
    {
        // Both arms must have one type, so the radio button is converted to a pointer to its base
        // class. Indices 0-2 are check boxes, 3-5 radio buttons.
        auto box = i < 3 ? std::make_unique<CCheckBox>() : std::unique_ptr<CCheckBox> (std::make_unique<CRadioBtn>());
        holder.addAndMakeVisible (*box);
        box->setBounds (0, 0, 110, 18);
        box->m_bDlgStyle = true;
        box->setButtonText (labels[i % 3]);
        // Only the middle one of each three is off, so the disabled one is shown ticked.
        box->setToggleState (i % 3 != 1, juce::dontSendNotification);
        box->setEnabled (i % 3 != 2);
        // Kind picks the column and state the row: i = 4, the radio button that is off, goes to
        // (500, 64).
        PaintAt (g, *box, 380 + 120 * (i / 3), 40 + 24 * (i % 3));
        boxes.push_back (std::move (box));
    }

    CNumeric numeric;
    numeric.setComponentID ("dlg");
    numeric.ColoursChanged();
    numeric.setBounds (0, 0, 70, 22);
    numeric.m_bHundredths = true;
    numeric.SetValue (125);
    PaintAt (g, numeric, 380, 130);

    CComboBox combo;
    combo.setComponentID ("dlg");
    combo.ColoursChanged();
    combo.addItem ("Treble", 1);
    // The id matches the item added above; the framework keeps id 0 for "nothing selected".
    combo.setSelectedId (1, juce::dontSendNotification);
    combo.setBounds (0, 0, 120, 22);
    PaintAt (g, combo, 470, 130);

    CGroupBox group;
    group.m_title = "Group";
    group.m_dlgStyle = 1;
    group.setBounds (0, 0, 150, 70);
    PaintAt (g, group, 380, 170);

    CSectionPane section;
    section.SetTitle ("Section");
    section.setBounds (0, 0, 160, 90);
    PaintAt (g, section, 550, 170);

    // Three connected panel boxes, a menu button, a glyph button.
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (380, 280);
        // Each box is 50 wide but starts 49 after the last, so neighbours share one pixel column;
        // the three span 98 + 50 = 148, the width checked at the end.
        DrawPanelBox (g, 0, 0, 50, 26, true, false, false, false, true, false, true, false);
        DrawPanelBox (g, 49, 0, 50, 26, true, true, false, false, true, true, true, false);
        DrawPanelBox (g, 98, 0, 50, 26, true, false, false, false, true, true, false, false);
    }

    CMenuButton menu;
    menu.setButtonText ("Options");
    menu.setBounds (0, 0, 110, 24);
    PaintAt (g, menu, 550, 280);

    CFontCharBtn glyph;
    glyph.m_charCode = 0xE1D5;
    glyph.m_fontHeight = 20;
    glyph.setBounds (0, 0, 36, 30);
    PaintAt (g, glyph, 680, 278);

    // Knobs and a pill slider.
    CKnob knob;
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    // Without a text box the whole of the bounds is left to the knob.
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob.setRange (0.0, 1.0);
    knob.setValue (0.7, juce::dontSendNotification);
    knob.setBounds (0, 0, 56, 56);
    PaintAt (g, knob, 380, 330);

    CAEKnob aeKnob;
    aeKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    aeKnob.setRange (0.0, 1.0);
    aeKnob.setValue (0.3, juce::dontSendNotification);
    aeKnob.setBounds (0, 0, 50, 50);
    PaintAt (g, aeKnob, 460, 333);

    CAEPillSlider pill;
    pill.setRange (0.0, 1.0);
    pill.setValue (0.6, juce::dontSendNotification);
    pill.setBounds (0, 0, 120, 16);
    PaintAt (g, pill, 540, 350);

    // The colour picker.
    CColorPicker picker (17, true);
    // At (20, 300) this ends at y 520, inside the picture's 560 and clear of the dialog frame,
    // which ends at y 260.
    picker.setBounds (0, 0, 350, 220);
    PaintAt (g, picker, 20, 300);

    // Written before the ink checks, so the picture is there to look at even when one of them
    // fails.
    EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (image, "ControlGallery.png"));

    // These repeat the places used in the drawing calls above, so a control that moves needs its
    // rectangle changed too. The first lies 20 pixels inside the dialog's frame on each side; the
    // next two are the ticked check box and the radio button that is off.
    for (const auto& area : { juce::Rectangle<int> (40, 60, 290, 180), juce::Rectangle<int> (380, 40, 110, 18),
                              juce::Rectangle<int> (500, 64, 110, 18), juce::Rectangle<int> (380, 130, 70, 22),
                              juce::Rectangle<int> (470, 130, 120, 22), juce::Rectangle<int> (380, 170, 150, 70),
                              juce::Rectangle<int> (550, 170, 160, 90), juce::Rectangle<int> (380, 280, 148, 26),
                              juce::Rectangle<int> (550, 280, 110, 24), juce::Rectangle<int> (680, 278, 36, 30),
                              juce::Rectangle<int> (380, 330, 56, 56), juce::Rectangle<int> (460, 333, 50, 50),
                              juce::Rectangle<int> (540, 350, 120, 16), juce::Rectangle<int> (20, 300, 350, 220) })
        EXPECT_TRUE (Inked (image, area, background)) << area.toString();
}
