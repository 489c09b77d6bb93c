#include "app/FileCommands.h"

#include "app/CommandIds.h"
#include "app/CommandTable.h"

namespace
{
    // Fewer than four scores are open and nothing plays, writes or prints.
    bool CanOpenMore (const TCommandContext& context)
    {
        return context.openScores < 4 && context.IsQuietPrint();
    }

    // A score is shown and nothing plays, writes or prints.
    bool CanSave (const TCommandContext& context)
    {
        return context.hasScore && context.IsQuietPrint();
    }

    // As CanSave, for a score with at least one track.
    bool CanExport (const TCommandContext& context)
    {
        return CanSave (context) && context.scoreTracks > 0;
    }

    // "n " and the text, n counted from 1.
    juce::String NumberedName (int index, const juce::String& text)
    {
        return juce::String (index + 1) + " " + text;
    }

    // Whether the command may run now.
    bool IsFileCommandEnabled (int id, const TCommandContext& context)
    {
        if (id >= CMD_APPEND_FIRST && id <= CMD_APPEND_LAST)
            return context.hasScore && context.openScores > 0;

        if (id >= CMD_RECENT_FIRST && id <= CMD_RECENT_LAST)
            return CanOpenMore (context);

        switch (id)
        {
            case CMD_NEW:
            case CMD_OPEN:
            case CMD_IMPORT:
                return CanOpenMore (context);
            case CMD_CLOSE:
                return context.hasScore && context.IsQuiet();
            case CMD_SAVE:
            case CMD_SAVE_AS:
                return CanSave (context);
            case CMD_REVERT:
                return context.hasScore && context.scoreModified && context.scoreFilePath.isNotEmpty();
            case CMD_EXPORT_MIDI:
            case CMD_EXPORT_MUSICXML:
            case CMD_LOAD_IMAGE:
            case CMD_SAVE_AS_IMAGE:
            case CMD_PRINT:
                return CanExport (context);
            case CMD_EXTRACT_PARTS:
                return context.hasScore && context.scoreParts > 0;
            case CMD_QUIT:
                return context.IsQuiet();
            default:
                return false;
        }
    }
}

// The table's row, the numbered names of the Append and recent items, and
// the enabled state.
void DescribeFileCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                          juce::ApplicationCommandInfo& info)
{
    if (! FillMenuCommandRow (id, MENU_FILE, menuNames, info))
        return;

    if (id >= CMD_APPEND_FIRST && id <= CMD_APPEND_LAST)
    {
        const int index = id - CMD_APPEND_FIRST;

        if (index < context.openScoreNames.size())
        {
            info.shortName = NumberedName (index, context.openScoreNames[index]);
            info.description = TRANS ("Append score");
        }
    }
    else if (id >= CMD_RECENT_FIRST && id <= CMD_RECENT_LAST)
    {
        const int index = id - CMD_RECENT_FIRST;

        if (index < context.recentFiles.size())
        {
            info.shortName = NumberedName (index, juce::File::createFileWithoutCheckingPath (
                                                      context.recentFiles[index]).getFileName());
            info.description = TRANS ("Recent scores");
        }
    }

    info.setActive (IsFileCommandEnabled (id, context));
}
