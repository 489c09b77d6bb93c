#pragma once

#include "items/CGuitarFrame.h"
#include "ui/controls/CPane.h"

#include <memory>

// The pane that carries a chord frame while it is dragged from the chord
// page to the page view: the framework's drag shows a snapshot of it. It
// belongs to no parent until a drag starts and is shown only from the start
// of a drag to the mouse release.
class CDragFrame : public CPane
{
public:
    static constexpr int NORMAL_SIZE = 125;
    static constexpr int LARGE_SIZE = 150;   // with "LargeTools"

    CDragFrame();

    // The frame at its size, centred, 10 pixels above the bottom, with the
    // room for a fret number kept on its left.
    void paint (juce::Graphics& g) override;
    // Takes a copy of a library frame to carry: the size of the preference,
    // the spelling flags of the chord page, alwaysShow off.
    void LoadFrame (const CGuitarFrame& frame);

    CGuitarFrame m_frame;
    int m_size = NORMAL_SIZE;
};

// The one drag pane of the program, made at start-up.
extern std::unique_ptr<CDragFrame> gDragFramePane;

// Makes the drag pane when there is none.
void MakeDragFramePane();
// Removes the drag pane from its parent and hides it.
void ReleaseDragFramePane();

// The size at which the chord page's frames are drawn and dragged: 150
// with "LargeTools", else 125.
int GetChordFrameSize();
// How far left of the centre a frame is drawn to leave room for its fret
// number: 6 above fret 8, 4 for frets 1-8, else 0.
int GetFretNumberRoom (const CGuitarFrame& frame);
