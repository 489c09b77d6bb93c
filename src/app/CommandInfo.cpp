#include "app/CommandInfo.h"

#include "app/CommandTable.h"
#include "app/EditCommands.h"
#include "app/FileCommands.h"

// Hands the id to the describer of its block.
void DescribeCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                      juce::ApplicationCommandInfo& info)
{
    switch (GetCommandMenuIndex (id))
    {
        case 0:
            DescribeFileCommand (id, context, menuNames, info);
            break;
        case 1:
            DescribeEditCommand (id, context, menuNames, info);
            break;
        default:
            FillCommandRow (id, menuNames, info);
            break;
    }
}
