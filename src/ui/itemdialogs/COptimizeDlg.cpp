/*
 * Shows the score's tracks as a table of ticks and runs it as either the staves form or the
 * track-set form. The ticks live in m_show and the staves mode in m_action, both references to the
 * opener's data that are written while the user clicks, before Done. The named sets are different:
 * they are edited in the copy m_sets, with m_selected as the index of the current one, and reach
 * the score on Done. LoadSelected and AppendSet move data between the ticks and that copy, and the
 * table reads m_show again when it is repainted. BuildControls has to run before the dialog is
 * shown, as the two Run functions do.
 */
#include "ui/itemdialogs/COptimizeDlg.h"

#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/COptimizeTask.h"
#include "tasks/edit/CTrackSetTask.h"
#include "ui/controls/ControlColours.h"
#include "ui/controls/ControlFonts.h"
#include "ui/palettes/ToolMenus.h"

#include <algorithm>

namespace
{
    constexpr int OPTIMIZE_DLG_ROW_HEIGHT = CDlgTable::ROW_HEIGHT;
    constexpr int OPTIMIZE_DLG_TABLE_WIDTH = 294;
    constexpr int OPTIMIZE_DLG_SCROLLING_WIDTH = 306;

    // The table's colours from the theme.
    juce::Colour OptimizeDlgTableColour()
    {
        return ThemeColour (TThemeRole::sectionInner);
    }
}

// Nothing is built until BuildControls.
COptimizeDlg::COptimizeDlg (CScore& score, std::vector<std::uint8_t>& show, int& action, bool trackSetForm)
    : CDialog ({}), m_score (score), m_show (show), m_action (action), m_trackSetForm (trackSetForm)
{
}

// The score's tracks, never more than there are flags.
int COptimizeDlg::GetNumRows() const
{
    // Both limits matter: a row indexes the score's tracks as well as m_show, and the two counts
    // can differ.
    return std::min (m_score.GetNumTracks(), static_cast<int> (m_show.size()));
}

// Outside the rows nothing is shown.
bool COptimizeDlg::IsShown (int row) const
{
    return row >= 0 && row < GetNumRows() && m_show[static_cast<std::size_t> (row)] != 0;
}

// Counted from one past the sets there are.
juce::String COptimizeDlg::NextSetName() const
{
    // With three sets the next name is "Track Set 4". The name is a label; the code finds a set by
    // its index in m_sets.
    return TRANS ("Track Set") + " " + juce::String (static_cast<int> (m_sets.size()) + 1);
}

// The set holds the ticked tracks by their unique ids.
void COptimizeDlg::AppendSet()
{
    CScore::TTrackSet set;
    set.name = NextSetName();
    CTrackSetTask::ColumnToSet (m_score, m_show, set);
    m_sets.push_back (set);
    // push_back put the set last, so its index is the new size less one.
    m_selected = static_cast<int> (m_sets.size()) - 1;
    m_name.setText (set.name, juce::dontSendNotification);
}

// No set: no ticks and an empty name.
void COptimizeDlg::LoadSelected()
{
    // -1 stands for no selection and fails the first test, which also covers an empty list.
    if (m_selected >= 0 && m_selected < static_cast<int> (m_sets.size()))
    {
        CTrackSetTask::SetToColumn (m_score, m_sets[static_cast<std::size_t> (m_selected)], m_show);
        m_name.setText (m_sets[static_cast<std::size_t> (m_selected)].name, juce::dontSendNotification);
    }
    else
    {
        // The whole vector is cleared, including flags past the last row.
        std::fill (m_show.begin(), m_show.end(), 0);
        m_name.setText ({}, juce::dontSendNotification);
    }
    // The cells take their ticks from m_show when painted, so a repaint is enough to show the new
    // ones.
    m_table.m_list.repaint();
}

// Nine sets at most.
void COptimizeDlg::EnableSetButtons()
{
    // Reads the size of m_sets, so it must be called again after a set is added or removed.
    m_new.setEnabled (static_cast<int> (m_sets.size()) < MAX_SETS);
    m_delete.setEnabled (! m_sets.empty());
}

// Up to twenty rows before the table scrolls.
void COptimizeDlg::BuildControls()
{
    const int tracks = GetNumRows();
    const int shownRows = std::min (tracks, static_cast<int> (MAX_ROWS_SHOWN));
    // The frame adds 20 across and 44 down (title bar and margins).
    m_frame.centreWithSize (WIDTH + 20, shownRows * OPTIMIZE_DLG_ROW_HEIGHT + (m_trackSetForm ? 170 : 150) + 44);

    if (m_trackSetForm)
    {
        // A copy, so that Cancel leaves the score's own sets as they were.
        m_sets = m_score.m_trackSets;
        m_selected = m_sets.empty() ? -1 : 0;
        AddButton (m_setMenu, this, { 16, 10, 200, 20 }, 1, TRANS ("Track Set"));
        AddButton (m_new, this, { 222, 10, 70, 20 }, 1, TRANS ("New"));
        AddEditBox (m_name, this, { 16, 36, 200, 19 }, true);
        AddButton (m_delete, this, { 222, 36, 70, 20 }, 1, TRANS ("Delete"));
        int first = 0;
        int last = 0;
        const bool range = CSelect::Of (m_score).GetTrackRange (first, last);
        // An existing set is loaded when no range is selected, or when nine sets leave no room.
        // Otherwise a set is added at once: with two sets and a selected range, the dialog opens
        // on a third.
        if (! m_sets.empty() && (! range || static_cast<int> (m_sets.size()) >= MAX_SETS))
            LoadSelected();
        else
        {
            // A new set: the tracks of the selected range, else those not
            // hidden.
            for (int t = 0; t < tracks; ++t)
            {
                // Both ends of the range belong to it: first 2 and last 4 tick the rows with
                // indexes 2, 3 and 4.
                const bool shown = range ? (t >= first && t <= last)
                                         : (m_score.GetTrack (t)->m_viewFlags & CTrack::HIDDEN) == 0;
                m_show[static_cast<std::size_t> (t)] = shown ? 1 : 0;
            }
            // If every track is hidden, the first is ticked, so the new set does not start empty.
            // The test on tracks protects the index 0 when there are no rows.
            if (std::none_of (m_show.begin(), m_show.begin() + tracks, [] (std::uint8_t f) { return f != 0; }) && tracks > 0)
                m_show[0] = 1;
            // AppendSet builds the set from m_show, so the ticks must be in place before this
            // call.
            AppendSet();
            m_pEditLabel = &m_name;
        }
        EnableSetButtons();
    }

    // The table starts lower in the track-set form to clear the menu, name field and buttons above
    // it, and is 12 wider when more than twenty tracks make it scroll.
    const juce::Rectangle<int> table (m_trackSetForm ? 16 : 8, m_trackSetForm ? 65 : 10,
                                      tracks > MAX_ROWS_SHOWN ? OPTIMIZE_DLG_SCROLLING_WIDTH : OPTIMIZE_DLG_TABLE_WIDTH,
                                      shownRows * OPTIMIZE_DLG_ROW_HEIGHT + 24);
    // The owner and the row count are set before updateContent below, which makes the list ask for
    // its rows again.
    m_table.m_pOwner = this;
    m_table.m_numRows = tracks;
    juce::TableHeaderComponent& header = m_table.GetHeader();
    header.removeAllColumns();
    // The number column's minimum is its own width: a minimum of 50 would
    // widen the columns past the table and hide the last row under a
    // horizontal scroll bar.
    const int flags = juce::TableHeaderComponent::visible;
    // The widths add up to 30 + 200 + 60 = 290, inside the table's 294; with 50 for the first
    // column they would be 310.
    header.addColumn ({}, COLUMN_NUMBER, 30, 30, 500, flags);
    header.addColumn (TRANS ("Track"), COLUMN_TRACK, 200, 50, 500, flags);
    header.addColumn (TRANS ("Show"), COLUMN_SHOW, 60, 50, 500, flags);
    m_table.m_list.setColour (juce::ListBox::backgroundColourId, OptimizeDlgTableColour());
    AddChild (&m_table, table);
    m_table.m_list.updateContent();

    if (! m_trackSetForm)
    {
        AddButton (m_hideEmpty, this, { 16, table.getBottom() + 10, 250, 16 }, 1, TRANS ("Hide remaining empty staves"));
        AddButton (m_showEmpty, this, { 16, table.getBottom() + 30, 250, 16 }, 1, TRANS ("Show remaining empty staves"));
        m_hideEmpty.setToggleState (false, juce::dontSendNotification);
        m_showEmpty.setToggleState (false, juce::dontSendNotification);
        // Matches the two unticked boxes, whatever mode the task came in with.
        m_action = ACTION_CURRENT_SYSTEM;
    }
    // The staves form puts the note 50 below the table instead of 10, because its two boxes stand
    // at 10 and 30.
    AddLabel (m_note, { table.getX() + 8, table.getBottom() + (m_trackSetForm ? 10 : 50), 340, 19 }, true,
              TRANS ("Note: Ctrl click to set all rows below"), juce::Justification::centredLeft);

    CDialog::BuildControls();
}

// The table colour, a lighter line at the bottom.
void COptimizeDlg::PaintTableRow (juce::Graphics& g, int, int width, int height, bool)
{
    const juce::Colour colour = OptimizeDlgTableColour();
    g.setColour (colour);
    g.fillRect (0, 0, width, height);
    g.setColour (colour.brighter (0.8f));
    g.fillRect (0, height - 1, width, 1);
}

// A grid line at the right edge, then the cell's content in the text
// colour.
void COptimizeDlg::PaintTableCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    // GetTrack is dereferenced below, so a row outside the tracks must stop here.
    if (row < 0 || row >= GetNumRows())
        return;
    g.setColour (ThemeColour (TThemeRole::sectionOutline).brighter (0.75f));
    g.fillRect (width - 1, 0, 1, height);
    g.setColour (ThemeColour (TThemeRole::text));
    g.setFont (InterfaceFont (13.0f));
    if (column == COLUMN_NUMBER)
        g.drawText (juce::String (row + 1), 0, 0, width, height, juce::Justification::centred);
    else if (column == COLUMN_TRACK)
        g.drawText (CTrackNames::GetName (*m_score.GetTrack (row), false), 2, 0, width - 4, height,
                    juce::Justification::centredLeft, true);
    else if (column == COLUMN_SHOW && IsShown (row))
    {
        // The tick is drawn around the cell's centre: in a cell 60 wide it starts at x 28, turns
        // at 31 and ends at 37.
        const float x = static_cast<float> (width) / 2.0f;
        const float y = static_cast<float> (height) / 2.0f;
        juce::Path tick;
        tick.startNewSubPath (x - 2.0f, y);
        tick.lineTo (x + 1.0f, y + 3.0f);
        tick.lineTo (x + 7.0f, y - 4.0f);
        g.strokePath (tick, juce::PathStrokeType (1.5f));
    }
}

// The rows below follow with Ctrl; no click may leave every row unticked.
void COptimizeDlg::TableCellClicked (int row, int column, int, int, const juce::ModifierKeys& mods)
{
    if (column != COLUMN_SHOW || row < 0 || row >= GetNumRows())
        return;
    // The click is tried on a copy, so a refused one leaves m_show untouched.
    std::vector<std::uint8_t> flags (m_show.begin(), m_show.begin() + GetNumRows());
    const std::uint8_t value = flags[static_cast<std::size_t> (row)] != 0 ? 0 : 1;
    flags[static_cast<std::size_t> (row)] = value;
    // Flags 1 1 0 1 1 with Ctrl on the second row become 1 0 0 0 0. On the first row they would
    // all become 0, and the click is refused below.
    if (mods.isCtrlDown())
        std::fill (flags.begin() + row + 1, flags.end(), value);
    if (std::none_of (flags.begin(), flags.end(), [] (std::uint8_t f) { return f != 0; }))
    {
        ++m_refusals;
        juce::LookAndFeel::getDefaultLookAndFeel().playAlertSound();
        return;
    }
    // Flags past the last row are not part of the copy and keep their values.
    std::copy (flags.begin(), flags.end(), m_show.begin());
    m_table.m_list.repaint();
}

// Each handler as the class comment says.
void COptimizeDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_hideEmpty || button == &m_showEmpty)
    {
        // Ticking one box unticks the other, but both may be off, which means the current system.
        // The button's state read here is the one after the click.
        CCheckBox& other = button == &m_hideEmpty ? m_showEmpty : m_hideEmpty;
        if (static_cast<CCheckBox*> (button)->getToggleState())
            other.setToggleState (false, juce::dontSendNotification);
        m_action = m_hideEmpty.getToggleState() ? ACTION_HIDE_EMPTY
                   : m_showEmpty.getToggleState() ? ACTION_SHOW_EMPTY
                                                  : ACTION_CURRENT_SYSTEM;
    }
    else if (button == &m_setMenu)
    {
        m_setMenu.setToggleState (false, juce::dontSendNotification);
        ChooseSet();
        EnableSetButtons();
    }
    else if (button == &m_new)
    {
        if (static_cast<int> (m_sets.size()) >= MAX_SETS)
            return;
        CScore::TTrackSet set;
        set.name = NextSetName();
        // Unlike the set made on opening, one made with "New" starts with every row ticked.
        std::fill (m_show.begin(), m_show.begin() + GetNumRows(), 1);
        CTrackSetTask::ColumnToSet (m_score, m_show, set);
        m_sets.push_back (set);
        m_selected = static_cast<int> (m_sets.size()) - 1;
        m_name.setText (set.name, juce::dontSendNotification);
        m_table.m_list.repaint();
        EnableSetButtons();
        // The editor is opened only when the field is on screen; the set has been added either
        // way.
        if (m_name.isShowing())
            m_name.showEditor();
    }
    else if (button == &m_delete)
    {
        if (m_selected < 0 || m_selected >= static_cast<int> (m_sets.size()))
            return;
        m_sets.erase (m_sets.begin() + m_selected);
        // The set before the deleted one is selected: deleting index 2 selects 1. Deleting index 0
        // keeps 0, now the set that followed, and deleting the last remaining set gives -1.
        m_selected = m_sets.empty() ? -1 : std::max (0, m_selected - 1);
        LoadSelected();
        EnableSetButtons();
    }
    else if (button == &m_done)
    {
        if (m_trackSetForm)
        {
            // The ticks must go into the selected set before the list is copied to the score, or
            // the latest clicks would be missing from it.
            if (m_selected >= 0 && m_selected < static_cast<int> (m_sets.size()))
                CTrackSetTask::ColumnToSet (m_score, m_show, m_sets[static_cast<std::size_t> (m_selected)]);
            else
                m_selected = -1;
            m_score.m_trackSets = m_sets;
        }
        CSelect::Of (m_score).DeselectItems();
        EndDialog (1);
    }
    else if (button == &m_cancel)
        EndDialog (0);
}

// One item per set, the selected one ticked.
void COptimizeDlg::ChooseSet()
{
    juce::PopupMenu menu;
    // Item ids start at 1 because a popup menu uses 0 for being dismissed, so the index is the id
    // less one.
    for (int i = 0; i < static_cast<int> (m_sets.size()); ++i)
        menu.addItem (i + 1, m_sets[static_cast<std::size_t> (i)].name, true, i == m_selected);
    const int chosen = m_setMenu.isShowing() ? RunToolMenuAt (menu, m_setMenu.getScreenBounds().getBottomLeft())
                                             : RunToolMenu (menu);
    if (chosen < 1 || chosen > static_cast<int> (m_sets.size()))
        return;
    m_selected = chosen - 1;
    LoadSelected();
}

// An empty name keeps the set's old one.
void COptimizeDlg::labelTextChanged (juce::Label* label)
{
    if (label != &m_name || m_selected < 0 || m_selected >= static_cast<int> (m_sets.size()))
        return;
    // The name changes in the dialog's copy; the score gets it on Done.
    const juce::String text = m_name.getText();
    if (text.isNotEmpty())
        m_sets[static_cast<std::size_t> (m_selected)].name = text;
    else
        m_name.setText (m_sets[static_cast<std::size_t> (m_selected)].name, juce::dontSendNotification);
}

// The task's flags and mode; the action is the task's mode.
bool RunOptimizeDlg (COptimizeTask& task)
{
    if (task.GetScore() == nullptr)
        return false;
    // The dialog keeps references to the task's members, so its clicks change the task directly.
    COptimizeDlg dialog (*task.GetScore(), task.m_show, task.m_mode, false);
    dialog.BuildControls();
    return dialog.RunWithTitle (TRANS ("Hide/Show Staves")) > 0;
}

// The task's flags, a scratch action; the selected set goes back to the
// task.
bool RunTrackSetDlg (CTrackSetTask& task)
{
    if (task.GetScore() == nullptr)
        return false;
    // The constructor needs an int to refer to, and it must outlive the dialog, so it is declared
    // first.
    int action = COptimizeDlg::ACTION_CURRENT_SYSTEM;
    COptimizeDlg dialog (*task.GetScore(), task.m_show, action, true);
    dialog.BuildControls();
    if (dialog.RunWithTitle (TRANS ("Track Set")) < 1)
        return false;
    // Read after Done has settled m_selected; on Cancel the task keeps its former set.
    task.m_currentSet = dialog.m_selected;
    return true;
}
