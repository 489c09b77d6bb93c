#pragma once

#include "model/score/CScore.h"
#include "ui/controls/CButton.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CDlgTable.h"
#include "ui/controls/CEditBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CMenuButton.h"

#include <cstdint>
#include <vector>

class COptimizeTask;
class CTrackSetTask;

// One table of the score's tracks with a "Show" tick per row, in two forms.
// "Hide/Show Staves" (staves form): which staves of the current system show,
// or hiding or showing the empty staves of the systems that follow.
// "Track Set" (track-set form): the score's named sets of tracks (at most
// nine), chosen from a menu, made, named and deleted, the ticks being the
// chosen set's tracks. The last shown track is never unticked; Ctrl with a
// click gives every row below the clicked row's new tick.
class COptimizeDlg : public CDialog
{
public:
    static constexpr int WIDTH = 430;
    static constexpr int MAX_ROWS_SHOWN = 20;
    static constexpr int MAX_SETS = 9;
    static constexpr int COLUMN_NUMBER = 1;
    static constexpr int COLUMN_TRACK = 2;
    static constexpr int COLUMN_SHOW = 3;
    static constexpr int ACTION_CURRENT_SYSTEM = 0;
    static constexpr int ACTION_HIDE_EMPTY = 1;
    static constexpr int ACTION_SHOW_EMPTY = 2;

    // The score whose tracks are the rows, the show flags (one byte per
    // track) and the empty-staves action, both owned by the opener.
    COptimizeDlg (CScore& score, std::vector<std::uint8_t>& show, int& action, bool trackSetForm);

    // The form's controls and the table (see the class comment).
    void BuildControls() override;
    // The two boxes, the set menu, "New", "Delete", Done and Cancel.
    void buttonClicked (juce::Button* button) override;
    // A name that is not empty becomes the selected set's name.
    void labelTextChanged (juce::Label* label) override;

    // The row in the table colour with a lighter line along its bottom.
    void PaintTableRow (juce::Graphics& g, int row, int width, int height, bool selected) override;
    // The row's number, the track's name or the tick.
    void PaintTableCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    // A click on "Show" inverts the row (Ctrl: the rows below follow);
    // refused with the alert sound when no track would stay shown.
    void TableCellClicked (int row, int column, int x, int y, const juce::ModifierKeys& mods) override;

    // The rows: the score's tracks, at most one per show flag.
    int GetNumRows() const;
    // Whether a row's track is ticked.
    bool IsShown (int row) const;

    CScore& m_score;
    std::vector<std::uint8_t>& m_show;
    int& m_action;
    const bool m_trackSetForm;
    // The dialog's copy of the sets and the selected one (-1 none).
    std::vector<CScore::TTrackSet> m_sets;
    int m_selected = -1;
    // The alert sounds made for refused clicks (counted for those who ask).
    int m_refusals = 0;

    CCheckBox m_hideEmpty, m_showEmpty;
    CEditBox m_name;
    CMenuButton m_setMenu;
    CButton m_new, m_delete;
    CLabel m_note;
    CDlgTable m_table;

private:
    // "Track Set <n>" with n one past the sets there are.
    juce::String NextSetName() const;
    // A new set of the ticked tracks, appended and selected, its name open
    // for typing.
    void AppendSet();
    // The ticks from the selected set (none without one), its name shown.
    void LoadSelected();
    // "New" while there is room, "Delete" while a set exists.
    void EnableSetButtons();
    // The set menu at its button; a choice selects that set.
    void ChooseSet();
};

// "Hide/Show Staves" over the task's show flags and mode; true on Done.
bool RunOptimizeDlg (COptimizeTask& task);
// "Track Set" over the score's sets and the task's show flags; on Done the
// task's current set is the one left selected (-1 none). True on Done.
bool RunTrackSetDlg (CTrackSetTask& task);
