#pragma once

// "Edit Chord": the guitar frame dialog over one frame, which it changes
// in place while it is open. A frame of a score is one undo step named
// "Edit Chord" (the frame's track-bar, or the page items for a frame on a
// page, saved first), filed only on Done; a frame of the chord library
// (no score) is edited without a task. Anything but Done puts the frame
// back byte for byte.

#include <juce_graphics/juce_graphics.h>

class CScore;
struct CGuitarFrame;

// True on Done.
bool EditChordFrame (CScore* score, CGuitarFrame& frame, juce::Rectangle<int> screenRect);

// Whether the frame editor has its dialog (the chord page offers "Edit
// Frame" only then).
bool HasChordFrameDialog();
