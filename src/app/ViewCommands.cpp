#include "app/ViewCommands.h"

#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "render/UiNameTables.h"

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
        return c.hasScore && (! needsArea || c.scoreAreaShown);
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

// The table's row: always enabled; the two step-entry switches ticked
// while on.
void DescribeToolCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                          juce::ApplicationCommandInfo& info)
{
    if (! IsInCategory (id, "Transport") && ! IsInCategory (id, "Tool Panels"))
        return;

    FillCommandRow (id, menuNames, info);

    if (id == CMD_STEP_INPUT)
        info.setTicked (context.stepInput);
    else if (id == CMD_ADD_ARTICULATION)
        info.setTicked (context.addArticulation);
}

// The table's row, enabled with a still main score.
void DescribeNavigationCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                                juce::ApplicationCommandInfo& info)
{
    if (! IsInCategory (id, "Navigation"))
        return;

    FillCommandRow (id, menuNames, info);
    info.setActive (context.hasMainScore && context.IsStill());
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
