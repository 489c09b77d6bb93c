#include "app/FileCommands.h"

#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "commands/FileMenuDispatch.h"

namespace
{
    // "n " and the text, n counted from 1.
    juce::String NumberedName (int index, const juce::String& text)
    {
        return juce::String (index + 1) + " " + text;
    }

    // An Append item needs another open score at its place, a recent item
    // a file at its place in the list; the other items always have theirs.
    bool HasSomethingToOpen (int id, const TCommandContext& context)
    {
        if (id >= CMD_APPEND_FIRST && id <= CMD_APPEND_LAST)
        {
            const int index = id - CMD_APPEND_FIRST;
            return index < context.openScores && index != context.currentScore;
        }

        if (id >= CMD_RECENT_FIRST && id <= CMD_RECENT_LAST)
            return id - CMD_RECENT_FIRST < context.recentFiles.size();

        return true;
    }

    // The state the File block's enabling rules read.
    TFileCommandState FileStateOf (const TCommandContext& context)
    {
        TFileCommandState state;
        state.hasScore = context.hasScore;
        state.openScores = context.openScores;
        state.writing = context.writingScore;
        state.autoSaving = context.autoSaving;
        state.playing = context.playing;
        state.printing = context.printing;
        state.modified = context.scoreModified;
        state.hasFile = context.scoreFilePath.isNotEmpty();
        state.parts = context.scoreParts;
        state.tracks = context.scoreTracks;
        return state;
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

    // A picture goes into the shown score's pages: not a part's, which the
    // next showing builds again from the main score.
    const bool partRefuses = id == CMD_LOAD_IMAGE && context.scoreIsPart;
    info.setActive (IsFileCommandEnabled (id, FileStateOf (context)) && HasSomethingToOpen (id, context) && ! partRefuses);
}
