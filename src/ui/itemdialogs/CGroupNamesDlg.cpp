/*
 * Edits a private copy of a group name record and hands it back only when the dialog ends with
 * Done. RunGroupNamesDlg finds the main score, builds the dialog over it, runs it and copies the
 * record and the abbreviation setting out on a positive result. While it runs, the track lists
 * write into the copy at once, but the texts and offsets stay in their fields until a button is
 * clicked and ReadFields collects them. BuildControls must run before the dialog is shown, since
 * the constructor only stores its arguments.
 */
#include "ui/itemdialogs/CGroupNamesDlg.h"

#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CScore.h"

#include <algorithm>

namespace
{
    constexpr int GROUP_ROW_HEIGHT = 19;
    constexpr int GROUP_FIELD_X = 74;
    constexpr int GROUP_X_COLUMN = 220;
    constexpr int GROUP_Y_COLUMN = 266;
    constexpr int GROUP_NAME_Y = 30;
    constexpr int GROUP_ABBR_Y = 56;
    constexpr int GROUP_TOP_Y = 90;
    constexpr int GROUP_BOTTOM_Y = 116;
}

// The copy and the score's box state.
CGroupNamesDlg::CGroupNamesDlg (const CScore& score, const TGroupName& record, bool showAbbr)
    : CDialog ({}), m_score (score), m_record (record), m_bShowAbbr (showAbbr)
{
}

// Column labels over the offsets, a row per name, the two track lists, the
// box 54 below the last row.
void CGroupNamesDlg::BuildControls()
{
    m_frame.centreWithSize (WIDTH, HEIGHT);
    CDialog::BuildControls();

    AddLabel (m_labels[0], { GROUP_X_COLUMN, 10, 40, GROUP_ROW_HEIGHT }, true, "X", juce::Justification::centred);
    AddLabel (m_labels[1], { GROUP_Y_COLUMN, 10, 40, GROUP_ROW_HEIGHT }, true, "Y", juce::Justification::centred);
    AddLabel (m_labels[2], { 10, GROUP_NAME_Y, 60, GROUP_ROW_HEIGHT }, true, TRANS ("Name") + ":", juce::Justification::centredRight);
    AddLabel (m_labels[3], { 10, GROUP_ABBR_Y, 60, GROUP_ROW_HEIGHT }, true, TRANS ("Abbr") + ":", juce::Justification::centredRight);
    // The width comes out as 220 - 74 - 6 = 140, so the field ends at 214, six pixels short of the
    // X column. Moving either column constant resizes both text fields.
    AddEditBox (m_name, this, { GROUP_FIELD_X, GROUP_NAME_Y, GROUP_X_COLUMN - GROUP_FIELD_X - 6, GROUP_ROW_HEIGHT }, true);
    AddEditBox (m_abbr, this, { GROUP_FIELD_X, GROUP_ABBR_Y, GROUP_X_COLUMN - GROUP_FIELD_X - 6, GROUP_ROW_HEIGHT }, true);
    m_name.setText (m_record.name, juce::dontSendNotification);
    m_abbr.setText (m_record.abbr, juce::dontSendNotification);

    // The order here must match m_offsets and the reads in ReadFields: name X, name Y,
    // abbreviation X, abbreviation Y.
    const std::int32_t offsets[] = { m_record.nameHOffset, m_record.nameVOffset, m_record.abbrHOffset,
                                     m_record.abbrVOffset };
    // Even indices go to the X column and odd ones to the Y column, the first two on the name row.
    // Index 2, for example, is the abbreviation's X.
    for (int i = 0; i < 4; ++i)
    {
        CNumeric& field = m_offsets[static_cast<std::size_t> (i)];
        AddNumeric (field, this, { i % 2 == 0 ? GROUP_X_COLUMN : GROUP_Y_COLUMN, i < 2 ? GROUP_NAME_Y : GROUP_ABBR_Y, 40, GROUP_ROW_HEIGHT }, true, 0);
        // A stored offset outside the range is shown at its bound, and Done then stores that
        // bound: -900 appears as -800 and comes back as -800.
        field.SetRange (-MAX_OFFSET, MAX_OFFSET, std::clamp<int> (offsets[i], -MAX_OFFSET, MAX_OFFSET));
    }

    AddLabel (m_labels[4], { 10, GROUP_TOP_Y, 100, GROUP_ROW_HEIGHT }, true, TRANS ("Top track") + ":", juce::Justification::centredRight);
    AddLabel (m_labels[5], { 10, GROUP_BOTTOM_Y, 100, GROUP_ROW_HEIGHT }, true, TRANS ("Bottom track") + ":",
              juce::Justification::centredRight);
    AddComboBox (m_topTrack, this, { 114, GROUP_TOP_Y - 1, 190, 20 }, true);
    AddComboBox (m_bottomTrack, this, { 114, GROUP_BOTTOM_Y - 1, 190, 20 }, true);
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
        if (const CTrack* track = m_score.GetTrack (t))
        {
            const juce::String text = juce::String (t + 1) + ". " + CTrackNames::GetName (*track, false);
            // Item ids start at 1 because a JUCE combo box keeps id 0 for "nothing selected". The
            // record itself stores zero-based positions, so track 0 is listed as "1." with id 1.
            m_topTrack.addItem (text, t + 1);
            m_bottomTrack.addItem (text, t + 1);
        }
    // Selection goes by zero-based index, not by id, to match the record. No notification is sent,
    // so comboBoxChanged does not run while the dialog is being built.
    m_topTrack.setSelectedItemIndex (m_record.topTrack, juce::dontSendNotification);
    m_bottomTrack.setSelectedItemIndex (m_record.bottomTrack, juce::dontSendNotification);

    AddButton (m_showAbbr, this, { 16, GROUP_BOTTOM_Y + 54, 250, 16 }, 0, TRANS ("Show group abbreviation names"));
    m_showAbbr.setToggleState (m_bShowAbbr, juce::dontSendNotification);
    m_pEditLabel = &m_name;
    startTimer (1);
}

// See the header.
void CGroupNamesDlg::ReadFields()
{
    // Closing the editors with false keeps what is still being typed, so a name counts even if
    // Enter was never pressed.
    for (juce::Label* field : { static_cast<juce::Label*> (&m_name), static_cast<juce::Label*> (&m_abbr) })
        field->hideEditor (false);
    m_record.name = m_name.getText (true);
    m_record.abbr = m_abbr.getText (true);
    m_record.nameHOffset = m_offsets[0].GetValue();
    m_record.nameVOffset = m_offsets[1].GetValue();
    m_record.abbrHOffset = m_offsets[2].GetValue();
    m_record.abbrVOffset = m_offsets[3].GetValue();
}

// See the header.
void CGroupNamesDlg::buttonClicked (juce::Button* button)
{
    // Reading before the button is known also covers Cancel. That changes only the copy, which
    // RunGroupNamesDlg drops unless the result is positive.
    ReadFields();
    if (button == &m_showAbbr)
    {
        m_bShowAbbr = m_showAbbr.getToggleState();
    }
    else if (button == &m_done)
    {
        // Trimming is for the test alone: a name of blanks is refused, while " A " passes and is
        // stored with its spaces.
        if (m_record.name.trim().isEmpty())
        {
            m_name.setColour (juce::Label::outlineColourId, juce::Colour (WARNING_COLOUR));
            m_name.repaint();
            // Returning before EndDialog is what keeps the dialog open for another try.
            return;
        }
        EndDialog (1);
    }
    else if (button == &m_cancel)
    {
        EndDialog (0);
    }
}

// See the header.
void CGroupNamesDlg::comboBoxChanged (juce::ComboBox* box)
{
    // The index is -1 when nothing is selected; the record then keeps its former track instead of
    // taking -1.
    if (box == &m_topTrack && m_topTrack.getSelectedItemIndex() >= 0)
        m_record.topTrack = m_topTrack.getSelectedItemIndex();
    else if (box == &m_bottomTrack && m_bottomTrack.getSelectedItemIndex() >= 0)
        m_record.bottomTrack = m_bottomTrack.getSelectedItemIndex();
}

// See the header.
void CGroupNamesDlg::labelTextChanged (juce::Label* label)
{
    // The text is rewritten only where it differs from the formatted value, so a properly typed
    // offset is left alone. The copy is not touched here; it gets the offsets at the next button
    // click.
    for (CNumeric& field : m_offsets)
        if (label == &field && field.getText() != field.FormatValue (field.GetValue()))
            field.SetValue (field.GetValue());
}

// Over the main score of the shown one, at the point.
bool RunGroupNamesDlg (TGroupName& record, bool create, bool& showAbbr, juce::Point<int> screen)
{
    // The shown score is asked for its main score first; gMainScore serves only when no score is
    // shown.
    const CScore* score = gScore != nullptr ? gScore->GetMainScore() : gMainScore;
    if (score == nullptr)
        return false;
    CGroupNamesDlg dialog (*score, record, showAbbr);
    dialog.BuildControls();
    // Zero or less counts as not done, and the caller's record and showAbbr are then left exactly
    // as they were.
    if (dialog.RunAtPoint (create ? TRANS ("Create Group Name") : TRANS ("Edit Group Name"), screen) <= 0)
        return false;
    record = dialog.m_record;
    showAbbr = dialog.m_bShowAbbr;
    return true;
}
