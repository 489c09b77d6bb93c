#pragma once

#include "render/CArtistScope.h"

#include <juce_graphics/juce_graphics.h>

struct CGuitarFrame;

// The drawing of chord frames on the chord page's panes: while one lives,
// the program's artist draws into the pane's graphics at one view unit a
// pixel (the score's zoom does not reach the panels), optionally with the
// chord settings' "showFrames" and "largeChords" taken as off; everything
// is put back as it was when it goes.
class CChordPanelArtist
{
public:
    CChordPanelArtist (juce::Graphics& g, bool framesOff, bool largeOff);
    ~CChordPanelArtist();
    CChordPanelArtist (const CChordPanelArtist&) = delete;
    CChordPanelArtist& operator= (const CChordPanelArtist&) = delete;

    // Draws a frame (no score: the library's fonts and the program-wide
    // chord settings) with its grid's bottom centre at a point, at a size in
    // percent, in a colour; drawName false leaves the name out.
    void DrawFrame (CGuitarFrame& frame, juce::Point<int> bottomCentre, int sizePercent, bool drawName,
                    juce::Colour colour);

private:
    CArtistScope m_drawing;
    int m_previousZoom = 0;
    bool m_previousPrinting = false;
    bool m_previousShowFrames = false;
    bool m_previousLargeChords = false;
};
