#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CPane;

// The touch gestures shared by the score view, the track view and the
// graphic editor: a pinch of two touches zooms (the target's
// GestureMagnify), a quick single-pointer drag pans (GesturePan) and, let go
// quickly, flings. The state is program-wide, on the message thread.

// One pointer as the gestures see it: its source index, whether it is a
// mouse and whether the framework timed its press, its position in
// top-level coordinates and the time in milliseconds.
struct TGestureTouch
{
    int source = 0;
    bool isMouse = true;
    bool hasPressDuration = true;
    juce::Point<int> point;
    juce::int64 timeMs = 0;
};

// The pointer of a mouse event over a component.
TGestureTouch MakeGestureTouch (const juce::Component& component, const juce::MouseEvent& event);

// A press: remembered as a touch. False for a mouse press with no touch
// under way (ordinary mouse handling follows).
bool GestureMouseDown (juce::Component& component, const juce::MouseEvent& event, CPane& target);
// A move: a pinch with two touches, a pan while swiping. False when the
// gestures leave the event to the component.
bool GestureMouseDrag (juce::Component& component, const juce::MouseEvent& event, CPane& target);
// A release: forgets the touch and flings a quick swipe. True when a
// gesture was under way.
bool GestureMouseUp (juce::Component& component, const juce::MouseEvent& event, CPane& target);

// The same steps on a pointer already converted (the adapters above call
// them; tests drive them directly). The event is what the target receives.
bool GestureDown (const TGestureTouch& touch);
bool GestureDrag (const TGestureTouch& touch, const juce::MouseEvent& event, juce::Component& component,
                  CPane& target);
bool GestureUp (const TGestureTouch& touch, const juce::MouseEvent& event, CPane& target);

// The time a swipe must begin within, and the fling's limits.
constexpr int SWIPE_START_MS = 150;
constexpr int FLING_MAX_MS = 500;
constexpr int FLING_MIN_DISTANCE = 10;
constexpr int FLING_MIN_STEP = 50;

// No touches, no swipe.
void ResetGestureState();
