#include "app/CLinearEdge.h"

#include "commands/CurrentScore.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "tasks/core/CSelect.h"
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

// The staff nearest to the pointer on the strip's system names the track.
void CLinearEdge::mouseDown (const juce::MouseEvent& event)
{
    CScore* score = gScore;

    if (event.getNumberOfClicks() != 2 || score == nullptr || ! score->IsLinearView() || score->IsEmpty())
        return;

    int row = 0;
    const int track = score->m_line.FindStaffRow ({ score->m_line.GetLeft() + 1, event.y }, row);

    if (track < 0 || track >= score->GetNumTracks())
        return;

    if (! event.mods.isShiftDown())
        DeselectAll();

    CSelect::Of (*score).SelectBars (track, CSelect::ALL_STAVES, track, CSelect::ALL_STAVES, event.mods.isShiftDown());
}
