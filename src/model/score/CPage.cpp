#include "model/score/CPage.h"
#include "model/score/CPageDrawing.h"
#include "model/score/CPageLayout.h"

#include "model/items/CBinStream.h"
#include "model/items/CXmlAttr.h"
#include "model/items/OldRecordReading.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/items/CurrentChain.h"
#include "prefs/TEngraverSettings.h"

#include <algorithm>
#include <cstring>

namespace
{
    constexpr std::uint32_t PAGE_TAG = CBinStream::MakeTag ('P', 'A', 'G', 'E');

    // The int16 attributes of "Page" in writing order.
    using TShortAttr = CXmlAttr::TFieldAttr<CPage, std::int16_t>;

    const TShortAttr PAGE_ATTRS[] = {
        { "topLine", &CPage::m_topLine },
        { "numLines", &CPage::m_numLines },
        { "barsPerLine", &CPage::m_barsPerLine },
        { "linesPerPage", &CPage::m_linesPerPage },
    };
}

// Makes an empty page record of type 0 and length 200.
CPage::CPage() noexcept
{
    std::memset (GetBytes() + ARRAY_ITEM_HEADER_SIZE, 0, RECORD_SIZE - ARRAY_ITEM_HEADER_SIZE);
    m_type = PAGE_OBJ;
    m_length = RECORD_SIZE;
}

// A fresh page of the score with its number and systems.
void CPage::Init (CScore* score, int number, int topLine, int numLines)
{
    Init (score);
    m_number = static_cast<std::int16_t> (number);
    m_topLine = static_cast<std::int16_t> (topLine);
    m_numLines = static_cast<std::int16_t> (numLines);
}

// A fresh page of the score, number and system range 0.
void CPage::Init (CScore* score)
{
    Clear();
    m_pScore = score;
    m_macCoords[0] = 0;
    m_pAttachment = nullptr;
    m_isBlank = 0;
}

// Makes the page and its score current.
void CPage::LinkChain()
{
    gCurPage = this;
    gChainScore = m_pScore;
    if (m_pScore != nullptr)
        m_pScore->FillChainView (this);
}

// The page's first system, or null.
CLine* CPage::GetFirstLine() const
{
    if (m_numLines == 0 || m_pScore == nullptr)
        return nullptr;
    if (m_pScore->IsLinearView())
        return &m_pScore->m_line;
    return m_pScore->GetLine (m_topLine);
}

// Facing pages swap the margins of odd pages.
bool CPage::IsMirrored() const
{
    return m_pScore != nullptr && m_pScore->m_paper.marginType == 1 && (m_number & 1) != 0;
}

// ---------------------------------------------------------------------------
// Geometry.

// The left margin, the right one on a mirrored page.
int CPage::GetLeftEdge() const
{
    if (m_pScore == nullptr)
        return 0;
    return IsMirrored() ? m_pScore->GetRightMargin() : m_pScore->GetLeftMargin();
}

// The page width less the margin on the right side.
int CPage::GetRightEdge() const
{
    if (m_pScore == nullptr)
        return 0;
    return m_pScore->GetPageWidth() - (IsMirrored() ? m_pScore->GetLeftMargin() : m_pScore->GetRightMargin());
}

// The top margin.
int CPage::GetTopEdge() const
{
    return m_pScore != nullptr ? m_pScore->GetTopMargin() : 0;
}

// The page height less the bottom margin.
int CPage::GetBottomEdge() const
{
    return m_pScore != nullptr ? m_pScore->GetPageHeight() - m_pScore->GetBottomMargin() : 0;
}

// The page width.
int CPage::GetWidth() const
{
    return m_pScore != nullptr ? m_pScore->GetPageWidth() : 0;
}

// The page height.
int CPage::GetHeight() const
{
    return m_pScore != nullptr ? m_pScore->GetPageHeight() : 0;
}

// The page width less both side margins.
int CPage::GetInnerWidth() const
{
    if (m_pScore == nullptr)
        return 0;
    return m_pScore->GetPageWidth() - m_pScore->GetLeftMargin() - m_pScore->GetRightMargin();
}

// The page height less the top and bottom margins.
int CPage::GetInnerHeight() const
{
    if (m_pScore == nullptr)
        return 0;
    return m_pScore->GetPageHeight() - m_pScore->GetTopMargin() - m_pScore->GetBottomMargin();
}

// The width of the score's own system in the linear view.
int CPage::GetLinearWidth() const
{
    const CLine& line = m_pScore->m_line;
    return ScaleSixteenths (line.m_xPos + line.m_width) - ScaleSixteenths (line.m_xPos);
}

// The text area; in the linear view the whole height and the system's width.
CRect CPage::GetMarginRect() const
{
    if (m_pScore == nullptr)
        return {};
    if (m_pScore->IsLinearView())
        return { 0, 0, GetLinearWidth(), m_pScore->GetPageHeight() };
    return { GetLeftEdge(), m_pScore->GetTopMargin(), GetInnerWidth(), GetInnerHeight() };
}

// Draws a header or footer of the page.
void CPage::DrawHeaderFooter (const THeaderFooter& record, int index) { CPageDrawing (*this).DrawHeaderFooter (record, index); }

// Draws the page's margin frame.
void CPage::DrawMargins() { CPageDrawing (*this).DrawMargins(); }

// Draws the page's texts.
void CPage::DrawPageTexts() { CPageDrawing (*this).DrawPageTexts(); }

// Draws a title block of the page.
void CPage::DrawTitleBlock (TTextBlock& block, int index) { CPageDrawing (*this).DrawTitleBlock (block, index); }

// Draws the page's headers, footers and title blocks.
void CPage::DrawTitles() { CPageDrawing (*this).DrawTitles(); }

// Draws the instrument-names text.
void CPage::DrawInstrumentNames() { CPageDrawing (*this).DrawInstrumentNames(); }

// The whole page: margins, systems and measures, page texts.
void CPage::Ops::Draw (CPage& self) { CPageDrawing (self).Draw(); }

// A page-unit x from the left edge in view units.
int CPage::XToView (int x) const
{
    return GetLeftEdge() + ScaleSixteenths (x);
}

// A page-unit y from the top margin in view units.
int CPage::YToView (int y) const
{
    return GetTopEdge() + ScaleSixteenths (y);
}

// A view x back to page units from the left edge.
int CPage::XFromView (int x) const
{
    return UnscaleSixteenths (x - GetLeftEdge());
}

// A view y back to page units from the top margin.
int CPage::YFromView (int y) const
{
    return UnscaleSixteenths (y - GetTopEdge());
}

// Steps the value until its view position changes. The walk is bounded, so
// a step too small to ever change the view cannot loop for ever.
int CPage::NextViewStep (int value, int step) const
{
    if (step == 0)
        return value;
    const int start = ScaleSixteenths (value);
    int next = value + step;
    for (int guard = 0; ScaleSixteenths (next) == start && guard < 65536; ++guard)
        next += step;
    return next;
}

// The paper width at the page scale (the linear width in the linear view).
int CPage::GetPaperWidth() const
{
    if (m_pScore == nullptr)
        return 0;
    return m_pScore->GetPaperWidth (false);
}

// The paper height less the top and bottom margins at the page scale.
int CPage::GetInnerHeightUnits() const
{
    if (m_pScore == nullptr)
        return 0;
    if (m_pScore->IsLinearView())
        return m_pScore->GetPaperHeight (false);
    return m_pScore->GetPaperHeight (false) - m_pScore->GetBottomMarginScaled (false)
           - m_pScore->GetTopMarginScaled (false);
}

// ---------------------------------------------------------------------------
// Vertical layout: CPageLayout does the work.

// The systems stacked down the page.
int CPage::Relayout() { return CPageLayout (*this).Relayout(); }
// The height left for systems.
int CPage::GetUsableHeight() { return CPageLayout (*this).GetUsableHeight(); }
// The footers' room.
int CPage::GetFooterHeight() { return CPageLayout (*this).GetFooterHeight(); }
// The copyright block's room.
int CPage::GetCopyrightHeight() { return CPageLayout (*this).GetCopyrightHeight(); }
// A lone system pressed together.
void CPage::SetSystemScale (int overflow) { CPageLayout (*this).SetSystemScale (overflow); }
// Staff distances reset.
void CPage::LayoutLines() { CPageLayout (*this).LayoutLines(); }
// Text rows measured and the page fitted.
void CPage::FitSystems() { CPageLayout (*this).FitSystems(); }
// The free room spread.
void CPage::JustifyVertically() { CPageLayout (*this).JustifyVertically(); }
// The shown staves.
int CPage::CountShownStaves() { return CPageLayout (*this).CountShownStaves(); }
// The legend's area.
int CPage::GetLegendRect (CRect& out) { return CPageLayout (*this).GetLegendRect (out); }

// ---------------------------------------------------------------------------
// Hit tests.

// x ≤ px < x + width and y ≤ py < y + height.
bool CPage::Holds (const CRect& rect, juce::Point<int> point)
{
    return point.x >= rect.m_x && point.x < rect.m_x + rect.m_width
        && point.y >= rect.m_y && point.y < rect.m_y + rect.m_height;
}

// The instrument names last drawn.
bool CPage::HitInstrumentNames (juce::Point<int> point, int& index) const
{
    if (! Holds (m_namesRect, point))
        return false;
    index = 0;
    return true;
}

// The first title block last drawn that holds the point; none in the linear view.
bool CPage::HitTitleBlock (juce::Point<int> point, int& index) const
{
    if (m_pScore != nullptr && m_pScore->IsLinearView())
        return false;
    for (int i = 0; i < NUM_TITLE_RECTS; ++i)
        if (Holds (m_titleRects[i], point))
        {
            index = i;
            return true;
        }
    return false;
}

// The first header or footer last drawn that holds the point; none in the linear view.
bool CPage::HitHeaderFooter (juce::Point<int> point, int& index) const
{
    if (m_pScore != nullptr && m_pScore->IsLinearView())
        return false;
    for (int i = 0; i < NUM_HEADER_FOOTER_RECTS; ++i)
        if (Holds (m_headerFooterRects[i], point))
        {
            index = i;
            return true;
        }
    return false;
}

// ---------------------------------------------------------------------------
// The old Mac record.

// Reads topLine, numLines, two skipped shorts, three coordinates, barsPerLine,
// linesPerPage and six dropped longs, in a "PAGE" chunk or bare.
void CPage::ReadMacPage (CScore* score, CBinStream& stream)
{
    Init (score);

    const bool tagged = stream.OpenTaggedRecord (PAGE_TAG);

    m_topLine = stream.ReadShort();
    m_numLines = stream.ReadShort();
    stream.ReadShort();
    stream.ReadShort();
    stream.ReadCoords (m_macCoords, 3);
    m_barsPerLine = stream.ReadShort();
    m_linesPerPage = stream.ReadShort();
    for (int i = 0; i < 6; ++i)
        stream.ReadLong();

    m_isBlank = 0;
    if (tagged)
        stream.EndChunk();
    m_length = RECORD_SIZE;
}

// ---------------------------------------------------------------------------
// Dispatched operations.

// Reads the old record into storage that holds a whole page.
void CPage::Ops::ReadMac (CPage& self, CScore* score, CBinStream& stream, int capacity)
{
    if (capacity < RECORD_SIZE)
        ThrowReadError (ERROR_CORRUPTED_FILE);
    self.ReadMacPage (score, stream);
}

// A raw byte copy keeps its score link but not the attachment.
void CPage::Ops::ReviveFields (CPage& self)
{
    self.m_pAttachment = nullptr;
}

// The whole page (the system's width in the linear view), from 0, 0.
void CPage::Ops::GetBounds (const CPage& self, juce::Rectangle<int>& bounds)
{
    if (self.m_pScore == nullptr)
    {
        bounds = {};
        return;
    }
    const int width = self.m_pScore->IsLinearView() ? self.GetLinearWidth() : self.m_pScore->GetPageWidth();
    bounds = { 0, 0, width, self.m_pScore->GetPageHeight() };
}

// Writes "Page": number and header, the four counts, "isBlank" as 0 or 1.
void CPage::Ops::WriteXml (const CPage& self, juce::XmlElement& element)
{
    auto* page = &CXmlAttr::NewChild (element, "Page");
    CArrayItem::Ops::WriteXml (self, *page);
    for (const TShortAttr& attr : PAGE_ATTRS)
        CXmlAttr::SetInt (*page, attr.name, self.*attr.field);
    CXmlAttr::SetInt (*page, "isBlank", self.m_isBlank != 0 ? 1 : 0);
}

// Reads "Page": missing attributes keep their fields; the length is always 200.
void CPage::Ops::ReadXml (CPage& self, const juce::XmlElement& element)
{
    self.m_pAttachment = nullptr;
    CArrayItem::Ops::ReadXml (self, element);
    for (const TShortAttr& attr : PAGE_ATTRS)
        CXmlAttr::ReadInto (element, attr.name, self.*attr.field);
    if (CXmlAttr::Has (element, "isBlank"))
        self.m_isBlank = CXmlAttr::GetBool (element, "isBlank", false) ? 1 : 0;
    self.m_length = RECORD_SIZE;
}
