#include "ui/itemdialogs/CItemEditBox.h"

// One line, no scroll bars, the light grey background.
CItemEditBox::CItemEditBox()
{
    setMultiLine (false);
    setScrollbarsShown (false);
    setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xFFE0E0E0));
    setColour (juce::TextEditor::textColourId, juce::Colours::black);
    setIndents (4, 3);
}

// See the header.
void CItemEditBox::focusGained (FocusChangeType cause)
{
    juce::TextEditor::focusGained (cause);
    if (m_onFocusGained)
        m_onFocusGained();
}
