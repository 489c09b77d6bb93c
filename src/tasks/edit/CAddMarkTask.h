#pragma once

// "Add Mark": a note mark (articulation, ornament, jazz mark, arpeggio ...)
// on every selected note, and on rests the fermatas and the marks a rest
// takes, from a palette command (0x5200 ornaments, 0x5300 articulations,
// 0x5400 jazz marks, each + the palette row) or, for the palette insert
// command, from the current palette tool. A command past its palette's
// table adds nothing. From the articulation palette a note tied from the
// note before it keeps its marks (the menu commands mark it all the
// same); a jazz mark goes on every selected head of a chord, each offset
// to its head. The selection stays.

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
    // After an arpeggio the measure's beat chart makes room for it.
    void EndPass() override;

    // The mark code of the command, or of the palette tool for the insert
    // command; -1 when there is none.
    int MarkCode() const;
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
