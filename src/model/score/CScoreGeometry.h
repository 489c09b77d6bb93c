#pragma once

// The score's units and page geometry: item and score units to view units
// at the zoom (4 per item unit while printing) and back, lengths at the
// page scale, the margins, the paper and its text area as the page lies
// (landscape swaps width and height; the linear view has its own width),
// and the room for systems on a page. The score keeps the calls
// (CScore::ToView, CScore::GetPageWidth, ...); this class does the work
// and keeps nothing of its own.

#include "render/CRect.h"

class CScore;

class CScoreGeometry
{
public:
    explicit CScoreGeometry (const CScore& score) : m_score (score) {}

    int ToView (int length) const;
    float ToViewF (float length) const;
    float ScoreToViewF (float length) const;
    int FromView (int length) const;
    static float FromViewF (float length);
    static CRect RectToView (const CRect& rect);
    static CRect RectFromView (const CRect& rect);
    int ScaleToPage (int length) const;
    float ScaleToPageF (float length) const;

    int GetTopMargin() const;
    int GetLeftMargin() const;
    int GetBottomMargin() const;
    int GetRightMargin() const;
    int GetTopMarginScaled (bool raw) const;
    int GetLeftMarginScaled (bool raw) const;
    int GetBottomMarginScaled (bool raw) const;
    int GetRightMarginScaled (bool raw) const;
    int GetPageLeftMargin (int page) const;
    int GetPageRightEdge (int page) const;
    int GetTextWidthView() const;
    int GetTextHeightView() const;
    int GetBottomEdgeView() const;

    int GetPaperWidth (bool raw) const;
    int GetPaperHeight (bool raw) const;
    int GetPageWidth() const;
    int GetPageHeight() const;
    int GetTextWidth (bool raw) const;
    int GetTextHeight (bool raw) const;
    int GetAvailableHeight() const;
    int GetAvailableHeightAt (int scale) const;

private:
    // A margin in view units: score units at the zoom (or the printer), then
    // at the page scale, truncated.
    int MarginToView (int margin) const;
    // The paper width and height as oriented (landscape swaps them).
    int GetOrientedWidth() const;
    int GetOrientedHeight() const;

    const CScore& m_score;
};
