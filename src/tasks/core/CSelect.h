#pragma once

// The selection of one score: the summary of which items, head parts and
// whole track-bars are selected (the selected state itself lives in the
// items' flag bytes, the notes' head parts and the track-bars' four staff
// marks), the range of pages, tracks, staves, systems, bars, clocks and
// slots it spans, the counts by kind, and the page rectangles to repaint
// because their selection changed.
//
// Every score owns one (CSelect::Of). The page view, the track view, the
// graphic editor, the menu commands and every selection-walking task read
// and change it; the walking tasks copy the fourteen range members from
// m_firstPage to m_lastSlot in member order, so that order is kept.
//
// Units: clocks 480 per quarter, slots 0-1023, rectangles in view units of
// the page they lie on. Range values: 0x7fff for an unset first value, -1
// for an unset last value. A staff of ALL_STAVES means every staff of the
// track, a head part of ALL_PARTS every head part of a note.

#include "model/score/BarEditLinks.h"
#include "model/score/TScoreContext.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>

class CScore;
struct CBar;
struct CBarItem;
struct CLine;
struct CTrkBar;

// One entry of the repaint list: a page and a rectangle on it (20 bytes).
struct TUpdateRect
{
    std::int32_t page;
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};
static_assert (sizeof (TUpdateRect) == 20);

// What the selection asks of the views, which are built above it. Each view
// installs its entries; without one the step is skipped (a page pane that
// cannot answer counts as not showing).
struct TSelectionViewLinks
{
    // Whether the pane of a page of the score exists in the score view and
    // is showing.
    bool (*isPageShowing) (CScore& score, int page) = nullptr;
    // Repaints a list of page rectangles in the page panes.
    void (*repaintPageRects) (const TUpdateRect* rects, int count) = nullptr;
    // Repaints the whole main view.
    void (*repaintMainView)() = nullptr;
    // Repaints the graphic editor's panes and its data area in full.
    void (*repaintGraphicEditor)() = nullptr;
};

extern TSelectionViewLinks gSelectionViewLinks;

// The click count of the last press in the page view (1, 2 or 3).
extern int gClickCount;
// The rectangle swept by the select drag in the page view, view units;
// empty for a click.
extern juce::Rectangle<int> gDragRect;

// Every selection global back to its start value, the view links empty.
void ResetSelectionGlobals();

class CSelect
{
public:
    static constexpr std::int32_t UNSET_FIRST = 0x7fff;
    static constexpr std::int32_t UNSET_LAST = -1;
    // Where the last clock and slot restart when the range reaches a later bar.
    static constexpr std::int32_t RESTART_LAST = -32767;
    static constexpr int ALL_PARTS = -32767;
    static constexpr int ALL_STAVES = -32767;

    // Selection modes of the select tool.
    static constexpr int MODE_NORMAL = 0;
    static constexpr int MODE_NO_ITEM_REPAINT = 1;
    static constexpr int MODE_CONTROLLER_POINTS = 2;
    static constexpr int MODE_NO_RECTANGLE = 5;

    CSelect() = default;
    ~CSelect();
    CSelect (const CSelect&) = delete;
    CSelect& operator= (const CSelect&) = delete;

    // The score's selection, made, bound and reset the first time it is asked for.
    static CSelect& Of (CScore& score);
    // Whether a score is open and its selection holds items.
    static bool CurrentScoreHasSelection();

    // Binds the record to its score, resets it and zeroes the press position.
    void Init (CScore* score);
    // Zeroes the counters, frees the repaint list, empties m_rect's size,
    // unsets the range and sets mode 0; anchor, press position and m_rect's
    // corner stay.
    void Reset();

    // --- Selecting ---
    // Selects an item (or one head part) and widens the range; with a
    // track-bar (made current) the range follows it, without one it is a page
    // item. With repaint the item's bounds join the repaint list. Answers
    // CountItems.
    CBarItem* AddItem (CBarItem* item, int part, CTrkBar* trkBar, bool repaint);
    // Widens the range to an item of a track-bar (nothing of the range
    // without one) and selects it; the track-bar is not made current.
    void ExtendRange (CBarItem* item, int part, CTrkBar* trkBar);
    // The same for an item kept in a bar (track 0, staff 0), then CountItems.
    void ExtendRangeForBarItem (CBarItem* item, int part, CBar* bar);
    // Makes the bar current, then ExtendRangeForBarItem.
    void AddBarItem (CBarItem* item, int part, CBar* bar);
    // Recounts every counter over the range (clamping it to the score) and
    // answers the last selected item met, or null.
    CBarItem* CountItems();
    // Selects a whole track-bar of the current score on a staff (ALL_STAVES:
    // all): its mark and its range-selectable items of that staff. Answers
    // CountItems.
    CBarItem* SelectTrkBar (int track, int staff, int bar);
    // A measure selected by a click (not a drag) becomes the anchor a later
    // Shift click extends from: the clicked place at the measure's start.
    void AnchorAtMeasureStart (const TScoreContext& clicked);
    // Selects staves firstStaff..lastStaff (8 or ALL_STAVES: all) of tracks
    // firstTrack..lastTrack over every bar; extend widens the track range
    // instead of replacing it.
    void SelectBars (int firstTrack, int firstStaff, int lastTrack, int lastStaff, bool extend);
    // Shift-click, double- and triple-click selection from the current
    // position (endTrack/endBar -1: none); force skips the anchor check.
    void SelectRange (int endTrack, int endBar, bool force);
    // Rectangle selection of m_rect on the current page.
    void SelectInRect();
    // Selects the current voice's items from a start to an end position.
    void SelectSpan (int startTrack, int startBar, int startClock, int endTrack, int endBar, int endClock);
    // Ends a selection gesture of the page view at the release point (view units).
    void FinishDragSelect (juce::Point<int> release);

    // --- Deselecting ---
    // Deselects everything of the score (page items, items, bar items and
    // track-bar marks), repaints what changed and resets. Answers whether
    // anything was selected or marked.
    bool DeselectItems();
    // Deselects one head part of an item (ALL_PARTS: the item); with repaint
    // its bounds join the repaint list.
    void DeselectItemPart (CBarItem* item, int part, CTrkBar* trkBar, bool repaint);

    // --- Repaint list ---
    // Adds a rectangle under its page, united with that page's entry;
    // rectangles without area are ignored.
    void AddUpdateRect (const juce::Rectangle<int>& rect, int page);
    // Frees the list.
    void ClearUpdateRects();
    // Hands the list to the page panes (the list stays).
    void RepaintUpdateRects();
    // Makes the owning score the drawing score.
    void BindArtist();
    // The entries of the list.
    int GetNumUpdateRects() const { return m_updateRects.count; }
    const TUpdateRect& GetUpdateRect (int index) const { return m_updateRects.data[index]; }

    // --- Gesture state ---
    // Records the press track, bar, clock and slot (clock and slot truncated to 16 bits).
    void SetPressPosition (const TScoreContext& context);
    void SetMode (int mode) { m_mode = mode; }

    // --- Queries ---
    bool HasSelection() const { return m_numSelected > 0; }
    // m_firstTrack and m_lastTrack; false when the range is unset.
    bool GetTrackRange (int& firstTrack, int& lastTrack) const;
    // The smallest and greatest track and bar of a marked track-bar; false when none.
    bool GetMarkedRange (int& firstTrack, int& firstBar, int& lastTrack, int& lastBar);
    // The first and last bar that hold a marked track-bar; false when none.
    bool GetMarkedBarRange (int& firstBar, int& lastBar);
    // Whether the track (-1: current) carries marks: in any bar, or in its first.
    bool IsTrackMarked (int track, bool anyBar);
    // Marked track-bars in the score.
    int CountMarkedTrkBars();
    // Tracks with at least one marked track-bar.
    int CountSelectedTrkBars();
    // The first selected note (and raw note with includeRaw) of the range's
    // bars over every track, with its track-bar; null when none.
    CBarItem* FindFirstSelected (bool includeRaw, CTrkBar** trkBar);
    // The first selected item of any kind, walked the same way.
    CBarItem* FindFirstSelectedItem (CTrkBar** trkBar);

    // --- Members, in the record's order ---
    struct TUpdateRectList
    {
        TUpdateRect* data = nullptr;
        std::int32_t capacity = 0;
        std::int32_t count = 0;
    };
    TUpdateRectList m_updateRects;
    std::int32_t m_numSelected = 0;
    std::int32_t m_numNotes = 0;          // notes (not tablature) and rests
    std::int32_t m_numRawNotes = 0;
    std::int32_t m_numTabNotes = 0;
    std::int32_t m_numBeams = 0;
    std::int32_t m_numFrames = 0;
    std::int32_t m_numLyrics = 0;
    std::int32_t m_numMarkedTrkBars = 0;  // met by rectangle selections since the last reset
    std::int32_t m_pressTrack = 0;
    std::int32_t m_pressBar = 0;
    std::int32_t m_pressClock = 0;
    std::int32_t m_pressSlot = 0;
    std::int32_t m_mode = MODE_NORMAL;
    CScore* m_pScore = nullptr;
    TScoreContext m_anchor {};            // the position a Shift extension starts from
    std::int32_t m_firstPage = UNSET_FIRST;
    std::int32_t m_firstTrack = UNSET_FIRST;
    std::int32_t m_firstStaff = UNSET_FIRST;
    std::int32_t m_firstLine = UNSET_FIRST;
    std::int32_t m_firstBar = UNSET_FIRST;
    std::int32_t m_firstClock = UNSET_FIRST;
    std::int32_t m_firstSlot = UNSET_FIRST;
    std::int32_t m_lastPage = UNSET_LAST;
    std::int32_t m_lastTrack = UNSET_LAST;
    std::int32_t m_lastStaff = UNSET_LAST;
    std::int32_t m_lastLine = UNSET_LAST;
    std::int32_t m_lastBar = UNSET_LAST;
    std::int32_t m_lastClock = UNSET_LAST;
    std::int32_t m_lastSlot = UNSET_LAST;
    std::int32_t m_rect[4] = {};          // x, y, width, height of the drag rectangle; size 0 when none

private:
    // The rectangle m_rect as a rectangle, and back.
    juce::Rectangle<int> GetRect() const { return { m_rect[0], m_rect[1], m_rect[2], m_rect[3] }; }
    void SetRect (const juce::Rectangle<int>& rect);
    void ClearRectSize() { m_rect[2] = m_rect[3] = 0; }
    // Selects an item for a head part and sets the context's selection colour.
    void SelectOne (CBarItem& item, int part);
    // Whether the item belongs to the current voice, or every voice is taken.
    bool InVoice (const CBarItem& item) const;
    // Widens the range to a track and staff in a bar at a clock and slot.
    void WidenRange (int track, int staff, int bar, int clock, int slot);
    // The page and system indices that show a bar.
    void PageAndLineOf (int bar, int& page, int& line);
    // Adds an item's bounds under a page.
    void AddItemBounds (const CBarItem& item, int page);
    // Adds a track-bar's bounds under its page.
    void AddTrkBarBounds (CTrkBar& trkBar);
    // Repaints the list, resets and forgets m_rect's size (ends DeselectItems).
    void FinishDeselect();
    // The whole-bars marks and the inside/outside items of SelectRange.
    void ApplyRegion (bool wholeBars);
    // The items of a system's track-bars tested against m_rect.
    void SelectItemsInRect (int page, CLine& line);
    // A note's head parts that overlap m_rect, selected; the first one or -1.
    int SelectOverlappingParts (CBarItem& note);
    // Whether a controller event's point square overlaps m_rect.
    bool ControllerPointHits (CBarItem& item, CTrkBar& trkBar);
    // The system and rehearsal texts of a system's bars that overlap m_rect.
    void SelectTextsInRect (CLine& line);
    // The first live item of the range's bars, over every track, that passes.
    CBarItem* FindFirstIn (CTrkBar** trkBar, const std::function<bool (const CBarItem&)>& passes);
    // Appends an entry to the repaint list; false when the list cannot grow.
    bool AppendUpdateRect (const TUpdateRect& entry);
    // Repaints the main view and the graphic editor in full.
    static void RepaintViews();
};
