#pragma once

#include "ui/controls/CPane.h"

// The chord page's large preview of the current chord (gCurChord) on the
// "Chords" tab, which is also a drag source: a press loads the chosen
// library frame into the drag pane and a drag of more than ten pixels
// carries it to the page as "FrameDrop". A frame dropped on it changes
// nothing. Disabled, it is drawn dimmed and takes no press.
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
    // The size of the preview, percent.
    static constexpr int PREVIEW_SIZE = 140;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    // The current chord drawn large in an area: its grid with the
    // preference "ChordPanelFrames", the bass below the name when the
    // program's "Bass on bottom" is on and the bass differs. With
    // pageSpelling the chord page's spelling flags name root and bass.
    static void DrawCurrentChord (juce::Graphics& g, juce::Rectangle<int> area, bool pageSpelling);
};
