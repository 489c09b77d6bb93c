#include "notation/TToolState.h"

#include "model/score/CScore.h"
#include "notation/ToolOptions.h"
#include "render/UiNameTables.h"

#include <algorithm>

namespace
{
    // The tool box kinds whose cells are symbols, and the Symbols tab.
    constexpr int SYMBOLS_TAB = 0;
    constexpr int ARTICULATIONS_KIND = 2;
    constexpr int ORNAMENTS_KIND = 3;
    constexpr int GUITAR_KIND = 5;
    constexpr int JAZZ_KIND = 7;
    constexpr int GRAPHICS_KIND = 9;
    // The palette command blocks of the articulations and ornaments.
    constexpr int FIRST_ORNAMENT_COMMAND = 0x5200;
    constexpr int FIRST_ARTICULATION_COMMAND = 0x5300;
    constexpr int LAST_SYMBOL_COMMAND = 0x54FF;
    // The guitar symbols: groups of eight cells from code 230 on.
    constexpr int FIRST_GUITAR_SYMBOL = 230;
    constexpr int GUITAR_GROUP_SIZE = 8;
    constexpr int LAST_GROUPED_GUITAR_CELL = 25;
    constexpr int FIRST_JAZZ_SYMBOL = 70;
    // The graphics box's symbol text cell and its code.
    constexpr int SYMBOL_TEXT_CELL = 6;
    constexpr int SYMBOL_TEXT_CODE = 250;
}

TToolState gToolState;
void (*gRefreshNoteTools)() = nullptr;

// A part score is one with a parent: the score it was built from.
bool InsertToolRefused()
{
    return gScore != nullptr && gScore->IsPartScore();
}

// Clears the accidental and its cautionary mark, then refreshes the note tool box.
void TToolState::ClearPendingAccidental()
{
    m_accidental = 0;
    m_bCautionary = false;
    if (gRefreshNoteTools != nullptr)
        gRefreshNoteTools();
}

// The spelling goes with every new typed pitch.
void TToolState::SetStepPitch (int pitch, int spelling)
{
    m_stepPitch = std::clamp (pitch, 0, 127);
    m_stepSpelling = spelling;
}

// A fresh tool record and options, and no tool box to refresh.
void ResetToolState()
{
    gToolState = TToolState {};
    gRefreshNoteTools = nullptr;
    ResetToolOptions();
}

// Raw code and variant unless the insert tool works on the Symbols tab.
bool GetCurrentTool (int& code, int& variant)
{
    code = gToolState.m_code;
    variant = gToolState.m_sub;
    if (gToolState.m_tool != TToolState::INSERT_TOOL || gToolState.m_tab != SYMBOLS_TAB)
        return true;
    switch (gToolState.m_kind)
    {
        case ARTICULATIONS_KIND: return MapPaletteCommandToSymbol (FIRST_ARTICULATION_COMMAND + code, code, variant);
        case ORNAMENTS_KIND: return MapPaletteCommandToSymbol (FIRST_ORNAMENT_COMMAND + code, code, variant);
        case JAZZ_KIND: code += FIRST_JAZZ_SYMBOL; break;
        case GUITAR_KIND:
            if (code >= 0 && code <= LAST_GROUPED_GUITAR_CELL)
            {
                variant = code % GUITAR_GROUP_SIZE;
                code = FIRST_GUITAR_SYMBOL + code / GUITAR_GROUP_SIZE;
            }
            break;
        case GRAPHICS_KIND:
            if (code == SYMBOL_TEXT_CELL)
            {
                code = SYMBOL_TEXT_CODE;
                variant = 0;
            }
            break;
        default: break;
    }
    return true;
}

// The code is the row's id in the ornament, articulation or jazz table.
bool MapPaletteCommandToSymbol (int commandId, int& code, int& variant)
{
    const bool symbolRange = commandId >= FIRST_ORNAMENT_COMMAND && commandId <= LAST_SYMBOL_COMMAND;
    const int symbol = symbolRange ? GetPaletteSymbolCode (commandId) : -1;
    if (symbol < 0)
        return false;
    code = symbol;
    variant = 0;
    return true;
}
