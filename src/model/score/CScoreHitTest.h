#pragma once

// What lies under a page point (view units) at the level of the score: the
// staff, row, measure and position a point names, the page-level objects
// (page items, title blocks, headers, footers, instrument names), the
// measures of the systems around the current one, the baseline handles of
// the text rows and the areas beside the staves. Results go into the hit
// record given (a TScoreContext) and the hit globals. It keeps nothing of
// its own; the score's methods of the same names call it.

#include "render/CRect.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

class CScore;
struct CLine;
struct CStaff;
struct TScoreContext;

// What the score's hit tests reach of the page view: the tooltip of the
// page pane a hit record names and the repaint of an area of a page's
// pane (view units; the view clips it to the pane). Installed by the page
// view; without an entry the step is skipped.
struct TScoreViewLinks
{
    std::function<void (void* pane, const juce::String& text)> setTooltip;
    std::function<void (int page, const juce::Rectangle<int>& area)> repaintPageArea;
    // The shown score's current measure changed: the bar slider follows
    // without telling its listeners.
    std::function<void (int measure)> showCurrentMeasure;
};

extern TScoreViewLinks gScoreViewLinks;

// Removes the installed entries.
void ResetScoreViewLinks();

class CScoreHitTest
{
public:
    // The hit codes of the page-level tests.
    static constexpr int HIT_NONE = 0;
    static constexpr int HIT_PAGE_ITEM = 1;
    static constexpr int HIT_BAR = 2;
    static constexpr int HIT_BRACKET_TRACK = 3;
    static constexpr int HIT_BASELINE = 4;
    static constexpr int HIT_TRACK_NAME = 5;
    static constexpr int HIT_GROUP_NAME = 6;
    static constexpr int HIT_TEXT_ROW_EDGE = 7;
    static constexpr int HIT_OSSIA = 8;
    static constexpr int HIT_TITLE_BLOCK = 9;
    static constexpr int HIT_HEADER_FOOTER = 10;
    static constexpr int HIT_INSTRUMENT_NAMES = 11;
    static constexpr int HIT_LARGE_METER = 12;
    static constexpr int HIT_KEY_SIG = 13;
    static constexpr int HIT_CLEF = 14;
    static constexpr int HIT_METER = 15;
    static constexpr int HIT_TEXT_ROW = 16;

    explicit CScoreHitTest (CScore& score) : m_score (score) {}

    // The staff (nearest by distance), row, measure and position under a
    // point of the record's page into the record; a blank (title) page
    // names the first system's first staff. The hit globals are kept.
    void HitTest (juce::Point<int> point, TScoreContext& record);
    // A page item, title block (9), header or footer (10) or the
    // instrument names (11) under the point; the index goes to gHitIndex.
    int HitPageObjects (juce::Point<int> point, TScoreContext& record);
    // A measure's own element in the record's system or its neighbours
    // whose measures lie in the clip rectangle: 2, the record filled.
    int HitBars (juce::Point<int> point, TScoreContext& record, const CRect& clip);
    // The baseline handle of a shown text row left of the systems: 4 with
    // the row in gHitPart and the record filled.
    int HitBaselines (juce::Point<int> point, TScoreContext& record);
    // The areas beside the record's staff: text rows, brackets, large
    // meters, ossia staves, the opening clef, meter and key, track and
    // group names (the codes above).
    int HitStaffArea (juce::Point<int> point, TScoreContext& record);
    // Repaints one staff of one measure on its page's pane.
    void RepaintStaffArea (int s, int m);

private:
    // A shown text row's handle of a staff under the point (the row goes out).
    bool HitTextRow (const CStaff& staff, juce::Point<int> point, int& row) const;
    // The record names a staff s of a system in measure m.
    void FillStaff (TScoreContext& record, const CLine& line, int s, int m);
    // The page x of a distance from a page's text area.
    int PageX (int page, int distance) const;

    CScore& m_score;
};
