#include "items/CPageText.h"

#include "items/CTextLayout.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/items/CPageItemArray.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CScoreFonts.h"
#include "render/FontTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
    // The most text bytes a title item keeps: with the style block of
    // MAX_ENTRIES lines the record stays far inside its 16-bit length.
    constexpr int MAX_TITLE_BYTES = 16000;

    // A measure in sixteenths, kept inside its 16-bit field.
    std::int16_t Sixteenths (double value)
    {
        return static_cast<std::int16_t> (std::clamp (value * 16.0, 0.0, 32767.0));
    }

    // The text cut to whole characters within the byte bound and to the
    // first MAX_ENTRIES lines; a carriage return counts as a line feed.
    juce::String BoundedTitleText (const juce::String& text)
    {
        juce::String kept;
        int bytes = 0;
        int lines = 1;
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            juce::juce_wchar c = *p;
            if (c == '\r')
                c = '\n';
            if (c == '\n' && ++lines > CText::MAX_ENTRIES)
                break;
            const int size = static_cast<int> (juce::CharPointer_UTF8::getBytesRequiredFor (c));
            if (bytes + size > MAX_TITLE_BYTES)
                break;
            bytes += size;
            kept += juce::String::charToString (c);
        }
        return kept;
    }
}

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

// See the header. The single-font box is the measured width less a third
// of a unit per character (the layout's spacing) and the font's height; a
// styled text measures each line character by character, a line as high
// as the font's point size. The box is kept in sixteenths; a page text's
// lines are in item units, as the page's layout reads them.
CBarItem* CPageText::AddTitleItem (CScore& score, const TTitleItem& item)
{
    if (score.m_pPageItems == nullptr)
        return nullptr;
    const juce::String text = BoundedTitleText (item.text);
    const juce::StringArray lines = juce::StringArray::fromTokens (text, "\n", "");
    const bool oneFont = lines.size() <= 1;
    const int textBytes = static_cast<int> (text.getNumBytesAsUTF8()) + 1;
    const int dataLength = (textBytes + 1) & ~1;
    const int length = oneFont ? RECORD_LENGTH + dataLength + 6 : RECORD_LENGTH + dataLength + 4 + 8 * (1 + lines.size());

    std::vector<std::uint8_t> bytes (static_cast<std::size_t> (length), 0);
    auto& page = *reinterpret_cast<CPageText*> (bytes.data());
    page.m_type = PAGETEXT_OBJ;
    page.m_length = static_cast<std::int16_t> (length);
    page.m_textKind = PAGE_TEXT;
    page.m_align = 1;
    page.m_pageAlign = 1;
    page.m_location = ON_ITS_PAGE;
    page.m_pageNumber = static_cast<std::int16_t> (item.page);
    page.m_lineSpacing = 100;
    // The height is in score units, the offset in item units of 16.
    const int below = item.y - score.GetTopMarginScaled (false);
    page.m_vOffset = static_cast<std::int16_t> (std::clamp (static_cast<int> (std::lround (below / 16.0)), -32768, 32767));
    page.SetText (text);

    const juce::Font font = MakeFont (item.font);
    if (oneFont)
    {
        page.m_noStyles = 1;
        *page.GetSingleFont() = item.font;
        page.m_boxWidth = Sixteenths (item.width - text.length() / 3);
        page.m_boxHeight = Sixteenths (std::floor (font.getHeight()));
        page.m_baseLine = Sixteenths (font.getAscent());
    }
    else
    {
        std::uint8_t* block = bytes.data() + RECORD_LENGTH + dataLength;
        const auto numStyles = static_cast<std::int16_t> (1);
        const auto numBreaks = static_cast<std::int16_t> (lines.size());
        std::memcpy (block, &numStyles, 2);
        std::memcpy (block + 10, &numBreaks, 2);
        TTextStyle* style = page.GetStyle (0);
        style->startPosition = 0;
        style->font = item.font;
        int position = 0;
        int widest = 0;
        int height = 0;
        for (int i = 0; i < lines.size(); ++i)
        {
            float width = 0.0f;
            for (auto p = lines[i].getCharPointer(); ! p.isEmpty(); ++p)
                width += font.getStringWidthFloat (juce::String::charToString (*p));
            TTextBreak* line = page.GetBreak (i);
            line->position = static_cast<std::int16_t> (position);
            line->width = static_cast<std::int16_t> (std::lround (width));
            line->height = item.font.m_size;
            line->ascent = static_cast<std::int16_t> (std::lround (font.getAscent()));
            widest = std::max<int> (widest, line->width);
            height += line->height;
            position += lines[i].length() + 1;
        }
        page.m_boxWidth = Sixteenths (widest);
        page.m_boxHeight = Sixteenths (height);
    }
    CPageItemArray& items = *score.m_pPageItems;
    return items.InsertItemAt (items.GetCount(), page);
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
