#include "ui/controls/CYesNoWithArrow.h"

#include "ui/controls/ControlFonts.h"

#include <algorithm>

namespace
{
    // The narrowest question area, the frame's height and the button row.
    constexpr int MIN_QUESTION_WIDTH = 300;
    constexpr int FRAME_HEIGHT = 180;
    constexpr int BUTTON_TOP = 100;
    constexpr int BUTTON_HEIGHT = 21;

    // A text's width in the measuring font, to the nearest pixel.
    int Measure (const juce::Font& font, const juce::String& text)
    {
        return juce::roundToInt (font.getStringWidthFloat (text));
    }
}

// The question's width sets the frame; the wider button text sets both
// buttons.
CYesNoWithArrow::CYesNoWithArrow (const juce::String& question, const juce::String& noText, const juce::String& yesText)
    : CDialog ({}), m_question (question)
{
    const juce::Font font = InterfaceFont (14.0f);
    const int q = Measure (font, m_question);
    const int d = q > MIN_QUESTION_WIDTH ? q : MIN_QUESTION_WIDTH;
    m_frame.centreWithSize (d + 60, FRAME_HEIGHT);

    const int t = std::max (Measure (font, noText), Measure (font, yesText)) + 20;
    const int v = (d + 40) / 3;
    AddButton (m_yes, this, { v - t / 2, BUTTON_TOP, t, BUTTON_HEIGHT }, 1, yesText);
    AddButton (m_no, this, { 2 * v - t / 2, BUTTON_TOP, t, BUTTON_HEIGHT }, 1, noText);
    m_yes.setExplicitFocusOrder (1);
    m_no.setExplicitFocusOrder (2);
    setWantsKeyboardFocus (false);
}

// The base takes the frame down.
CYesNoWithArrow::~CYesNoWithArrow() = default;

// Centred in (20, 30, W - 40, 40), never squeezed.
void CYesNoWithArrow::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.setFont (InterfaceFont (16.0f, juce::Font::bold));
    g.drawFittedText (m_question, 20, 30, getWidth() - 40, 40, juce::Justification::centred, 3, 1.0f);
}

// Yes 1, anything else 0.
void CYesNoWithArrow::buttonClicked (juce::Button* button)
{
    EndDialog (button == &m_yes ? RESULT_YES : RESULT_NO);
}
