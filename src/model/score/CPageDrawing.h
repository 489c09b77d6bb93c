#pragma once

// The drawing of a page's texts (CPage) through gArtist, view units of the
// page: the headers and footers with their page-number, page-count, date and
// time fields and their mirroring on facing pages. It keeps nothing of its
// own besides the clock the fields read; the page's methods of the same
// names call it.

#include <juce_core/juce_core.h>

struct CPage;
struct THeaderFooter;

// The clock the date and time fields read: the local time unless a test
// sets another. Reset to the local time by ResetPageDrawingGlobals.
extern juce::Time (*gPageClock)();

void ResetPageDrawingGlobals();

class CPageDrawing
{
public:
    explicit CPageDrawing (CPage& page) : m_page (page) {}

    // Header (0, 1) or footer (2, 3) of a record: its fields replaced, its
    // justification (mirrored on every other page with allPages) and its
    // rectangle recorded in the page; nothing before its starting page.
    void DrawHeaderFooter (const THeaderFooter& record, int index);

    // A header or footer text with "#P" (page number), "#D" (date), "#T"
    // (time of day) and "#L" (page count) replaced, every occurrence.
    static juce::String ReplaceFields (const juce::String& text, int pageNumber, int numPages, const juce::Time& now);

private:
    CPage& m_page;
};
