#include "app/CLinearEdge.h"

#include "model/score/CScore.h"
#include "ui/panels/FillPaperBackground.h"

namespace
{
    constexpr juce::uint32 EDGE_LINE = 0xffe0e0e0;
}

// Named for the layout.
CLinearEdge::CLinearEdge()
{
    setName ("Linear Edge");
}

// Paper over the score's height, a light shade, two shadow lines and the
// right edge line.
void CLinearEdge::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = gScore != nullptr ? std::min (getHeight(), gScore->GetPageHeight()) : getHeight();
    FillPaperBackground (g, gScore != nullptr ? gScore->m_background : 0);
    g.fillRect (0, 0, w, h);
    g.setColour (juce::Colours::lightgrey.withAlpha (0.1f));
    g.fillRect (0, 0, w, h);
    g.setColour (juce::Colours::darkgrey.withAlpha (0.5f));
    g.fillRect (0, h, w, 1);
    g.setColour (juce::Colours::darkgrey);
    g.fillRect (0, h - 1, w, 1);
    g.setColour (juce::Colour (EDGE_LINE));
    g.fillRect (w - 1, 0, 1, h);
}
