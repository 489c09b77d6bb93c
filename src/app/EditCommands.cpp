#include "app/EditCommands.h"

#include "app/CommandIds.h"
#include "app/CommandTable.h"

namespace
{
    // The select-by-kind commands, Notes to Pedal Off.
    constexpr int SELECT_BY_KIND_FIRST = 0x2135;
    constexpr int SELECT_BY_KIND_LAST = 0x2143;
    // "Match Hairpin Values" acts on selected hairpins only.
    constexpr int MATCH_HAIRPIN_VALUES = 0x2175;

    // "Copy" takes the shown score's selection and edits nothing.
    constexpr int EDIT_COPY = 0x2111;

    // Main score shown and still: the ground of the Edit commands that edit.
    // An edit of a part score's copy of the music would stay in that copy,
    // which the next showing of the part builds again from the main score,
    // and would never reach the list Edit > Undo works on.
    bool CanEditMain (const TCommandContext& context)
    {
        return context.hasMainScore && context.IsStill() && ! context.mainIsPart && ! context.scoreIsPart;
    }

    // Whether the command may run now.
    bool IsEditCommandEnabled (int id, const TCommandContext& context)
    {
        const bool selected = CanEditMain (context) && context.selectedItems > 0;
        const bool clipboard = CanEditMain (context) && context.clipboardHasData;
        const bool full = context.hasMainScore && context.IsStill() && context.mainTracks > 0 && context.mainBars > 0;

        // Select None has nothing to take away from an empty selection.
        if (id == CMD_SELECT_NONE)
            return full && context.selectedItems > 0;

        // Select by kind: only where it would change the selection.
        if (id >= SELECT_BY_KIND_FIRST && id <= SELECT_BY_KIND_LAST)
            return full && (context.selectByKindEffects & (1u << (id - SELECT_BY_KIND_FIRST))) != 0;

        if (id >= CMD_SELECT_ALL && id <= CMD_FIND_NEXT)
            return full;

        // A nudge moves the selected items; with none (or while pitches
        // are redone, or on a part, whose notes are the main score's) it
        // steps to the neighbouring note, where there is one.
        if (id >= CMD_NUDGE_LEFT && id <= CMD_NUDGE_DOWN)
        {
            const bool steps[] = { context.notePrevious, context.noteNext, context.noteAbove, context.noteBelow };
            return context.hasMainScore && context.IsStill()
                && ((context.scoreSelectedItems > 0 && ! context.redoPitches && ! context.scoreIsPart)
                    || steps[id - CMD_NUDGE_LEFT]);
        }

        // While a part is shown, its own selection is what is copied.
        if (id == EDIT_COPY)
            return context.hasMainScore && context.IsStill()
                && (context.scoreIsPart ? context.scoreSelectedItems : context.selectedItems) > 0;

        switch (id)
        {
            case CMD_UNDO:
                return context.hasMainScore && context.IsStill() && context.undoPosition > 0;
            case CMD_REDO:
                return context.hasMainScore && context.IsStill() && context.undoPosition < context.undoTasks;
            case CMD_PASTE:
            case CMD_MERGE:
            case CMD_PASTE_AS_CUE:
            case CMD_PASTE_SPECIAL:
                return clipboard;
            case CMD_REPEAT_LAST:
                return selected && context.lastCommand != -1;
            case CMD_OPEN_INSPECTOR:
                return context.hasMainScore && context.IsStill() && context.selectedItems == 1
                    && context.firstSelectedHasInspector;
            case CMD_EDIT_MIDI_DATA:
                return full;
            case MATCH_HAIRPIN_VALUES:
                return selected && context.selectedHairpin;
            default:
                return selected;
        }
    }
}

// The table's row, the Undo and Redo names, the enabled state and the tick
// of Edit MIDI Data.
void DescribeEditCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                          juce::ApplicationCommandInfo& info)
{
    if (! FillMenuCommandRow (id, MENU_EDIT, menuNames, info))
        return;

    if (context.hasMainScore && context.IsStill())
    {
        if (id == CMD_UNDO)
            info.shortName = context.undoText;
        else if (id == CMD_REDO)
            info.shortName = context.redoText;
    }

    info.setActive (IsEditCommandEnabled (id, context));
    info.setTicked (id == CMD_EDIT_MIDI_DATA && context.editMidiData);
}
