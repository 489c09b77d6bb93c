#include "app/Gestures.h"

#include "ui/controls/CPane.h"

#include <cmath>

namespace
{
    struct TTouchRecord
    {
        int source = 0;
        juce::Point<int> point;
    };

    juce::Array<TTouchRecord> gTouches;
    float gReferenceDistance = 0.0f;
    juce::Point<int> gLastSinglePoint;
    juce::int64 gPressTime = 0;
    bool gSwiping = false;

    // The index of a source's record, -1 none.
    int FindTouch (int source)
    {
        for (int i = 0; i < gTouches.size(); ++i)
            if (gTouches.getReference (i).source == source)
                return i;

        return -1;
    }

    // The distance of the two touches.
    float TouchDistance()
    {
        return gTouches.getReference (0).point.toFloat().getDistanceFrom (gTouches.getReference (1).point.toFloat());
    }

    // A fling step on the dominant axis is at least 50 pixels either way.
    float AtLeastFlingStep (int d)
    {
        if (d > 0 && d < FLING_MIN_STEP)
            return static_cast<float> (FLING_MIN_STEP);
        if (d < 0 && d > -FLING_MIN_STEP)
            return static_cast<float> (-FLING_MIN_STEP);
        return static_cast<float> (d);
    }
}

// Top-level position; the framework times every press it reports.
TGestureTouch MakeGestureTouch (const juce::Component& component, const juce::MouseEvent& event)
{
    TGestureTouch touch;
    touch.source = event.source.getIndex();
    touch.isMouse = event.source.isMouse();
    touch.hasPressDuration = event.getLengthOfMousePress() > 0;
    const auto* top = component.getTopLevelComponent();
    touch.point = top != nullptr ? top->getLocalPoint (&component, event.getPosition()) : event.getPosition();
    touch.timeMs = event.eventTime.toMilliseconds();
    return touch;
}

// See the header.
bool GestureMouseDown (juce::Component& component, const juce::MouseEvent& event, CPane&)
{
    return GestureDown (MakeGestureTouch (component, event));
}

// See the header.
bool GestureMouseDrag (juce::Component& component, const juce::MouseEvent& event, CPane& target)
{
    return GestureDrag (MakeGestureTouch (component, event), event, component, target);
}

// See the header.
bool GestureMouseUp (juce::Component& component, const juce::MouseEvent& event, CPane& target)
{
    return GestureUp (MakeGestureTouch (component, event), event, target);
}

// Remembers the press; a second touch takes the reference distance.
bool GestureDown (const TGestureTouch& touch)
{
    gSwiping = false;
    gLastSinglePoint = touch.point;
    gPressTime = touch.timeMs;

    if (gTouches.isEmpty() && touch.isMouse)
        return false;

    if (FindTouch (touch.source) >= 0)
        return true;

    gTouches.add ({ touch.source, touch.point });

    if (gTouches.size() == 2)
        gReferenceDistance = static_cast<float> (static_cast<int> (TouchDistance()));

    return true;
}

// Two touches pinch against the last distance; a single quick pointer pans.
// Touches that lie on one point give no scale: the distance is taken as the
// new reference and nothing zooms.
bool GestureDrag (const TGestureTouch& touch, const juce::MouseEvent& event, juce::Component& component,
                  CPane& target)
{
    if (! gTouches.isEmpty())
    {
        const int index = FindTouch (touch.source);

        if (index < 0)
            return true;

        gTouches.getReference (index).point = touch.point;

        if (gTouches.size() == 2)
        {
            const auto a = gTouches.getReference (0).point;
            const auto b = gTouches.getReference (1).point;
            const bool horizontal = std::abs (b.x - a.x) > std::abs (b.y - a.y);
            const float distance = TouchDistance();
            const float reference = gReferenceDistance;
            gReferenceDistance = static_cast<float> (static_cast<int> (distance));

            if (reference <= 0.0f)
                return true;

            const juce::Point<int> middle ((a.x + b.x) / 2, (a.y + b.y) / 2);
            const auto* top = component.getTopLevelComponent();
            const auto local = top != nullptr ? component.getLocalPoint (top, middle) : middle;
            target.GestureMagnify (event.withNewPosition (local), distance / reference, horizontal);
        }

        return true;
    }

    const juce::int64 elapsed = touch.timeMs - gPressTime;

    if (! touch.hasPressDuration && elapsed < SWIPE_START_MS)
        gSwiping = true;

    if (! gSwiping)
        return false;

    if (touch.point.getDistanceFrom (gLastSinglePoint) < 1)
        return true;

    const auto step = touch.point - gLastSinglePoint;
    gLastSinglePoint = touch.point;
    target.GesturePan (event, static_cast<float> (2 * step.x), static_cast<float> (2 * step.y));
    return true;
}

// Forgets the touch; a swipe let go within 500 ms after more than 10 pixels
// flings along its larger axis.
bool GestureUp (const TGestureTouch& touch, const juce::MouseEvent& event, CPane& target)
{
    const bool result = ! gTouches.isEmpty() || gSwiping;

    for (int i = gTouches.size(); --i >= 0;)
        if (gTouches.getReference (i).source == touch.source)
            gTouches.remove (i);

    if (! gSwiping)
        return result;

    gSwiping = false;
    const auto moved = touch.point - gLastSinglePoint;
    const juce::int64 elapsed = touch.timeMs - gPressTime;

    if (touch.point.getDistanceFrom (gLastSinglePoint) > FLING_MIN_DISTANCE && elapsed < FLING_MAX_MS && elapsed > 0)
    {
        float dx = static_cast<float> (moved.x);
        float dy = static_cast<float> (moved.y);

        if (std::abs (moved.x) > std::abs (moved.y))
            dx = AtLeastFlingStep (moved.x);
        else
            dy = AtLeastFlingStep (moved.y);

        const float factor = 1000.0f / static_cast<float> (elapsed);
        target.GesturePan (event, dx * factor, dy * factor);
    }

    return result;
}

// See the header.
void ResetGestureState()
{
    gTouches.clear();
    gReferenceDistance = 0.0f;
    gLastSinglePoint = {};
    gPressTime = 0;
    gSwiping = false;
}
