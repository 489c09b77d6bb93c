#include "app/WindowCommands.h"

#include "app/CommandIds.h"
#include "app/CommandTable.h"

// The settings need a still program, the export a still score with tracks.
void DescribeAudioCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                           juce::ApplicationCommandInfo& info)
{
    if (! FillMenuCommandRow (id, MENU_AUDIO, menuNames, info))
        return;

    if (id == CMD_EXPORT_AUDIO)
        info.setActive (context.hasScore && context.IsStill() && context.scoreTracks > 0);
    else
        info.setActive (context.IsStill());
}

// Open scores by name, an item without its score disabled; panels and
// floating windows by their state.
void DescribeWindowsCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                             juce::ApplicationCommandInfo& info)
{
    if (! FillMenuCommandRow (id, MENU_WINDOWS, menuNames, info))
        return;

    if (id >= CMD_SCORE_FIRST && id <= CMD_SCORE_LAST)
    {
        const int index = id - CMD_SCORE_FIRST;
        const bool named = ! context.keyBindingsOpen && index < context.openScores
                           && index < context.openScoreNames.size();
        info.shortName = named && context.openScoreNames[index].isNotEmpty()
                             ? context.openScoreNames[index]
                             : TRANS ("Score") + " " + juce::String (index + 1);
        info.description = info.shortName;
        info.setActive (context.IsStill() && index < context.openScores);
        info.setTicked (named && index == context.currentScore);
        return;
    }

    info.setActive (context.hasScore);

    // Score and part switch only where there is a part to switch to.
    if (id == CMD_PARTS_VIEW)
        info.setActive (context.hasScore && (context.scoreIsPart || context.scoreParts > 1));

    if (id == CMD_KEYBOARD_WINDOW)
        info.setTicked (context.keyboardVisible);
    else if (id == CMD_VIDEO_WINDOW)
        info.setTicked (context.videoVisible);
    else if (id == CMD_PAGE_LINEAR_VIEW)
        info.setTicked (context.hasScore && context.linearView);
    else if (id == CMD_PARTS_VIEW)
        info.setTicked (context.hasScore && context.scoreIsPart);
    else
        info.setTicked (context.panelsOn.contains (id));
}

// The application's name in the three names; always enabled.
void DescribeHelpCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                          juce::ApplicationCommandInfo& info)
{
    if (! FillMenuCommandRow (id, MENU_HELP, menuNames, info))
        return;

    if (id == CMD_ABOUT)
        info.shortName = TRANS ("About") + " " + context.appName;
    else if (id == CMD_QUICK_HELP)
        info.shortName = context.appName + " " + TRANS ("Quick Help");
    else if (id == CMD_CHINA_HELP)
        info.shortName = context.appName + " " + TRANS ("China Help");
}
