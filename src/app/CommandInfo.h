#pragma once

#include "app/TCommandContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Describes any command id through the describer of its block. A registered
// command always gets a name: one its block leaves unnamed keeps its table
// row's and is disabled. An id that no describer knows and the table lacks
// leaves the description as it is.
void DescribeCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                      juce::ApplicationCommandInfo& info);
