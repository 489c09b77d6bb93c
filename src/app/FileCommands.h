#pragma once

#include "app/TCommandContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The describer of the File block (0x2000-0x20FF): names, keys and the
// enabled state of New, Open..., Close, Save, the imports and exports, the
// Append and recent-file items, Print... and Quit. No File command is ever
// ticked. An id outside the block's table leaves the description as it is.
void DescribeFileCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                          juce::ApplicationCommandInfo& info);
