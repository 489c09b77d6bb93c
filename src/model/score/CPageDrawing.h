#pragma once

// The drawing of a page's texts (CPage) through gArtist, view units of the
// page: the headers and footers with their page-number, page-count, date and
// time fields and their mirroring on facing pages. It keeps nothing of its
// own besides the clock the fields read; the page's methods of the same
// names call it.

#include "render/CRect.h"

#include <juce_core/juce_core.h>

struct CBar;
struct CBarItem;
struct CLine;
struct CPage;
struct THeaderFooter;
struct TTextBlock;

// The clock the date and time fields read: the local time unless a test
// sets another. Reset to the local time by ResetPageDrawingGlobals.
extern juce::Time (*gPageClock)();

// The view option "Title Place Holders": empty headers, footers and title
// blocks of the first page show their names in grey on screen.
extern bool gShowTitlePlaceholders;
// Set while the score is exported as audio: no placeholders are drawn.
extern bool gExporting;

// Published by the page drawing for the items of the page: the stem width
// and the width of a black notehead at the first system's size, view units.
extern float gStemWidth;
extern float gHeadWidth;

// Whether a page is shown in a live page pane of the page view (installed
// by the view; without it no page has one).
extern bool (*gHasLivePagePane) (const CPage& page);

void ResetPageDrawingGlobals();

class CPageDrawing
{
public:
    explicit CPageDrawing (CPage& page) : m_page (page) {}

    // The whole page: the margin frame, the systems and measures that meet
    // the repainted area (with the items of other measures reaching in),
    // the items left for after the systems, then the page texts.
    void Draw();
    // The instrument-names text at the top left of the first page (every
    // page with allPages), one line per "\\"-separated name.
    void DrawInstrumentNames();
    // Runs the callback on an item with the artist on the measuring
    // context; false when the current page has no live page pane.
    static bool MeasureItem (CBarItem& item, bool (*callback) (CBarItem& item, void* data), void* data);

    // Header (0, 1) or footer (2, 3) of a record: its fields replaced, its
    // justification (mirrored on every other page with allPages) and its
    // rectangle recorded in the page; nothing before its starting page.
    void DrawHeaderFooter (const THeaderFooter& record, int index);

    // The grey margin frame: on screen, in the page view, with the score's
    // showMargins option.
    void DrawMargins();
    // The page texts of a page that is not blank: in the page view the
    // headers, footers and title blocks; gCurPage is the page meanwhile.
    void DrawPageTexts();

    // A title block (0 Title, 1 Instructions, 2 Composer, 3 Copyright):
    // its lines centred on the block's axis, a Copyright line of two or
    // three texts joined by "^" in columns; an empty block shows its grey
    // placeholder on screen. Writes the block's line rectangles and the
    // page's title rectangle.
    void DrawTitleBlock (TTextBlock& block, int index);
    // The four headers and footers, then the four title blocks, each stored
    // back into the score with the rectangles its drawing wrote.
    void DrawTitles();

    // A header or footer text with "#P" (page number), "#D" (date), "#T"
    // (time of day) and "#L" (page count) replaced, every occurrence.
    static juce::String ReplaceFields (const juce::String& text, int pageNumber, int numPages, const juce::Time& now);

private:
    // The systems of the page, each with its measures (steps of Draw).
    void DrawSystems();
    // Whether a measure's items that reach over later measures may draw in the region.
    bool SpanMeetsRegion (const CLine& line, const CBar& bar, bool visible, const CRect& region);
    // Whether system s meets the region, marking the staves drawn.
    bool MarkVisibleStaves (CLine& line, int s, const CRect& region);
    // The page's system separator mark above a system after the first.
    void DrawSeparator (CLine& line, const CLine& previous);
    // The items the track-bars and measures left for after the systems.
    void DrawDeferredItems();
    // The grey "[Header]" or "[Footer]" of an empty record on the first page.
    void DrawHeaderFooterPlaceholder (THeaderFooter record, int index);

    CPage& m_page;
};
