#pragma once

// "Add Mark": a note mark (articulation, ornament, jazz mark, arpeggio ...)
// on every selected note, and on rests the fermatas and the marks a rest
// takes, from a palette command (0x5200 ornaments, 0x5300 articulations,
// 0x5400 jazz marks, each + the palette row) or, for the palette insert
// command, from the current palette tool (GetCurrentTool: guitar cells as
// the symbol codes 230-233 with their variant, the graphics' symbol text as
// a free symbol). A command past its palette's table adds nothing. Each
// mark is filled for its note (its side from the stem where several voices
// share the staff); a tremolo on a drum track that plays through a port
// does not play as a tremolo. From the articulation palette a note tied
// from the note before it keeps its marks (the menu commands mark it all
// the same); a jazz mark goes on every selected head of a chord, each
// offset to its head. With Alt on a chord the selected head becomes the
// mark's key switch and leaves the chord. Tuplets over a marked note are
// fitted again. The selection stays.

#include "notation/TNoteMark.h"
#include "tasks/core/CCruise.h"

class CAddMarkTask : public CCruise
{
public:
    static constexpr int FIRST_PALETTE_COMMAND = 0x5200;
    static constexpr int LAST_PALETTE_COMMAND = 0x5400;
    // The marks a rest takes: the two fermatas and codes 43 and 44.
    static constexpr int REST_MARKS[] = { 39, 40, 43, 44 };
    // Marks below this come from the articulation palette's first rows.
    static constexpr int FIRST_NON_ARTICULATION = 39;
    static constexpr int FIRST_JAZZ_CODE = 70;
    static constexpr int LAST_JAZZ_CODE = 89;
    // The highest key a key switch can store (one above it must fit a byte).
    static constexpr int MAX_KEY_SWITCH = 126;
    // A staff step in the marks' offset units.
    static constexpr int HUNDREDTHS_PER_STEP = 50;

    // The arpeggio codes with an arrow on the articulation palette.
    static constexpr int ARPEGGIO_UP_CODE = 53;
    static constexpr int ARPEGGIO_DOWN_CODE = 54;

    // The walk with the selection kept; whether it spans a track's two
    // staves.
    void DoIt() override;
    // The mark on the current note or rest.
    void DoItem() override;
    // After each staff pass: the measure's beat chart once an arpeggio
    // stands in it, else the flagged tuplets of the pass fitted again; then
    // the deleted items purged and the score's timing recomputed.
    void EndPass() override;

    // The mark code and its variant from the command, or from the palette
    // tool for the insert command; false when there is none.
    bool MarkCode (int& code, int& variant) const;
    // Whether the mark comes from the articulation palette's tool.
    static bool FromArticulationPalette (int command);

private:
    // An arpeggio was added in this run.
    bool m_bArpeggioAdded = false;
    // The selection runs from a track's first staff to its second.
    bool m_bBothStaves = false;

    // Adds a mark of the code to the current item; the item where it now
    // lies.
    CBarItem* AddMark (CBarItem& item, const TNoteMark& mark);
};
