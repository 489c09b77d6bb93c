#pragma once

#include "app/TCommandContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The describer of the Edit block (0x2100-0x21FF), on the main score: the
// Undo and Redo names with the task they act on, and the enabled states of
// the clipboard, selection, find, visibility, playback and nudge commands.
// Only Edit MIDI Data is ever ticked. An id outside the block's table leaves
// the description as it is.
void DescribeEditCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                          juce::ApplicationCommandInfo& info);
