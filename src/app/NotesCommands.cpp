#include "app/NotesCommands.h"

#include "app/CommandIds.h"
#include "app/CommandTable.h"

// The table's row, the enabled state and the channel and Redo Pitches ticks.
void DescribeNotesCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                           juce::ApplicationCommandInfo& info)
{
    if (! FillMenuCommandRow (id, MENU_NOTES, menuNames, info))
        return;

    const bool selected = context.hasScore && context.IsStill() && context.scoreSelectedItems > 0;
    // A part score's notes are a copy of the main score's, built again at
    // each showing: an edit of them would be lost there and could not be
    // undone from the main score's list, so the Notes edits wait for the
    // full score.
    const bool noteEdit = selected && ! context.scoreIsPart;

    if (id >= CMD_CHANNEL_DEFAULT && id <= CMD_CHANNEL_LAST)
    {
        const bool notes = noteEdit && context.scoreSelectedNotes > 0;
        info.setActive (notes);
        info.setTicked (notes && context.firstSelectedChannel == id - CMD_CHANNEL_DEFAULT);
        return;
    }

    // Display on / Move to Previous and Next Staff act on two- and
    // three-staff tracks only.
    constexpr int FIRST_STAFF_COMMAND = 0x25A0;
    constexpr int LAST_STAFF_COMMAND = 0x25A3;
    if (id >= FIRST_STAFF_COMMAND && id <= LAST_STAFF_COMMAND)
    {
        info.setActive (noteEdit && context.selectionOnStaffGroup);
        return;
    }

    switch (id)
    {
        case CMD_COMPOSER_TOOLS:
            info.setActive (noteEdit && context.scoreSelectedNotes >= 2);
            break;
        case CMD_REDO_PITCHES:
            info.setActive (noteEdit);
            info.setTicked (context.redoPitches);
            break;
        default:
            info.setActive (noteEdit);
            break;
    }
}
