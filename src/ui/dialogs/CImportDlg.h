#pragma once

#include "interchange/TMidiImport.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CLabel.h"

// The MIDI import options: before a MIDI file is converted, its track slots
// in a table, one row each, where the user chooses per slot whether it is
// imported and with which clef, voices, split point, quantize value,
// transcription, pedal marks and volume source, and for the whole import
// "Score Order", "Hide Empty Staves" and "Map Channels to Staves". The
// dialog proposes every slot's settings from its notes, program and name,
// and edits the import's slots in place: a click changes them at once.
class CImportDlg : public CDialog, public juce::TableListBoxModel
{
public:
    // Table column ids.
    enum EColumn
    {
        COLUMN_TRACK = 1,
        COLUMN_NAME,
        COLUMN_CLEF,
        COLUMN_VOICES,
        COLUMN_SPLIT,
        COLUMN_QUANTIZE,
        COLUMN_TRANSCRIBE,
        COLUMN_SUSTAIN,
        COLUMN_VOLUME
    };
    static constexpr int VISIBLE_ROWS = 20;
    static constexpr int ROW_HEIGHT = 22;
    static constexpr int FIRST_SPLIT_PITCH = 48;
    static constexpr int LAST_SPLIT_PITCH = 72;
    static constexpr int GRAND_STAFF_SPLIT = 60;

    CImportDlg();
    ~CImportDlg() override;

    // Binds the reader and the import whose slots the dialog edits.
    void Attach (CMidiFileReader* reader, TMidiImport* import);

    // Builds the controls over the import and runs the dialog under the
    // title; true when the user pressed Done.
    bool Run (CMidiFileReader* reader, TMidiImport* import, const juce::String& title);

    // The frame for up to 20 rows, the three options, the table, the note
    // on dropped tracks, then the slots' defaults in the chosen order.
    void BuildControls() override;

    // Every slot's main channel, import flag, clef, split point and pedal
    // marks from its notes, its program and its name. Computed again it
    // gives the same result: the reader's statistics are only read.
    void ComputeTrackDefaults();

    // The slots in score order (imported first, by General MIDI family,
    // drums as percussion) or, with the option off, in file order.
    void SortTracks();

    // Done 1, Cancel 0; the options are stored and act at once.
    void buttonClicked (juce::Button* button) override;
    void labelTextChanged (juce::Label*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}

    int getNumRows() override;
    // Every row in the highlight colour at a quarter.
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    // A slot's setting as text, and the cell's grid lines.
    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    // Changes the clicked setting (with Shift also in every later row).
    void cellClicked (int row, int column, const juce::MouseEvent& event) override;

    // What a click on a cell does; the split and quantize columns open
    // their menus at the mouse or below the row's split cell.
    void ClickCell (int row, int column, bool shift, juce::Point<int> screenPosition);

    // The texts of a slot's cell in the columns after the name.
    static juce::String CellText (const TMidiImportTrack& slot, int column);

    // The split menu: "None" (-1) and the pitches 48-72, the current one
    // ticked, middle C in yellow.
    static juce::PopupMenu MakeSplitMenu (int split);
    // A menu result into the split point; false when dismissed.
    static bool TakeSplitChoice (int result, int& split);

    // The tracks the file declares beyond the slots it was cut to.
    int CountDroppedTracks() const;

    bool m_rowBackgroundFlag = false;
    CCheckBox m_mapChannelsBox;
    CCheckBox m_scoreOrderBox;
    CCheckBox m_hideEmptyBox;
    juce::TableListBox m_table;
    CLabel m_noteLabel;
    CMidiFileReader* m_pReader = nullptr;
    TMidiImport* m_pImport = nullptr;

private:
    // The slots shown, 0 without an import.
    int SlotCount() const;
    // A slot of the import by row; null outside.
    TMidiImportTrack* Slot (int row) const;
    // Done only while some slot is imported.
    void UpdateDone();
    // One exchange of neighbours the order asks for; false when none is due.
    bool SortStep();
    // The column widths that fit the table.
    int VisibleColumnsWidth() const;
};

// "Score Order": survives from one import to the next.
extern bool gScoreOrder;

// The General MIDI instrument of a slot: on the drum channel a drum kit of
// the program (any kit without one), elsewhere the patch of the program
// that fits the name best; null when the definitions have none.
struct TDevicePatch;
const TDevicePatch* FindMatchingInstrument (int channel, int program, const juce::String& name);

// Runs the dialog over the import under the title; false when cancelled.
bool RunImportDialog (TMidiImport& import, const juce::String& title);
