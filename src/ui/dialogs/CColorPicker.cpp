#include "ui/dialogs/CColorPicker.h"

#include "render/Palette.h"

// The buttons in dialog style, the first choice.
CColorPicker::CColorPicker (int initialIndex, bool withCancel) : m_selected (initialIndex)
{
    AddButton (m_done, this, { 280, 34, 60, 21 }, 1, TRANS ("Done"));
    if (withCancel)
        AddButton (m_cancel, this, { 280, 64, 60, 21 }, 1, TRANS ("Cancel"));
}

// Rows of 16 from (10, 76), sharing borders.
juce::Rectangle<int> CColorPicker::SwatchBounds (int index)
{
    return { 10 + 16 * (index % 16), 76 + 16 * (index / 16), 17, 17 };
}

// Preview, then each swatch with a frame of 3 for the selection.
void CColorPicker::PaintContents (juce::Graphics& g)
{
    g.setColour (GetPaletteColour (m_selected));
    g.fillRect (10, 30, 256, 30);

    for (int i = 0; i < SWATCHES; ++i)
    {
        const auto cell = SwatchBounds (i);
        m_cells[static_cast<size_t> (i)] = cell;
        g.setColour (GetPaletteColour (i));
        g.fillRect (cell);
        g.setColour (juce::Colours::black);
        g.drawRect (cell, i == m_selected ? 3 : 1);
    }
}

// The first cell hit, chosen; a double click ends the run.
void CColorPicker::mouseDown (const juce::MouseEvent& event)
{
    CPopover::mouseDown (event);

    for (int i = 0; i < SWATCHES; ++i)
        if (m_cells[static_cast<size_t> (i)].contains (event.getPosition()))
        {
            m_selected = i;
            if (event.getNumberOfClicks() >= 2)
                Dismiss (i + 1);
            else
                repaint();
            return;
        }
}

// Done or Cancel.
void CColorPicker::buttonClicked (juce::Button* button)
{
    Dismiss (button == &m_done ? m_selected + 1 : 0);
}

// A picker with Cancel, 350 x 220, titled "Set Color", in the middle of the
// main display; the chosen index + 1, or 0 or less.
int RunSetColorPicker (int initialIndex)
{
    CColorPicker picker (initialIndex, true);
    juce::Rectangle<int> area (0, 0, 800, 600);
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        area = display->userArea;
    picker.setBounds (juce::Rectangle<int> (350, 220).withCentre (area.getCentre()));
    return picker.ShowInPlace ("Set Color");
}
