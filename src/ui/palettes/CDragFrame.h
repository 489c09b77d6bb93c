#pragma once

#include "items/CGuitarFrame.h"
#include "ui/controls/CPane.h"

#include <memory>

// The pane that carries a chord frame while it is dragged from the chord
// page to the page view: the framework's drag shows a snapshot of it and
// the score's context names its frame as the dragged item, which the page
// view inserts where the "FrameDrop" drag ends. It belongs to no parent
// until a drag starts and is shown only from the start of a drag to the
// mouse release. One pane, gDragFramePane, serves every frame drag.
class CDragFrame : public CPane
{
public:
    static constexpr int NORMAL_SIZE = 125;
    static constexpr int LARGE_SIZE = 150;   // with "LargeTools"
    // A drag starts once the mouse is more than this far from the press.
    static constexpr int DRAG_THRESHOLD = 10;

    CDragFrame();

    // The frame at its size, centred, 10 pixels above the bottom, with the
    // room for a fret number kept on its left.
    void paint (juce::Graphics& g) override;

    // Takes a copy of a library frame to carry: the size of the preference,
    // the chord page's spelling flags, its grid only when the score shows
    // frames.
    void LoadFrame (const CGuitarFrame& frame);
    // Carries nothing: a drag from here on does not start.
    void Unload() { m_hasFrame = false; }
    // Hidden, in no parent, carrying nothing, no drag begun.
    void PutAway();

    // The drag of a press on a source (the frame grid or the chord box, its
    // drag container): keeps the modifier keys and, once the mouse is more
    // than ten pixels from the press, shows the pane in the source and
    // starts the framework's "FrameDrop" drag with it.
    void FollowDrag (juce::Component& source, juce::DragAndDropContainer& container, const juce::MouseEvent& event);
    // The release: the default cursor back, the pane hidden and out of the
    // source.
    void EndDrag (juce::Component& source);
    // Whether the drag in progress (or the last one) started in a source.
    bool StartedIn (const juce::Component& source) const { return m_dragSource == &source; }

    CGuitarFrame m_frame;
    int m_size = NORMAL_SIZE;

private:
    bool m_hasFrame = false;
    const juce::Component* m_dragSource = nullptr;
};

// The one drag pane of the program, made at start-up.
extern std::unique_ptr<CDragFrame> gDragFramePane;

// Makes the drag pane when there is none.
void MakeDragFramePane();
// The drag pane gone (the program's end).
void DeleteDragFramePane();
// The drag pane as start-up leaves it: hidden, in no parent, carrying
// nothing, no drag begun.
void ResetDragFramePane();

// The size at which the chord page's frames are drawn and dragged: 150
// with "LargeTools", else 125.
int GetChordFrameSize();
// How far left of the centre a frame is drawn to leave room for its fret
// number: 6 above fret 8, 4 for frets 1-8, else 0.
int GetFretNumberRoom (const CGuitarFrame& frame);
