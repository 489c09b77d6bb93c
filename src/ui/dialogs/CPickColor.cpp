#include "ui/dialogs/CPickColor.h"

#include "render/Palette.h"
#include "ui/controls/FacePainters.h"
#include "ui/dialogs/CColorPicker.h"

// The panel box with the arrow, the colour inset by 4.
void CPickColor::paint (juce::Graphics& g)
{
    DrawPanelBox (g, 0, 0, getWidth(), getHeight(), true, false, false, true, true, false, false, false);
    g.setColour (GetPaletteColour (m_colour));
    g.fillRect (4, 4, std::max (getWidth() - 8, 0), std::max (getHeight() - 8, 0));
}

// The picker at this control; a choice is taken and announced.
void CPickColor::mouseDown (const juce::MouseEvent&)
{
    for (juce::Component* c = this; c != nullptr; c = c->getParentComponent())
        if (! c->isEnabled())
            return;

    CColorPicker picker (m_colour, false);
    picker.setBounds (0, 20, 350, 220);
    const int result = picker.ShowNearComponent (this, TRANS ("Set Color"));

    if (result > 0)
    {
        m_colour = result - 1;
        if (m_pTarget != nullptr)
            m_pTarget->postCommandMessage (COLOUR_CHANGED_COMMAND);
    }

    repaint();
}
