#include "app/CLinearEdge.h"

#include "commands/CurrentScore.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/items/CTrkBarDrawing.h"
#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "render/PageViewGlobals.h"
#include "tasks/core/CSelect.h"
#include "ui/panels/FillPaperBackground.h"

namespace
{
    constexpr juce::uint32 EDGE_LINE = 0xffe0e0e0;
    // Where, in system units right of the page margin, the staves begin
    // while the opening is drawn inside the edge.
    constexpr int OPENING_INDENT = 200;

    // Moves the strip's staves for the edge's drawing and puts them back
    // however the drawing ends.
    class CShiftedLine
    {
    public:
        CShiftedLine (CLine& line, int xPos) : m_line (line), m_saved (line.m_xPos)
        {
            m_line.m_xPos = xPos;
            m_line.SpaceStaves();
        }

        ~CShiftedLine()
        {
            m_line.m_xPos = m_saved;
            m_line.SpaceStaves();
        }

        CShiftedLine (const CShiftedLine&) = delete;
        CShiftedLine& operator= (const CShiftedLine&) = delete;

    private:
        CLine& m_line;
        const std::int32_t m_saved;
    };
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

    if (gScore != nullptr && gScore->IsLinearView() && ! gScore->IsEmpty())
        DrawOpening (g, *gScore);
}

// The strip's system moved so that its names, brackets, clefs and key fall
// inside the edge. The painted area starts where the visible part of the
// strip starts, so the clef and key shown are those in force there.
void CLinearEdge::DrawOpening (juce::Graphics& g, CScore& score)
{
    CLine& line = score.m_line;
    const auto* viewport = findParentComponentOfClass<juce::Viewport>();
    const int scrollX = viewport != nullptr ? viewport->getViewPositionX() : 0;
    const auto clip = g.getClipBounds();
    const CRect previousClip = gClipRect;
    const bool previousGroove = gGrooveSet;
    const struct Restore
    {
        CRect clip;
        bool groove;
        ~Restore()
        {
            gClipRect = clip;
            gGrooveSet = groove;
            gDeferredItems.clear();
        }
    } restore { previousClip, previousGroove };

    gClipRect = CRect { line.GetLeft() + scrollX, clip.getY(), clip.getWidth(), clip.getHeight() };
    const CArtistScope drawing (g);
    gArtist->SetPattern (score.m_background);
    gArtist->SetColour (juce::Colours::black);
    gGrooveSet = score.m_fontType == CScore::RAZIRO_FONT_SET;

    const int leftOffset = std::max (0, static_cast<int> (line.m_nameIndent));
    const CShiftedLine shifted (line, line.m_xPos - leftOffset + OPENING_INDENT);
    CLine::Ops::Draw (line);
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
