#pragma once

// A text of the score's pages (type 12, the record of a text): it lies in
// the score's page-item list, not in a bar, and its offsets are page length
// units from the margins.

#include "items/CText.h"

class CScore;
struct TTitleItem;

#pragma pack(push, 1)

struct CPageText : CText
{
    // Where a page text shows (location).
    static constexpr int ON_ITS_PAGE = 0;
    static constexpr int ON_EVERY_PAGE = 1;
    static constexpr int ON_EVEN_PAGES = 2;     // the second, fourth ... page (odd indexes)
    static constexpr int ON_ODD_PAGES = 3;      // the first, third ... page
    static constexpr int FROM_ITS_PAGE_ON = 4;

    // A stored length through the page's scaling, view units.
    float ScaleLength (float length) const;
    // The offset that moves the text by at least one view unit in steps
    // of delta from the old offset.
    int NudgedOffset (int offset, int delta) const;

    // Appends to the score's page items the page text of a title item (the
    // title, composer, copyright or instrumentation text of a title page):
    // shown on the item's page only, centred between the margins and on
    // itself, its top at the item's height from the paper's top (vOffset
    // is that height less the top margin, at the page scale, in item
    // units). One line
    // keeps one font; several lines (at most MAX_ENTRIES) get one style
    // and a measured break per line. Answers the appended record; null
    // when the list refused it.
    static CBarItem* AddTitleItem (CScore& score, const TTitleItem& item);

    struct Ops : CText::Ops
    {
        static void Draw (CPageText& self);
        static bool HitTest (CPageText& self, juce::Point<int> point, int part);
        static bool HitTestPart (CPageText& self, juce::Point<int> point);
        static bool IsOnPage (const CPageText& self, int page);
        static bool IsPageAnchored (const CPageText& self);
        static void Delete (CPageText& self);
        static void Nudge (CPageText& self, int dx, int dy);
    };
};

#pragma pack(pop)

static_assert (sizeof (CPageText) == CText::RECORD_LENGTH);
