#pragma once

// Drawing one guitar chord frame: the fingering grid (nut or fret label,
// strings, frets, open and muted marks, dots, finger digits, barres as
// arcs or rounded bars) when it is shown, and the chord name above it with
// the bass below in the score's style, the capo presentations, Nashville
// numbers and parentheses. Frames in bars and on pages, and the chord
// panels' previews, draw through it; everything goes through gArtist.

#include <juce_graphics/juce_graphics.h>

class CScore;
struct CGuitarFrame;

// The measures of one frame's drawing at a scale.
struct TChordFrameMetrics
{
    float scale = 100.0f;        // percent, 1.25 times with "largeChords"
    float spacing = 5.0f;        // between strings and between frets
    float lineWidth = 1.0f;      // lw
    float thickness = 1.0f;      // t: lw, never below 1
    float dotDiameter = 3.5f;
    int nameSize = 0;            // chord font size, points
    int frameSize = 0;           // fret-label and finger font size, points
    bool gridShown = false;      // alwaysShow, or the score's "showFrames"
};

// The measures of a frame at a scale percent (0 is 100) in a score (null:
// the library's fonts and the program-wide chord settings), in view units
// at the zoom of the drawing in progress.
TChordFrameMetrics GetChordFrameMetrics (const CGuitarFrame& frame, int scalePercent, const CScore* score);

// A size scaled as the frame's fonts are: (size x (s - 1) + 49) / 100
// unless s is 100.
int ScaleChordFontSize (int size, float scale);

// Draws a frame at an anchor (the grid's bottom centre; x is written back
// as the grid's left edge) with a scale percent and a size reference (the
// staff's font size, or 100 on a page and in panels); drawName false
// leaves the name out. Answers the centre x of the drawing.
int LayoutChordName (CGuitarFrame& frame, juce::Point<int>& anchor, int scalePercent, int sizeReference, bool drawName,
                     const CScore* score);

// The view x range the drawing of LayoutChordName at the same anchor covers
// (withName false: the grid alone), drawing nothing: the grid's width and
// the name's runs with their parentheses and a capo's shape.
juce::Range<float> GetChordFrameReach (CGuitarFrame& frame, juce::Point<int> anchor, int scalePercent, int sizeReference,
                                       bool withName, const CScore* score);
