/*
 * Builds and runs the step-input settings as a call-out whose controls write straight into gPrefs
 * and gStepAccidentals, so closing has nothing left to save or take back. The constructor lays out
 * the rows with a running y and shows the stored values without notifying; from then on clicks and
 * typed numbers come back through buttonClicked and labelTextChanged. ShowInputSettings keeps the
 * pane on its stack and returns the code it closed with, 1 for both "Done" and Return.
 */
#include "ui/palettes/CInputPane.h"

#include "prefs/TPrefs.h"
#include "ui/controls/ControlFonts.h"
#include "ui/palettes/CToolPanel.h"
#include "ui/palettes/StepInput.h"

#include <algorithm>

namespace
{
    constexpr int INPUT_MARGIN = 10;
    constexpr int INPUT_TOP = 8;
    constexpr int INPUT_ROW = 20;
    constexpr int INPUT_GAP = 3;
    constexpr int INPUT_FIELD_HEIGHT = 20;
    constexpr int INPUT_RADIO_HEIGHT = 16;
    constexpr int INPUT_FIELD_WIDTH = 50;
    // Radio buttons with one parent and the same non-zero id switch each other off, so the three
    // ids must differ or choosing a stem would clear the velocity choice.
    constexpr int INPUT_VELOCITY_GROUP = 1;
    constexpr int INPUT_STEMS_GROUP = 2;
    constexpr int INPUT_ACCIDENTALS_GROUP = 3;
    constexpr int INPUT_MAX_PERCENT = 100;
    constexpr int INPUT_MAX_VELOCITY = 127;
    constexpr float INPUT_FONT_HEIGHT = 15.0f;
    // The left column is this much wider than its widest text.
    constexpr int INPUT_COLUMN_PAD = 14;
    // "%" stands this far right of the percentage field and below its top.
    constexpr int PERCENT_SIGN_GAP = 4;
    constexpr int PERCENT_SIGN_DROP = 14;
}

// From the top: "Done", the duration, the velocity, the stems, the
// accidentals and the two switches; the settings shown as they stand.
CInputPane::CInputPane()
{
    setSize (PANE_WIDTH, PANE_HEIGHT);
    // ShowInputSettings reads this name back as the call-out's title.
    setName (TRANS ("Input Settings"));
    setWantsKeyboardFocus (true);
    const auto left = juce::Justification::centredLeft;
    const juce::Font font = InterfaceFont (INPUT_FONT_HEIGHT);
    // The column is measured from the translated texts, so a longer translation moves both number
    // fields right together. A widest text of 70 pixels gives a column of 84 and fields at x = 94.
    int column = 0;
    for (const char* text : { "Percentage", "As Played", "Constant" })
        column = std::max (column, font.getStringWidth (TRANS (text)));
    column += INPUT_COLUMN_PAD;
    const int fieldX = INPUT_MARGIN + column;
    const int fullWidth = PANE_WIDTH - 2 * INPUT_MARGIN;

    // Rows of 20 pixels, 3 more before each heading.
    int y = INPUT_TOP;
    AddButton (m_done, this, { PANE_WIDTH - INPUT_MARGIN - 60, y, 60, 21 }, 1, TRANS ("Done"));
    y += INPUT_ROW + INPUT_GAP + 2;

    AddLabel (m_durationLabel, { INPUT_MARGIN, y, fullWidth, INPUT_FIELD_HEIGHT }, true, TRANS ("Duration") + ":", left);
    y += INPUT_ROW;
    AddLabel (m_percentLabel, { INPUT_MARGIN, y, column, INPUT_FIELD_HEIGHT }, true, TRANS ("Percentage"), left);
    AddNumeric (m_percent, this, { fieldX, y, INPUT_FIELD_WIDTH, INPUT_FIELD_HEIGHT }, true, 0);
    m_percent.SetRange (1, INPUT_MAX_PERCENT, std::clamp (gPrefs.m_stepDurationPct, 1, INPUT_MAX_PERCENT));
    y += INPUT_ROW + INPUT_GAP;

    AddLabel (m_velocityLabel, { INPUT_MARGIN, y, fullWidth, INPUT_FIELD_HEIGHT }, true, TRANS ("Velocity") + ":", left);
    y += INPUT_ROW;
    AddButton (m_asPlayed, this, { INPUT_MARGIN, y + 2, column, INPUT_RADIO_HEIGHT }, 1, TRANS ("As Played"));
    y += INPUT_ROW;
    AddButton (m_constant, this, { INPUT_MARGIN, y + 2, column, INPUT_RADIO_HEIGHT }, 1, TRANS ("Constant"));
    AddNumeric (m_velocity, this, { fieldX, y, INPUT_FIELD_WIDTH, INPUT_FIELD_HEIGHT }, true, 0);
    m_velocity.SetRange (0, INPUT_MAX_VELOCITY, std::clamp (gPrefs.m_stepVelocity, 0, INPUT_MAX_VELOCITY));
    // The states are set without notification here and below: a click message would run
    // buttonClicked, whose StoreToggles would write the switches still unset further down into
    // gPrefs as off.
    for (auto* radio : { &m_asPlayed, &m_constant })
        radio->setRadioGroupId (INPUT_VELOCITY_GROUP, juce::dontSendNotification);
    (gPrefs.m_stepVelocityAsPlayed ? m_asPlayed : m_constant).setToggleState (true, juce::dontSendNotification);
    y += INPUT_ROW + INPUT_GAP;

    // The stems two to a row, the accidentals one to a row.
    const int half = fullWidth / 2;
    AddLabel (m_stemsLabel, { INPUT_MARGIN, y, fullWidth, INPUT_FIELD_HEIGHT }, true, TRANS ("Note Stems") + ":", left);
    y += INPUT_ROW;
    const char* stemNames[] = { "Normal", "Force Up", "Force Down" };
    // The index is both the position and the stored direction: 0 and 1 share the first row at x =
    // 10 and 120, and 2 starts the second row. A stored value outside 0 to 2 leaves all three off.
    for (int i = 0; i < 3; ++i)
    {
        auto& radio = m_stems[static_cast<std::size_t> (i)];
        AddButton (radio, this, { INPUT_MARGIN + (i % 2) * half, y + (i / 2) * INPUT_ROW + 2, half, INPUT_RADIO_HEIGHT }, 1,
                   TRANS (stemNames[i]));
        radio.setRadioGroupId (INPUT_STEMS_GROUP, juce::dontSendNotification);
        radio.setToggleState (gPrefs.m_stepStemDir == i, juce::dontSendNotification);
    }
    y += 2 * INPUT_ROW + INPUT_GAP;

    AddLabel (m_accidentalsLabel, { INPUT_MARGIN, y, fullWidth, INPUT_FIELD_HEIGHT }, true, TRANS ("Accidentals") + ":",
              left);
    y += INPUT_ROW;
    const char* accidentalNames[] = { "Normal", "Force to Sharps", "Force to Flats" };
    for (int i = 0; i < 3; ++i)
    {
        auto& radio = m_accidentals[static_cast<std::size_t> (i)];
        AddButton (radio, this, { INPUT_MARGIN, y + 2, fullWidth, INPUT_RADIO_HEIGHT }, 1, TRANS (accidentalNames[i]));
        radio.setRadioGroupId (INPUT_ACCIDENTALS_GROUP, juce::dontSendNotification);
        radio.setToggleState (gStepAccidentals == i, juce::dontSendNotification);
        y += INPUT_ROW;
    }
    y += INPUT_GAP;

    AddButton (m_transpose, this, { INPUT_MARGIN, y + 2, fullWidth, INPUT_RADIO_HEIGHT }, 1, TRANS ("Transpose Pitch"));
    m_transpose.setToggleState (gPrefs.m_stepTranspose, juce::dontSendNotification);
    y += INPUT_ROW;
    AddButton (m_splitStaves, this, { INPUT_MARGIN, y + 2, fullWidth, INPUT_RADIO_HEIGHT }, 1, TRANS ("Record Both Hands"));
    m_splitStaves.setToggleState (gPrefs.m_splitStaves, juce::dontSendNotification);
    // With the present steps y is 305 here, so the last row ends at 325 of 330 and only 5 pixels
    // are left; a further row needs a taller pane.
    jassert (y + INPUT_ROW <= PANE_HEIGHT);

    // The cast is unchecked, so each button listed here must derive from CButton.
    for (juce::Button* button : std::initializer_list<juce::Button*> { &m_asPlayed, &m_constant, &m_transpose, &m_splitStaves,
                                                                      &m_stems[0], &m_stems[1], &m_stems[2],
                                                                      &m_accidentals[0], &m_accidentals[1], &m_accidentals[2] })
        static_cast<CButton*> (button)->m_bDlgStyle = true;
}

// The sign in the dialog's text colour.
void CInputPane::paint (juce::Graphics& g)
{
    g.setColour (m_percentLabel.findColour (juce::Label::textColourId));
    g.setFont (InterfaceFont (INPUT_FONT_HEIGHT));
    // Placed from the field's bounds, so the sign follows the column's width: with the field at x
    // = 94 it starts at 94 + 50 + 4 = 148. The y is the text's baseline.
    g.drawSingleLineText ("%", m_percent.getRight() + PERCENT_SIGN_GAP, m_percent.getY() + PERCENT_SIGN_DROP);
}

// Radio groups switch their neighbours off themselves; the click stores
// the button's own choice.
void CInputPane::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        Dismiss (1);
        return;
    }

    // The loop index is the value stored, so the order of the arrays and of the constructor's name
    // lists fixes what 0, 1 and 2 mean; reordering one of them alone would store a choice other
    // than the one shown.
    for (int i = 0; i < 3; ++i)
    {
        if (button == &m_stems[static_cast<std::size_t> (i)])
            gPrefs.m_stepStemDir = i;
        if (button == &m_accidentals[static_cast<std::size_t> (i)])
            gStepAccidentals = i;
    }

    StoreToggles();
}

// The field's value, clamped to its range.
void CInputPane::labelTextChanged (juce::Label* label)
{
    if (label == &m_percent)
        gPrefs.m_stepDurationPct = m_percent.GetValue();
    else if (label == &m_velocity)
        gPrefs.m_stepVelocity = m_velocity.GetValue();
}

// The tool panel has the keyboard again before the call-out goes.
bool CInputPane::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const bool plain = ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
    const int code = key.getKeyCode();
    if (! plain || (code != juce::KeyPress::returnKey && code != KEYPAD_ENTER))
        return false;

    // Focus is moved only while the panel is on screen, since JUCE cannot focus a component that
    // is not showing; Dismiss follows either way.
    if (gToolPanelPane != nullptr && gToolPanelPane->isShowing())
        gToolPanelPane->grabKeyboardFocus();
    Dismiss (1);
    return true;
}

// Read from the buttons as they show.
void CInputPane::StoreToggles()
{
    // "Constant" needs no reading of its own: the velocity radio group keeps it the opposite of
    // "As Played".
    gPrefs.m_stepVelocityAsPlayed = m_asPlayed.getToggleState();
    gPrefs.m_stepTranspose = m_transpose.getToggleState();
    gPrefs.m_splitStaves = m_splitStaves.getToggleState();
}

// The pane lives for the run only; it takes the keyboard once the
// call-out shows it, so that Return closes it.
int ShowInputSettings (juce::Component* near)
{
    CInputPane pane;
    juce::Component::SafePointer<CInputPane> shown (&pane);
    // The callback is queued before the call-out runs and could come after the pane on the stack
    // is gone; the SafePointer is then null and nothing is touched.
    juce::MessageManager::callAsync ([shown] {
        if (shown != nullptr && shown->isShowing())
            shown->grabKeyboardFocus();
    });
    return pane.ShowNearComponent (near, pane.getName());
}
