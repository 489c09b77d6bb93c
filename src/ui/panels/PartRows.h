#pragma once

// The rows of the parts table and the edits of the parts list behind them.
// Row 0 is the master score; rows 1, 2, ... are the lines (part tracks) of
// every part of gMainScore, part by part in list order and within a part in
// line order. The records live in the main score's list (its parent's when
// gMainScore is a part score); every row is worked out from the list when
// it is asked for. The edits change the list only: undo tasks, showing a
// part and the table's selection are the panel's.

#include "model/score/TPart.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

class CScore;

// A row's part and line, and the line's track id.
struct TPartRow
{
    int part = -1;
    int line = -1;
    int trackId = TPartTrack::NO_TRACK;

    bool operator== (const TPartRow&) const = default;
};

// The parts panel's row, part and line, as the deletions move them.
struct TPartRowState
{
    int row = 0;
    int part = -1;
    int line = 0;

    bool operator== (const TPartRowState&) const = default;
};

namespace PartRows
{
    // The most lines a part takes from "Add Instrument to part" (a part
    // record holds eight).
    constexpr int MAX_ADDED_LINES = 7;

    // 1 + the lines of all parts; 0 without gMainScore.
    int CountRows();
    // The part and line of a row; nothing for row 0, negative rows and rows
    // past the last line.
    std::optional<TPartRow> FindRowEntry (int row);
    // The row of a part's first line; -1 for no such part.
    int FirstRowOfPart (int part);

    // The name of the main score's track with the id (empty for none).
    juce::String TrackNameById (int id);
    // The part's name made from its lines' track names joined with ", ",
    // stopping at the first line whose track is missing; cut to 63 bytes on
    // a character boundary. Nothing without gMainScore.
    void BuildPartName (TPart& part);

    // A new part of one line taking the main score's track (by index),
    // copied from the last record (its page and layout settings) and named
    // after the track; inserted before the part of the selected row (row 0
    // or no row: first, past the last line: appended). The row of its first
    // line, or -1 when nothing was made (no score, a score of one track, no
    // record to copy, no such track).
    int CreatePart (int selectedRow, int trackIndex);
    // The main score's track (by index) as the next line of the row's part,
    // which is then named after its lines; empty instrument names take
    // their track's names. False when nothing changed (row 0, no such row
    // or track, a score of one track, a full part).
    bool AddInstrument (int row, int trackIndex);
    // Deletes the lines of the rows: every row is mapped to its part and line
    // first, then they go from the last to the first. A part's only line
    // deletes the part (CScore::DeletePart, the undoable "Delete Parts");
    // another line leaves its part, renamed. The state follows: deleting
    // the state's own part moves it to the previous part's first line (row
    // 0 and part -1 when none is left before it), a removed line above the
    // state's row moves the row up. Returns the new state. With
    // filedByCaller (the caller filed one step for the whole deletion) a
    // part goes without a step of its own: its score closed, its record
    // removed.
    TPartRowState DeleteRows (const std::vector<int>& rows, TPartRowState state, bool filedByCaller = false);
    // Moves the row's line within its part (renaming the part), or, for a
    // part's first line, the whole part past its neighbour. The row then
    // selected, or -1 when nothing moved (row 0, the first or last place).
    int MoveRow (int row, bool up);

    // "Page Settings to parts": every part record takes the source score's
    // orientation, margin kind, portrait paper size, stored margins and page
    // scale. False without a parts list.
    bool CopyPageSettings (const CScore& source);
}
