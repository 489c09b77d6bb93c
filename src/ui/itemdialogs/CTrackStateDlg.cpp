/*
 * Shows a table of the score's tracks with a tick for each and, in the Hollywood form, five number
 * fields, all working on a record the caller owns. A click changes the record at once through
 * ToggleTrack, while the five values stay in their fields until Done copies them. The track count
 * fixed in the constructor bounds the rows that can be drawn and clicked. RunTrackStateDlg puts a
 * temporary record between the dialog and a meter display block and decides what is copied back.
 */
#include "ui/itemdialogs/CTrackStateDlg.h"

#include "commands/TMeterDisplay.h"
#include "model/items/AlertLinks.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CScore.h"
#include "ui/controls/ControlColours.h"
#include "ui/controls/ControlFonts.h"

#include <algorithm>

namespace
{
    constexpr int TABLE_X = 8;
    constexpr int TABLE_Y = 10;
    constexpr int TABLE_WIDTH = 284;
    constexpr int TABLE_EXTRA = 24;
    constexpr int FIELD_WIDTH = 40;
    constexpr int FIELD_HEIGHT = 19;
    constexpr int FIELD_X = 170;
    constexpr int SECOND_FIELD_X = 216;

    // The five values' ranges, 1/4 points: line thickness, x offset,
    // y offset, the two meter character gaps.
    constexpr int VALUE_MIN[TTrackShowFlags::NUM_VALUES] = { 1, -36, 0, -400, -400 };
    constexpr int VALUE_MAX[TTrackShowFlags::NUM_VALUES] = { 32, 36, 72, 400, 400 };
}

// Bound to the record; nothing built yet.
CTrackStateDlg::CTrackStateDlg (CScore& score, TTrackShowFlags& flags, bool hollywood)
    : CDialog ({}), m_score (score), m_pFlags (&flags), m_bHollywood (hollywood)
{
    // Rows index the record's m_show directly, so the count is cut to its capacity; a score with
    // more tracks shows just the first MAX_TRACKS.
    m_numTracks = std::clamp (score.GetNumTracks(), 0, TTrackShowFlags::MAX_TRACKS);
}

// 396 wide; 18 a track plus 200 (Hollywood) or 90 high.
void CTrackStateDlg::BuildControls()
{
    const int n = m_numTracks;
    // Ten tracks give 18 * 10 + 200 = 380 in the Hollywood form and 270 in the plain one.
    SetDialogSize (WIDTH, ROW_HEIGHT * n + (m_bHollywood ? HOLLYWOOD_EXTRA : PLAIN_EXTRA));

    m_table.m_pOwner = this;
    m_table.m_numRows = n;
    juce::TableHeaderComponent& header = m_table.GetHeader();
    // With the visible flag alone, the user cannot resize, drag or sort the columns.
    const int columnFlags = juce::TableHeaderComponent::visible;
    header.addColumn ({}, COLUMN_NUMBER, 20, 50, 500, columnFlags);
    header.addColumn (TRANS ("Track"), COLUMN_TRACK, 140, 50, 500, columnFlags);
    header.addColumn (TRANS ("Show"), COLUMN_SHOW, 120, 50, 500, columnFlags);
    AddChild (&m_table, { TABLE_X, TABLE_Y, TABLE_WIDTH, ROW_HEIGHT * n + TABLE_EXTRA });
    // Makes the list ask for its row count again, so it has to follow the setting of m_numRows.
    m_table.m_list.updateContent();

    if (m_bHollywood)
    {
        // Measured from the table, which must therefore be placed first. Ten tracks make it 204
        // high, ending at 214, so y is 234.
        const int y = m_table.getBottom() + 20;
        AddLabel (m_units, { 8, y, 280, FIELD_HEIGHT }, true, TRANS ("(All values are in 1/4 points)"),
                  juce::Justification::centred);
        AddLabel (m_thicknessLabel, { 16, y + 24, 150, FIELD_HEIGHT }, true, TRANS ("Line thickness"),
                  juce::Justification::centredRight);
        AddLabel (m_offsetsLabel, { 16, y + 48, 150, FIELD_HEIGHT }, true, TRANS ("X and Y Offsets"),
                  juce::Justification::centredRight);
        AddLabel (m_gapsLabel, { 16, y + 72, 150, FIELD_HEIGHT }, true, TRANS ("Meter Character Gaps"),
                  juce::Justification::centredRight);
        // The index k joins these rectangles to the range tables and the record's values, so all
        // of them must keep the same order.
        const juce::Rectangle<int> fields[TTrackShowFlags::NUM_VALUES] = {
            { FIELD_X, y + 24, FIELD_WIDTH, FIELD_HEIGHT },
            { FIELD_X, y + 48, FIELD_WIDTH, FIELD_HEIGHT },
            { SECOND_FIELD_X, y + 48, FIELD_WIDTH, FIELD_HEIGHT },
            { FIELD_X, y + 72, FIELD_WIDTH, FIELD_HEIGHT },
            { SECOND_FIELD_X, y + 72, FIELD_WIDTH, FIELD_HEIGHT },
        };
        for (std::size_t k = 0; k < m_values.size(); ++k)
        {
            // Null stands where the other dialogs pass themselves: nothing has to follow an edit,
            // since Done reads the fields.
            AddNumeric (m_values[k], nullptr, fields[k], true, 0);
            m_values[k].SetRange (VALUE_MIN[k], VALUE_MAX[k], m_pFlags->m_values[k]);
        }
    }
    CDialog::BuildControls();
}

// See the header.
void CTrackStateDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        // The plain form never loads these fields, so copying them there would overwrite the
        // record's values. The clamp comes before the narrowing cast: a thickness of 50 is stored
        // as 32.
        if (m_bHollywood)
            for (std::size_t k = 0; k < m_values.size(); ++k)
                m_pFlags->m_values[k] = static_cast<std::int16_t> (
                    std::clamp (m_values[k].GetValue(), VALUE_MIN[k], VALUE_MAX[k]));
        EndDialog (1);
    }
    else if (button == &m_cancel)
    {
        EndDialog (0);
    }
}

// Other columns do nothing.
void CTrackStateDlg::TableCellClicked (int row, int columnId, int, int, const juce::ModifierKeys&)
{
    if (columnId != COLUMN_SHOW)
        return;
    ToggleTrack (row);
    m_table.m_list.repaint();
}

// See the header.
bool CTrackStateDlg::ToggleTrack (int track)
{
    if (track < 0 || track >= m_numTracks)
        return false;
    std::uint8_t* show = m_pFlags->m_show;
    show[track] = show[track] != 0 ? 0 : 1;
    // Tested after the change: if no track is left, this click cleared the last one and is undone.
    // With 0, 1, 0 a click on the middle track gives all zeros, so its byte goes back to 1 and the
    // result is false.
    if (std::none_of (show, show + m_numTracks, [] (std::uint8_t b) { return b != 0; }))
    {
        show[track] = 1;
        PlayAlertSound();
        return false;
    }
    return true;
}

// The number from 1 centred and the name from x 2, each with a line at the
// cell's right edge; the tick of a shown track, two strokes.
void CTrackStateDlg::PaintTableCell (juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    // JUCE may ask for rows beyond the last one, and GetTrack and m_show must not be reached with
    // such an index.
    if (row < 0 || row >= m_numTracks)
        return;
    const juce::Colour text = ThemeColour (TThemeRole::text);
    g.setColour (text);
    g.setFont (InterfaceFont (13.0f));
    if (columnId == COLUMN_NUMBER || columnId == COLUMN_TRACK)
    {
        if (columnId == COLUMN_NUMBER)
            g.drawSingleLineText (juce::String (row + 1), width / 2, height - 4, juce::Justification::horizontallyCentred);
        else
            g.drawSingleLineText (CTrackNames::GetName (*m_score.GetTrack (row), false), 2, height - 4);
        g.setColour (text.withAlpha (0.2f));
        g.fillRect (width - 1, 0, 1, height);
    }
    else if (columnId == COLUMN_SHOW && m_pFlags->m_show[row] != 0)
    {
        // In a cell 120 by 18 the centre is (60, 9), and the strokes run from (58, 9) to (61, 12)
        // and on to (65, 5).
        const float cx = static_cast<float> (width) / 2.0f;
        const float cy = static_cast<float> (height) / 2.0f;
        g.drawLine (cx - 2.0f, cy, cx + 1.0f, cy + 3.0f, 1.5f);
        g.drawLine (cx + 1.0f, cy + 3.0f, cx + 5.0f, cy - 4.0f, 1.5f);
    }
}

// See the header.
void CTrackStateDlg::PaintTableRow (juce::Graphics& g, int row, int width, int height, bool)
{
    if (row < 0 || row >= m_numTracks)
        return;
    g.setColour (ThemeColour (TThemeRole::sectionInner));
    g.fillRect (0, 0, width, height);
    g.setColour (ThemeColour (TThemeRole::text).withAlpha (0.2f));
    g.fillRect (0, height - 1, width, 1);
}

// Made, built, titled and run.
bool RunTrackShowDlg (CScore& score, TTrackShowFlags& flags, bool hollywood)
{
    CTrackStateDlg dialog (score, flags, hollywood);
    dialog.BuildControls();
    return dialog.RunWithTitle (hollywood ? TRANS ("Hollywood Lines") : TRANS ("Measure Numbers")) > 0;
}

// The block's ticks and values on a record and back.
int RunTrackStateDlg (CScore& score, TMeterDisplay& display)
{
    TTrackShowFlags flags;
    // The block's own track count, not the score's, sets how many ticks are copied in and back.
    const int tracks = std::clamp (static_cast<int> (display.m_numTracks), 0, TMeterDisplay::MAX_TRACKS);
    std::copy (display.m_trackShow, display.m_trackShow + tracks, flags.m_show);
    std::copy (display.m_hollywood, display.m_hollywood + TTrackShowFlags::NUM_VALUES, flags.m_values);
    const bool done = RunTrackShowDlg (score, flags, true);
    // Copied on Cancel as well, so a tick behaves here as it does when the dialog works directly
    // on the opener's record; only the five values wait for Done.
    std::copy (flags.m_show, flags.m_show + tracks, display.m_trackShow);
    if (done)
        std::copy (flags.m_values, flags.m_values + TTrackShowFlags::NUM_VALUES, display.m_hollywood);
    return done ? 1 : 0;
}
