#pragma once

// "Add Drum Mark": the percussion tool's entries on the selected drum
// notes. "Insert Grace Note" (13582) puts gDrumGraceCount eighth grace
// notes before each note, beamed when there are two or more; the ghost
// note toggle (13584) brackets the head under the mouse; 13585-13590
// attach a circle (U+E83D), a plus (U+E582), the letters "L" (an "R"
// while Alt is held) and "R", and the up and down arrow marks.

#include "tasks/core/CCruise.h"

#include <cstdint>

struct CRawNote;

// How many grace notes "Insert Grace Note" puts before a note; the
// percussion palette sets it.
extern std::int32_t gDrumGraceCount;

// gDrumGraceCount back to 0.
void ResetDrumTaskGlobals();

class CDrumTask : public CCruise
{
public:
    static constexpr int CMD_GRACE = 13582;
    static constexpr int CMD_GHOST = 13584;
    static constexpr int CMD_CIRCLE = 13585;
    static constexpr int CMD_PLUS = 13586;
    static constexpr int CMD_LEFT = 13587;
    static constexpr int CMD_RIGHT = 13588;
    static constexpr int CMD_UP_ARROW = 13589;
    static constexpr int CMD_DOWN_ARROW = 13590;

    // Mark codes and glyphs.
    static constexpr int SYMBOL_MARK = 250;
    static constexpr int UP_ARROW_MARK = 50;
    static constexpr int DOWN_ARROW_MARK = 51;
    static constexpr std::uint16_t CIRCLE_GLYPH = 0xE83D;
    static constexpr std::uint16_t PLUS_GLYPH = 0xE582;

    // The grace notes: record length, scale, sounding length and the
    // distances between them in clocks and slots.
    static constexpr int GRACE_LENGTH = 44;
    static constexpr int GRACE_SCALE = 70;
    static constexpr int GRACE_CLOCKS = 60;
    static constexpr int GRACE_OFFSET_STEP = 30;
    static constexpr int GRACE_SLOT_STEP = 10;

    // The command's change on a selected note.
    void DoItem() override;
    // After grace notes, the measure is spaced and laid out again.
    void EndPass() override;

    // The grace notes before the current note; the walk goes on behind them.
    void AddDrumGraces();

    bool m_bChanged = false;

private:
    // One of the attached marks.
    void AttachMark (CRawNote& note);
};
