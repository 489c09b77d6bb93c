#include "app/ViewCommands.h"

#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "render/UiNameTables.h"
#include "ui/graphic/CTrackViewPort.h"

const std::array<int, 15> gZoomLevels = { 10, 25, 50, 65, 75, 85, 100, 125, 150, 200, 250, 300, 400, 500, 800 };

namespace
{

    // Whether the view item is ticked.
    bool IsViewTicked (int id, const TCommandContext& c)
    {
        const bool score = c.hasScore;

        if (id >= CMD_VIEW_ZOOM_FIRST && id <= CMD_VIEW_ZOOM_LAST)
        {
            const int level = gZoomLevels[static_cast<std::size_t> (id - CMD_VIEW_ZOOM_FIRST)];

            if (! score)
                return level == 100;

            return (c.linearView ? c.linearZoom : c.pageZoom) == level;
        }

        if (id > CMD_ALL_VOICES && id <= CMD_SHOW_VOICE_LAST)
            return score && ! c.allVoices && c.voice == id - CMD_ALL_VOICES - 1;

        switch (id)
        {
            case CMD_PAGE_VIEW: return ! score || ! c.linearView;
            case CMD_LINEAR_VIEW: return score && c.linearView;
            case CMD_HORIZONTAL_PAGES: return ! score || (c.pageArrangement == 0 && c.fitMode == 0);
            case CMD_VERTICAL_PAGES: return score && c.pageArrangement == 1 && c.fitMode == 0;
            case CMD_ALL_VOICES: return ! score || c.allVoices;
            default: break;
        }

        if (id >= CMD_FIT_PAGE_WIDTH && id <= CMD_FIT_VIEW)
            return score && c.fitMode == id - CMD_FIT_PAGE_WIDTH + 1;

        return false;
    }

    // Whether the view item is enabled: the view kinds, page arrangements and
    // zoom levels need the score area, the others a score.
    bool IsViewEnabled (int id, const TCommandContext& c)
    {
        const bool needsArea = id == CMD_PAGE_VIEW || id == CMD_LINEAR_VIEW || id == CMD_HORIZONTAL_PAGES
                               || id == CMD_VERTICAL_PAGES || (id >= CMD_VIEW_ZOOM_FIRST && id <= CMD_VIEW_ZOOM_LAST);
        // Outside the score's view the zoom steps move the track view's zoom,
        // which stops at its ends.
        if (c.hasScore && c.trackViewZoom > 0 && (id == CMD_ZOOM_IN || id == CMD_ZOOM_OUT))
            return id == CMD_ZOOM_IN ? c.trackViewZoom < CTrackViewPort::MAX_ZOOM : c.trackViewZoom > CTrackViewPort::MIN_ZOOM;
        return c.hasScore && (! needsArea || c.scoreAreaShown);
    }

    // The navigation commands.
    constexpr int NAV_PREVIOUS_NOTE = 0x3700, NAV_NEXT_NOTE = 0x3701, NAV_NOTE_ABOVE = 0x3702,
                  NAV_NOTE_BELOW = 0x3703, NAV_PREVIOUS_MEASURE = 0x3704, NAV_NEXT_MEASURE = 0x3705,
                  NAV_START_OF_SCORE = 0x3706, NAV_PREVIOUS_PAGE = 0x3709, NAV_PREVIOUS_CLOCK = 0x370A,
                  NAV_NEXT_CLOCK = 0x370B;

    // Whether the transport runs: playing or recording.
    bool IsTransportRunning (const TCommandContext& c)
    {
        return c.playing || c.playState != 0;
    }

    // Whether a transport command has something to do. A running transport
    // stops at any of them; a still one rewinds a cursor that is not at the
    // first measure's start already, and Quantize chooses the quantize
    // value, both on a score with tracks and measures; Stop has nothing to
    // stop. The insert and eraser tools and step input wait for the full
    // score while a part is shown: a part's copy of the music is built
    // again at each showing. The other transport commands are always
    // enabled.
    bool IsTransportEnabled (int id, const TCommandContext& c)
    {
        if (id == CMD_PENCIL_TOOL || id == CMD_ERASER_TOOL)
            return ! c.scoreIsPart;

        // Step input enters with the insert tool; on a part it can only be
        // switched off.
        if (id == CMD_STEP_INPUT)
            return ! c.scoreIsPart || c.stepInput;

        if (id != CMD_REWIND && id != CMD_STOP && id != CMD_QUANTIZE)
            return true;

        if (! c.hasScore)
            return false;

        if (IsTransportRunning (c))
            return true;

        const bool playable = c.scoreTracks > 0 && c.scoreBars > 0;

        switch (id)
        {
            case CMD_REWIND: return playable && (c.currentBar != 0 || c.currentClock != c.firstBarPickupGap);
            case CMD_QUANTIZE: return playable;
            default: return false;
        }
    }

    // Whether a navigation command has somewhere to go from the cursor: the
    // note steps a note or rest, the measure steps a measure before or
    // after, the clock steps a clock before the score's start or after its
    // end, the start of the score and the previous page a cursor or view
    // that is not at the start already.
    bool IsNavigationEnabled (int id, const TCommandContext& c)
    {
        if (! c.hasMainScore || ! c.IsStill())
            return false;

        const bool lastBar = c.currentBar >= c.scoreBars - 1;
        const bool atStart = c.currentTrack == 0 && c.currentStaff == 0 && c.currentBar == 0 && c.currentHPos == 0
                             && c.viewAtOrigin;

        switch (id)
        {
            case NAV_PREVIOUS_NOTE: return c.notePrevious;
            case NAV_NEXT_NOTE: return c.noteNext;
            case NAV_NOTE_ABOVE: return c.noteAbove;
            case NAV_NOTE_BELOW: return c.noteBelow;
            case NAV_PREVIOUS_MEASURE: return c.currentBar > 0;
            case NAV_NEXT_MEASURE: return c.currentBar >= 0 && ! lastBar;
            case NAV_START_OF_SCORE: return ! atStart;
            case NAV_PREVIOUS_PAGE: return c.currentPage > 0 || ! atStart;
            case NAV_PREVIOUS_CLOCK: return c.currentBar > 0 || c.currentClock > 0;
            case NAV_NEXT_CLOCK: return c.currentBar >= 0 && (! lastBar || c.currentClock + 1 < c.currentBarLength);
            default: return true;
        }
    }

    // Whether the id lies in the block of a literal category.
    bool IsInCategory (int id, const char* category)
    {
        return FindCommandRow (id) != nullptr && GetCommandCategory (id, {}) == category;
    }
}

// The table's row, enabled and ticked from the shown score.
void DescribeViewCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                          juce::ApplicationCommandInfo& info)
{
    if (! IsInCategory (id, "View"))
        return;

    FillCommandRow (id, menuNames, info);
    info.setActive (IsViewEnabled (id, context));
    info.setTicked (IsViewTicked (id, context));
}

// The table's row, enabled where it has something to do; the mouse tool
// in use and the two step-entry switches while on are ticked.
void DescribeToolCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                          juce::ApplicationCommandInfo& info)
{
    if (! IsInCategory (id, "Transport") && ! IsInCategory (id, "Tool Panels"))
        return;

    FillCommandRow (id, menuNames, info);
    info.setActive (IsTransportEnabled (id, context));

    if (id == CMD_STEP_INPUT)
        info.setTicked (context.stepInput);
    else if (id == CMD_ADD_ARTICULATION)
        info.setTicked (context.addArticulation);
    else if (const int tool = GetToolOfCommand (id); tool >= 0)
        info.setTicked (context.tool == tool);
}

// The table's row, enabled with a still main score where the command has
// somewhere to go.
void DescribeNavigationCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                                juce::ApplicationCommandInfo& info)
{
    if (! IsInCategory (id, "Navigation"))
        return;

    FillCommandRow (id, menuNames, info);
    info.setActive (IsNavigationEnabled (id, context));
}

// Nothing before the tool panel exists; then the palette's name (the
// table's for an item the palettes do not name), the block's category and
// the keys.
void DescribePaletteCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                             juce::ApplicationCommandInfo& info)
{
    if (! IsPaletteCommand (id) || ! context.toolPanel)
        return;

    FillCommandRow (id, menuNames, info);
    auto name = GetPaletteItemName (id);

    if (name.isEmpty())
        if (const auto* row = FindCommandRow (id))
            name = row->name;

    info.shortName = TRANS (name);
    info.description = info.shortName;
    info.categoryName = GetCommandCategory (id, menuNames);
    info.flags = 0;
}

// The whole table.
std::span<const int> GetZoomLevels()
{
    return gZoomLevels;
}

// The palette blocks and the two metakeys.
bool IsPaletteCommand (int id)
{
    return (id >= CMD_PALETTE_FIRST && id <= CMD_PALETTE_LAST) || id == CMD_EXPRESSIONS_KEY
        || id == CMD_ARTICULATIONS_KEY;
}

// The tool numbers of TToolState::m_tool.
int GetToolOfCommand (int id)
{
    switch (id)
    {
        case CMD_SELECTION_TOOL: return 0;
        case CMD_PENCIL_TOOL: return 1;
        case CMD_ERASER_TOOL: return 2;
        case CMD_SCALE_TOOL: return 3;
        case CMD_HAND_TOOL: return 4;
        case CMD_ZOOM_TOOL: return 5;
        default: return -1;
    }
}
