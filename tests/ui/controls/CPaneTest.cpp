// Adding controls to a pane: fit widths, button colours and focus, dialog
// colouring and the colour listeners' registration.

#include "app/ProgramGlobals.h"
#include "prefs/TPrefs.h"
#include "ui/controls/CButton.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CFontCharBtn.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CPane.h"
#include "ui/controls/ControlFonts.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    class CPaneTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    std::vector<CColorListener*> gRegisteredForTest;
}

// Left keeps the left edge, right the right edge, anything else centres on
// the old centre with integer halves (an odd width loses a pixel).
TEST_F (CPaneTest, FitWidthFollowsTheJustification)
{
    struct TCase
    {
        juce::Justification justification;
        int w;
        juce::Rectangle<int> expected;
    };

    const juce::Rectangle<int> bounds (10, 5, 100, 20);
    for (const auto& entry : { TCase { juce::Justification::left, 33, { 10, 5, 33, 20 } },
                               TCase { juce::Justification::right, 33, { 77, 5, 33, 20 } },
                               TCase { juce::Justification::centred, 33, { 44, 5, 32, 20 } },
                               TCase { juce::Justification::centredLeft, 33, { 44, 5, 32, 20 } },
                               TCase { juce::Justification::centredRight, 40, { 40, 5, 40, 20 } },
                               TCase { juce::Justification::right, -4, { 114, 5, 0, 20 } } })
        EXPECT_EQ (FitLabelBounds (bounds, entry.justification, entry.w), entry.expected)
            << entry.justification.getFlags() << " " << entry.w;
}

// A label added centredLeft with a fit font is centred on its old centre,
// in the interface font, with its text and no border.
TEST_F (CPaneTest, FittedLabelIsCentredOnItsOldCentre)
{
    CPane pane;
    CLabel label;
    const juce::Font fit (14.0f);
    pane.AddLabel (label, { 10, 5, 200, 20 }, false, "Tempo", juce::Justification::centredLeft, &fit);

    const int w = juce::roundToInt (fit.getStringWidthFloat ("Tempo")) + 2;
    EXPECT_EQ (label.getX(), 110 - w / 2);
    EXPECT_EQ (label.getWidth(), 2 * (w / 2));
    EXPECT_EQ (label.getText(), "Tempo");
    EXPECT_EQ (label.getBorderSize(), juce::BorderSize<int> (0));
    EXPECT_EQ (label.getFont().getHeight(), 15.0f);
    EXPECT_EQ (label.getParentComponent(), &pane);
    EXPECT_TRUE (label.isVisible());
}

// Style flag 0 takes the panel text colour for both text colours; an odd
// flag wants keyboard focus, an even one does not; a fit font sizes the
// button to its text + 20.
TEST_F (CPaneTest, ButtonStyleFlagSetsColoursAndFocus)
{
    gPrefs.m_theme.panelTextC = 0xff123456;
    CPane pane;

    struct TCase
    {
        int flag;
        bool focus, themeText;
    };

    for (const auto& entry : { TCase { 0, false, true }, TCase { 1, true, false }, TCase { 2, false, false },
                               TCase { 3, true, false } })
    {
        CButton button;
        pane.AddButton (button, &pane, { 0, 0, 50, 22 }, entry.flag, "Apply");
        EXPECT_EQ (button.getWantsKeyboardFocus(), entry.focus) << entry.flag;
        EXPECT_EQ (button.m_bDlgStyle, entry.flag != 0) << entry.flag;
        EXPECT_EQ (button.isColourSpecified (juce::TextButton::textColourOnId), entry.themeText) << entry.flag;
        if (entry.themeText)
        {
            EXPECT_EQ (button.findColour (juce::TextButton::textColourOnId).getARGB(), 0xff123456u);
            EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId).getARGB(), 0xff123456u);
        }
    }

    CButton fitted;
    const juce::Font fit (15.0f);
    pane.AddButton (fitted, &pane, { 7, 8, 50, 22 }, 0, "Apply", &fit);
    EXPECT_EQ (fitted.getBounds(), juce::Rectangle<int> (7, 8, juce::roundToInt (fit.getStringWidthFloat ("Apply")) + 20, 22));
}

// A dialog-coloured label carries "dlg" and turns white when the colours
// change; a panel label takes the panel text colour.
TEST_F (CPaneTest, DialogColouredLabelTurnsWhite)
{
    gPrefs.m_theme.panelTextC = 0xff123456;
    CPane pane;
    CLabel dialogLabel, panelLabel;
    pane.AddLabel (dialogLabel, { 0, 0, 50, 20 }, true, "Key", juce::Justification::left);
    pane.AddLabel (panelLabel, { 0, 20, 50, 20 }, false, "Key", juce::Justification::left);

    EXPECT_EQ (dialogLabel.getComponentID(), "dlg");
    dialogLabel.setColour (juce::Label::textColourId, juce::Colours::red);
    dialogLabel.ColoursChanged();
    EXPECT_EQ (dialogLabel.findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ (panelLabel.findColour (juce::Label::textColourId).getARGB(), 0xff123456u);
}

// With a main view installed, an added control is handed to it and leaves
// its list when destroyed; the combo box's text follows its ID at once.
TEST_F (CPaneTest, ColourListenersRegisterWithTheMainView)
{
    gRegisteredForTest.clear();
    gColorListenerLinks.add = [] (CColorListener* l) { gRegisteredForTest.push_back (l); l->ColoursChanged(); };
    gColorListenerLinks.remove = [] (CColorListener* l) { std::erase (gRegisteredForTest, l); };

    CPane pane;
    {
        CComboBox combo;
        pane.AddComboBox (combo, &pane, { 0, 0, 80, 20 }, true);
        ASSERT_EQ (gRegisteredForTest.size(), 1u);
        EXPECT_EQ (gRegisteredForTest[0], static_cast<CColorListener*> (&combo));
        EXPECT_EQ (combo.findColour (juce::ComboBox::textColourId).getARGB(), 0xffeeeeeeu);
    }
    EXPECT_TRUE (gRegisteredForTest.empty());
}

// A command button: glyph 16 at offset 0, rounded, enabled, the code and
// the marker.
TEST_F (CPaneTest, CommandButtonTakesItsCode)
{
    CPane pane;
    CFontCharBtn button;
    button.setEnabled (false);
    AddCommandButton (button, &pane, &pane, 13620, true);
    EXPECT_EQ (button.m_charCode, 13620);
    EXPECT_EQ (button.m_fontHeight, 16);
    EXPECT_EQ (button.m_glyphOffset, 0);
    EXPECT_TRUE (button.isEnabled());
    EXPECT_TRUE (button.m_bMarker);
    EXPECT_EQ (button.m_onColour, 0xffe0e0e0u);
    EXPECT_EQ (button.getParentComponent(), &pane);
}

// The accidental tokens become single spaces, in any case.
TEST_F (CPaneTest, ButtonTokensAreBlanked)
{
    EXPECT_EQ (CButton::BlankTokens ("B[b] major"), "B  major");
    EXPECT_EQ (CButton::BlankTokens ("F[#]/G[B] and [N]"), "F /G  and  ");
    EXPECT_EQ (CButton::BlankTokens ("[x]"), "[x]");
}
