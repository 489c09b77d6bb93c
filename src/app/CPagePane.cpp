#include "app/CPagePane.h"

#include "model/items/CTrkBarDrawing.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "render/CArtist.h"
#include "render/CMeasureGraphics.h"
#include "render/PageViewGlobals.h"
#include "ui/panels/FillPaperBackground.h"

namespace
{
    // One centimetre and one inch in paper units at a page scale of 1 %.
    constexpr double CENTIMETRE_UNITS = 47244.094;
    constexpr int INCH_UNITS = 120000;
    // The rubber band and the data curve: red at this alpha.
    constexpr float OVERLAY_ALPHA = 0.3f;
    // The cursor child's transparency.
    constexpr float CURSOR_ALPHA = 0.75f;

    // A paper length in view units, as the page pane's paint converts it.
    double PaperToView (const CScore& score, double length)
    {
        return gPrinting ? length * 0.25 : length * (score.GetZoom() + 25) / 1600.0;
    }
}

// The cursor child set up hidden, disabled and deaf to clicks.
CPagePane::CPagePane()
{
    m_cursor.setEnabled (false);
    m_cursor.setMouseClickGrabsKeyboardFocus (false);
    m_cursor.setInterceptsMouseClicks (false, false);
    m_cursor.setAlpha (CURSOR_ALPHA);
    m_cursor.setVisible (false);
    addChildComponent (m_cursor);
}

// The cursor child goes with the pane.
CPagePane::~CPagePane()
{
    removeChildComponent (&m_cursor);
}

// Stores the index and blank flag; nothing is clicked or painted yet.
void CPagePane::SetPage (int page, bool blank)
{
    m_page = page;
    m_bBlankPage = blank;
    m_pClickedItem = nullptr;
    m_bMouseDown = false;
}

// The embedded page in the linear view, else the indexed page.
CPage* CPagePane::FindPage (CScore* score) const
{
    if (score == nullptr)
        return nullptr;

    if (score->IsLinearView())
        return &score->m_linePage;

    const int index = m_page == -1 ? score->m_context.m_page : m_page;

    if (index < 0 || index >= score->GetNumPages())
        return nullptr;

    return score->GetPage (index);
}

// Paper, shadow, grid and page, then the overlays; the artist's context and
// the painted area are put back afterwards, so that drawing outside a pane
// culls nothing.
void CPagePane::paint (juce::Graphics& g)
{
    CScore* score = gScore;
    CPage* page = FindPage (score);
    const CRect previousClip = gClipRect;
    const auto clip = g.getClipBounds();
    gClipRect = CRect { clip.getX(), clip.getY(), clip.getWidth(), clip.getHeight() };
    juce::Graphics* previousGraphics = gArtist->GetGraphics();
    const bool previousGroove = gGrooveSet;
    m_bPainted = true;
    gArtist->SetGraphics (&g);

    const int paper = score != nullptr ? score->m_background : 0;
    gArtist->SetPattern (paper);
    FillPaperBackground (g, paper);
    const int width = getWidth();
    const int height = getHeight();
    g.fillRect (0, 0, width - 2, height - 2);

    // Two passes: the outer line half transparent, the inner one opaque.
    for (int d = 1; d <= 2; ++d)
    {
        const int n = 3 - d;
        g.setColour (juce::Colour (PAGE_SHADOW_COLOUR).withAlpha (static_cast<float> (d) * 0.5f));

        if (height - 1 > n)
            g.fillRect (width - 3 + n, n, 1, (height - 1) - n);
        if (width + n - 2 > d)
            g.fillRect (d, height - 3 + n, (width + n - 2) - d, 1);
    }

    gGrooveSet = score != nullptr && score->m_fontType == CScore::RAZIRO_FONT_SET;

    if (page != nullptr)
    {
        if (score->m_settings.showGrid)
            DrawPageGrid (g, score->GetPageWidth(), score->GetPageHeight());

        gArtist->SetColour (juce::Colours::black);
        page->Draw();
        gDeferredItems.clear();
    }

    gGrooveSet = previousGroove;
    PaintOverlays (g);
    gArtist->SetGraphics (previousGraphics);
    gClipRect = previousClip;
}

// The rubber band when it lies on this page; otherwise a data curve of more
// than one point.
void CPagePane::PaintOverlays (juce::Graphics& g)
{
    const juce::Colour red (0xffff0000u);

    if (gRubberRect.m_width > 0 && gRubberRect.m_height > 0)
    {
        if (gRubberPage != m_page)
            return;

        const juce::Rectangle<int> band (gRubberRect.m_x, gRubberRect.m_y, gRubberRect.m_width, gRubberRect.m_height);
        g.setColour (red.withAlpha (OVERLAY_ALPHA));
        g.fillRect (band);
        g.setColour (red);
        g.drawRect (band.toFloat(), 1.0f);
        return;
    }

    if (gDataPoints.size() <= 1 || g.getClipBounds().isEmpty())
        return;

    const float bottom = gDataStaff != nullptr ? static_cast<float> (gDataStaff->GetBottomLineY (gDataStaffRow)) : 0.0f;
    const auto first = gDataPoints.getFirst().toFloat();
    const auto last = gDataPoints.getLast().toFloat();
    juce::Path path;

    if (gDataStraight)
    {
        path.startNewSubPath (first.x + 0.5f, bottom + 0.5f);
        path.lineTo (first.x + 0.5f, first.y + 0.5f);
        path.lineTo (last.x + 0.5f, last.y + 0.5f);
        path.lineTo (last.x + 0.5f, bottom - 0.5f);
    }
    else
    {
        path.startNewSubPath (first.x, bottom);
        for (const auto& point : gDataPoints)
            path.lineTo (point.toFloat());
        path.lineTo (last.x, bottom);
    }

    path.closeSubPath();
    g.setColour (red.withAlpha (OVERLAY_ALPHA));
    g.fillPath (path);
}

// The in-place text boxes come with the page's editing; nothing to place yet.
void CPagePane::resized()
{
}

// The page through gArtist on the measuring context, its bounds the area.
void CPagePane::DrawPage (int page)
{
    CScore* score = gScore;

    if (score == nullptr)
        return;

    const CMeasureGraphics::Scope measuring;
    CPagePane pane;
    pane.m_page = page;
    CPage* found = pane.FindPage (score);

    if (found == nullptr)
        return;

    juce::Rectangle<int> bounds;
    CPage::Ops::GetBounds (*found, bounds);
    gClipRect = CRect { bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight() };
    gArtist->ClipToRect (gClipRect);
    const bool previousGroove = gGrooveSet;
    gGrooveSet = score->m_fontType == CScore::RAZIRO_FONT_SET;
    found->Draw();
    gDeferredItems.clear();
    gGrooveSet = previousGroove;
}

// Lines from 0 by the step while either side still has room; a counter
// marks every period-th line after the first darker.
void CPagePane::DrawPageGrid (juce::Graphics& g, int width, int height)
{
    const CScore* score = gScore;

    if (score == nullptr)
        return;

    const int pageScale = score->m_pageScale > 0 ? score->m_pageScale : 100;
    const bool centimetres = score->m_settings.numberSystem == 1;
    double step = 0.0;
    int period = 0;

    if (centimetres)
    {
        step = PaperToView (*score, CENTIMETRE_UNITS / pageScale) * 0.25;
        period = 4;
    }
    else
    {
        step = PaperToView (*score, static_cast<double> ((INCH_UNITS + pageScale / 2 - 1) / pageScale)) * 0.125;
        period = 8;
    }

    if (step <= 0.0)
        return;

    int counter = 0;

    for (double s = 0.0; s < width || s < height; s += step)
    {
        if (counter == period)
        {
            g.setColour (juce::Colour (GRID_DARK_COLOUR));
            counter = 1;
        }
        else
        {
            g.setColour (juce::Colour (GRID_LIGHT_COLOUR));
            ++counter;
        }

        const int at = static_cast<int> (s);

        if (s < height && width > 0)
            g.fillRect (0, at, width, 1);
        if (s < width && height > 0)
            g.fillRect (at, 0, 1, height);
    }
}
