#pragma once

// Synthetic mouse events for driving a component's own handlers in tests:
// the main mouse source, the event's position, modifiers and click count,
// and the press position (the same point when none is given).

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace MouseEvents
{
    juce::MouseEvent At (juce::Component& component, juce::Point<int> at, juce::ModifierKeys mods = {},
                         int clicks = 1, std::optional<juce::Point<int>> down = {});
}
