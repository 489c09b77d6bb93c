#pragma once

#include "app/TCommandContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Describes any command id through the describer of its block. An id that
// no describer knows leaves the description as it is.
void DescribeCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                      juce::ApplicationCommandInfo& info);
