/*
 * Runs the note-modifying dialog, where radios choose a property and an operation and number
 * fields edit one entry of the settings' tables. UpdateControls is the hub: a radio click stores
 * its index in the settings and calls it, and it aims the entry pointers, the limits and the
 * visible fields at the new pair. Typed values go through labelTextChanged straight into the entry
 * pointed at, and are ignored while no pointer is set. Done passes the settings to the task before
 * the dialog ends, while Cancel just ends it.
 */
#include "ui/dialogs/CModifyDlg.h"

#include "tasks/edit/CModifyTask.h"

#include <algorithm>

namespace
{
    using ModifySettings = TModifyNoteSettings;

    // The position in this table is the number stored as the operation, so the order has to agree
    // with SCALE, SET_LEGATO and the other settings constants.
    const char* const MODIFY_DLG_OPERATION_NAMES[CModifyDlg::NUM_OPERATIONS] = {
        "Set", "Scale", "Add Amount", "Subtract Amount", "Set Maximum", "Set Minimum", "Set Legato",
    };
    const char* const MODIFY_DLG_PROPERTY_NAMES[CModifyDlg::NUM_PROPERTIES] = { "Duration", "Key on velocity", "Key off velocity" };

    constexpr int MODIFY_DLG_MAX_QUARTERS = 99;
    constexpr int MODIFY_DLG_MAX_UNITS = 479;
    constexpr int MODIFY_DLG_MAX_PERCENT = 999;
    constexpr int MODIFY_DLG_MAX_VELOCITY = 127;
    constexpr int MODIFY_DLG_SEPARATOR_WIDTH = 10;
}

// Bound to the settings and the task the values go to.
CModifyDlg::CModifyDlg (TModifyNoteSettings& settings, CModifyTask* task) : CDialog ({}), m_settings (settings), m_pTask (task)
{
}

// The three groups; the fields follow the chosen entry.
void CModifyDlg::BuildControls()
{
    // The frame adds 20 across and 44 down (title bar and margins).
    m_frame.centreWithSize (WIDTH + 20, HEIGHT + 44);
    // The duration's scale entry doubles as the mark of an unfilled table, so the start values go
    // in before UpdateControls reads any entry.
    if (m_settings.amount[ModifySettings::DURATION][ModifySettings::SCALE] == 0)
        m_settings.FillStartValues();

    AddGroupBox (m_operationBox, { 10, 10, 160, 158 }, 1, TRANS ("Operation"));
    for (int i = 0; i < NUM_OPERATIONS; ++i)
    {
        CRadioBtn& radio = m_operations[static_cast<std::size_t> (i)];
        AddButton (radio, this, { 16, 26 + 20 * i, 150, 16 }, 0, TRANS (MODIFY_DLG_OPERATION_NAMES[i]));
        // A click must not flip the radio by itself: UpdateControls sets the state of every radio
        // from the settings, which keeps one per group on.
        radio.setClickingTogglesState (false);
    }
    AddGroupBox (m_propertyBox, { 180, 10, 180, 78 }, 1, TRANS ("Property"));
    for (int i = 0; i < NUM_PROPERTIES; ++i)
    {
        CRadioBtn& radio = m_properties[static_cast<std::size_t> (i)];
        AddButton (radio, this, { 186, 26 + 20 * i, 160, 16 }, 0, TRANS (MODIFY_DLG_PROPERTY_NAMES[i]));
        radio.setClickingTogglesState (false);
    }

    AddGroupBox (m_valueBox, { 180, 98, 180, 56 }, 1, TRANS ("Value To"));
    AddNumeric (m_quarters, this, { 214, 116, 30, 19 }, true, 0);
    AddNumeric (m_units, this, { 260, 116, 30, 19 }, true, 0);
    // Shares the box with the pair and overlaps the quarters field (x 230 to 260 against 214 to
    // 244), so the two modes may not be visible together.
    AddNumeric (m_single, this, { 230, 122, 30, 19 }, true, 0);
    // Centres a label 40 wide below a field: the quarters field at x 214, 30 wide, has its centre
    // at 229, so its label starts at 209.
    const auto under = [] (const CNumeric& field) { return juce::Rectangle<int> (field.getBounds().getCentreX() - 20, 133, 40, 19); };
    AddLabel (m_quartersLabel, under (m_quarters), true, TRANS ("qrts"), juce::Justification::centred);
    AddLabel (m_unitsLabel, under (m_units), true, TRANS ("units"), juce::Justification::centred);
    AddLabel (m_separator, { 250, 114, 30, 19 }, true, ":", juce::Justification::centred);

    CDialog::BuildControls();
    // Comes after the layout because it reads the fields' bounds to place the separator.
    UpdateControls();
}

// A duration with a clock operation is typed in quarters and units.
bool CModifyDlg::IsPairMode() const
{
    const int o = m_settings.operation;
    return m_settings.property == ModifySettings::DURATION && o != ModifySettings::SCALE && o != ModifySettings::SET_LEGATO;
}

// The fields, radios and separator for the chosen property and operation.
void CModifyDlg::UpdateControls()
{
    // Clamped and written back before use as table indexes, so a stored operation of 9 becomes 6
    // here and in the settings.
    const int p = std::clamp (m_settings.property, 0, NUM_PROPERTIES - 1);
    const int o = std::clamp (m_settings.operation, 0, NUM_OPERATIONS - 1);
    m_settings.property = p;
    m_settings.operation = o;
    // The quarters and the single field edit the same entry, as just one of them shows at a time.
    // The units have an entry per operation but none per property, since the pair appears for
    // durations alone.
    m_pQuarters = &m_settings.amount[p][o];
    m_pSingle = &m_settings.amount[p][o];
    m_pUnits = &m_settings.units[o];

    const bool percent = o == ModifySettings::SCALE || o == ModifySettings::SET_LEGATO;
    // A duration reaches the single field just for the percentage operations, hence 0 to 999. A
    // velocity is limited to 1 to 127, but its scale may go up to 999.
    if (p == ModifySettings::DURATION)
        m_singleMin = 0, m_singleMax = MODIFY_DLG_MAX_PERCENT;
    else if (o == ModifySettings::SCALE)
        m_singleMin = 1, m_singleMax = MODIFY_DLG_MAX_PERCENT;
    else
        m_singleMin = 1, m_singleMax = MODIFY_DLG_MAX_VELOCITY;

    // Reads the settings, so it has to follow the write-back of the clamped numbers.
    const bool pair = IsPairMode();
    for (juce::Component* c : { static_cast<juce::Component*> (&m_quarters), static_cast<juce::Component*> (&m_units),
                                static_cast<juce::Component*> (&m_quartersLabel), static_cast<juce::Component*> (&m_unitsLabel) })
        c->setVisible (pair);
    m_single.setVisible (! pair);
    m_pFocusComp = pair ? static_cast<juce::Component*> (&m_quarters) : &m_single;
    startTimer (100);

    for (int i = 0; i < NUM_OPERATIONS; ++i)
        m_operations[static_cast<std::size_t> (i)].setToggleState (i == o, juce::dontSendNotification);
    for (int i = 0; i < NUM_PROPERTIES; ++i)
        m_properties[static_cast<std::size_t> (i)].setToggleState (i == p, juce::dontSendNotification);

    // Set Legato and the velocities shut each other out in both directions, so clicking cannot
    // bring the two together.
    m_properties[ModifySettings::KEY_ON_VELOCITY].setEnabled (o != ModifySettings::SET_LEGATO);
    m_properties[ModifySettings::KEY_OFF_VELOCITY].setEnabled (o != ModifySettings::SET_LEGATO);
    m_operations[ModifySettings::SET_LEGATO].setEnabled (p == ModifySettings::DURATION);

    if (percent)
    {
        // The percent sign stands 3 pixels right of the single field, at x 263 for a field ending
        // at 260.
        const auto single = m_single.getBounds();
        m_separator.setText ("%", juce::dontSendNotification);
        m_separator.setBounds (single.getRight() + 3, single.getY(), MODIFY_DLG_SEPARATOR_WIDTH, single.getHeight());
    }
    else
    {
        // The colon is centred in the gap: from 244 to 260 the gap is 16, so it starts at 244 - 2
        // + 8 = 250.
        const auto quarters = m_quarters.getBounds();
        const int gap = m_units.getX() - quarters.getRight();
        m_separator.setText (":", juce::dontSendNotification);
        m_separator.setBounds (quarters.getRight() - 2 + gap / 2, quarters.getY(), MODIFY_DLG_SEPARATOR_WIDTH, quarters.getHeight());
    }
    m_separator.setVisible (p == ModifySettings::DURATION || o == ModifySettings::SCALE);

    // Each range goes in together with the value of the entry chosen above, so the pointers and
    // limits must be set by now.
    m_quarters.SetRange (0, MODIFY_DLG_MAX_QUARTERS, *m_pQuarters);
    m_units.SetRange (0, MODIFY_DLG_MAX_UNITS, *m_pUnits);
    m_single.SetRange (m_singleMin, m_singleMax, *m_pSingle);
}

// Operation or property chosen; Done hands the value over.
void CModifyDlg::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < NUM_OPERATIONS; ++i)
        if (button == &m_operations[static_cast<std::size_t> (i)])
        {
            m_settings.operation = i;
            UpdateControls();
            return;
        }
    for (int i = 0; i < NUM_PROPERTIES; ++i)
        if (button == &m_properties[static_cast<std::size_t> (i)])
        {
            m_settings.property = i;
            UpdateControls();
            return;
        }
    if (button == &m_done)
    {
        // Without a task, Done still ends the dialog with 1 and the values stay in the settings
        // alone.
        if (m_pTask != nullptr)
            m_pTask->TakeSettings (m_settings);
        EndDialog (1);
    }
    else if (button == &m_cancel)
        EndDialog (0);
}

// The field's clamped value into its entry.
void CModifyDlg::labelTextChanged (juce::Label* label)
{
    // The upper limits (99, 479 and 999) all fit a 16-bit entry, so the casts lose nothing.
    if (label == &m_quarters && m_pQuarters != nullptr)
        *m_pQuarters = static_cast<std::int16_t> (m_quarters.GetValue());
    else if (label == &m_units && m_pUnits != nullptr)
        *m_pUnits = static_cast<std::int16_t> (m_units.GetValue());
    else if (label == &m_single && m_pSingle != nullptr)
        *m_pSingle = static_cast<std::int16_t> (m_single.GetValue());
}

// On the stack, over the program-wide settings.
bool RunModifyDlg (CModifyTask& task)
{
    CModifyDlg dialog (gModifyNoteSettings, &task);
    dialog.BuildControls();
    return dialog.RunWithTitle (TRANS ("Modify Notes")) != 0;
}
