#pragma once

// "Insert Clef": the clef palette's item at the pressed place. Pressed at
// the very start of the score the track's clef changes instead (no item);
// anywhere else a clef item goes in and the following notes keep their
// pitches. A movable C clef takes the staff line nearest the press; the
// drag moves the clef along the measure and, for a C clef, up and down.

#include "tasks/core/CEditTool.h"

class CClefTool : public CEditTool
{
public:
    static constexpr int TOOL_COMMAND = 10;
    // The palette item of the movable C clef.
    static constexpr int MOVABLE_C_ITEM = 2;
    // m_clefLine when the clef is not a movable C clef.
    static constexpr int NO_LINE = 0x7fff;
    // The C clef is drawn this much larger than the other small clefs (percent).
    static constexpr int C_CLEF_EXTRA_PCT = 5;

    // Begins "Insert Clef" on gScore at its current position and makes the clef.
    CClefTool();

    // The systems, the tracks at the score's start, and the track's
    // track-bars from the pressed measure to the last.
    bool SaveRange (int firstTrack, int firstBar, int lastTrack, int lastBar) override;
    void OnMouseDrag (TDragInfo& drag) override;
    // The family's release, then with "Space" the system respaced.
    void OnMouseUp (TDragInfo& drag) override;

    // The clef kind of a palette item (0-8), or -1.
    static int KindOfItem (int itemCode);
    // The movable C clef's line for a pressed staff position (within -4..4,
    // an odd position moved one step toward 0) and its kind for a line.
    static int CClefLine (int staffPos);
    static int CClefKind (int line);
    // The clef row of a staff index of the track: 3 the first, 5 the last
    // of the track's staff setting; any index outside the rows 0-2 reads
    // row 0.
    static int ClefRowOf (int staffIndex, int trackStaffType);

    std::int32_t m_oldClef = 0;
    std::int32_t m_newClef = 0;
    std::int32_t m_keySig = 0;
    std::int32_t m_clefLine = NO_LINE;

protected:
    void MakeItem() override;

private:
    // The track's clef at the score's start takes the new kind.
    void ChangeTrackClef (int kind);
    // The clef item at the press (not at the score's start).
    void InsertClefItem (int kind, int line, int pct);

    int m_movedSlots = 0;
};
