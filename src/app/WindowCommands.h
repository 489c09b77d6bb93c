#pragma once

#include "app/TCommandContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The describers of the Audio/MIDI block (0x2800-0x28FF), the Windows block
// (0x2900-0x293F: the open scores by name with the shown one ticked, the
// panels and views ticked as their transport buttons, the floating windows
// as they are visible) and the Help commands (0x2940, 0x2941, 0x0BA4, named
// after the application). An id outside the block's table leaves the
// description as it is.
void DescribeAudioCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                           juce::ApplicationCommandInfo& info);
void DescribeWindowsCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                             juce::ApplicationCommandInfo& info);
void DescribeHelpCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                          juce::ApplicationCommandInfo& info);
