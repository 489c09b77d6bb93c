#include "ui/palettes/CChordPanelArtist.h"

#include "items/CGuitarFrame.h"
#include "items/ChordFrameDrawing.h"
#include "items/ChordTextLayout.h"
#include "model/score/TChainView.h"
#include "render/CArtist.h"

namespace
{
    // The chain zoom at which one item unit is one pixel.
    constexpr int PANEL_UNIT_ZOOM = 75;
}

// The artist on the pane's graphics; the settings saved before they are
// turned off.
CChordPanelArtist::CChordPanelArtist (juce::Graphics& g, bool framesOff, bool largeOff)
    : m_drawing (g)
{
    m_previousZoom = gChainView.zoom;
    m_previousPrinting = gPrinting;
    m_previousShowFrames = gChordSettings.showFrames;
    m_previousLargeChords = gChordSettings.largeChords;
    gChainView.zoom = PANEL_UNIT_ZOOM;
    gPrinting = false;
    if (framesOff)
        gChordSettings.showFrames = false;
    if (largeOff)
        gChordSettings.largeChords = false;
}

// Everything as it was.
CChordPanelArtist::~CChordPanelArtist()
{
    gChordSettings.showFrames = m_previousShowFrames;
    gChordSettings.largeChords = m_previousLargeChords;
    gPrinting = m_previousPrinting;
    gChainView.zoom = m_previousZoom;
}

// The frame is drawn as a page's frame is, centred on the point: a size
// reference of 0 keeps a bar frame's slot offset out of the panels.
void CChordPanelArtist::DrawFrame (CGuitarFrame& frame, juce::Point<int> bottomCentre, int sizePercent, bool drawName,
                                   juce::Colour colour)
{
    gArtist->SetColour (colour);
    juce::Point<int> anchor = bottomCentre;
    LayoutChordName (frame, anchor, sizePercent, 0, drawName, nullptr);
}
