/*
 * Edits the settings for changing controller events: a new controller number, and one of four
 * operations on the value. Each control writes to the caller's settings as soon as it changes, so
 * Cancel only alters the result and does not put old values back. The operation's index ties
 * everything together: it picks the name, the range, the radio and the number field, and is itself
 * the stored setting. BuildControls has to run between the constructor and the dialog's run.
 */
#include "ui/dialogs/CModifyCtrlDlg.h"

#include "tasks/edit/CModifyCtrlTask.h"
#include "ui/controls/ControlFonts.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The order is shared with the range and value tables in BuildControls and with the field
    // indices in labelTextChanged; moving an entry means moving it in all of them.
    const char* const CTRL_DLG_OPERATION_NAMES[CModifyCtrlDlg::NUM_OPERATIONS] = {
        "Set value to", "Scale value by", "Add Amount", "Subtract Amount",
    };
    constexpr int CTRL_DLG_MAX_CONTROLLER = 127;
    constexpr int CTRL_DLG_MAX_AMOUNT = 127;
    constexpr int CTRL_DLG_MIN_SCALE = 10;
    constexpr int CTRL_DLG_MAX_SCALE = 900;
}

// Bound to the settings; no controls until BuildControls.
CModifyCtrlDlg::CModifyCtrlDlg (TModifyCtrlSettings& settings) : CDialog ({}), m_settings (settings)
{
}

// The radios are as wide as the widest text of the dialog's column.
void CModifyCtrlDlg::BuildControls()
{
    // The frame adds 20 across and 44 down (title bar and margins).
    m_frame.centreWithSize (WIDTH + 20, HEIGHT + 44);
    const juce::Font font = InterfaceFont (15.0f);
    // Rounds to whole pixels, as the control bounds are integers.
    const auto widthOf = [&font] (const juce::String& text) { return static_cast<int> (std::lround (font.getStringWidthFloat (text))); };
    int column = 0;
    for (const char* text : { "Reassign controller", "to", "Set value to", "Scale value by", "Add Amount", "Subtract Amount" })
        column = std::max (column, widthOf (TRANS (text))) + 6;

    const juce::String reassign = TRANS ("Reassign controller");
    AddButton (m_reassign, this, { 16, 30, widthOf (reassign) + 16, 16 }, 0, reassign);
    // Each control in this row starts 4 pixels after the one before, so a longer translation
    // pushes the rest to the right and does not run under them.
    AddNumeric (m_from, this, { m_reassign.getRight() + 4, 30, 30, 19 }, true, 0);
    m_from.SetRange (0, CTRL_DLG_MAX_CONTROLLER, m_settings.sourceController);
    AddLabel (m_to, { m_from.getRight() + 4, 30, widthOf (TRANS ("to")), 19 }, true, TRANS ("to"), juce::Justification::centredLeft);
    AddNumeric (m_toController, this, { m_to.getRight() + 4, 30, 30, 19 }, true, 0);
    m_toController.SetRange (0, CTRL_DLG_MAX_CONTROLLER, m_settings.newController);

    AddButton (m_modifyValue, this, { 16, 64, 150, 16 }, 0, TRANS ("Modify Value"));
    // Scaling alone has its own bounds, 10 to 900; the other three operations take -127 to 127.
    const int mins[NUM_OPERATIONS] = { -CTRL_DLG_MAX_AMOUNT, CTRL_DLG_MIN_SCALE, -CTRL_DLG_MAX_AMOUNT, -CTRL_DLG_MAX_AMOUNT };
    const int maxs[NUM_OPERATIONS] = { CTRL_DLG_MAX_AMOUNT, CTRL_DLG_MAX_SCALE, CTRL_DLG_MAX_AMOUNT, CTRL_DLG_MAX_AMOUNT };
    const int values[NUM_OPERATIONS] = { m_settings.setValue, m_settings.scalePercent, m_settings.addAmount, m_settings.subtractAmount };
    for (int i = 0; i < NUM_OPERATIONS; ++i)
    {
        const auto n = static_cast<std::size_t> (i);
        const int y = 86 + 20 * i;
        AddButton (m_operations[n], this, { 26, y, column + 4, 16 }, 0, TRANS (CTRL_DLG_OPERATION_NAMES[i]));
        // A click must not flip the radio by itself. ShowOperation decides which one is on, so
        // pressing the chosen radio again can't turn it off.
        m_operations[n].setClickingTogglesState (false);
        AddNumeric (m_values[n], this, { 26 + column + 4, y, 30, 19 }, true, 0);
        // Each operation has its own field and setting, so switching between radios loses no
        // number.
        m_values[n].SetRange (mins[i], maxs[i], values[i]);
    }

    m_reassign.setToggleState (m_settings.reassign, juce::dontSendNotification);
    m_modifyValue.setToggleState (m_settings.modifyValue, juce::dontSendNotification);
    ShowOperation();
    CDialog::BuildControls();
}

// The four radios from the setting.
void CModifyCtrlDlg::ShowOperation()
{
    // Derives all four from one index, so at most one is on; an index outside 0 to 3 would leave
    // them all off.
    for (int i = 0; i < NUM_OPERATIONS; ++i)
        m_operations[static_cast<std::size_t> (i)].setToggleState (i == m_settings.operation, juce::dontSendNotification);
}

// Boxes and radios write their settings at once.
void CModifyCtrlDlg::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < NUM_OPERATIONS; ++i)
        if (button == &m_operations[static_cast<std::size_t> (i)])
        {
            // Picking an operation also turns value changes on. The setting is written by hand
            // because the silent tick below does not call this method, and the operation must be
            // stored before ShowOperation reads it.
            m_settings.modifyValue = true;
            m_modifyValue.setToggleState (true, juce::dontSendNotification);
            m_settings.operation = i;
            ShowOperation();
            return;
        }
    // Clearing "Modify Value" leaves the operation and its radio alone, so ticking it again brings
    // back the same choice.
    if (button == &m_reassign)
        m_settings.reassign = m_reassign.getToggleState();
    else if (button == &m_modifyValue)
        m_settings.modifyValue = m_modifyValue.getToggleState();
    else if (button == &m_done)
        EndDialog (1);
    else if (button == &m_cancel)
        EndDialog (0);
}

// The clamped value of the changed field.
void CModifyCtrlDlg::labelTextChanged (juce::Label* label)
{
    // Stores the number only. Typing in the "Add Amount" field while "Set value to" is chosen
    // fills addAmount and leaves the operation at 0.
    if (label == &m_from)
        m_settings.sourceController = m_from.GetValue();
    else if (label == &m_toController)
        m_settings.newController = m_toController.GetValue();
    else if (label == &m_values[0])
        m_settings.setValue = m_values[0].GetValue();
    else if (label == &m_values[1])
        m_settings.scalePercent = m_values[1].GetValue();
    else if (label == &m_values[2])
        m_settings.addAmount = m_values[2].GetValue();
    else if (label == &m_values[3])
        m_settings.subtractAmount = m_values[3].GetValue();
}

// On the stack.
bool RunModifyCtrlDlg (TModifyCtrlSettings& settings)
{
    CModifyCtrlDlg dialog (settings);
    // Called here because the constructor makes no controls.
    dialog.BuildControls();
    return dialog.RunWithTitle (TRANS ("Modify Controller")) > 0;
}
