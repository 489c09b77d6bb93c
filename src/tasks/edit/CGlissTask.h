#pragma once

// "Add Glissando" (9590 straight, 9591 wavy, from the Notes menu): a
// glissando from the earlier of two selected notes to the later one (a
// single selected note joins the next note of its staff and voice in its
// measure), from and to the selected head of a chord. The heads carry the
// glissando's start and end marks; the selection is cleared. Fewer than two
// notes add nothing, and nothing is filed.

#include "tasks/core/CCruise.h"

struct CGlissando;

class CGlissTask : public CCruise
{
public:
    static constexpr int WAVY_COMMAND = 9591;
    // The offsets of a new glissando: start h, end h and end v.
    static constexpr int START_H_OFFSET = 175;
    static constexpr int END_H_OFFSET = -50;
    static constexpr int END_V_OFFSET = 50;
    static constexpr int LINE_THICKNESS = 16;
    static constexpr int FONT_SIZE = 12;

    // Collects the notes, then joins the first two.
    void DoIt() override;
    // The first note met and the last one.
    void DoItem() override;

    CBarItem* m_pFirstNote = nullptr;
    CBarItem* m_pLastNote = nullptr;
    CTrkBar* m_pFirstTrkBar = nullptr;
    CTrkBar* m_pLastTrkBar = nullptr;
};
