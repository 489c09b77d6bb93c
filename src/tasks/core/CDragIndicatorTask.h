#pragma once

// "Drag" on a row marker at a staff's left: chord rows (markers 0-3),
// dynamics rows (4-7), the slash row (8, kept within -32..32), the time
// code (9) and lyric lines (10-17, each at least 150 below the one above,
// the lines below following). At the release the value reaches the same
// staff of the systems in reach (Ctrl: to the score's end, Alt: to the
// page's end); with Shift the row's items there are put back on it.

#include "tasks/core/CDragTask.h"

class CDragIndicatorTask : public CDragTask
{
public:
    static constexpr int FIRST_DYNAMICS_MARKER = 4;
    static constexpr int SLASH_MARKER = 8;
    static constexpr int TIME_CODE_MARKER = 9;
    static constexpr int FIRST_LYRIC_MARKER = 10;
    static constexpr int LAST_MARKER = 17;
    static constexpr int MAX_SLASH = 32;
    static constexpr int MIN_LYRIC_GAP = 150;
    // The vertical offsets (hundredths of the staff's font size) a
    // dynamic or hairpin takes back on its row: above it, below it.
    static constexpr int ABOVE_DYNAMICS_ROW = -800;
    static constexpr int BELOW_DYNAMICS_ROW = 400;

    // Begins on gScore on the staff of a track in the current system and
    // the pressed marker.
    CDragIndicatorTask (int track, int marker);

    // Slash: the tracks first; every marker: the systems.
    bool SaveRange (int firstTrack, int firstBar, int lastTrack, int lastBar) override;
    void OnMouseDown (TDragInfo& drag) override;
    void OnMouseDrag (TDragInfo& drag) override;
    void OnMouseUp (TDragInfo& drag) override;

private:
    // The marker's value moved on a staff.
    void MoveMarker (CStaff& staff, int dy, const TDragInfo& drag);
    // The marker's value of one staff copied to another.
    void CopyMarker (const CStaff& from, CStaff& to) const;
    // The offset an item of the track takes back on the dragged row;
    // NOT_IN_ROW for an item of another row or kind.
    int ReseatedOffset (CBarItem& item) const;
    // The row's items in the measures of a system put back on it.
    void ReseatRowItems (int system);
    static constexpr int NOT_IN_ROW = 0x7fff;
    // Score units of a pointer movement.
    int PageUnits (int pixels) const;

    int m_track = 0;
    int m_marker = 0;
    int m_system = 0;
    std::int32_t m_pressValue = 0;
};
