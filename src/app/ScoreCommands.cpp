#include "app/ScoreCommands.h"

#include "app/CommandIds.h"
#include "app/CommandTable.h"

namespace
{

    // Break kinds of a measure.
    constexpr int BREAK_PAGE = 1;
    constexpr int BREAK_SYSTEM = 2;

    // A score is shown with tracks and measures and nothing plays.
    bool IsFullAndStill (const TCommandContext& context)
    {
        return context.hasScore && context.IsStill() && context.scoreTracks > 0 && context.scoreBars > 0;
    }

    // The ground of the Tracks commands and the measure edits: a full, still
    // main score.
    bool CanEditScore (const TCommandContext& context)
    {
        return IsFullAndStill (context) && ! context.scoreIsPart;
    }

}

// The page commands need the page view; the score styles do not.
void DescribeScoreCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                           juce::ApplicationCommandInfo& info)
{
    if (! FillMenuCommandRow (id, MENU_SCORE, menuNames, info))
        return;

    if (id == CMD_LOAD_SCORE_STYLE || id == CMD_SAVE_SCORE_STYLE)
    {
        info.setActive (CanEditScore (context));
        return;
    }

    // A score keeps its only page.
    const bool pageOk = CanEditScore (context) && ! context.linearView;
    info.setActive (pageOk && (id != CMD_DECREASE_SYSTEMS || context.pageSystems != 1)
                    && (id != CMD_DELETE_PAGE || context.scorePages > 1));
}

// The solo and mute ticks of the current track, Clear All Solo and Mutes
// while a track is soloed or muted, All Tracks ticked while no set hides a
// track, and the track-set names.
void DescribeTracksCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                           juce::ApplicationCommandInfo& info)
{
    if (! FillMenuCommandRow (id, MENU_TRACKS, menuNames, info))
        return;

    const bool trackOk = CanEditScore (context);

    if (id > CMD_ALL_TRACKS && id <= CMD_TRACK_SET_LAST)
    {
        const int set = id - CMD_ALL_TRACKS;
        // A set stored without a name is shown by its number.
        const bool exists = context.hasMainScore && set <= context.trackSetNames.size();
        const bool named = exists && context.trackSetNames[set - 1].isNotEmpty();
        info.shortName = named ? context.trackSetNames[set - 1] : TRANS ("Track Set") + " " + juce::String (set);
        info.description = info.shortName;
        info.setActive (trackOk && exists);
        return;
    }

    switch (id)
    {
        case CMD_INSERT_TRACK:
            info.setActive (context.hasScore && context.IsStill() && ! context.scoreIsPart);
            break;
        case CMD_EXPLODE_TRACK:
            info.setActive (trackOk && context.selectedTrackCount == 1);
            break;
        case CMD_CLEAR_SOLO_AND_MUTES:
            info.setActive (trackOk && context.anyTrackSoloedOrMuted);
            break;
        default:
            info.setActive (trackOk);
            break;
    }

    // All Tracks is the track-set choice in force while no set hides a track.
    info.setTicked ((id == CMD_SOLO_TRACK && trackOk && context.trackSoloed)
                    || (id == CMD_MUTE_TRACK && trackOk && context.trackMuted)
                    || (id == CMD_ALL_TRACKS && context.hasScore && ! context.anyTrackHidden));
}

// Measure edits need a main score, the break and measure-number commands
// take a part too; the break items tick the current measure's break; the
// Breaks title is never a command.
void DescribeMeasuresCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                              juce::ApplicationCommandInfo& info)
{
    if (! FillMenuCommandRow (id, MENU_MEASURES, menuNames, info))
        return;

    const bool edit = CanEditScore (context);
    const bool layout = IsFullAndStill (context);
    const bool lastSystem = context.hasSystem && context.systemIsLast;

    switch (id)
    {
        case CMD_BREAKS:
            // Only the title of the Breaks sub-menu: nothing to perform.
            info.setActive (false);
            break;
        // The breaks and measure numbers of a part are kept in the main
        // score, their steps filed on its list.
        case CMD_MAKE_SYSTEM:
        case CMD_SYSTEM_BREAK:
        case CMD_PAGE_BREAK:
        case CMD_MEASURE_NUMBERS:
            info.setActive (layout);
            break;
        // Measures moved between systems and locked spacing would stay in
        // a part's own copy, which its next showing builds again: these
        // wait for the full score.
        case CMD_INCREASE_MEASURES:
        case CMD_LOCK_MEASURES:
        case CMD_UNLOCK_MEASURES:
            info.setActive (edit);
            break;
        case CMD_DECREASE_MEASURES:
            // The last system gives its last measure to a new system; a
            // system of one measure has none to give.
            info.setActive (edit && ! (context.hasSystem && context.systemBars <= 1));
            break;
        // The linear view shows one system: nothing to split or combine.
        case CMD_COMBINE_SYSTEMS:
            info.setActive (edit && ! context.linearView && ! lastSystem);
            break;
        case CMD_SPLIT_SYSTEM:
            info.setActive (edit && ! context.linearView
                            && ! (context.hasSystem && context.currentBar == context.systemFirstBar + context.systemBars - 1));
            break;
        // A measure that is exactly full leaves Rebar nothing to deal out.
        case CMD_REBAR:
            info.setActive (edit && context.rebarHasWork);
            break;
        case CMD_HIDE_REDUNDANT_RESTS:
            info.setActive (context.hasScore && context.IsStill() && ! context.scoreIsPart
                            && (edit || context.selectedTrackCount > 0));
            break;
        default:
            info.setActive (edit);
            break;
    }

    // An ossia the current measure shows is removed by its item.
    if ((id == CMD_OSSIA_ABOVE && context.ossiaAbove) || (id == CMD_OSSIA_BELOW && context.ossiaBelow))
    {
        const bool above = id == CMD_OSSIA_ABOVE;
        info.shortName = above ? TRANS ("Remove Ossia Above Staff") : TRANS ("Remove Ossia Below Staff");
        info.description = above ? TRANS ("Removes ossia above staff") : TRANS ("Removes ossia below staff");
    }

    info.setTicked ((id == CMD_SYSTEM_BREAK && layout && context.currentBreak == BREAK_SYSTEM)
                    || (id == CMD_PAGE_BREAK && layout && context.currentBreak == BREAK_PAGE));
}
