#pragma once

#include "model/items/CArray.h"
#include "model/score/CArrayItem.h"
#include "render/CRect.h"

class CBinStream;
class CScore;
struct THeaderFooter;
struct TTextBlock;
struct CLine;

#pragma pack(push, 1)

// A page (type code 0, 200 bytes): a run of consecutive systems between the
// paper margins, and the rectangles of the texts last drawn on it.
//
// topLine -1 stands for the score's current system. The rectangles are view
// units of the last drawing (outputs of drawing, used for hit tests, never
// saved); a rectangle of width or height 0 holds no point. Geometry answers
// are view units of the page's score (zoom, page scale and printing applied).
// The page owns nothing: score and attachment are links.
struct CPage : CArrayItem
{
    static constexpr int RECORD_SIZE = 200;
    static constexpr int NUM_TITLE_RECTS = 4;          // Title, Instructions, Composer, Copyright
    static constexpr int NUM_HEADER_FOOTER_RECTS = 4;  // headers 0, 1; footers 2, 3

    std::int16_t m_topLine;           // 16: index of the first system (-1: current)
    std::int16_t m_numLines;          // 18: systems on the page
    std::int16_t m_macCoords[3];      // 20: coordinates of the old Mac record
    std::int16_t m_barsPerLine;       // 26: kept with the page
    std::int16_t m_linesPerPage;      // 28: kept with the page
    std::uint8_t m_isBlank;           // 30: no systems or texts are placed or drawn
    std::uint8_t m_pad1;              // 31
    std::int16_t m_footerTextSize;    // 32: scaled size of the centred footer last drawn, 0 = none
    std::uint8_t m_pad2[2];           // 34
    CRect m_namesRect;                // 36: instrument names last drawn
    CRect m_titleRects[NUM_TITLE_RECTS];                 // 52
    CRect m_headerFooterRects[NUM_HEADER_FOOTER_RECTS];  // 116
    std::uint8_t m_pad3[4];           // 180
    CScore* m_pScore;                 // 184: the owning score (not owned)
    CScoreItem* m_pAttachment;        // 192: drawn over the page, not owned, not saved

    // Type 0, length 200, every field and rectangle 0.
    CPage() noexcept;

    // Clears the record behind its header, links the score and sets number
    // and system range.
    void Init (CScore* score, int number, int topLine, int numLines);
    // The same without number and system range (both left 0).
    void Init (CScore* score);

    // The owning score, by value (the packed field may lie unaligned).
    CScore* GetScore() const { return m_pScore; }

    // Makes the page current: gCurPage and gChainScore.
    void LinkChain();
    // The first system; the score's own system in the linear view; null when
    // the page has no systems or the index lies outside the system array.
    CLine* GetFirstLine() const;

    // --- Vertical layout (CPageLayout does the work) ---
    // Places the page's systems one below the other (page units from the top
    // margin): each system is fitted to the text width, starts at least 400
    // below the margin (the first; lower by the legend's room on the score's
    // first page when the legend shows) or the engraver's system space less
    // 25 below the one above, and its staves are stacked. A split system
    // shares the baseline of the one before. Answers the lower edge of the
    // last system, 0 for a blank page or one without systems. In the linear
    // view the score's own system is moved until its first measure starts
    // at 277 view units and stacked from 1200.
    int Relayout();
    // The height left for systems, page units: the inner height less the
    // room of the footers or of the copyright block, whichever is larger.
    int GetUsableHeight();
    // The footers' and the copyright block's room, score units.
    int GetFooterHeight();
    int GetCopyrightHeight();
    // A page of exactly one system that is overflow units too tall presses
    // its staff distances together (the system's vScale; 0 clears it) and
    // is placed again.
    void SetSystemScale (int overflow);
    // Resets the staff distances of every system of the page.
    void LayoutLines();
    // Measures every staff's text rows again on the measuring context and
    // presses a lone overflowing system together.
    void FitSystems();
    // Spreads the page's free room over its system gaps and staff
    // distances; a page with fewer than 9 gaps, or without a shown staff,
    // is left alone.
    void JustifyVertically();
    // The shown staves of the page's systems.
    int CountShownStaves();
    // The chord-frame legend's area (view units) under the title block;
    // answers the frame height in page units.
    int GetLegendRect (CRect& out);

    // Whether the left and right margins swap on this page (facing pages,
    // odd page number).
    bool IsMirrored() const;

    // --- Geometry, view units ---
    int GetLeftEdge() const;
    int GetRightEdge() const;
    int GetTopEdge() const;
    int GetBottomEdge() const;
    int GetWidth() const;
    int GetHeight() const;
    int GetInnerWidth() const;
    int GetInnerHeight() const;
    CRect GetMarginRect() const;
    // --- Texts (CPageDrawing does the work), view units through gArtist ---
    // Header (0, 1) or footer (2, 3) of a record, its fields replaced and
    // its rectangle recorded.
    void DrawHeaderFooter (const THeaderFooter& record, int index);
    // The grey margin frame (screen, page view, showMargins).
    void DrawMargins();
    // The headers, footers and title blocks of a page that is not blank.
    void DrawPageTexts();
    // Title block 0-3 (Title, Instructions, Composer, Copyright), its line
    // rectangles written into the block and its rectangle into the page.
    void DrawTitleBlock (TTextBlock& block, int index);
    // The headers and footers, then the title blocks of the page's score.
    void DrawTitles();
    // The instrument-names text (first page, or every page with allPages).
    void DrawInstrumentNames();
    // A page-unit x from the left margin (or y from the top margin) in view units.
    int XToView (int x) const;
    int YToView (int y) const;
    // The inverses.
    int XFromView (int x) const;
    int YFromView (int y) const;
    // The first value + k × step (k ≥ 1) that lands on another view unit;
    // the value itself when step is 0.
    int NextViewStep (int value, int step) const;

    // --- Sizes in page units (score units at the page scale) ---
    int GetPaperWidth() const;
    int GetInnerHeightUnits() const;

    // --- Hit tests: a point in view units; the index goes out on a hit ---
    bool HitInstrumentNames (juce::Point<int> point, int& index) const;
    bool HitTitleBlock (juce::Point<int> point, int& index) const;
    bool HitHeaderFooter (juce::Point<int> point, int& index) const;


    // The page's behaviour in the class table.
    struct Ops : CArrayItem::Ops
    {
        static void ReviveFields (CPage& self);
        static void Draw (CPage& self);
        static void GetBounds (const CPage& self, juce::Rectangle<int>& bounds);
        // Adds a "Page" child to the element.
        static void WriteXml (const CPage& self, juce::XmlElement& element);
        // Reads the "Page" element itself.
        static void ReadXml (CPage& self, const juce::XmlElement& element);
        // Reads the old Mac "PAGE" record (tagged or bare); storage of fewer
        // than RECORD_SIZE bytes throws TError 10.
        static void ReadMac (CPage& self, CScore* score, CBinStream& stream, int capacity);
    };

private:
    // The old Mac "PAGE" record's reader.
    void ReadMacPage (CScore* score, CBinStream& stream);
    // Whether a rectangle holds the point (right and bottom edges excluded).
    static bool Holds (const CRect& rect, juce::Point<int> point);
    // The width of the score's own system in the linear view, view units.
    int GetLinearWidth() const;
};

#pragma pack(pop)

using CPageArray = CArray<CPage>;

static_assert (sizeof (CPage) == CPage::RECORD_SIZE);
static_assert (std::is_trivially_copyable_v<CPage>);
STAVERLY_ASSERT_OFFSET (CPage, m_topLine, 16)
STAVERLY_ASSERT_OFFSET (CPage, m_macCoords, 20)
STAVERLY_ASSERT_OFFSET (CPage, m_barsPerLine, 26)
STAVERLY_ASSERT_OFFSET (CPage, m_isBlank, 30)
STAVERLY_ASSERT_OFFSET (CPage, m_footerTextSize, 32)
STAVERLY_ASSERT_OFFSET (CPage, m_namesRect, 36)
STAVERLY_ASSERT_OFFSET (CPage, m_titleRects, 52)
STAVERLY_ASSERT_OFFSET (CPage, m_headerFooterRects, 116)
STAVERLY_ASSERT_OFFSET (CPage, m_pScore, 184)
STAVERLY_ASSERT_OFFSET (CPage, m_pAttachment, 192)
