#pragma once

#include "app/TCommandContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The describer of the Options block (0x2600-0x26FF): every switch is
// enabled with a still, shown score (Edit Key Commands and Preferences...
// always) and ticked from its preference, the shown score's flag or the
// global it mirrors, also while it is disabled. An id outside the block's
// table leaves the description as it is.
void DescribeOptionsCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                             juce::ApplicationCommandInfo& info);
