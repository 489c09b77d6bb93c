#pragma once

#include "tasks/edit/CRemapSoundsTask.h"
#include "ui/controls/CButton.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CDlgTable.h"
#include "ui/controls/CLabel.h"

#include <optional>
#include <vector>

class CScore;

// "Remap Playback": every track of the score with its device, channel and
// instrument, and the new ones chosen for it. A row's new device comes from
// the instrument menu, its channel from "1"-"16" (with Ctrl every later row
// takes it too), its instrument from the new device's definitions; the two
// buttons at the top set every row's device and definition at once, the
// instrument carried over where the definitions know it. Nothing changes
// before "Done", which hands the rows to the running remap task.
class CSoundsDlg : public CDialog
{
public:
    // Column ids, left to right.
    enum
    {
        COLUMN_TRACK = 1,
        COLUMN_DEVICE,
        COLUMN_CHANNEL,
        COLUMN_INSTRUMENT,
        COLUMN_NEW_DEVICE,
        COLUMN_NEW_CHANNEL,
        COLUMN_NEW_INSTRUMENT
    };
    static constexpr int ROW_HEIGHT = 20;
    // The "X" that clears a row's choice: the last pixels of its cell.
    static constexpr int CLEAR_WIDTH = 10;

    explicit CSoundsDlg (CScore& score);

    // 930 wide, 240 + 20 per track (at most 20 tracks) high: the two
    // buttons with their labels, "Use new track name", the table.
    void BuildControls() override;

    void buttonClicked (juce::Button* button) override;
    void TableCellClicked (int row, int columnId, int x, int y, const juce::ModifierKeys& mods) override;
    void PaintTableCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    void PaintTableRow (juce::Graphics& g, int row, int width, int height, bool selected) override;

    // What a cell shows, and whether in the changed colour (yellow).
    juce::String CellText (int row, int columnId, bool& changed) const;

    // A device menu's answer for a row (-1 dismissed): the track's own
    // device or the row's present choice clears the row's device and
    // channel; the definition and instrument are cleared either way.
    void ChooseRowDevice (int row, int device);
    // Channel id 1-16 for a row, and with toEnd for every later row.
    void ChooseRowChannel (int row, int id, bool toEnd);
    void ChooseRowInstrument (int row, int library, int instrument);
    // The top buttons' answers: a device for every row (-1 dismissed,
    // 10000 "None"), a definition of it (10000 "None", else index + 1).
    void ChooseAllDevice (int device);
    void ChooseAllLibrary (int id);

    // "1" to "16", the row's channel ticked.
    juce::PopupMenu MakeChannelMenu (int row) const;
    // A submenu per definition of the row's device, its instruments' ids
    // following those of the definitions before it.
    juce::PopupMenu MakeInstrumentMenu (int row) const;
    // "None" (10000) and the definitions of the chosen device (from 1).
    juce::PopupMenu MakeLibraryMenu() const;

    CScore& m_score;
    std::vector<TRemapRow> m_rows;
    int m_allDevice = -1;
    int m_allLibrary = -1;
    CLabel m_allDeviceLabel;
    CButton m_allDeviceButton;
    CLabel m_libraryLabel;
    CButton m_libraryButton;
    CCheckBox m_useNewName;
    CDlgTable m_table;

private:
    // Every row takes the top buttons' device and definition, the
    // instrument matched; ARIA instances spread the rows over channels.
    void FillAllRows();
    // The row's instrument on its new device carried over from the track's
    // present one, on the channel given, when the new device is a plug-in.
    void MatchRowInstrument (int row, int channel);
    // The device a row plays after the change (the track's own without a choice).
    int RowDevice (int row) const;
    int RowDefinition (int row) const;
    CTrack* RowTrack (int row) const;
    // A menu shown at a component, else at a screen point, else at the
    // mouse; the id, 0 dismissed.
    static int ShowMenu (const juce::PopupMenu& menu, juce::Component* target, std::optional<juce::Point<int>> at = {});
};

// The dialog run by the remap task on its score: true on "Done", after the
// rows were applied through the task.
bool RunSoundsDialog (CRemapSoundsTask& task);
