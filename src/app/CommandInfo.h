#pragma once

#include "app/TCommandContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Describes any command id: the File and Edit blocks through their
// describers, every other registered id by its table row (name,
// description, category, default keys, enabled). An id that no table knows
// leaves the description as it is.
void DescribeCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                      juce::ApplicationCommandInfo& info);
