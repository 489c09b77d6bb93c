#pragma once

// The tracks on which something is shown, in a table of the score's tracks
// with a "Show" tick per track: measure numbers ("Measure Numbers") or the
// Hollywood meter lines ("Hollywood Lines"), which also edits the five
// Hollywood-line values in 1/4 points. The table writes the opener's bytes
// in place (so a tick stays changed even when the dialog is cancelled); the
// last ticked track cannot be cleared. Done writes the five values (the
// Hollywood form) and ends with 1, Cancel ends with 0.

#include "tasks/edit/TTrackShowFlags.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CDlgTable.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"

#include <array>

class CScore;
struct TMeterDisplay;

class CTrackStateDlg : public CDialog
{
public:
    static constexpr int WIDTH = 396;
    static constexpr int ROW_HEIGHT = 18;
    static constexpr int HOLLYWOOD_EXTRA = 200;
    static constexpr int PLAIN_EXTRA = 90;
    // The table's columns: the row number, the track's name, the tick.
    enum { COLUMN_NUMBER = 1, COLUMN_TRACK = 2, COLUMN_SHOW = 3 };

    // The score's tracks (at most the record's) on the opener's record; the
    // opener calls BuildControls.
    CTrackStateDlg (CScore& score, TTrackShowFlags& flags, bool hollywood);

    // The frame, the table and, in the Hollywood form, the five fields.
    void BuildControls() override;
    // Done writes the Hollywood values and ends with 1; Cancel ends with 0.
    void buttonClicked (juce::Button* button) override;

    // A click in the "Show" column ticks or clears the track.
    void TableCellClicked (int row, int columnId, int x, int y, const juce::ModifierKeys& mods) override;
    // The number, the name, the tick.
    void PaintTableCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    // The panel colour with a faint line along the bottom.
    void PaintTableRow (juce::Graphics& g, int row, int width, int height, bool selected) override;

    // Inverts the track's byte; clearing the last ticked track is refused
    // with the alert sound. False when refused or out of range.
    bool ToggleTrack (int track);

    CScore& m_score;
    TTrackShowFlags* m_pFlags = nullptr;
    bool m_bHollywood = false;
    int m_numTracks = 0;
    CDlgTable m_table;
    CLabel m_units, m_thicknessLabel, m_offsetsLabel, m_gapsLabel;
    std::array<CNumeric, TTrackShowFlags::NUM_VALUES> m_values;
};

// Runs the dialog on the record, titled "Hollywood Lines" or "Measure
// Numbers": true on Done.
bool RunTrackShowDlg (CScore& score, TTrackShowFlags& flags, bool hollywood);

// The Hollywood form on a time signature's display block (the entry of
// gMeterDialogLinks): the ticks go to its tracks, Done's five values to its
// first five (the sixth, the measure's centerHPos, is left alone); 1 on
// Done, 0 when cancelled.
int RunTrackStateDlg (CScore& score, TMeterDisplay& display);
