/*
 * Lays out the playback time dialog from settings that the caller owns and writes each edit
 * straight back into them. RunOffsetDlg builds the controls before it runs the dialog, and the
 * settings must outlive it because only a reference is held. The hold is one count of clocks in
 * the settings but two fields on screen, split when the controls are built and joined again when
 * either field changes. No copy is kept to restore, so the result only tells Done from the other
 * ways out.
 */
#include "ui/dialogs/COffsetDlg.h"

#include "tasks/edit/COffsetTimeTask.h"
#include "ui/controls/ControlFonts.h"

#include <algorithm>

namespace
{
    constexpr int OFFSET_DLG_MAX_OFFSET = 127;
    constexpr int OFFSET_DLG_MAX_QUARTERS = 99;
    constexpr int OFFSET_DLG_MAX_VELOCITY = 127;
    constexpr int OFFSET_DLG_START_VELOCITY = 80;
}

// Bound to the settings; no controls until BuildControls.
COffsetDlg::COffsetDlg (TOffsetSettings& settings) : CDialog ({}), m_settings (settings)
{
}

// Each row: the box as wide as its text, then fields and labels.
void COffsetDlg::BuildControls()
{
    // The frame adds 20 across and 44 down (title bar and margins).
    m_frame.centreWithSize (WIDTH + 20, HEIGHT + 44);
    // 0 lies outside the velocity field's range of 1 to 127, so it is replaced before the field is
    // filled. The settings themselves change here, before the user has touched anything.
    if (m_settings.velocity == 0)
        m_settings.velocity = OFFSET_DLG_START_VELOCITY;

    // Widths are measured on the translated text, so a longer translation pushes the rest of its
    // row to the right instead of running under it.
    const juce::Font font = InterfaceFont (15.0f);
    const auto widthOf = [&font] (const juce::String& text) { return juce::roundToInt (font.getStringWidthFloat (text)); };
    const auto box = [&] (CCheckBox& check, int y, const char* text) {
        const juce::String shown = TRANS (text);
        AddButton (check, this, { 16, y, widthOf (shown) + 20, 16 }, 0, shown);
    };
    const auto field = [&] (CNumeric& numeric, int x, int y, int min, int max, int value) {
        AddNumeric (numeric, this, { x, y, 30, 19 }, true, 0);
        numeric.SetRange (min, max, value);
    };
    const auto label = [&] (CLabel& text, int x, int y, int width, const juce::String& shown) {
        AddLabel (text, { x, y, width, 19 }, true, shown, juce::Justification::centredLeft);
    };

    AddGroupBox (m_allBox, { 8, 10, 290, 74 }, 1, TRANS ("All Symbols"));
    // Each control takes its x from the right edge of the one before it, so the calls within a row
    // must stay in this order.
    box (m_offsetOn, 30, "Offset playback by");
    field (m_offset, m_offsetOn.getRight() + 2, 30, -OFFSET_DLG_MAX_OFFSET, OFFSET_DLG_MAX_OFFSET, m_settings.offset);
    label (m_labels[0], m_offset.getRight() + 5, 30, 60, TRANS ("clocks"));
    AddButton (m_play, this, { 16, 60, 100, 16 }, 0, TRANS ("Play"));

    AddGroupBox (m_frameBox, { 8, 94, 290, 94 }, 1, TRANS ("Chord Symbols and Guitar Frames"));
    // Only the local copy is clamped; the setting keeps its value until a field is edited. A hold
    // of 1000 shows as 2 quarters and 40 clocks, 32767 as 68 and 127.
    const int hold = std::clamp (m_settings.hold, 0, MAX_HOLD);
    box (m_holdOn, 114, "Hold for");
    field (m_holdQuarters, m_holdOn.getRight() + 2, 114, 0, OFFSET_DLG_MAX_QUARTERS, hold / CLOCKS_PER_QUARTER);
    const juce::String quarters = TRANS ("qtrs and");
    label (m_labels[1], m_holdQuarters.getRight() + 3, 114, widthOf (quarters) + 2, quarters);
    field (m_holdUnits, m_labels[1].getRight() + 2, 114, 0, CLOCKS_PER_QUARTER - 1, hold % CLOCKS_PER_QUARTER);
    label (m_labels[2], m_holdUnits.getRight() + 5, 114, 60, TRANS ("clocks"));

    box (m_rollOn, 138, "Roll attack from");
    field (m_rollStart, m_rollOn.getRight() + 2, 138, -OFFSET_DLG_MAX_OFFSET, OFFSET_DLG_MAX_OFFSET, m_settings.rollFrom);
    const juce::String to = TRANS ("to");
    label (m_labels[3], m_rollStart.getRight() + 3, 138, widthOf (to) + 2, to);
    field (m_rollEnd, m_labels[3].getRight() + 2, 138, -OFFSET_DLG_MAX_OFFSET, OFFSET_DLG_MAX_OFFSET, m_settings.rollTo);
    label (m_labels[4], m_rollEnd.getRight() + 5, 138, 60, TRANS ("clocks"));

    box (m_velocityOn, 162, "Velocity");
    field (m_velocity, m_velocityOn.getRight() + 4, 162, 1, OFFSET_DLG_MAX_VELOCITY, m_settings.velocity);

    // Set without notification, so that filling the boxes does not run buttonClicked and write the
    // settings back.
    m_offsetOn.setToggleState (m_settings.offsetOn, juce::dontSendNotification);
    m_play.setToggleState (m_settings.play, juce::dontSendNotification);
    m_holdOn.setToggleState (m_settings.holdOn, juce::dontSendNotification);
    m_rollOn.setToggleState (m_settings.rollOn, juce::dontSendNotification);
    m_velocityOn.setToggleState (m_settings.velocityOn, juce::dontSendNotification);
    CDialog::BuildControls();
}

// Each box into its flag at once.
void COffsetDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_offsetOn)
        m_settings.offsetOn = m_offsetOn.getToggleState();
    else if (button == &m_play)
        m_settings.play = m_play.getToggleState();
    else if (button == &m_holdOn)
        m_settings.holdOn = m_holdOn.getToggleState();
    else if (button == &m_rollOn)
        m_settings.rollOn = m_rollOn.getToggleState();
    else if (button == &m_velocityOn)
        m_settings.velocityOn = m_velocityOn.getToggleState();
    else if (button == &m_done)
        EndDialog (1);
    else if (button == &m_cancel)
        EndDialog (0);
}

// The changed field's setting; 99 quarters would pass the hold's 16 bits,
// so the hold stops at MAX_HOLD.
void COffsetDlg::labelTextChanged (juce::Label* label)
{
    // Either hold field recomputes the whole hold from both: 2 and 40 give 1000, while 99 and 479
    // give 47999, stored as 32767.
    if (label == &m_offset)
        m_settings.offset = m_offset.GetValue();
    else if (label == &m_holdQuarters || label == &m_holdUnits)
        m_settings.hold = std::min (MAX_HOLD, m_holdQuarters.GetValue() * CLOCKS_PER_QUARTER + m_holdUnits.GetValue());
    else if (label == &m_rollStart)
        m_settings.rollFrom = m_rollStart.GetValue();
    else if (label == &m_rollEnd)
        m_settings.rollTo = m_rollEnd.GetValue();
    else if (label == &m_velocity)
        m_settings.velocity = m_velocity.GetValue();
    // This runs after a change in any field, not just these two. A hold of 0 quarters and 0 clocks
    // is stored as 1.
    m_settings.hold = std::max (1, m_settings.hold);
    m_settings.velocity = std::max (1, m_settings.velocity);
}

// On the stack.
bool RunOffsetDlg (TOffsetSettings& settings)
{
    COffsetDlg dialog (settings);
    dialog.BuildControls();
    return dialog.RunWithTitle (TRANS ("Set Playback Time")) > 0;
}
