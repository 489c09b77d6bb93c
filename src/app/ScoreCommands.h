#pragma once

#include "app/TCommandContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The describers of the Score block (0x2200-0x22FF), the Tracks block
// (0x2300-0x23FF) and the Measures block (0x2400-0x24FF), on the shown
// score: the page commands need the page view, the track-set items are
// named after the main score's sets (All Tracks ticked while no set hides a
// track), Clear All Solo and Mutes needs a soloed or muted track, the break
// items tick the current measure's break. An id outside the block's table
// leaves the description as it is.
void DescribeScoreCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                           juce::ApplicationCommandInfo& info);
void DescribeTracksCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                            juce::ApplicationCommandInfo& info);
void DescribeMeasuresCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                              juce::ApplicationCommandInfo& info);
