#pragma once

// The drawing of a page's texts (CPage) through gArtist, view units of the
// page: the headers and footers with their page-number, page-count, date and
// time fields and their mirroring on facing pages. It keeps nothing of its
// own besides the clock the fields read; the page's methods of the same
// names call it.

#include <juce_core/juce_core.h>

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

void ResetPageDrawingGlobals();

class CPageDrawing
{
public:
    explicit CPageDrawing (CPage& page) : m_page (page) {}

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
    // The grey "[Header]" or "[Footer]" of an empty record on the first page.
    void DrawHeaderFooterPlaceholder (THeaderFooter record, int index);

    CPage& m_page;
};
