#include "ui/dialogs/CHumanizeDlg.h"

#include "tasks/edit/CHumanizeTask.h"
#include "ui/controls/ControlFonts.h"

#include <algorithm>

namespace
{
    const char* const HUMANIZE_DLG_ROW_NAMES[CHumanizeDlg::NUM_ROWS] = {
        "Randomize start times with", "Randomize end times with", "Randomize velocities with", "Randomize tempos with",
    };

    // The amount of a row.
    int& HumanizeAmountOf (THumanizeAmounts& amounts, int row)
    {
        switch (row)
        {
            case 0: return amounts.start;
            case 1: return amounts.end;
            case 2: return amounts.velocity;
            default: return amounts.tempo;
        }
    }
}

// Bound to the amounts; no controls until BuildControls.
CHumanizeDlg::CHumanizeDlg (THumanizeAmounts& amounts) : CDialog ({}), m_amounts (amounts)
{
}

// The boxes as wide as the widest text, the fields after them.
void CHumanizeDlg::BuildControls()
{
    // The frame adds 20 across and 44 down (title bar and margins).
    m_frame.centreWithSize (WIDTH + 20, HEIGHT + 44);
    const juce::Font font = InterfaceFont (15.0f, juce::Font::bold);
    int width = 0;
    for (const char* text : HUMANIZE_DLG_ROW_NAMES)
        width = std::max (width, juce::roundToInt (font.getStringWidthFloat (TRANS (text))));
    width += 10;

    for (int i = 0; i < NUM_ROWS; ++i)
    {
        const auto n = static_cast<std::size_t> (i);
        const int y = 10 + 20 * i;
        const int amount = HumanizeAmountOf (m_amounts, i);
        AddButton (m_boxes[n], this, { 10, y, width, 16 }, 0, TRANS (HUMANIZE_DLG_ROW_NAMES[i]));
        m_boxes[n].setToggleState (amount != 0, juce::dontSendNotification);
        AddNumeric (m_fields[n], this, { width + 16, y, 30, 19 }, true, 0);
        m_fields[n].SetRange (0, MAX_AMOUNT, amount);
    }
    CDialog::BuildControls();
}

// The rows are read only by Done.
void CHumanizeDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        for (int i = 0; i < NUM_ROWS; ++i)
        {
            const auto n = static_cast<std::size_t> (i);
            HumanizeAmountOf (m_amounts, i) = m_boxes[n].getToggleState() ? m_fields[n].GetValue() : 0;
        }
        EndDialog (1);
    }
    else if (button == &m_cancel)
        EndDialog (0);
}

// On the stack.
bool RunHumanizeDlg (THumanizeAmounts& amounts)
{
    CHumanizeDlg dialog (amounts);
    dialog.BuildControls();
    return dialog.RunWithTitle (TRANS ("Humanize")) != 0;
}
