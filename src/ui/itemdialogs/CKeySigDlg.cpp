/*
 * Runs a dialog that picks a key and a range of measures and writes the answers to two places: the
 * task it is bound to and the program-wide gKeySigOptions. RunKeySigDlg sets the bar count and the
 * courtesy flag, RunForTask binds the task and score, and BuildControls then reads the key at the
 * current measure and fills the controls from it. While the dialog runs, buttonClicked stores a
 * choice first, and UpdateControls or ShowKey then brings the controls in line with what is
 * stored. The key and the range leave the dialog only through the Done branch.
 */
#include "ui/itemdialogs/CKeySigDlg.h"

#include "commands/ScoreViewHelpers.h"
#include "model/items/AlertLinks.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CKeySig.h"
#include "notation/CTrkBarKeys.h"
#include "prefs/PreferencesStore.h"
#include "tasks/edit/CKeySigTask.h"
#include "tasks/edit/KeySigName.h"
#include "ui/controls/ControlColours.h"
#include "ui/itemdialogs/CChooseKeyDlg.h"

#include <algorithm>

namespace
{
    // The gLanguage values that select the wide frame and groups in BuildControls.
    constexpr int KEY_SIG_LANGUAGE_FRENCH = 1;
    constexpr int KEY_SIG_LANGUAGE_SPANISH = 8;
    constexpr int KEY_SIG_ROW_HEIGHT = 19;
    constexpr int KEY_SIG_CHECK_HEIGHT = 16;
    constexpr int KEY_SIG_FIELD_WIDTH = 30;
    // The anchor past the measure's leading gap (GetMeasureAnchor's kinds).
    constexpr int KEY_SIG_ANCHOR_PAST_GAP = 2;

    // The rounded width of a text in a font, as the labels are fitted.
    int KeySigTextWidth (const juce::Font& font, const juce::String& text)
    {
        // Rounding to the nearest pixel can cut up to half a pixel, so the region labels add 2: a
        // text 41.4 wide gives 41 and a label of 43.
        return juce::roundToInt (font.getStringWidthFloat (text));
    }
}

// Nothing bound until the task runs it.
CKeySigDlg::CKeySigDlg() : CDialog ({})
{
}

// See the header.
int CKeySigDlg::GetChoice() const
{
    return ChoiceOfKey (m_key, m_bAtonal);
}

// The key in effect at the start of the track-bar, then its own first key
// signature if it has one.
void CKeySigDlg::ReadShownKey()
{
    CScore& score = *m_pScore;
    // The inner max keeps the upper bound at 0 for a score without tracks or bars, since
    // std::clamp needs a low bound no greater than the high one. GetTrkBar may still give null,
    // which is handled below.
    const int track = std::clamp (score.m_context.m_track, 0, std::max (0, score.GetNumTracks() - 1));
    const int measure = std::clamp (score.m_context.m_measure, 0, std::max (0, score.GetNumBars() - 1));
    CTrkBar* trkBar = score.GetTrkBar (track, measure);
    int colour = -1;
    m_key = 0;
    m_bAtonal = false;
    if (trkBar == nullptr)
        return;
    trkBar->LinkChain();
    // The staff's colour is the starting value; a key signature of the track-bar's own replaces it
    // further down.
    if (const CStaff* staff = trkBar->GetStaff())
        colour = staff->m_keySigColor;
    int clef = 0;
    int key = 0;
    CTrkBarKeys (*trkBar).GetClefAndKey (0, CTrkBarKeys::FIRST_STAFF_SELECTOR, clef, key, nullptr);
    m_key = key;
    m_bAtonal = trkBar->m_noKey != 0;
    if (trkBar->m_pItems != nullptr)
        for (CBarItem* item : trkBar->m_pItems->GetLiveRecords())
        {
            if (item->m_type != KEYSIG_OBJ)
                continue;
            const auto& sig = *static_cast<const CKeySig*> (item);
            m_key = sig.m_concertKey;
            // Opening the dialog on a measure with its own key signature already changes
            // gKeySigOptions: the cancel type and the opaque flag take that signature's values
            // before any click, and Cancel does not put the old ones back.
            gKeySigOptions.previousKeyMode = sig.GetCancelType();
            m_pTask->m_bCourtesyOnly = sig.HasFlag (CKeySig::COURTESY);
            gKeySigOptions.opaque = sig.HasFlag (CKeySig::OPAQUE);
            colour = sig.m_color - 1;
            m_bAtonal = sig.m_atonal != 0;
            // The first key signature wins; later ones in the same track-bar are not looked at.
            break;
        }
    // Only the keys the chooser offers.
    if (m_key < 0 || m_key >= NUM_KEY_CHOICES - 1)
        m_key = 0;
    // The task keeps the colour plus one, with 0 for no colour given. A signature whose m_color is
    // 5 becomes 4 above and 5 again here, while -1 or anything lower ends as 0.
    m_pTask->m_color = std::max (-1, colour) + 1;
}

// Sized by the language, the four groups top to bottom.
void CKeySigDlg::BuildControls()
{
    const bool wide = gLanguage == KEY_SIG_LANGUAGE_FRENCH || gLanguage == KEY_SIG_LANGUAGE_SPANISH;
    const int groupWidth = wide ? WIDE_GROUP_WIDTH : GROUP_WIDTH;
    m_frame.centreWithSize (wide ? WIDE_WIDTH : WIDTH, HEIGHT);
    CDialog::BuildControls();

    // Must come before the controls are filled: the colour picker, ShowKey and UpdateControls
    // below all show what this call leaves in the task, in m_key and m_bAtonal, and in
    // gKeySigOptions.
    ReadShownKey();
    const int numBars = std::max (1, m_numBars);

    AddGroupBox (m_regionBox, { 8, 10, groupWidth, 50 }, 1, TRANS ("Region"));
    const juce::String measure = TRANS ("Measure");
    const int measureWidth = KeySigTextWidth (m_font, measure);
    AddLabel (m_measureLabel, { 16, 30, measureWidth + 2, KEY_SIG_ROW_HEIGHT }, true, measure, juce::Justification::centredLeft);
    // The region row is laid out from measured texts, so a translation moves everything to its
    // right. With "Measure" 50 wide and "through" 45 wide, the first field is at 72, "through" at
    // 112, the last field at 163 and the end-of-score button at 203.
    const int firstX = 22 + measureWidth;
    AddNumeric (m_first, this, { firstX, 30, KEY_SIG_FIELD_WIDTH, KEY_SIG_ROW_HEIGHT }, true, 0);
    const juce::String through = TRANS ("through");
    const int throughX = firstX + KEY_SIG_FIELD_WIDTH + 10;
    const int throughWidth = KeySigTextWidth (m_font, through);
    AddLabel (m_throughLabel, { throughX, 30, throughWidth + 2, KEY_SIG_ROW_HEIGHT }, true, through,
              juce::Justification::centredLeft);
    const int lastX = throughX + throughWidth + 6;
    AddNumeric (m_last, this, { lastX, 30, KEY_SIG_FIELD_WIDTH, KEY_SIG_ROW_HEIGHT }, true, 0);
    // The fields count measures from 1 and the task from 0, so a first bar of 4 shows as 5. A task
    // range past the end of the score is pulled back to the last measure.
    m_first.SetRange (1, numBars, std::clamp (m_pTask->m_firstBar + 1, 1, numBars));
    m_last.SetRange (1, numBars, std::clamp (m_pTask->m_lastBar + 1, 1, numBars));
    m_endOfScore.SetImageStrip ("EOS_png", this, this, 1, 0);
    m_endOfScore.setBounds (lastX + KEY_SIG_FIELD_WIDTH + 10, 28, 25, 23);
    m_endOfScore.setTooltip (TRANS ("End of score"));

    AddGroupBox (m_newKeyBox, { 8, 66, groupWidth, 170 }, 1, TRANS ("New Key"));
    AddButton (m_allStaves, this, { 16, 86, 100, KEY_SIG_CHECK_HEIGHT }, 0, TRANS ("All staves"));
    AddButton (m_transpose, this, { 16, 106, 100, KEY_SIG_CHECK_HEIGHT }, 0, TRANS ("Transpose"));
    AddChild (&m_keyPane, { 140, 86, 130, 90 });
    AddButton (m_up, this, { 36, 126, 100, KEY_SIG_CHECK_HEIGHT }, 0, TRANS ("Up"));
    AddButton (m_down, this, { 36, 146, 100, KEY_SIG_CHECK_HEIGHT }, 0, TRANS ("Down"));
    AddButton (m_keyButton, this, { 140, 186, 130, 21 }, 0, {});
    AddButton (m_changeAll, this, { 16, 212, 250, KEY_SIG_CHECK_HEIGHT }, 0, TRANS ("Change all to this key signature"));

    AddGroupBox (m_previousKeyBox, { 8, 242, groupWidth, 82 }, 1, TRANS ("Previous Key"));
    AddButton (m_cancelNone, this, { 16, 262, 150, KEY_SIG_CHECK_HEIGHT }, 0, TRANS ("None"));
    AddButton (m_cancelAll, this, { 16, 282, 150, KEY_SIG_CHECK_HEIGHT }, 0, TRANS ("All"));
    AddButton (m_cancelChanged, this, { 16, 302, 150, KEY_SIG_CHECK_HEIGHT }, 0, TRANS ("Only changed"));
    AddLabel (m_showLabel, { 146, 262, 100, KEY_SIG_ROW_HEIGHT }, true, TRANS ("Show") + ":", juce::Justification::centredLeft);
    m_showLabel.setColour (juce::Label::textColourId, ThemeColour (TThemeRole::text));
    AddButton (m_beforeBar, this, { 146, 282, 200, KEY_SIG_CHECK_HEIGHT }, 0, TRANS ("Before bar line"));
    AddButton (m_afterBar, this, { 146, 302, 200, KEY_SIG_CHECK_HEIGHT }, 0, TRANS ("After bar line"));

    AddGroupBox (m_displayBox, { 8, 330, groupWidth, 84 }, 1, TRANS ("Display"));
    AddButton (m_opaque, this, { 16, 350, 240, KEY_SIG_CHECK_HEIGHT }, 0, TRANS ("Opaque"));
    AddButton (m_warning, this, { 16, 370, 240, KEY_SIG_CHECK_HEIGHT }, 0, TRANS ("Warning at system breaks"));
    AddButton (m_courtesy, this, { 16, 390, 240, KEY_SIG_CHECK_HEIGHT }, 0, TRANS ("Just courtesy at end of bar"));
    // The colour swatch hangs from the group's right edge so that it follows the wide layout. With
    // a group 290 wide the edge is 298, the swatch starts at 262 and its label ends at 258.
    const int groupRight = 8 + groupWidth;
    AddChild (&m_colour, { groupRight - 6 - 30, 366, 30, 30 });
    AddLabel (m_colourLabel, { groupRight - 40 - 100, 370, 100, KEY_SIG_ROW_HEIGHT }, true, TRANS ("Color"),
              juce::Justification::centredRight);

    // Radios are set by the handler alone: exactly one of each group shows.
    for (CRadioBtn* radio : { &m_cancelNone, &m_cancelAll, &m_cancelChanged, &m_beforeBar, &m_afterBar, &m_up, &m_down })
        radio->setClickingTogglesState (false);

    // Takes off the one that the task's colour carries; no colour (0) and colour 0 (1) both show
    // as 0, which Done has to tell apart.
    m_colour.m_colour = std::max (0, m_pTask->m_color - 1);
    ShowKey();
    UpdateControls();
}

// See the header.
void CKeySigDlg::UpdateControls()
{
    const TKeySigOptions& o = gKeySigOptions;
    // Setting a state here sends no notification, so refreshing the buttons does not call
    // buttonClicked again.
    const auto show = [] (juce::Button& button, bool on) { button.setToggleState (on, juce::dontSendNotification); };
    show (m_cancelNone, o.previousKeyMode == 0);
    show (m_cancelAll, o.previousKeyMode == 1);
    show (m_cancelChanged, o.previousKeyMode == 2);
    show (m_courtesy, m_pTask != nullptr && m_pTask->m_bCourtesyOnly);
    show (m_beforeBar, o.beforeBarLine);
    show (m_afterBar, ! o.beforeBarLine);
    show (m_changeAll, o.changeAll);
    show (m_warning, o.warning);
    show (m_opaque, o.opaque);
    show (m_allStaves, o.allStaves);
    show (m_transpose, o.transpose);
    show (m_up, o.transposeUp);
    show (m_down, ! o.transposeUp);
}

// See the header.
void CKeySigDlg::ShowKey()
{
    // Has to run after any change to m_key or m_bAtonal, since the pane and the button text keep
    // their own copies of the choice.
    const int choice = GetChoice();
    m_keyPane.SetKey (choice);
    m_keyButton.setButtonText (GetKeySigName (choice));
}

// See the header.
void CKeySigDlg::buttonClicked (juce::Button* button)
{
    TKeySigOptions& o = gKeySigOptions;
    if (button == &m_done)
    {
        // Closing the editors comes before any GetValue below, or the range would be taken from
        // the values before the typing.
        for (CNumeric* field : { &m_first, &m_last })
            field->hideEditor (false);   // text still being typed counts
        o.key = m_key;
        o.noKey = m_bAtonal;
        // A range of 5 through 3 becomes 5 through 5 and the dialog stays open, so the user sees
        // the corrected range before pressing Done again. The task's range is still untouched at
        // this point.
        if (m_last.GetValue() < m_first.GetValue())
        {
            PlayAlertSound();
            m_last.SetValue (m_first.GetValue());
            return;
        }
        m_pTask->m_firstBar = m_first.GetValue() - 1;
        m_pTask->m_lastBar = m_last.GetValue() - 1;
        // A colour the measure did not have is only given by a choice.
        const int shown = std::max (0, m_pTask->m_color - 1);
        // With no colour in the task and the picker still at 0, the task stays at 0. Picking
        // colour 3 stores 4; a task that already had a colour takes the picker's value in either
        // case.
        if (m_pTask->m_color != 0 || m_colour.m_colour != shown)
            m_pTask->m_color = m_colour.m_colour + 1;
        EndDialog (1);
        return;
    }
    if (button == &m_cancel)
    {
        EndDialog (0);
        return;
    }
    if (button == &m_keyButton)
    {
        const int chosen = RunChooseKeyDlg (m_keyButton.getScreenBounds().getCentre(), GetChoice());
        // A negative result leaves the shown key alone. "No Key" is kept as the flag with m_key at
        // 0, so the flag has to be tested before the key means anything.
        if (chosen >= 0)
        {
            m_bAtonal = chosen == NO_KEY_CHOICE;
            m_key = m_bAtonal ? 0 : KeyOfChoice (chosen);
            ShowKey();
        }
        return;
    }
    // The max matches the range given to the field in BuildControls, whose lowest measure is 1
    // even when the score has no bars.
    if (button == &m_endOfScore)
        m_last.SetValue (std::max (1, m_numBars));
    else if (button == &m_cancelNone || button == &m_cancelAll || button == &m_cancelChanged)
        o.previousKeyMode = button == &m_cancelNone ? 0 : button == &m_cancelAll ? 1 : 2;
    else if (button == &m_beforeBar || button == &m_afterBar)
        o.beforeBarLine = button == &m_beforeBar;
    else if (button == &m_up || button == &m_down)
        o.transposeUp = button == &m_up;
    else if (button == &m_courtesy)
        m_pTask->m_bCourtesyOnly = m_courtesy.getToggleState();
    else if (button == &m_allStaves)
        o.allStaves = m_allStaves.getToggleState();
    else if (button == &m_transpose)
        o.transpose = m_transpose.getToggleState();
    else if (button == &m_warning)
        o.warning = m_warning.getToggleState();
    else if (button == &m_opaque)
        o.opaque = m_opaque.getToggleState();
    else if (button == &m_changeAll)
        o.changeAll = m_changeAll.getToggleState();
    // The radios do not toggle themselves, so this call is what moves the mark to the clicked one
    // and clears the others of its group.
    UpdateControls();
}

// See the header.
void CKeySigDlg::labelTextChanged (juce::Label* label)
{
    // The cast below is valid only for these two labels, which are known to be CNumeric fields.
    if (label != &m_first && label != &m_last)
        return;
    auto* field = static_cast<CNumeric*> (label);
    // GetValue gives the value the field accepts; when the typed text differs from that value's
    // formatted form, SetValue writes the accepted one back.
    if (field->getText() != field->FormatValue (field->GetValue()))
        field->SetValue (field->GetValue());
}

// Titled and run at the current measure on the current staff.
bool CKeySigDlg::RunForTask (CKeySigTask& task, CScore& score)
{
    // Both pointers must be set before BuildControls, because ReadShownKey uses them without a
    // null test.
    m_pTask = &task;
    m_pScore = &score;
    BuildControls();
    return RunAtPoint (TRANS ("Set Key Signature"), GetMeasureAnchor (KEY_SIG_ANCHOR_PAST_GAP)) > 0;
}

// Built on the stack over the task's score; its courtesy flag starts off.
bool RunKeySigDlg (CKeySigTask& task)
{
    CScore* score = task.GetScore();
    if (score == nullptr)
        return false;
    CKeySigDlg dialog;
    dialog.m_numBars = score->GetNumBars();
    // Cleared before the dialog is built, as ReadShownKey may turn it on again from the measure's
    // own key signature; clearing it later would lose that.
    task.m_bCourtesyOnly = false;
    return dialog.RunForTask (task, *score);
}
