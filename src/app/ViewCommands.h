#pragma once

#include "app/TCommandContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <span>

// The describers of the command groups without a menu of their own: View
// (0x2700-0x27FF: view kinds, zoom levels and shown voices, ticked from
// the shown score), Transport (0x3000-0x30FF) and Tool Panels
// (0x3200-0x32FF), enabled where they have something to do (the tool in
// use ticked, step input and add articulation ticked while on),
// Navigation (0x3700-0x37FF), enabled with a still main score where the
// cursor has somewhere to go, and the palette commands (0x5000-0x5600, 0x3600,
// 0x3601), named from the palette name tables once the tool panel exists
// and never disabled. An id outside these tables leaves the description as
// it is.
void DescribeViewCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                          juce::ApplicationCommandInfo& info);
void DescribeToolCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                          juce::ApplicationCommandInfo& info);
void DescribeNavigationCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                                juce::ApplicationCommandInfo& info);
void DescribePaletteCommand (int id, const TCommandContext& context, const juce::StringArray& menuNames,
                             juce::ApplicationCommandInfo& info);

// The 15 zoom levels of the view items and the zoom menu, in percent; level
// i is the command 0x2720 + i ("View 10%" ... "View 800%").
extern const std::array<int, 15> gZoomLevels;
std::span<const int> GetZoomLevels();

// Whether an id is a palette command (0x5000-0x5600, 0x3600, 0x3601).
bool IsPaletteCommand (int id);

// The mouse tool a tool command (0x3080-0x3085) chooses, as
// TToolState::m_tool numbers it (0 select, 1 insert, 2 eraser, 3 scale,
// 4 hand, 5 zoom); -1 for other ids.
int GetToolOfCommand (int id);
