/*
 * Paints and handles clicks for a list whose texts lie in m_rows, while the device states lie in
 * the owner's m_inputs or m_outputs under the same row index. The pane changes nothing itself: a
 * click becomes a call to the owner, chosen by m_kind and the click's x.
 */
#include "ui/dialogs/CDevicesPane.h"

#include "ui/controls/ControlFonts.h"
#include "ui/dialogs/CMIDISettingsDlg.h"

namespace
{
    constexpr float DEVICES_DIM_ALPHA = 0.6f;
}

// A plain list of its own rows.
CDevicesPane::CDevicesPane (CMIDISettingsDlg& owner, int kind) : m_owner (owner), m_kind (kind)
{
}

// One row per text.
int CDevicesPane::getNumRows()
{
    return m_rows.size();
}

// The device lists read their records; a missing record paints as a
// disabled, attached device.
void CDevicesPane::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    if (! juce::isPositiveAndBelow (row, m_rows.size()))
        return;

    const juce::Colour dim = juce::Colours::white.withAlpha (DEVICES_DIM_ALPHA);
    g.setFont (InterfaceFont (14.0f));
    int textX = 4;

    if (m_kind != KIND_NAMES)
    {
        const auto& records = m_kind == KIND_INPUTS ? m_owner.m_inputs : m_owner.m_outputs;
        // Texts and records are separate lists, so a row can exist without a record; the index is
        // checked before each read.
        const bool known = juce::isPositiveAndBelow (row, static_cast<int> (records.size()));
        const bool present = ! known || records[static_cast<size_t> (row)].present;
        // A device that is not attached shows as disabled even if its record says enabled.
        const bool enabled = known && records[static_cast<size_t> (row)].enabled && present;

        g.setColour (enabled ? juce::Colours::yellow : dim);
        g.drawText (enabled ? TRANS ("Enabled") : TRANS ("Disabled"), 4, 0, 80, height,
                    juce::Justification::centredLeft, true);

        if (! present)
        {
            // In a row 300 wide and 20 high the side is 16 and the box runs from x 282 to 298, 2
            // pixels inside the right edge.
            const float side = height < 5 ? 0.0f : static_cast<float> (height - 4);
            const juce::Rectangle<float> box (static_cast<float> (width - height + 2), 2.0f, side, side);
            g.drawRect (box, 2.0f);
            const auto inner = box.reduced (2.0f);
            g.drawLine (inner.getX(), inner.getY(), inner.getRight(), inner.getBottom(), 2.0f);
            g.drawLine (inner.getX(), inner.getBottom(), inner.getRight(), inner.getY(), 2.0f);
        }
        textX = STATE_WIDTH;
    }

    const juce::String& text = m_rows[row];
    g.setColour (text.isEmpty() ? dim : juce::Colours::yellow);
    g.drawText (text.isEmpty() ? TRANS ("none") : text, textX, 0, width - textX, height,
                juce::Justification::centredLeft, true);
}

// The click's x is the row's own.
void CDevicesPane::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    if (! juce::isPositiveAndBelow (row, m_rows.size()))
        return;

    if (m_kind == KIND_NAMES)
    {
        m_owner.ChooseInstrumentName (row);
        return;
    }

    // With a visible width of 300, x 0 to 79 toggles, 280 and up removes, and the name between
    // does nothing.
    if (event.x < STATE_WIDTH)
        m_owner.ToggleDevice (m_kind, row);
    else if (event.x >= getVisibleRowWidth() - REMOVE_WIDTH)
        m_owner.RemoveMissingDevice (m_kind, row);
}
