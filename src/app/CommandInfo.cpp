#include "app/CommandInfo.h"

#include "app/CommandAnswers.h"
#include "app/CommandTable.h"
#include "app/EditCommands.h"
#include "app/FileCommands.h"
#include "app/NotesCommands.h"
#include "app/OptionsCommands.h"
#include "app/ScoreCommands.h"
#include "app/ViewCommands.h"
#include "app/WindowCommands.h"

namespace
{
    using TDescriber = void (*) (int, const TCommandContext&, const juce::StringArray&, juce::ApplicationCommandInfo&);

    // The describers of the ten menu blocks, by menu index.
    const TDescriber kMenuDescribers[] = {
        DescribeFileCommand,  DescribeEditCommand,    DescribeScoreCommand, DescribeTracksCommand,
        DescribeMeasuresCommand, DescribeNotesCommand, DescribeOptionsCommand, DescribeAudioCommand,
        DescribeWindowsCommand, DescribeHelpCommand,
    };
}

namespace
{
    // Hands the id to the describer of its block; a menu command whose
    // dialog is not installed stays disabled.
    void DescribeByBlock (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                          juce::ApplicationCommandInfo& info)
    {
        const int menu = GetCommandMenuIndex (id);

        static_assert (std::size (kMenuDescribers) == NUM_MENUS);

        if (menu >= 0 && menu < NUM_MENUS)
        {
            kMenuDescribers[menu] (id, context, menuNames, info);
            if (! HasCommandAnswer (id))
                info.setActive (false);
            return;
        }

        if (IsPaletteCommand (id))
        {
            DescribePaletteCommand (id, context, menuNames, info);
            return;
        }

        DescribeViewCommand (id, context, menuNames, info);
        DescribeToolCommand (id, context, menuNames, info);
        DescribeNavigationCommand (id, context, menuNames, info);
    }
}

// The block's description; a registered command that its block could not
// name (a palette command while there is no tool panel) keeps its table
// row's name, category and keys and is disabled, so that it is never
// registered, listed or shown without a name, nor carried out.
void DescribeCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                      juce::ApplicationCommandInfo& info)
{
    DescribeByBlock (id, context, menuNames, info);

    if (info.shortName.isEmpty() && FindCommandRow (id) != nullptr)
    {
        FillCommandRow (id, menuNames, info);
        info.setActive (false);
    }
}
