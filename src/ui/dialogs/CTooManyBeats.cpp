#include "ui/dialogs/CTooManyBeats.h"

#include "ui/controls/ControlFonts.h"

#include <algorithm>

// The first two lines set the width (the third is shorter in every
// language the program ships); the buttons share the text width of the
// wider of their texts.
CTooManyBeats::CTooManyBeats()
    : CDialog ({}),
      m_lines { TRANS ("Inserting this note places too many beats"), TRANS ("for this voice in the current measure."),
                TRANS ("Do you wish to continue?") }
{
    const juce::Font font = InterfaceFont (15.0f);
    int w = 300;
    for (int i = 0; i < 2; ++i)
        w = std::max (w, juce::roundToInt (font.getStringWidthFloat (m_lines[i])));
    m_frame.centreWithSize (w + 60, 190);

    const juce::String yesText = TRANS ("Yes"), noText = TRANS ("No");
    const int b = std::max (juce::roundToInt (font.getStringWidthFloat (yesText)),
                            juce::roundToInt (font.getStringWidthFloat (noText)))
                  + 20;
    const int s = (w + 40) / 3;
    AddButton (m_yes, this, { s - b / 2, 110, b, 21 }, 1, yesText);
    AddButton (m_no, this, { 2 * s - b / 2, 110, b, 21 }, 1, noText);
    m_yes.m_bDefault = true;

    setWantsKeyboardFocus (false);
    m_yes.setExplicitFocusOrder (1);
    m_no.setExplicitFocusOrder (2);
}

// Lines at y 20, 40 and 70, 30 high, 20 in from each side.
void CTooManyBeats::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 16.0f, juce::Font::bold));
    const int top[] = { 20, 40, 70 };
    for (int i = 0; i < 3; ++i)
        g.drawFittedText (m_lines[i], 20, top[i], getWidth() - 40, 30, juce::Justification::centred, 1, 0.7f);
}

// Yes 1, No 2.
void CTooManyBeats::buttonClicked (juce::Button* button)
{
    if (button == &m_yes)
        EndDialog (RESULT_YES);
    else if (button == &m_no)
        EndDialog (RESULT_NO);
}

// Made, titled, run and gone.
int RunCautionBox()
{
    CTooManyBeats box;
    return box.RunWithTitle (TRANS ("Caution"));
}
