#include "ui/palettes/PaletteCommands.h"

#include "commands/CommandRouter.h"
#include "commands/TOpenScoreList.h"
#include "model/score/CScore.h"
#include "notation/TToolState.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CAddTupletTask.h"
#include "ui/dialogs/PaletteKeyInsertion.h"
#include "ui/palettes/CNoteTools.h"

namespace
{
    constexpr int EXPRESSIONS_KEY_COMMAND = 0x3600;
    constexpr int ARTICULATIONS_KEY_COMMAND = 0x3601;
    constexpr int FIRST_NOTE_COMMAND = 0x5000;
    constexpr int LAST_NOTE_TOOL_COMMAND = 0x5016;
    constexpr int TOGGLE_REST_COMMAND = 0x5063;
    constexpr int FIRST_TUPLET_PRESET = 0x50C8;
    constexpr int LAST_TUPLET_PRESET = 0x50CF;
    constexpr int PALETTE_FIRST_DYNAMIC = 0x5600;
    constexpr int PALETTE_BLOCK_SIZE = 0x100;

    // The command blocks whose offset is a cell of a box: first id, kind.
    constexpr std::pair<int, int> CELL_BLOCKS[] = {
        { 0x5000, CToolBox::NOTES_KIND },     { 0x5100, CToolBox::GROUPS_KIND },
        { 0x5200, CToolBox::ORNAMENTS_KIND }, { 0x5300, CToolBox::ARTICULATIONS_KIND },
        { 0x5400, CToolBox::JAZZ_KIND },      { 0x5500, CToolBox::GUITAR_KIND },
    };

    bool IsTupletPreset (int id)
    {
        return id >= FIRST_TUPLET_PRESET && id <= LAST_TUPLET_PRESET;
    }

    // The insert tool on the note box, for the note ids (values, dots,
    // tuplet, grace and the rest switch).
    bool NoteToolTakes (int id)
    {
        const auto& tool = gToolState;
        const bool noteId = (id >= FIRST_NOTE_COMMAND && id <= LAST_NOTE_TOOL_COMMAND) || id == TOGGLE_REST_COMMAND;
        return noteId && tool.m_tool == TToolState::INSERT_TOOL && tool.m_tab == 0 && tool.m_kind == CToolBox::NOTES_KIND;
    }

    // The box of the kind becomes the current box; a cell it has becomes
    // its current cell and the tool.
    void SelectCellOfKind (int kind, int cell)
    {
        CToolBox* box = gToolBoxHost.findBox ? gToolBoxHost.findBox (kind) : nullptr;
        if (box == nullptr)
            return;

        box->repaint();
        if (cell < 0 || cell >= box->m_count)
            return;

        box->SelectCell (cell);
        ActivatePaletteKind (kind);
    }

    // The tuplet cell takes the preset as the last tuplet (a single click,
    // never the dialog).
    void ChooseTupletPreset (int id)
    {
        const int number = id - FIRST_TUPLET_PRESET + 2;
        gClickCount = 1;
        gToolState.m_tupletNum = 0;
        gTupletInfo.top = number;
        gTupletInfo.bottom = GetPresetTupletIn (number);
        SelectCellOfKind (CToolBox::NOTES_KIND, CNoteTools::TUPLET_CELL);
    }

    // The value's rest or the rest's value; a tuplet that was set comes
    // back, since a new value clears it.
    void ToggleRest()
    {
        const int cell = gToolState.m_noteCell;
        const int other = cell < CNoteTools::FIRST_REST_CELL ? cell + CNoteTools::FIRST_REST_CELL
                                                             : cell - CNoteTools::FIRST_REST_CELL;
        const bool hadTuplet = gToolState.m_tupletNum != 0;

        SelectCellOfKind (CToolBox::NOTES_KIND, other);
        if (hadTuplet)
        {
            gClickCount = 1;
            SelectCellOfKind (CToolBox::NOTES_KIND, CNoteTools::TUPLET_CELL);
        }
    }
}

// The key dialog's and the dynamics' ids first; a selection takes every
// other id but the presets unless the note tool is at work.
void DoPaletteCommand (int id)
{
    if (id == EXPRESSIONS_KEY_COMMAND || id == ARTICULATIONS_KEY_COMMAND)
    {
        HandlePaletteKey (id);
        return;
    }

    if (id >= PALETTE_FIRST_DYNAMIC && id < PALETTE_FIRST_DYNAMIC + PALETTE_BLOCK_SIZE)
    {
        DoCommand (gOpenScores, id, -1);
        return;
    }

    if (CSelect::CurrentScoreHasSelection() && ! NoteToolTakes (id) && ! IsTupletPreset (id))
    {
        DoCommand (gOpenScores, id, -1);
        return;
    }

    if (IsTupletPreset (id))
    {
        ChooseTupletPreset (id);
        return;
    }

    if (id == TOGGLE_REST_COMMAND)
    {
        ToggleRest();
        return;
    }

    for (const auto& [first, kind] : CELL_BLOCKS)
    {
        if (id >= first && id < first + PALETTE_BLOCK_SIZE)
        {
            SelectCellOfKind (kind, id - first);
            return;
        }
    }
}

// The host's finder is what every cell command goes through.
bool PaletteBoxesShown()
{
    return static_cast<bool> (gToolBoxHost.findBox);
}

// Duplets and quadruplets in 3, triplets in 2, 8 in 6, 9 in 8, else in 4.
int GetPresetTupletIn (int number)
{
    switch (number)
    {
        case 2:
        case 4: return 3;
        case 3: return 2;
        case 8: return 6;
        case 9: return 8;
        default: return 4;
    }
}

// The selection's branch of DoPaletteCommand needs the command layer's task.
// The other branch chooses what the insert tool puts in, which takes
// nothing on a part (its copy of the music is built again at each
// showing): there only the selection's branch is answered.
bool PaletteCommandAnswered (int id)
{
    if (! PaletteBoxesShown())
        return false;

    if (CSelect::CurrentScoreHasSelection() && ! NoteToolTakes (id) && ! IsTupletPreset (id))
        return HasCommandTask (id);

    return ! InsertToolRefused();
}
