#include "ui/controls/CNumericTextEditor.h"

#include "notation/DragState.h"
#include "ui/controls/CNumeric.h"

// Bound to its field.
CNumericTextEditor::CNumericTextEditor (CNumeric& field) : m_field (field)
{
}

// The rounded position, then the editor.
void CNumericTextEditor::mouseDown (const juce::MouseEvent& event)
{
    m_lastMouse = event.position.roundToInt();
    juce::TextEditor::mouseDown (event);
}

// Modifiers, then a step unless the value stands at the limit it moves to.
void CNumericTextEditor::mouseDrag (const juce::MouseEvent& event)
{
    gShiftDown = event.mods.isShiftDown();
    gCtrlDown = event.mods.isCtrlDown();
    gAltDown = event.mods.isAltDown();

    const auto at = event.position.roundToInt();
    if (at.y == m_lastMouse.y)
        return;

    const int value = m_field.ValueOfText (getText());
    const bool coarse = m_field.m_bHundredths && m_field.m_coarseStep != 0 && at.x < getWidth() / 2;
    const int step = coarse ? m_field.m_coarseStep : m_field.m_fineStep;
    int next = value;

    if (at.y < m_lastMouse.y - 2 && value < m_field.m_max)
        next = value + step;
    else if (at.y >= m_lastMouse.y + 3 && m_field.m_min < value)
        next = value - step;
    else
        return;

    m_field.m_bChanged = true;
    m_lastMouse = at;
    setText (m_field.FormatValue (next), false);
}
