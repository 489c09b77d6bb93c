#pragma once

#include "ui/controls/CPane.h"

// The chord page's large preview of the current chord (gCurChord) on the
// "Chords" tab, which is also a drag source: a press loads the chosen
// library frame into the drag pane and a drag of more than ten pixels
// carries it to the page as "FrameDrop". A frame dropped on it changes
// nothing.
class CChordBox : public CPane,
                  public juce::DragAndDropContainer,
                  public juce::DragAndDropTarget
{
public:
    // The drag pane's bounds while it carries the chord box's frame.
    static constexpr int DRAG_X = 95;
    static constexpr int DRAG_Y = -5;
    static constexpr int DRAG_WIDTH = 150;
    static constexpr int DRAG_HEIGHT = 100;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
};
