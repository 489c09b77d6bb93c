/*
 * Edits a staff map record through a private copy, so the caller's record changes only when the
 * dialog ends with Done. RunLineMapDlg calls Setup, which copies the record and builds the
 * controls, then runs the dialog and copies the result back. The two check boxes write to the copy
 * at once, while the offsets and the line mask stay in their controls until Done collects them.
 */
#include "ui/itemdialogs/CLineMapBarDlg.h"

#include "commands/ScoreViewHelpers.h"
#include "model/score/CScore.h"

#include <algorithm>

namespace
{
    constexpr int LINE_MAP_DLG_ROW_HEIGHT = 19;
    constexpr int LINE_MAP_DLG_FIELD_WIDTH = 30;
    // The anchor past the measure's leading gap (GetMeasureAnchor's kinds).
    constexpr int LINE_MAP_DLG_ANCHOR_PAST_GAP = 2;
}

// Nothing bound until Setup.
CLineMapBarDlg::CLineMapBarDlg() : CDialog ({})
{
}

// The box at the top left, the offsets under it, the check boxes last.
void CLineMapBarDlg::Setup (int numBars, const TStaffMap& record)
{
    m_numBars = numBars;
    m_record = record;
    // Set whatever the record held, so pressing Done without touching "Enable" puts a map in force
    // that was off before.
    m_record.use = 1;
    m_frame.centreWithSize (WIDTH, HEIGHT);
    CDialog::BuildControls();

    // The signed field is only reinterpreted as 16 bits: a lineMap of -32768 becomes 0x8000, one
    // position set. Done casts back the same way.
    m_staffBox.m_mask = static_cast<std::uint16_t> (m_record.lineMap);
    AddChild (&m_staffBox, { 8, 10, 170, 170 });

    const juce::String start = TRANS ("Start offset") + ":";
    const juce::String end = TRANS ("End offset") + ":";
    const int startWidth = juce::roundToInt (m_font.getStringWidthFloat (start)) + 2;
    const int endWidth = juce::roundToInt (m_font.getStringWidthFloat (end)) + 2;
    AddLabel (m_startLabel, { 8, 192, startWidth, LINE_MAP_DLG_ROW_HEIGHT }, true, start, juce::Justification::centredLeft);
    AddLabel (m_endLabel, { 8, 215, endWidth, LINE_MAP_DLG_ROW_HEIGHT }, true, end, juce::Justification::centredLeft);
    // The wider label places both fields in one column. Label widths of 72 and 66 give a field at
    // 84 and its percent sign at 118.
    const int fieldX = std::max (startWidth, endWidth) + 12;
    AddNumeric (m_startOffset, this, { fieldX, 192, LINE_MAP_DLG_FIELD_WIDTH, LINE_MAP_DLG_ROW_HEIGHT }, true, 0);
    AddNumeric (m_endOffset, this, { fieldX, 215, LINE_MAP_DLG_FIELD_WIDTH, LINE_MAP_DLG_ROW_HEIGHT }, true, 0);
    // An offset outside 0 to 100 is shown as the nearer bound, and Done then stores that bound:
    // 130 comes back as 100.
    m_startOffset.SetRange (0, 100, std::clamp<int> (m_record.startOffset, 0, 100));
    m_endOffset.SetRange (0, 100, std::clamp<int> (m_record.endOffset, 0, 100));
    const int percentX = fieldX + LINE_MAP_DLG_FIELD_WIDTH + 4;
    AddLabel (m_startPercent, { percentX, 192, 20, LINE_MAP_DLG_ROW_HEIGHT }, true, "%", juce::Justification::centredLeft);
    AddLabel (m_endPercent, { percentX, 215, 20, LINE_MAP_DLG_ROW_HEIGHT }, true, "%", juce::Justification::centredLeft);

    AddButton (m_enable, this, { 8, 242, 100, 16 }, 0, TRANS ("Enable"));
    AddButton (m_clefAtEnd, this, { 8, 260, 200, 16 }, 0, TRANS ("Show clef at end"));
    m_enable.setToggleState (m_record.use != 0, juce::dontSendNotification);
    m_clefAtEnd.setToggleState (m_record.clefAtEnd != 0, juce::dontSendNotification);
}

// See the header.
void CLineMapBarDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        // The editors have to close before the values are read just below.
        for (CNumeric* field : { &m_startOffset, &m_endOffset })
            field->hideEditor (false);   // text still being typed counts
        m_record.startOffset = static_cast<std::int16_t> (m_startOffset.GetValue());
        m_record.endOffset = static_cast<std::int16_t> (m_endOffset.GetValue());
        m_record.lineMap = static_cast<std::int16_t> (m_staffBox.m_mask);
        EndDialog (1);
    }
    else if (button == &m_cancel)
    {
        EndDialog (0);
    }
    else if (button == &m_enable)
    {
        // The flag in the copy decides and the box is set from it afterwards, so the two agree
        // however the click left the box.
        m_record.use = m_record.use != 0 ? 0 : 1;
        m_enable.setToggleState (m_record.use != 0, juce::dontSendNotification);
    }
    else if (button == &m_clefAtEnd)
    {
        m_record.clefAtEnd = m_record.clefAtEnd != 0 ? 0 : 1;
        m_clefAtEnd.setToggleState (m_record.clefAtEnd != 0, juce::dontSendNotification);
    }
}

// See the header.
void CLineMapBarDlg::labelTextChanged (juce::Label* label)
{
    if (label != &m_startOffset && label != &m_endOffset)
        return;
    // Only the two offset fields get this far, which makes the cast valid. The text is rewritten
    // only if it differs from the formatted value.
    auto* field = static_cast<CNumeric*> (label);
    if (field->getText() != field->FormatValue (field->GetValue()))
        field->SetValue (field->GetValue());
}

// Run at a 10 x 10 target at the current measure on the current staff.
bool RunLineMapDlg (TStaffMap& record)
{
    CLineMapBarDlg dialog;
    dialog.Setup (gScore != nullptr ? gScore->GetNumBars() : 0, record);
    const juce::Point<int> at = GetMeasureAnchor (LINE_MAP_DLG_ANCHOR_PAST_GAP);
    // Cancel ends with 0 and returns here, before the record is written.
    if (dialog.RunAtRect (TRANS ("Staff Map"), { at.x, at.y, 10, 10 }) <= 0)
        return false;
    record = dialog.m_record;
    return true;
}
