/*
 * Builds a JUCE mouse event by hand, so that a test can call a component's handlers directly. The
 * component is both the event's and the original one, and press and event share one time.
 */
#include "support/MouseEvents.h"

// An event on the component, dragged when the press lay elsewhere.
juce::MouseEvent MouseEvents::At (juce::Component& component, juce::Point<int> at, juce::ModifierKeys mods,
                                  int clicks, std::optional<juce::Point<int>> down)
{
    const juce::Point<int> pressed = down.value_or (at);
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(), mods, 0.0f, 0.0f,
                             0.0f, 0.0f, 0.0f, &component, &component, now, pressed.toFloat(), now, clicks,
                             at != pressed);
}
