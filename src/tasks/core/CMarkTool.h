#pragma once

// "Insert Mark" (13613): the articulation, ornament, guitar or jazz
// palette's mark. Pressed on a note or rest it is attached to it and
// dragged around it (over the note to its other side; a trill stretches, an
// arpeggio takes its arrow, a jazz mark keeps its side); pressed elsewhere a rectangle selects
// the notes the page view then gives the mark ("Add Mark"), and a click on
// empty paper puts the mark there as a free symbol.

#include "tasks/core/CDragSelect.h"

struct TNoteMark;

class CMarkTool : public CDragSelect
{
public:
    static constexpr int TOOL_COMMAND = 13613;
    // The palettes that give marks, and their command bases.
    static constexpr int ARTICULATIONS_PALETTE = 2;
    static constexpr int ORNAMENTS_PALETTE = 3;
    static constexpr int GUITAR_PALETTE = 5;
    static constexpr int JAZZ_PALETTE = 7;
    static constexpr int INSERT_TOOL = 1;
    // The jazz wave item and its glyphs by the wave index.
    static constexpr int JAZZ_WAVE_ITEM = 12;
    static constexpr std::uint16_t JAZZ_WAVE_GLYPHS[] = { 0xEAB4, 0xEAB5, 0xEAB8, 0xEAB9, 0xEABA, 0xEABB, 0xEAAA };
    // Ornaments from this item on are drawn at this size.
    static constexpr int SMALL_ORNAMENT_ITEM = 8;
    static constexpr int SMALL_ORNAMENT_SIZE = 15;
    // A staff step in the marks' offset units (hundredths of a space).
    static constexpr int HUNDREDTHS_PER_STEP = 50;

    // Begins on gScore with the pressed note or rest (null: none) and
    // attaches the mark to it.
    explicit CMarkTool (CScoreItem* pressed);

    // The rectangle, or the mark moved around its note.
    void OnMouseDrag (TDragInfo& drag) override;
    // The selection by the rectangle, a free symbol for a click on empty
    // paper, or the attached mark kept.
    void OnMouseUp (TDragInfo& drag) override;

    // The mark code of the palette's current item: ornaments, articulations
    // and jazz items by their palette rows; -1 for other palettes.
    static int CurrentMarkCode();

    TNoteMark* m_pMark = nullptr;

private:
    // View units as hundredths of the pressed staff's space.
    int HundredthsOfView (int view) const;
    // The mark appended to the note (a mark it has already stays).
    void AttachMark (CBarItem& note);
    // The mark as a free symbol at the press; false when the palette has none.
    bool InsertFreeSymbol();
};
