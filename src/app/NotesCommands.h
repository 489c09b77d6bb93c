#pragma once

#include "app/TCommandContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The describer of the Notes block (0x2500-0x25FF), on the shown score's
// selection: enabled for a selection in a still main score (Direction also
// in a part), the channel items for selected notes, ticked for the first
// selected note's channel; Redo Pitches ticks its mode. An id outside the
// block's table leaves the description as it is.
void DescribeNotesCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                           juce::ApplicationCommandInfo& info);
