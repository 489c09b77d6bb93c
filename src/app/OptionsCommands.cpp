/*
 * Builds the menu description of one Options command: the table supplies the row, then the enabled
 * state and the tick are worked out separately from the context. IsOptionTicked does not look at
 * whether the score is still, so a switch can stay ticked while it is greyed.
 */
#include "app/OptionsCommands.h"

#include "app/CommandIds.h"
#include "app/CommandTable.h"

namespace
{

    // Whether the switch is on.
    bool IsOptionTicked (int id, const TCommandContext& c)
    {
        // Ticks that belong to a score are masked with this, so without one they read as off
        // whatever the context's fields hold; the plain preferences still show theirs.
        const bool score = c.hasScore;

        switch (id)
        {
            case 0x2601: return c.prefBeam;
            case 0x2602: return c.prefCorrect;
            case 0x2603: return c.prefSpace;
            case 0x2604: return c.prefRests;
            case 0x2605: return c.prefTranscribe;
            case 0x2606: return c.prefWrap;
            case 0x2607: return c.prefCollisions;
            // Needs a current measure as well as a score: a currentBar of -1 gives no tick.
            case CMD_BEAT_CHART: return score && c.currentBar >= 0 && c.beatChartShown;
            case CMD_SHOW_RULERS: return score && c.showRulers;
            case CMD_SHOW_GRID: return score && c.showGrid;
            case CMD_SHOW_HANDLES: return score && c.showHandles;
            case CMD_SHOW_MARGIN: return score && c.showMargin;
            case CMD_SYMBOLS_IN_COLOUR: return score && c.colourSymbols;
            case CMD_TITLE_HOLDERS: return c.prefTitleHolders;
            case CMD_SHOW_BREAKS: return c.prefBreaks;
            case CMD_INVISIBLE_SYMBOLS: return score && c.showInvisible;
            case CMD_TRACK_VOICE_NAMES: return score && c.prefTrackVoiceNames;
            case CMD_SECONDARY_NAMES: return score && c.prefSecondaryNames;
            case CMD_KEYBOARD_THRU: return c.prefThru;
            case CMD_HOLD_NOTE_VALUES: return c.holdNoteValues;
            case CMD_CLICK_IN_RECORD: return c.prefClickInRecord;
            case CMD_CLICK_IN_PLAY: return c.prefClickInPlay;
            case CMD_CLICK_IN_COUNT_OFF: return c.prefClickInCountOff;
            case CMD_PLAY_REPEATS: return score && c.playRepeats;
            default: break;
        }

        // The play styles are read from the id's offset: CMD_PLAY_AS_RECORDED stands for style 0,
        // the next id for 1, so the ids must keep the order of the styles.
        if (id >= CMD_PLAY_AS_RECORDED && id <= CMD_PLAY_AS_WRITTEN)
            return score && c.playStyle == id - CMD_PLAY_AS_RECORDED;

        return false;
    }
}

// The table's row, the enabled state and the tick, set apart.
void DescribeOptionsCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                             juce::ApplicationCommandInfo& info)
{
    if (! FillMenuCommandRow (id, MENU_OPTIONS, menuNames, info))
        return;

    const bool always = id == CMD_EDIT_KEY_COMMANDS || id == CMD_PREFERENCES;
    info.setActive (always || (context.hasScore && context.IsStill()));
    info.setTicked (IsOptionTicked (id, context));
}
