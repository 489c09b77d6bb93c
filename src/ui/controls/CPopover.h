#pragma once

#include "ui/controls/CPane.h"

class CCallOutBox;

// A pane shown modally in a call-out box that points at a target, at a
// point or sits in place; it can be dragged by its background. The run
// returns the box's modal result: 1 on Return, -1 on Escape or a click
// outside, otherwise the code the pane closes it with (Dismiss).
class CPopover : public CPane
{
public:
    // Runs the call-out pointing at a component's screen bounds, under the
    // title.
    int ShowNearComponent (juce::Component* component, const juce::String& title);

    // Runs the call-out pointing at the 10 x 10 screen rectangle whose
    // top-left corner is the point.
    int ShowAtRect (const juce::String& title, juce::Point<int> point);

    // Runs the call-out where the pane's own bounds (screen coordinates)
    // are, pointing nowhere; the title is translated.
    int ShowInPlace (const juce::String& title);

    // Closes the running call-out with the code.
    void Dismiss (int code);

    // Whether the call-out runs.
    bool IsShowing() const { return m_pBox != nullptr; }

    // Keeps the pane's screen position for a drag.
    void mouseDown (const juce::MouseEvent& event) override;

    // The bubble follows the mouse.
    void mouseDrag (const juce::MouseEvent& event) override;

    // What the subclass paints.
    void paint (juce::Graphics& g) override;

    // After the box closed with -1 (Escape or a click outside).
    virtual void Dismissed() {}

    // The run's result when Return is pressed.
    virtual int ReturnResult() const { return 1; }

    // The pane's own contents; nothing here.
    virtual void PaintContents (juce::Graphics&) {}

    CCallOutBox* m_pBox = nullptr;          // the box while it runs (not owned)
    bool m_bCloseOnOutsideClick = true;     // a click outside closes the box (-1)
    juce::Point<int> m_pressScreenPos;      // the pane's screen position at the last press

private:
    // Runs a box around the pane pointing at the target; an empty place
    // area keeps the box where the framework put it, otherwise it is placed
    // into that area pointing nowhere.
    int RunBox (const juce::String& title, juce::Rectangle<int> target, juce::Rectangle<int> placeArea);
};
