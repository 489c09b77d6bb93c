/*
 * Edits the text, look and playback of an expression, for marks in a score, for new ones and for
 * library entries. The constructor copies the caller's record into m_expr and builds the controls;
 * the handlers change m_expr and finish with UpdateControls, which brings the buttons, some of the
 * fields and the preview back in line with it. Only Done copies m_expr to m_target, so Cancel
 * leaves the caller's record as it was. The functions at the end wrap the dialog: item attributes
 * are turned into a TExpressionDef before the run and converted back only after it succeeds, while
 * a library entry is edited directly.
 */
#include "ui/itemdialogs/CEditExprDlg.h"

#include "items/CExpression.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "tasks/edit/CEditExprTask.h"
#include "tasks/edit/TItemVoiceSound.h"
#include "ui/controls/CFontListBox.h"
#include "ui/controls/DeviceCombos.h"
#include "ui/itemdialogs/ItemDialogRuns.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    constexpr int EXPR_FONT_LIST_HEIGHT = 210;
    constexpr int EXPR_MIN_BARS = 1;
    constexpr int EXPR_MAX_BARS = 100;
    // Upper limit for the key switch velocity and the controller value, and with both signs for
    // the velocity change, which runs from -127 to 127.
    constexpr int EXPR_MAX_VELOCITY = 127;
    constexpr int EXPR_MAX_PERCENT = 100;
    constexpr int EXPR_MIN_FONT_SIZE = 6;
    constexpr int EXPR_MAX_FONT_SIZE = 72;
    constexpr juce::uint32 EXPR_HUNDREDTHS = 1;

    // The widest of the texts in the font, rounded up.
    int WidestText (const juce::Font& font, std::initializer_list<juce::String> texts)
    {
        // Starting from 0 makes an empty list give 0. Rounding up keeps the last pixel of a text:
        // 41.2 becomes 42.
        float widest = 0.0f;
        for (const juce::String& text : texts)
            widest = std::max (widest, font.getStringWidthFloat (text));
        return static_cast<int> (std::ceil (widest));
    }
}

// Copies the record and builds.
CEditExprDlg::CEditExprDlg (int port, int device, int channel, const TPatchContext& sound, TExpressionDef& record,
                            bool tempoSpan)
    : CDialog ({}), m_expr (record), m_target (record), m_port (port), m_device (device), m_channel (channel),
      m_sound (sound), m_bTempoSpan (tempoSpan)
{
    // Runs after the member initialisers, so the build can rely on m_expr, the sound and
    // m_bTempoSpan. The callers go straight to running the dialog and do not build it again.
    BuildControls();
}

// The preview at the top, the four groups below it.
void CEditExprDlg::BuildControls()
{
    m_frame.centreWithSize (FRAME_WIDTH, FRAME_HEIGHT);
    CDialog::BuildControls();
    // Done is disabled while the name is empty, so a nameless record starts with a placeholder. If
    // it is accepted unchanged, the placeholder becomes the stored text.
    if (m_expr.GetName().isEmpty())
        m_expr.SetName (TRANS (NEW_EXPRESSION_TEXT));
    AddChild (&m_preview, { 190, 10, 280, 50 });

    // Appearance.
    AddGroupBox (m_appearanceGroup, { 8, 86, 290, 186 }, 1, TRANS ("Appearance"));
    const juce::String fontText = TRANS ("Font") + ":", sizeText = TRANS ("Size") + ":", textText = TRANS ("Text") + ":";
    // With a widest label of 30 the fields start at 58 and the labels are 36 wide; a label then
    // runs from 18 to 54 and leaves 4 pixels before its field.
    const int fieldX = 28 + WidestText (juce::Font (14.0f), { fontText, sizeText, textText });
    const int labelW = fieldX - 22;
    AddLabel (m_fontLabel, { 18, 110, labelW, 20 }, true, fontText, juce::Justification::centredLeft);
    AddButton (m_fontBtn, this, { fieldX, 110, 230, 20 }, 0, GetFontName (m_expr.m_font.m_id));
    AddLabel (m_sizeLabel, { 18, 134, labelW, 19 }, true, sizeText, juce::Justification::centredLeft);
    AddNumeric (m_size, this, { fieldX, 134, 30, 19 }, true, 0);
    m_size.SetRange (EXPR_MIN_FONT_SIZE, EXPR_MAX_FONT_SIZE, m_expr.m_font.m_size);
    const juce::String styleText = TRANS ("Style") + ":";
    const int styleW = WidestText (m_font, { styleText }) + 4;
    AddLabel (m_styleLabel, { fieldX + 40, 134, styleW, 19 }, true, styleText, juce::Justification::centredLeft);
    AddComboBox (m_style, this, { fieldX + 44 + styleW, 134, 90, 20 }, true);
    FillFontStyleCombo (m_style);
    // The two low bits pick the row, so the index stays within 0 to 3 whatever else the byte
    // holds: 6 selects row 2.
    m_style.setSelectedItemIndex (m_expr.m_font.m_style & 3, juce::dontSendNotification);
    AddLabel (m_textLabel, { 18, 158, labelW, 20 }, true, textText, juce::Justification::centredLeft);
    AddEditBox (m_text, this, { fieldX, 158, 230, 20 }, true);
    m_text.setText (m_expr.GetName(), juce::dontSendNotification);
    AddButton (m_boxes[EXTRACT], this, { 18, 188, 200, 16 }, 0, TRANS ("Extract on all tracks"));
    AddButton (m_boxes[OPAQUE], this, { 18, 214, 80, 16 }, 0, TRANS ("Opaque"));
    AddButton (m_boxes[PRINT_TEXT], this, { 18, 240, 90, 16 }, 0, TRANS ("Print Text"));
    AddLabel (m_lineLabel, { 98, 212, 78, 20 }, true, TRANS ("Line Type") + ":", juce::Justification::centredRight);
    AddComboBox (m_lineType, this, { 178, 212, 110, 20 }, true);
    AddLabel (m_capLabel, { 98, 238, 78, 20 }, true, TRANS ("End Cap") + ":", juce::Justification::centredRight);
    AddComboBox (m_endCap, this, { 178, 238, 110, 20 }, true);
    // Ids start at 1 because JUCE keeps 0 for no selection. The handler stores the row index
    // instead, so the order of the texts is the meaning of the stored number: "Dashed" is 2.
    int id = 1;
    for (const char* kind : { "None", "Solid", "Dashed", "Dotted" })
        m_lineType.addItem (TRANS (kind), id++);
    id = 1;
    // The CAP_AT_START bit has no row of its own. It is masked off for the selection below and put
    // back by comboBoxChanged, so choosing a cap does not lose it.
    for (const char* cap : { "None", "Up", "Down", "Up and Down" })
        m_endCap.addItem (TRANS (cap), id++);
    // The asynchronous notice lets comboBoxChanged run from the message loop later, not in the
    // middle of a build whose other controls do not exist yet.
    m_lineType.setSelectedItemIndex (m_expr.m_lineType, juce::sendNotificationAsync);
    // A bracket's start hook follows the end cap chosen here.
    m_endCap.setSelectedItemIndex (m_expr.m_endCap & CExpression::CAP_BOTH, juce::sendNotificationAsync);

    // Multiple Parts Usage.
    AddGroupBox (m_partsGroup, { 308, 86, 314, 186 }, 1, TRANS ("Multiple Parts Usage"));
    // k is both the row and the value stored in m_unisonType, so reordering the texts would change
    // what existing records mean. "a1" is k = 3 and sits at 110 + 54 = 164.
    int k = 0;
    for (const char* usage : { "None", "unison or tutti", "solo", "a1", "a2", "a3", "a4" })
    {
        AddButton (m_unisonRadios[static_cast<std::size_t> (k)], this, { 318, 110 + 18 * k, 200, 16 }, 0, TRANS (usage));
        ++k;
    }

    // Playback.
    const int y0 = 282;
    AddGroupBox (m_playbackGroup, { 8, y0, 290, 242 }, 1, TRANS ("Playback"));
    // The three play radios form one choice although they are spread over two groups: "Send" is
    // built in the "Send MIDI" group. Their exclusivity comes from UpdateControls comparing each
    // with m_type.
    AddButton (m_playRadios[PLAY_NONE], this, { 18, y0 + 20, 80, 16 }, 0, TRANS ("None"));
    AddButton (m_playRadios[PLAY_TEMPO], this, { 18, y0 + 44, 68, 16 }, 0, TRANS ("Tempo"));
    AddNumeric (m_startTempo, this, { 88, y0 + 42, 50, 19 }, true, EXPR_HUNDREDTHS);
    m_startTempo.SetRange (CExpression::MIN_TEMPO, CExpression::MAX_TEMPO, m_expr.m_tempos[0]);
    int lastTempoRow = y0 + 42;
    // Without a span the end tempo and bar fields are not added to the dialog and get no range, so
    // labelTextChanged tests the same flag before it refreshes them.
    if (m_bTempoSpan)
    {
        AddLabel (m_toLabel, { 142, y0 + 42, 20, 19 }, true, TRANS ("to"), juce::Justification::centred);
        AddNumeric (m_endTempo, this, { 164, y0 + 42, 50, 19 }, true, EXPR_HUNDREDTHS);
        m_endTempo.SetRange (CExpression::MIN_TEMPO, CExpression::MAX_TEMPO, m_expr.m_tempos[1]);
        lastTempoRow += 22;
        AddLabel (m_forLabel, { 40, lastTempoRow, 44, 19 }, true, TRANS ("for"), juce::Justification::centredRight);
        AddNumeric (m_bars, this, { 88, lastTempoRow, 30, 19 }, true, 0);
        // A record with 0 bars is shown as 1; the record itself keeps its 0 until one of the tempo
        // fields writes to it.
        m_bars.SetRange (EXPR_MIN_BARS, EXPR_MAX_BARS, std::max<int> (m_expr.m_numBars, EXPR_MIN_BARS));
        AddLabel (m_barsLabel, { 122, lastTempoRow, 60, 19 }, true, TRANS ("bars"), juce::Justification::centredLeft);
    }
    // Everything below follows the last tempo row: alterY is 282 + 42 + 30 = 354 without a span
    // and 376 with one.
    const int alterY = lastTempoRow + 30;
    AddLabel (m_alterLabel, { 18, alterY, 200, 19 }, true, TRANS ("Alter Notes"), juce::Justification::centredLeft);
    const int alterX = 44 + WidestText (m_font, { TRANS ("Attack from"), TRANS ("Duration to"), TRANS ("Velocity with") });
    AddButton (m_boxes[DURATION], this, { 18, alterY + 20, alterX - 20, 16 }, 0, TRANS ("Duration to"));
    AddNumeric (m_duration, this, { alterX, alterY + 19, 30, 19 }, true, 0);
    // The 0 here and in the velocity field is only a start; UpdateControls puts in the record's
    // amounts at the end of the build.
    m_duration.SetRange (0, EXPR_MAX_PERCENT, 0);
    AddLabel (m_percentLabel, { alterX + 34, alterY + 19, 120, 19 }, true, TRANS ("% of note value"),
              juce::Justification::centredLeft);
    AddButton (m_boxes[VELOCITY], this, { 18, alterY + 40, alterX - 20, 16 }, 0, TRANS ("Velocity with"));
    AddNumeric (m_velocity, this, { alterX, alterY + 39, 36, 19 }, true, 0);
    m_velocity.SetRange (-EXPR_MAX_VELOCITY, EXPR_MAX_VELOCITY, 0);
    // Row k stands for m_velType k + 1, since 0 means that the velocity is not altered. "Set
    // velocity" is therefore stored as 2.
    k = 0;
    for (const char* mode : { "Add to velocity", "Set velocity", "Scale velocity by" })
    {
        AddButton (m_velRadios[static_cast<std::size_t> (k)], this, { 34, alterY + 60 + 18 * k, 200, 16 }, 0, TRANS (mode));
        ++k;
    }
    // With a tempo span and three modes this box lies at 376 + 60 + 54 + 2 = 492 and ends at 508.
    // The group ends at 524, so one more 18 pixel row above would push the box over the edge.
    AddButton (m_boxes[ALL_VOICES], this, { 18, alterY + 60 + 18 * NUM_VEL_RADIOS + 2, 200, 16 }, 0,
               TRANS ("On All Voices"));

    // Send MIDI.
    const int x0 = 308;
    AddGroupBox (m_sendGroup, { x0, y0, 314, 242 }, 1, TRANS ("Send MIDI"));
    AddButton (m_playRadios[PLAY_SEND], this, { x0 + 10, y0 + 24, 80, 16 }, 0, TRANS ("Send"));
    const char* sendTexts[NUM_SEND_LABELS] = { "Use Channel", "Bank Change", "Prg Change", "Pitch Change",
                                               "Key Switch", "Velocity", "Controller", "Value" };
    // Both the labels and the controls take their height from this table, so a row is moved in one
    // place.
    const int sendRows[NUM_SEND_LABELS] = { 48, 72, 96, 120, 144, 166, 190, 214 };
    for (int row = 0; row < NUM_SEND_LABELS; ++row)
        AddLabel (m_sendLabels[static_cast<std::size_t> (row)], { x0 + 20, y0 + sendRows[row], 96, 20 }, true,
                  TRANS (sendTexts[row]) + ":", juce::Justification::centredRight);
    // The order must match the first five labels, because the row number picks the list and its
    // height alike. The controller list is placed on its own, as the velocity row comes before it.
    CComboPopupBox* lists[] = { &m_channels, &m_banks, &m_programs, &m_pitchChange, &m_keySwitches };
    for (int row = 0; row < 5; ++row)
        AddComboBox (*lists[row], this, { x0 + 120, y0 + sendRows[row], 186, 20 }, true);
    AddComboBox (m_controllers, this, { x0 + 120, y0 + sendRows[SEND_CONTROLLER], 186, 20 }, true);
    AddNumeric (m_ksVelocity, this, { x0 + 180, y0 + sendRows[SEND_VELOCITY], 30, 19 }, true, 0);
    m_ksVelocity.SetRange (0, EXPR_MAX_VELOCITY, m_expr.m_playback.m_ksVelocity);
    AddButton (m_boxes[LATCH], this, { x0 + 220, y0 + sendRows[SEND_VELOCITY], 100, 16 }, 0, TRANS ("Latch"));
    AddNumeric (m_ctrlValue, this, { x0 + 180, y0 + sendRows[SEND_VALUE], 30, 19 }, true, 0);
    m_ctrlValue.SetRange (0, EXPR_MAX_VELOCITY, m_expr.m_playback.m_ctrlValue);

    const TExprPlayback& p = m_expr.m_playback;
    FillChannelCombo (m_channels);
    SelectComboValue (m_channels, p.m_channelNum);
    // The banks have to be filled before FillPrograms: BankValue looks the record's bank up in
    // this list's value table.
    FillBankCombo (m_banks, m_port, m_device);
    SelectComboValue (m_banks, p.m_bank);
    FillPrograms();
    SelectComboValue (m_programs, p.m_prgChg);
    FillSemitoneCombo (m_pitchChange);
    SelectSemitoneValue (m_pitchChange, p.m_pitchOffset);
    FillKeySwitchCombo (m_keySwitches, m_port, m_device, m_sound, gPrefs.m_showAllPopupNames);
    SelectComboValue (m_keySwitches, p.m_ksPitch);
    FillControllerCombo (m_controllers, m_port, m_device, m_sound, gPrefs.m_showAllPopupNames, TRANS ("None"));
    SelectComboValue (m_controllers, p.m_ctrlNum);

    // The handler sets the radios; the check boxes toggle themselves.
    for (auto& radio : m_unisonRadios)
        radio.setClickingTogglesState (false);
    for (auto& radio : m_playRadios)
        radio.setClickingTogglesState (false);
    for (auto& radio : m_velRadios)
        radio.setClickingTogglesState (false);
    for (auto& box : m_boxes)
        box.setClickingTogglesState (true);
    UpdateControls();
}

// The value of the record's bank in the bank list's value table.
int CEditExprDlg::BankValue() const
{
    // The record keeps the bank as a position counted from 1, so 3 reads entry 2 of the table.
    // Position 0, and one past the end of the current device's list, give 0.
    const int position = m_expr.m_playback.m_bank - 1;
    return position >= 0 && position < static_cast<int> (m_banks.m_values.size())
               ? m_banks.m_values[static_cast<std::size_t> (position)] : 0;
}

// The programs of the record's bank on the dialog's channel.
void CEditExprDlg::FillPrograms()
{
    FillPatchCombo (m_programs, m_port, m_device, m_channel, BankValue(), m_sound, gPrefs.m_showAllPopupNames);
}

// Everything a click or a field changes, from the record.
void CEditExprDlg::UpdateControls()
{
    const TExprPlayback& p = m_expr.m_playback;
    // No notification is sent, because the handlers end by calling UpdateControls and would
    // otherwise be entered again from here.
    const auto box = [this] (int which, bool on) {
        m_boxes[static_cast<std::size_t> (which)].setToggleState (on, juce::dontSendNotification);
    };
    box (EXTRACT, m_expr.m_extract != 0);
    box (OPAQUE, m_expr.m_opaque != 0);
    box (PRINT_TEXT, m_expr.m_printText != 0);
    box (DURATION, p.m_durType != 0);
    box (VELOCITY, p.m_velType != 0);
    box (ALL_VOICES, m_expr.m_playAllVoices != 0);
    box (LATCH, p.m_latch != 0);
    for (int k = 0; k < NUM_UNISON_TYPES; ++k)
        m_unisonRadios[static_cast<std::size_t> (k)].setToggleState (k == m_expr.m_unisonType, juce::dontSendNotification);
    for (int k = 0; k < NUM_PLAY_RADIOS; ++k)
        m_playRadios[static_cast<std::size_t> (k)].setToggleState (k == m_expr.m_type, juce::dontSendNotification);
    // Off is 0 and has no radio, so the first mode is shown for it while the "Velocity with" box
    // is clear. A stored 3 lights k = 2, "Scale velocity by".
    const int velMode = std::max (1, static_cast<int> (p.m_velType));
    for (int k = 0; k < NUM_VEL_RADIOS; ++k)
        m_velRadios[static_cast<std::size_t> (k)].setToggleState (k + 1 == velMode, juce::dontSendNotification);
    m_duration.SetValue (p.m_durValue);
    m_velocity.SetValue (p.GetVelocityAmount());
    // Follows each edit of the text, so clearing it disables Done and typing again enables it.
    m_done.setEnabled (m_expr.GetName().isNotEmpty());
    m_preview.SetExpression (m_expr);
}

// Each field into its part of the record, clamped to its range.
void CEditExprDlg::labelTextChanged (juce::Label* label)
{
    TExprPlayback& p = m_expr.m_playback;
    if (label == &m_text)
        m_expr.SetName (m_text.getText());
    else if (label == &m_size)
        m_expr.m_font.m_size = static_cast<std::int16_t> (m_size.GetValue());
    else if (label == &m_startTempo || label == &m_endTempo || label == &m_bars)
    {
        if (label == &m_startTempo)
            m_expr.m_tempos[0] = static_cast<std::int16_t> (m_startTempo.GetValue());
        else if (label == &m_endTempo)
            m_expr.m_tempos[1] = static_cast<std::int16_t> (m_endTempo.GetValue());
        else
            m_expr.m_numBars = static_cast<std::int16_t> (m_bars.GetValue());
        // Entering a tempo or a bar count implies tempo playback; the "Tempo" radio follows in
        // UpdateControls.
        m_expr.m_type = CExpression::TEMPO_CHANGE;
        // The fields are set again from the record, so they show the number that was really
        // stored.
        m_startTempo.SetValue (m_expr.m_tempos[0]);
        if (m_bTempoSpan)
        {
            m_endTempo.SetValue (m_expr.m_tempos[1]);
            m_bars.SetValue (std::max<int> (m_expr.m_numBars, EXPR_MIN_BARS));
        }
    }
    else if (label == &m_ctrlValue)
        p.m_ctrlValue = static_cast<std::int8_t> (m_ctrlValue.GetValue());
    else if (label == &m_ksVelocity)
        p.m_ksVelocity = static_cast<std::int8_t> (m_ksVelocity.GetValue());
    else if (label == &m_velocity)
        p.SetVelocityAmount (m_velocity.GetValue());
    else if (label == &m_duration)
        p.m_durValue = static_cast<std::uint8_t> (m_duration.GetValue());
    UpdateControls();
}

// Done and Cancel end the run; every other button changes the record.
void CEditExprDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        // An accepted record loses its factory mark. This is done on the working copy before it is
        // copied out, so a cancelled entry keeps the mark.
        m_expr.m_default = 0;
        // Ends with 0 as Cancel does, so the caller discards the run and m_target is not written.
        if (m_expr.GetName().isEmpty())
        {
            EndDialog (0);
            return;
        }
        // The one place where the caller's record is written.
        m_target = m_expr;
        EndDialog (1);
        return;
    }
    if (button == &m_cancel)
    {
        EndDialog (0);
        return;
    }

    TExprPlayback& p = m_expr.m_playback;
    const auto on = [this] (int which) { return m_boxes[static_cast<std::size_t> (which)].getToggleState(); };
    // Flipping the record's flag agrees with the box, which toggled itself from the state
    // UpdateControls last took from that flag.
    if (button == &m_boxes[EXTRACT])
        m_expr.m_extract = m_expr.m_extract != 0 ? 0 : 1;
    else if (button == &m_boxes[OPAQUE])
        m_expr.m_opaque = m_expr.m_opaque != 0 ? 0 : 1;
    else if (button == &m_boxes[PRINT_TEXT])
        m_expr.m_printText = m_expr.m_printText != 0 ? 0 : 1;
    else if (button == &m_boxes[LATCH])
        p.m_latch = on (LATCH) ? 1 : 0;
    else if (button == &m_boxes[ALL_VOICES])
        m_expr.m_playAllVoices = on (ALL_VOICES) ? 1 : 0;
    else if (button == &m_boxes[DURATION])
    {
        // Switching the change on also makes the expression a playback event; switching it off
        // leaves m_type alone, since the expression may still send other things.
        if (p.m_durType == 0)
        {
            p.m_durType = 1;
            m_expr.m_type = CExpression::PLAYBACK_EVENT;
        }
        else
            p.m_durType = 0;
    }
    else if (button == &m_boxes[VELOCITY])
    {
        if (p.m_velType == 0)
        {
            // Switching on starts again with the first mode. The earlier one is not remembered:
            // "Scale velocity by" (3) goes to 0 when cleared and comes back as 1, "Add to
            // velocity".
            p.m_velType = 1;
            m_expr.m_type = CExpression::PLAYBACK_EVENT;
        }
        else
            p.m_velType = 0;
    }
    else if (button == &m_fontBtn)
    {
        const int row = CFontListBox::RunBelow (m_fontBtn, m_expr.m_font.m_id, EXPR_FONT_LIST_HEIGHT);
        // The row in the font list is itself the font id. A negative row means nothing was picked,
        // and both the font and the button's text stay.
        if (row >= 0)
        {
            m_expr.m_font.m_id = static_cast<std::int16_t> (row);
            m_fontBtn.setButtonText (GetFontName (row));
        }
        m_fontBtn.setToggleState (false, juce::dontSendNotification);
    }
    else
    {
        // The radio's number is stored directly as m_type, so the order of the play radios has to
        // agree with the type constants of CExpression.
        for (int k = 0; k < NUM_PLAY_RADIOS; ++k)
            if (button == &m_playRadios[static_cast<std::size_t> (k)])
                m_expr.m_type = static_cast<std::uint8_t> (k);
        for (int k = 0; k < NUM_VEL_RADIOS; ++k)
            if (button == &m_velRadios[static_cast<std::size_t> (k)])
            {
                // Picking a mode also switches the velocity change on, since k + 1 is never 0.
                p.m_velType = static_cast<std::int8_t> (k + 1);
                m_expr.m_type = CExpression::PLAYBACK_EVENT;
            }
        for (int k = 0; k < NUM_UNISON_TYPES; ++k)
            if (button == &m_unisonRadios[static_cast<std::size_t> (k)])
                m_expr.m_unisonType = static_cast<std::uint8_t> (k);
    }
    UpdateControls();
}

// Each list into its part of the record; a list of the MIDI group makes the
// expression send.
void CEditExprDlg::comboBoxChanged (juce::ComboBox* box)
{
    TExprPlayback& p = m_expr.m_playback;
    const int id = box->getSelectedId();
    // Ids are one above the stored value: id 61 gives 60. With no selection the id is 0, and the
    // maximum keeps it from wrapping to 255 in the unsigned byte.
    const auto stored = [id] { return static_cast<std::uint8_t> (std::max (0, id - 1)); };
    if (box == &m_style)
        m_expr.m_font.m_style = static_cast<std::uint8_t> (std::max (0, m_style.getSelectedItemIndex()));
    else if (box == &m_lineType)
        m_expr.m_lineType = static_cast<std::uint8_t> (std::max (0, m_lineType.getSelectedItemIndex()));
    else if (box == &m_endCap)
        m_expr.m_endCap = static_cast<std::uint8_t> (std::max (0, m_endCap.getSelectedItemIndex())
                                                      | (m_expr.m_endCap & CExpression::CAP_AT_START));
    else
    {
        m_expr.m_type = CExpression::PLAYBACK_EVENT;
        if (box == &m_banks)
        {
            // Must be stored before FillPrograms, which reads the bank from the record and not
            // from the list.
            p.m_bank = stored();
            // The new bank's programs, the old program's position chosen again.
            FillPrograms();
            // The notice is synchronous: if the selection changes, a nested comboBoxChanged has
            // already stored the program before this call goes on to UpdateControls.
            m_programs.setSelectedItemIndex (p.m_prgChg, juce::sendNotificationSync);
        }
        else if (box == &m_programs)
            p.m_prgChg = stored();
        else if (box == &m_controllers)
            p.m_ctrlNum = stored();
        else if (box == &m_keySwitches)
            p.m_ksPitch = stored();
        else if (box == &m_channels)
        {
            // The list counts channels from 1 and m_channel from 0, so channel 10 becomes 9. A
            // value of 0 names no channel, and m_channel keeps the one it had for the next filling
            // of the programs.
            p.m_channelNum = static_cast<std::int8_t> (stored());
            if (p.m_channelNum > 0)
                m_channel = p.m_channelNum - 1;
        }
        else if (box == &m_pitchChange)
            p.m_pitchOffset = static_cast<std::int8_t> (GetSemitoneValue (m_pitchChange));
    }
    UpdateControls();
}

// Field by field; the factory mark has no place in an item.
TExpressionDef ExpressionRecordOf (const TExprAttributes& a)
{
    // The braces zero every field, which leaves m_default at 0 as it is not assigned below.
    TExpressionDef record {};
    record.m_hasText = a.hasText;
    record.m_type = a.kind;
    record.m_extract = a.allTracks;
    record.m_printText = a.printText;
    record.m_lineType = a.lineType;
    record.m_endCap = a.endCap;
    record.m_opaque = a.opaque;
    record.m_playAllVoices = a.playAllVoices;
    record.m_unisonType = a.unisonType;
    // Copies the full size of the record's name, so the attribute text must be at least that long.
    // The next line ends the string even if the text filled the whole array.
    std::memcpy (record.m_name, a.text, sizeof (record.m_name));
    record.m_name[TExpressionDef::NAME_SIZE - 1] = 0;
    record.m_tempos[0] = a.startTempo;
    record.m_tempos[1] = a.endTempo;
    // The item's endBar supplies the number the dialog shows in the "bars" field.
    record.m_numBars = a.endBar;
    record.m_font = a.font;
    record.m_playback = a.playback;
    return record;
}

// The library's own conversion; a text makes it a text expression.
void ExpressionAttributesOf (const TExpressionDef& record, TExprAttributes& attributes)
{
    // Replaces the whole attribute set, so hasText has to be raised after it. With an empty name
    // it stays as the conversion left it.
    attributes = CExpression::AttributesOf (record);
    if (record.GetName().isNotEmpty())
        attributes.hasText = 1;
}

// The record through the dialog at the expression; applied by the task.
bool RunEditExprDlg (CEditExprTask& task)
{
    if (task.m_pExpression == nullptr)
        return false;
    // The dialog works on this local record; the task's attributes are first written after a
    // positive result.
    TExpressionDef record = ExpressionRecordOf (task.m_attributes);
    CEditExprDlg dialog (task.m_sound.deviceId, task.m_sound.libraryIndex, task.m_sound.channel,
                         TPatchContext { task.m_sound.voiceName, {} }, record, true);
    if (RunDialogAtItem (dialog, TRANS ("Edit Expression"), *task.m_pExpression) <= 0)
        return false;
    ExpressionAttributesOf (record, task.m_attributes);
    return true;
}

// The current voice's sound names the lists' patch.
bool RunNewExpressionDlg (TExprAttributes& attributes, const juce::String& title, juce::Rectangle<int> screen)
{
    // Without a score or a current track the patch name stays as constructed, and the lists are
    // filled all the same.
    TPatchContext sound;
    if (gScore != nullptr)
        if (CTrack* track = gScore->GetTrack (gScore->m_context.m_track))
            sound.name = TItemVoiceSound::Of (*track, std::clamp (gScore->m_context.m_voice, 0, CTrack::NUM_VOICES - 1)).voiceName;
    TExpressionDef record = ExpressionRecordOf (attributes);
    // Marks the record as a fresh start. Done clears the mark again, so it is no longer set when
    // the attributes are made from the record.
    record.m_default = 1;
    CEditExprDlg dialog (0, 0, 0, sound, record, true);
    if (dialog.RunAtRect (title, screen) <= 0)
        return false;
    ExpressionAttributesOf (record, attributes);
    return true;
}

// Near the component, or centred without one.
int RunLibraryExpressionDlg (juce::Component* parent, const juce::String& title, TExpressionDef& entry)
{
    // The entry itself is the dialog's target, so Done has already written it when the run
    // returns. A library entry is edited with a single tempo and no bar count.
    CEditExprDlg dialog (0, 0, 0, TPatchContext {}, entry, false);
    const int result = parent != nullptr ? dialog.RunNearComponent (parent, title) : dialog.RunWithTitle (title);
    // Reduces the end code to 1 for Done and 0 for everything else, negative codes included.
    return result == 1 ? 1 : 0;
}

// A library entry's start, as an item's record.
void NewExpressionDefaults (TExprAttributes& record, int, int)
{
    // The two unnamed numbers are ignored, so the start is the same whatever the caller passes,
    // and everything in the record is replaced.
    TExpressionDef entry;
    entry.Init();
    record = CExpression::AttributesOf (entry);
}
