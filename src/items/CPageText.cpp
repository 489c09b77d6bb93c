#include "items/CPageText.h"

#include "items/CTextLayout.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/score/CPage.h"

#include <algorithm>
#include <cmath>

// Page texts scale as the page does (its zoom), not through a staff.
float CPageText::ScaleLength (float length) const
{
    return CScoreItem::Ops::Scale (*this, length);
}

// Steps until the scaled value changes; an offset at the end of its range
// stays there.
int CPageText::NudgedOffset (int offset, int delta) const
{
    if (delta == 0)
        return offset;
    const long before = std::lround (ScaleLength (static_cast<float> (offset)));
    int moved = offset;
    while (moved + delta >= INT16_MIN && moved + delta <= INT16_MAX)
    {
        moved += delta;
        if (std::lround (ScaleLength (static_cast<float> (moved))) != before)
            break;
    }
    return moved;
}

// Laid out from the margins of the page being drawn; no bar is involved.
void CPageText::Ops::Draw (CPageText& self) { CTextLayout (self).Draw(); }

// The page-item hit test: the handle test alone.
bool CPageText::Ops::HitTest (CPageText& self, juce::Point<int> point, int) { return HitTestPart (self, point); }

// The bounds grown by 2 on every side, on a page the text shows on; the
// bottom band of 3 units is handle 100 (the text's size), the rest 0.
bool CPageText::Ops::HitTestPart (CPageText& self, juce::Point<int> point)
{
    const int page = gCurPage != nullptr ? gCurPage->m_number : 0;
    if (! IsOnPage (self, page))
        return false;
    const juce::Rectangle<int> bounds = CTextLayout (self).GetBounds();
    const juce::Rectangle<int> r (bounds.getX() - 2, bounds.getY() - 2, std::max (0, bounds.getWidth() + 4),
                                  std::max (0, bounds.getHeight() + 4));
    if (! r.contains (point))
        return false;
    gHitPart = point.y >= r.getBottom() - 3 ? 100 : 0;
    return true;
}

// The location table; a negative page index compares with pageNumber.
bool CPageText::Ops::IsOnPage (const CPageText& self, int page)
{
    if (page < 0)
        return page == self.m_pageNumber;
    switch (self.m_location)
    {
        case ON_ITS_PAGE:      return page == std::max<int> (self.m_pageNumber, 0);
        case ON_EVERY_PAGE:    return true;
        case ON_EVEN_PAGES:    return page % 2 == 1;
        case ON_ODD_PAGES:     return page % 2 == 0;
        case FROM_ITS_PAGE_ON: return page >= self.m_pageNumber;
        default:               return false;
    }
}

// Lives on the pages.
bool CPageText::Ops::IsPageAnchored (const CPageText&) { return true; }

// Removed through the page-item list only.
void CPageText::Ops::Delete (CPageText&) {}

// At least one view unit per step, whatever the zoom; a part score keeps
// the move as an alteration.
void CPageText::Ops::Nudge (CPageText& self, int dx, int dy)
{
    self.m_hOffset = static_cast<std::int16_t> (self.NudgedOffset (self.m_hOffset, dx));
    self.m_vOffset = static_cast<std::int16_t> (self.NudgedOffset (self.m_vOffset, dy));
    self.RecordAlteration();
}
