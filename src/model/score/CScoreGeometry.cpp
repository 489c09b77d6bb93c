#include "model/score/CScoreGeometry.h"

#include "model/items/CurrentChain.h"
#include "model/items/FieldCast.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "render/CArtist.h"

#include <cstdint>

namespace
{
    // (value × 100 + percent / 2 − 1) / percent in 64 bits: to nearest,
    // halves down.
    int ScaleByPercent (int value, int percent)
    {
        return static_cast<int> ((static_cast<std::int64_t> (value) * 100 + percent / 2 - 1) / percent);
    }
}

// Item units to view units, truncated.
int CScoreGeometry::ToView (int length) const
{
    if (gPrinting)
        return length * 4;
    return static_cast<int> (static_cast<float> (m_score.GetZoom() + 25) * static_cast<float> (length) / 100.0f);
}

// Item units to view units.
float CScoreGeometry::ToViewF (float length) const
{
    if (gPrinting)
        return length * 4.0f;
    return static_cast<float> (m_score.GetZoom() + 25) * length / 100.0f;
}

// Score units to view units.
float CScoreGeometry::ScoreToViewF (float length) const
{
    if (gPrinting)
        return length * 4.0f * 0.0625f;
    return static_cast<float> (m_score.GetZoom() + 25) * length / 1600.0f;
}

// View units to item units, truncated.
int CScoreGeometry::FromView (int length) const
{
    if (gPrinting)
        return length / 4;
    return static_cast<int> (static_cast<float> (length) * 100.0f / static_cast<float> (m_score.GetZoom() + 25));
}

// View units to item units at the zoom of the chain score (zoom 75 without one).
float CScoreGeometry::FromViewF (float length)
{
    if (gPrinting)
        return length * 0.25f;
    const int zoom = gChainScore != nullptr ? gChainScore->GetZoom() : 75;
    return length * 100.0f / static_cast<float> (zoom + 25);
}

// Each value by ToView at gScore's zoom (zoom 75 without a score).
CRect CScoreGeometry::RectToView (const CRect& rect)
{
    const auto convert = [] (int v) {
        if (gScore != nullptr)
            return gScore->ToView (v);
        return gPrinting ? v * 4 : v;
    };
    return { convert (rect.m_x), convert (rect.m_y), convert (rect.m_width), convert (rect.m_height) };
}

// Each value by FromView at gScore's zoom (zoom 75 without a score).
CRect CScoreGeometry::RectFromView (const CRect& rect)
{
    const auto convert = [] (int v) {
        if (gScore != nullptr)
            return gScore->FromView (v);
        return gPrinting ? v / 4 : v;
    };
    return { convert (rect.m_x), convert (rect.m_y), convert (rect.m_width), convert (rect.m_height) };
}

// At the score's page scale, a scale of 0 counting as 100.
int CScoreGeometry::ScaleToPage (int length) const
{
    return ScaleByPercent (length, m_score.m_pageScale > 0 ? m_score.m_pageScale : 100);
}

// length × 100 / scale.
float CScoreGeometry::ScaleToPageF (float length) const
{
    const int scale = m_score.m_pageScale > 0 ? m_score.m_pageScale : 100;
    return length * 100.0f / static_cast<float> (scale);
}

// Score units at the zoom (or the printer), then at the page scale, truncated.
int CScoreGeometry::MarginToView (int margin) const
{
    const float v = gPrinting ? static_cast<float> (margin) * 4.0f * 0.0625f
                              : static_cast<float> (m_score.GetZoom() + 25) * static_cast<float> (margin) / 1600.0f;
    const int scale = m_score.m_pageScale > 0 ? m_score.m_pageScale : 100;
    return ClampToField<int> (v * 100.0f / static_cast<float> (scale));
}

// The top margin in view units.
int CScoreGeometry::GetTopMargin() const { return MarginToView (m_score.m_paper.topMargin); }
// The left margin in view units.
int CScoreGeometry::GetLeftMargin() const { return MarginToView (m_score.m_paper.leftMargin); }
// The bottom margin in view units.
int CScoreGeometry::GetBottomMargin() const { return MarginToView (m_score.m_paper.bottomMargin); }
// The right margin in view units.
int CScoreGeometry::GetRightMargin() const { return MarginToView (m_score.m_paper.rightMargin); }

// The stored top margin, or at the page scale.
int CScoreGeometry::GetTopMarginScaled (bool raw) const { return raw ? m_score.m_paper.topMargin : ScaleToPage (m_score.m_paper.topMargin); }
// The stored left margin, or at the page scale.
int CScoreGeometry::GetLeftMarginScaled (bool raw) const { return raw ? m_score.m_paper.leftMargin : ScaleToPage (m_score.m_paper.leftMargin); }
// The stored bottom margin, or at the page scale.
int CScoreGeometry::GetBottomMarginScaled (bool raw) const { return raw ? m_score.m_paper.bottomMargin : ScaleToPage (m_score.m_paper.bottomMargin); }
// The stored right margin, or at the page scale.
int CScoreGeometry::GetRightMarginScaled (bool raw) const { return raw ? m_score.m_paper.rightMargin : ScaleToPage (m_score.m_paper.rightMargin); }

// The margin on the page's left side.
int CScoreGeometry::GetPageLeftMargin (int page) const
{
    const bool mirrored = m_score.m_paper.marginType == 1 && (page & 1) != 0;
    return mirrored ? GetRightMargin() : GetLeftMargin();
}

// The page width less the margin on the page's right side.
int CScoreGeometry::GetPageRightEdge (int page) const
{
    const bool mirrored = m_score.m_paper.marginType == 1 && (page & 1) != 0;
    return GetPageWidth() - (mirrored ? GetLeftMargin() : GetRightMargin());
}

// The text area's width in view units.
int CScoreGeometry::GetTextWidthView() const
{
    return GetPageWidth() - GetLeftMargin() - GetRightMargin();
}

// The text area's height in view units.
int CScoreGeometry::GetTextHeightView() const
{
    return GetPageHeight() - GetTopMargin() - GetBottomMargin();
}

// The bottom of the text area in view units.
int CScoreGeometry::GetBottomEdgeView() const
{
    return GetPageHeight() - GetBottomMargin();
}

// The paper's width as it lies (its height in landscape).
int CScoreGeometry::GetOrientedWidth() const
{
    return m_score.m_settings.landScape ? m_score.m_paper.height : m_score.m_paper.width;
}

// The paper's height as it lies (its width in landscape).
int CScoreGeometry::GetOrientedHeight() const
{
    return m_score.m_settings.landScape ? m_score.m_paper.width : m_score.m_paper.height;
}

// The paper width, raw or at the page scale; the linear width in the linear view.
int CScoreGeometry::GetPaperWidth (bool raw) const
{
    if (m_score.m_bLinearView)
        return m_score.m_linearWidth;
    const int w = GetOrientedWidth();
    return raw ? w : ScaleToPage (w);
}

// The paper height, raw or at the page scale. In the linear view the bottom
// of the own system's last shown staff plus 2400 (the drawing chain is kept).
int CScoreGeometry::GetPaperHeight (bool raw) const
{
    if (m_score.m_bLinearView)
    {
        const CStaff* staff = m_score.m_line.GetStaff (CLine::LAST_SHOWN_STAFF);
        return (staff != nullptr ? static_cast<int> (staff->GetBottomPageY()) : 0) + 2400;
    }
    const int h = GetOrientedHeight();
    return raw ? h : ScaleToPage (h);
}

// The page width in view units, always at the page zoom.
int CScoreGeometry::GetPageWidth() const
{
    if (m_score.m_bLinearView)
        return m_score.m_linearWidth;
    const int w = ScaleToPage (GetOrientedWidth());
    if (gPrinting)
        return static_cast<int> (static_cast<float> (w) * 4.0f * 0.0625f);
    return static_cast<int> (static_cast<float> (m_score.m_zoom + 25) * static_cast<float> (w) / 1600.0f);
}

// The page height in view units.
int CScoreGeometry::GetPageHeight() const
{
    const int h = GetPaperHeight (false);
    if (gPrinting)
        return static_cast<int> (static_cast<float> (h) * 4.0f * 0.0625f);
    return static_cast<int> (static_cast<float> (m_score.GetZoom() + 25) * static_cast<float> (h) / 1600.0f);
}

// The text width: raw score units, or with each length rounded at the page scale.
int CScoreGeometry::GetTextWidth (bool raw) const
{
    if (m_score.m_bLinearView)
        return m_score.m_linearWidth;
    if (raw)
        return GetOrientedWidth() - m_score.m_paper.rightMargin - m_score.m_paper.leftMargin;
    return ScaleToPage (GetOrientedWidth()) - ScaleToPage (m_score.m_paper.rightMargin) - ScaleToPage (m_score.m_paper.leftMargin);
}

// The text height: raw score units, or at the page scale.
int CScoreGeometry::GetTextHeight (bool raw) const
{
    if (m_score.m_bLinearView)
        return GetPaperHeight (raw);
    if (raw)
        return GetOrientedHeight() - m_score.m_paper.bottomMargin - m_score.m_paper.topMargin;
    return GetPaperHeight (false) - ScaleToPage (m_score.m_paper.bottomMargin) - ScaleToPage (m_score.m_paper.topMargin);
}

// The paper height less both margins, at the page scale.
int CScoreGeometry::GetAvailableHeight() const
{
    return GetAvailableHeightAt (m_score.m_pageScale > 0 ? m_score.m_pageScale : CScore::DEFAULT_PAGE_SCALE);
}

// The paper height less both margins, each at a page scale (percent, above 0).
int CScoreGeometry::GetAvailableHeightAt (int scale) const
{
    return ScaleByPercent (GetOrientedHeight(), scale) - ScaleByPercent (m_score.m_paper.topMargin, scale)
           - ScaleByPercent (m_score.m_paper.bottomMargin, scale);
}
