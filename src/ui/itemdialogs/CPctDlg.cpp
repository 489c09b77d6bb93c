#include "ui/itemdialogs/CPctDlg.h"

#include "tasks/edit/CScaleItemTask.h"

#include <algorithm>

// Bound to the percentage.
CPctDlg::CPctDlg (std::int32_t& percent) : CDialog ({}), m_pPercent (&percent)
{
}

// One row: the text, the field 4 right of it, "%" 4 right of the field.
void CPctDlg::BuildControls()
{
    m_frame.centreWithSize (WIDTH, HEIGHT);
    CDialog::BuildControls();
    const juce::String text = TRANS ("Scale to (25%-250%)");
    const int w = juce::roundToInt (m_font.getStringWidthFloat (text)) + 2;
    AddLabel (m_text, { 10, 10, w, 19 }, true, text, juce::Justification::centredLeft);
    AddNumeric (m_field, this, { 10 + w + 4, 10, 30, 19 }, true, 0);
    m_field.SetRange (CScaleItemTask::MIN_PERCENT, CScaleItemTask::MAX_PERCENT,
                      std::clamp<int> (*m_pPercent, CScaleItemTask::MIN_PERCENT, CScaleItemTask::MAX_PERCENT));
    AddLabel (m_unit, { 10 + w + 4 + 30 + 4, 10, 20, 19 }, true, "%", juce::Justification::centredLeft);
    m_pEditLabel = &m_field;
    startTimer (1);
}

// See the header.
void CPctDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        m_field.hideEditor (false);   // text still being typed counts
        *m_pPercent = m_field.GetValue();
        EndDialog (1);
    }
    else if (button == &m_cancel)
    {
        EndDialog (0);
    }
}

// Built over the program's percentage and run titled.
bool RunPctDlg()
{
    CPctDlg dialog (gScalePercent);
    dialog.BuildControls();
    return dialog.RunWithTitle (TRANS ("Set Scale Factor")) > 0;
}
