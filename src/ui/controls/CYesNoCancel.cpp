/*
 * Builds a modal question from two texts and two or three buttons, sized from what it has to show.
 * The constructor gathers the lines in m_lines, and their widest text and their number fix the
 * frame before the buttons are placed in it. paint draws the same lines, and buttonClicked turns
 * the pressed button into the result.
 */
#include "ui/controls/CYesNoCancel.h"

#include "ui/controls/ControlFonts.h"

// Measured lines, the box centred, the buttons spread at quarters (or
// thirds with two).
CYesNoCancel::CYesNoCancel (const juce::String& message, const juce::String& message2, const juce::String& noText,
                            const juce::String& yesText, const juce::String& cancelText)
    : CDialog ({})
{
    m_lines.addLines (message);
    juce::StringArray second;
    second.addLines (message2);
    m_lines.addArray (second);
    // With false only truly empty lines go; a line of blanks stays and can serve as a spacer. This
    // must come before the measuring, as each line left adds 20 to the height.
    m_lines.removeEmptyStrings (false);

    const juce::Font font (15.0f);
    int c = 400;
    for (const auto& line : m_lines)
        c = std::max (c, juce::roundToInt (font.getStringWidthFloat (line)));
    const int b = 110 + 20 * m_lines.size();
    SetDialogSize (c + 40, b);

    const bool three = cancelText.isNotEmpty();
    const juce::Font buttonFont = InterfaceFont (15.0f);
    int w = 0;
    for (const auto& text : { yesText, noText, cancelText })
        w = std::max (w, juce::roundToInt (buttonFont.getStringWidthFloat (text)));
    w += 40;

    // The frame's width divided evenly: at c = 400 the centres are 110, 220 and 330 with three
    // buttons, 146 and 292 with two.
    const int u = (c + 40) / (three ? 4 : 3);
    const int top = b - 40;

    const auto place = [this, w, top] (CButton& button, const juce::String& text, int centre) {
        AddButton (button, this, { centre - w / 2, top, w, 24 }, 1, text);
    };
    place (m_yes, yesText, u);
    place (m_no, noText, 2 * u);
    if (three)
        place (m_cancelButton, cancelText, 3 * u);
    m_yes.m_bDefault = true;
}

// One fitted line per box.
void CYesNoCancel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (16.0f));
    for (int i = 0; i < m_lines.size(); ++i)
        g.drawFittedText (m_lines[i], 0, 10 + 30 * i, getWidth(), 30, juce::Justification::centred, 1, 0.7f);
}

// Yes 1, no -1, cancel 0.
void CYesNoCancel::buttonClicked (juce::Button* button)
{
    if (button == &m_yes || button == &m_done)
        EndDialog (1);
    else if (button == &m_no)
        EndDialog (-1);
    else
        EndDialog (0);
}
