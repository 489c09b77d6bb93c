/*
 * Keeps one score's selection: the range it spans, its counters, and the page areas waiting for
 * repaint. The selected state itself lives in the items and in the track-bars' staff marks, so the
 * record has to be brought into line with them. Selecting runs through ExtendRange, which widens
 * the range and flags the item, and CountItems then recounts from the flags inside that range.
 * Mouse gestures enter at FinishDragSelect, which passes them to SelectRange, SelectBars or
 * SelectInRect. Areas are gathered per page and handed to the view by RepaintUpdateRects. A
 * track-bar is made current with LinkChain before its items are measured.
 */
#include "tasks/core/CSelect.h"
#include "tasks/core/SelectionFilters.h"

#include "model/items/CRawMemory.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "notation/DragState.h"
#include "render/CArtist.h"
#include "render/CMeasureGraphics.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

// Entries may be empty, and each call here tests its entry first. Without isPageShowing,
// SelectItemsInRect selects no items.
TSelectionViewLinks gSelectionViewLinks;
int gClickCount = 1;
// A width or height of 0 means a click without a drag; FinishDragSelect decides by that.
juce::Rectangle<int> gDragRect;

namespace
{
    // The region SelectRange works on, kept from one call to the next.
    struct TSelectRegion
    {
        // Track and staff form one pair, compared track first; bar and clock form another. The
        // start clock belongs to the region, while the end clock is left out except for items
        // before the current slot, as ApplyRegion tests it.
        int firstTrack = 0;
        int firstStaff = 0;
        int firstBar = 0;
        int firstClock = 0;
        int lastTrack = 0;
        int lastStaff = 0;
        int lastBar = 0;
        int lastClock = 0;
    };
    // One region serves the selections of all scores. SelectRange may set just some fields, and a
    // multiple click with Shift relies on that: it keeps the first track, staff and bar of the
    // earlier call and moves the other end.
    TSelectRegion gSelectRegion;

    // Every staff and voice: the walks filter by voice themselves.
    constexpr TItemSV ANY_SV { -1, -1 };
    // The last staff index SelectBars callers pass to mean every staff.
    constexpr int EVERY_STAFF = 8;
    // Marks of a track-bar.
    constexpr int NUM_STAFF_MARKS = 4;

    // Whether the item is a MIDI data record (170-175).
    bool IsMidiData (const CBarItem& item)
    {
        // This relies on the data types being numbered without a gap between these two; a new type
        // placed among them is treated as MIDI data as well.
        return item.m_type >= AFTERTOUCH_OBJ && item.m_type <= DATA_LAST_OBJ;
    }

    // Whether a click may select the item: every bar item but page texts.
    bool IsClickSelectable (const CBarItem& item)
    {
        return item.m_type != PAGETEXT_OBJ;
    }

    // Whether the item is a control-change event of a controller.
    bool IsControllerEvent (const CBarItem& item, int controller)
    {
        // A negative controller matches nothing, so with none shown SelectItemsInRect tests
        // controller events by their bounds like other items.
        return controller >= 0 && item.m_type == CONTROLLER_OBJ && item.MatchesController (controller);
    }

    // Whether a note carries the tablature flag.
    bool IsTablatureNote (const CBarItem& item)
    {
        return item.IsNote() && static_cast<const CRawNote&> (item).HasNoteFlag (CRawNote::TABLATURE);
    }

    // Whether (track, staff) lies between two such pairs in track-then-staff order.
    bool InTrackStaffRange (int track, int staff, int firstTrack, int firstStaff, int lastTrack, int lastStaff)
    {
        // The pair becomes one number with the track as the higher part. Track 2 staff 1 is
        // 131073, which lies outside a range from track 1 staff 3 (65539) to track 2 staff 0
        // (131072). The wide type keeps the product from overflowing an int.
        const auto key = [] (int t, int s) { return static_cast<long long> (t) * 65536 + s; };
        return key (track, staff) >= key (firstTrack, firstStaff) && key (track, staff) <= key (lastTrack, lastStaff);
    }

    // Whether a track-bar carries the mark of a staff (any mark for ALL_STAVES).
    bool HasStaffMark (const CTrkBar& trkBar, int staff)
    {
        if (staff == CSelect::ALL_STAVES)
            return trkBar.IsAnyStaffSelected();
        // A staff index outside 0 to 3 has no mark and gives false instead of reading past the
        // marks.
        return staff >= 0 && staff < NUM_STAFF_MARKS && trkBar.m_staffSelected[staff] != 0;
    }

    // Every track-bar of the score, track by track, each made current first.
    template <typename TVisit>
    void ForEachTrkBar (CScore& score, TVisit&& visit)
    {
        for (int t = 0; t < score.GetNumTracks(); ++t)
            for (int b = 0; b < score.GetNumBars(); ++b)
                if (CTrkBar* trkBar = score.GetTrkBar (t, b); trkBar != nullptr)
                {
                    // The last track-bar visited stays current after the walk, which is why
                    // DeselectItems remembers the earlier one and links it again.
                    trkBar->LinkChain();
                    visit (*trkBar, t, b);
                }
    }

    // The rectangle grown to three times its size around its centre.
    juce::Rectangle<int> Tripled (const juce::Rectangle<int>& r)
    {
        // A rectangle at (10, 20) of 30 by 40 becomes (-20, -20) of 90 by 120. The repaint of a
        // deselected page item thus reaches one full width and height beyond it on each side.
        return { r.getX() - r.getWidth(), r.getY() - r.getHeight(), r.getWidth() * 3, r.getHeight() * 3 };
    }
}

// Everything back to the start values.
void ResetSelectionGlobals()
{
    gSelectionViewLinks = TSelectionViewLinks {};
    gClickCount = 1;
    gDragRect = {};
    gSelectRegion = TSelectRegion {};
}

// Frees the repaint list.
CSelect::~CSelect()
{
    ClearUpdateRects();
}

// The score keeps the record and frees it with the release given here.
CSelect& CSelect::Of (CScore& score)
{
    if (score.m_pSelect == nullptr)
    {
        // Init runs just for a new record; later calls return the existing one with its range,
        // counters and anchor untouched.
        score.m_pSelect = CScore::TSelectionOwner (new CSelect, [] (CSelect* select) { delete select; });
        score.m_pSelect->Init (&score);
    }
    return *score.m_pSelect;
}

// Reads the current score's selection without making one.
bool CSelect::CurrentScoreHasSelection()
{
    const CSelect* select = gScore != nullptr ? gScore->GetSelection() : nullptr;
    return select != nullptr && select->HasSelection();
}

// Bound, reset, pressed nowhere; the first record of the run gives the
// selection filters their defaults.
void CSelect::Init (CScore* score)
{
    InitSelectionFilters();
    m_pScore = score;
    Reset();
    // Reset leaves the press position and the anchor alone, since both have to outlive a
    // deselection, so a new record clears the press here.
    m_pressTrack = m_pressBar = m_pressClock = m_pressSlot = 0;
}

// Counters, list, size of m_rect, range and mode.
void CSelect::Reset()
{
    // Just the record is emptied. Item flags and staff marks stay as they are, so a caller that
    // wants nothing selected goes through DeselectItems, which clears those first and ends here.
    m_numSelected = m_numNotes = m_numRawNotes = m_numTabNotes = 0;
    m_numBeams = m_numFrames = m_numLyrics = m_numMarkedTrkBars = 0;
    ClearUpdateRects();
    ClearRectSize();
    // WidenRange takes minimums from UNSET_FIRST and maximums from UNSET_LAST, so the first must
    // lie above and the second below any real index. The first item added then sets both ends.
    m_firstPage = m_firstTrack = m_firstStaff = m_firstLine = m_firstBar = m_firstClock = m_firstSlot = UNSET_FIRST;
    m_lastPage = m_lastTrack = m_lastStaff = m_lastLine = m_lastBar = m_lastClock = m_lastSlot = UNSET_LAST;
    m_mode = MODE_NORMAL;
}

// Stores the four corners' values.
void CSelect::SetRect (const juce::Rectangle<int>& rect)
{
    // The four values are position and size: left, top, width, height. ClearRectSize can therefore
    // empty the rectangle without moving it.
    m_rect[0] = rect.getX();
    m_rect[1] = rect.getY();
    m_rect[2] = rect.getWidth();
    m_rect[3] = rect.getHeight();
}

// The colour rule counts the selection as it was before this item.
void CSelect::SelectOne (CBarItem& item, int part)
{
    item.SelectPart (part);
    // m_numSelected changes in CountItems and Reset, not here, so the test sees the last recount.
    // When each item is recounted from an empty selection, the first gives -1, the second its own
    // colour and the third -1 again.
    if (m_pScore != nullptr)
        m_pScore->m_context.m_selectColor = m_numSelected == 1 ? item.GetColor() : -1;
}

// The current voice, or any voice when the context says so.
bool CSelect::InVoice (const CBarItem& item) const
{
    // m_pScore is used without a test, so callers check it before they start walking items.
    const TScoreContext& context = m_pScore->m_context;
    return context.m_flags[TScoreContext::FLAG_ALL_VOICES] != 0 || item.GetVoice() == context.m_voice;
}

// From the system that shows the bar; 0 and 0 when none does.
void CSelect::PageAndLineOf (int bar, int& page, int& line)
{
    page = 0;
    line = 0;
    const CBar* record = m_pScore->GetBar (bar);
    // The linear view has no pages or systems to look up, and 0 for both agrees with the range
    // SelectBars sets there.
    if (record == nullptr || m_pScore->IsLinearView())
        return;
    if (const CLine* system = record->GetLine(); system != nullptr)
    {
        line = record->m_lineIndex;
        page = system->GetPageNumber();
    }
}

// The item's bounds as it lies now (its track-bar current).
void CSelect::AddItemBounds (const CBarItem& item, int page)
{
    juce::Rectangle<int> bounds;
    item.GetBounds (bounds);
    AddUpdateRect (bounds, page);
}

// The track-bar's bounds on its page.
void CSelect::AddTrkBarBounds (CTrkBar& trkBar)
{
    juce::Rectangle<int> bounds;
    trkBar.GetBounds (bounds);
    AddUpdateRect (bounds, trkBar.GetPageNumber());
}

// Selects and widens; the list only collects, callers repaint it.
CBarItem* CSelect::AddItem (CBarItem* item, int part, CTrkBar* trkBar, bool repaint)
{
    if (item == nullptr || m_pScore == nullptr)
        return nullptr;
    // The measuring scope is opened just when bounds are wanted, and it is closed again before the
    // recount.
    std::optional<CMeasureGraphics::Scope> screen;
    if (repaint)
        screen.emplace();
    if (trkBar != nullptr)
    {
        trkBar->LinkChain();
        ExtendRange (item, part, trkBar);
        if (repaint)
            AddItemBounds (*item, trkBar->GetPageNumber());
    }
    else
    {
        // Without a track-bar the range is not widened. That suits page items, which CountItems
        // counts outside the range; a bar's item added this way is counted only if the range
        // already covers it.
        SelectOne (*item, part);
        if (repaint)
            AddItemBounds (*item, m_pScore->m_context.m_page);
    }
    screen.reset();
    // The result is the last selected item the recount meets, which need not be the item just
    // added.
    return CountItems();
}

// Widens the range to a track and staff in a bar at a clock and slot.
void CSelect::WidenRange (int t, int s, int b, int clock, int slot)
{
    int p = 0;
    int l = 0;
    PageAndLineOf (b, p, l);
    // The staff belongs to the outermost track, so it is compared before m_firstTrack changes.
    // With the first at track 2 staff 1, an item at track 1 staff 3 makes the staff 3, although 3
    // is larger, because the track is higher up.
    if (t < m_firstTrack || (t == m_firstTrack && s < m_firstStaff))
        m_firstStaff = s;
    m_firstTrack = std::min (m_firstTrack, t);
    m_firstPage = std::min (m_firstPage, p);
    m_firstLine = std::min (m_firstLine, l);
    if (t > m_lastTrack || (t == m_lastTrack && s > m_lastStaff))
        m_lastStaff = s;
    m_lastTrack = std::max (m_lastTrack, t);
    m_lastPage = std::max (m_lastPage, p);
    m_lastLine = std::max (m_lastLine, l);
    // Clock and slot are meaningful just within their own bar, so a new first bar starts them
    // afresh. If the range began at bar 5 clock 0, an item at bar 3 clock 480 must give 480 and
    // not the smaller 0 of the old bar.
    if (b < m_firstBar)
    {
        m_firstBar = b;
        m_firstClock = m_firstSlot = UNSET_FIRST;
    }
    // The same restart at the other end: the last clock of an earlier bar must not hold against a
    // smaller clock in the new last bar.
    if (b > m_lastBar)
    {
        m_lastBar = b;
        m_lastClock = m_lastSlot = RESTART_LAST;
    }
    // Both ends are tested separately, not as alternatives, because a selection within one bar has
    // that bar as its first and its last.
    if (b == m_firstBar)
    {
        m_firstSlot = std::min (m_firstSlot, slot);
        m_firstClock = std::min (m_firstClock, clock);
    }
    if (b == m_lastBar)
    {
        m_lastSlot = std::max (m_lastSlot, slot);
        m_lastClock = std::max (m_lastClock, clock);
    }
}

// The item's track-bar gives track and bar, the item staff, clock and slot.
void CSelect::ExtendRange (CBarItem* item, int part, CTrkBar* trkBar)
{
    if (item == nullptr || m_pScore == nullptr)
        return;
    // The range is widened but neither the track-bar linked nor the items counted. Walks link once
    // per track-bar, call this for many items and leave the recount to the end.
    if (trkBar != nullptr)
        WidenRange (trkBar->GetResolvedTrackIndex(), item->GetStaff(), trkBar->GetResolvedBarIndex(), item->GetClock(),
                    item->GetSlot());
    SelectOne (*item, part);
}

// A bar-level item stands on track 0, staff 0.
void CSelect::ExtendRangeForBarItem (CBarItem* item, int part, CBar* bar)
{
    if (item == nullptr || bar == nullptr || m_pScore == nullptr)
        return;
    // This draws the range up to track 0 even when the selected notes stand on track 3. CountItems
    // then finds the item on its pass over the range's first track.
    WidenRange (0, 0, bar->m_number, item->GetClock(), item->GetSlot());
    SelectOne (*item, part);
    CountItems();
}

// The bar current first.
void CSelect::AddBarItem (CBarItem* item, int part, CBar* bar)
{
    if (bar != nullptr)
        bar->LinkChain();
    ExtendRangeForBarItem (item, part, bar);
}

// Page items, then the bar items of the first track's bars and every track-bar of the range.
CBarItem* CSelect::CountItems()
{
    // The counters are rebuilt from the flags, so earlier errors cannot add up. m_numMarkedTrkBars
    // is left out because SelectItemsInRect counts it.
    m_numSelected = m_numNotes = m_numRawNotes = m_numTabNotes = 0;
    m_numBeams = m_numFrames = m_numLyrics = 0;
    if (m_pScore == nullptr)
        return nullptr;
    for (int n = 0; n < m_pScore->GetNumPageItems(); ++n)
        if (const CBarItem* item = m_pScore->GetPageItem (n); item != nullptr && item->IsSelected())
            ++m_numSelected;

    const int bars = m_pScore->GetNumBars();
    // An unset range has its first bar beyond the score and ends here, after the page items have
    // been counted.
    if (m_firstBar >= bars)
        return nullptr;
    // The limits are written back, so a range that reached past the score's bars or tracks shrinks
    // to what exists before the loops use it.
    m_firstBar = std::max (0, m_firstBar);
    m_firstTrack = std::max (0, m_firstTrack);
    m_lastBar = std::min (m_lastBar, bars - 1);
    m_lastTrack = std::min (m_lastTrack, m_pScore->GetNumTracks() - 1);
    if (m_firstTrack > m_lastTrack)
        return nullptr;

    CBarItem* last = nullptr;
    for (int t = m_firstTrack; t <= m_lastTrack; ++t)
        for (int b = m_firstBar; b <= m_lastBar; ++b)
        {
            // Bar items belong to no track, so they are counted on the pass over the range's first
            // track alone. With tracks 2 to 4 selected, a tempo text would otherwise count three
            // times.
            if (t == m_firstTrack)
                if (CBar* bar = m_pScore->GetBar (b); bar != nullptr)
                    for (CBarItem* item = nullptr; bar->FindItemAt (item, ANY_ITEM_TYPE);)
                        if (item->IsSelected())
                            ++m_numSelected;
            CTrkBar* trkBar = m_pScore->GetTrkBar (t, b);
            if (trkBar == nullptr)
                continue;
            for (CBarItem* item = nullptr; trkBar->GetNextItem (item, ANY_SV);)
            {
                if (! item->IsSelected())
                    continue;
                ++m_numSelected;
                // The walk goes track by track and then bar by bar, so this ends as the last
                // selected item of the lowest track that has one. Page and bar items are counted
                // but not returned.
                last = item;
                switch (item->m_type)
                {
                    case RAWNOTE_OBJ: ++m_numRawNotes; break;
                    // Rests share the counter of ordinary notes, while tablature notes have their
                    // own. Types without a case raise m_numSelected alone.
                    case REST_OBJ: ++m_numNotes; break;
                    case NOTE_OBJ: ++(IsTablatureNote (*item) ? m_numTabNotes : m_numNotes); break;
                    case GUITARFRAME_OBJ: ++m_numFrames; break;
                    case BEAM_OBJ: ++m_numBeams; break;
                    case LYRIC_OBJ: ++m_numLyrics; break;
                    default: break;
                }
            }
        }
    return last;
}

// One united entry per page.
void CSelect::AddUpdateRect (const juce::Rectangle<int>& rect, int page)
{
    // Empty rectangles are dropped, so an item without bounds neither uses an entry nor stretches
    // an existing one.
    if (rect.getWidth() <= 0 || rect.getHeight() <= 0)
        return;
    for (int i = 0; i < m_updateRects.count; ++i)
    {
        TUpdateRect& entry = m_updateRects.data[i];
        if (entry.page != page)
            continue;
        // The union also covers the space between. Areas (0, 0, 10, 10) and (90, 40, 10, 10) on
        // one page become (0, 0, 100, 50), which keeps the list at one entry for a page.
        const auto united = juce::Rectangle<int> (entry.x, entry.y, entry.width, entry.height).getUnion (rect);
        entry = { page, united.getX(), united.getY(), united.getWidth(), united.getHeight() };
        return;
    }
    AppendUpdateRect ({ page, rect.getX(), rect.getY(), rect.getWidth(), rect.getHeight() });
}

// A full list grows to (count + 1) * 1.5 + 8, rounded down to a multiple of 8;
// when the heap refuses, the rectangle is not kept (only a repaint is lost).
bool CSelect::AppendUpdateRect (const TUpdateRect& entry)
{
    TUpdateRectList& list = m_updateRects;
    if (list.count == list.capacity)
    {
        const int needed = list.count + 1;
        // Entry 1 gives 1 + 0 + 8 = 9, so 8 places; entry 9 gives 9 + 4 + 8 = 21, so 16. Rounding
        // down loses at most 7 of the added 8, so the new capacity is larger than the count
        // needed.
        const int capacity = (needed + needed / 2 + 8) & ~7;
        void* block = CRawMemory::Reallocate (list.data, sizeof (TUpdateRect) * static_cast<std::size_t> (capacity));
        // The list takes the new pointer and capacity just after success, so on refusal both still
        // describe the former block.
        if (block == nullptr)
            return false;
        list.data = static_cast<TUpdateRect*> (block);
        list.capacity = capacity;
    }
    list.data[list.count++] = entry;
    return true;
}

// Count and capacity 0.
void CSelect::ClearUpdateRects()
{
    // The block was obtained through CRawMemory::Reallocate and is released through the same
    // class. The fresh list keeps no pointer to it, so the next entry allocates anew.
    CRawMemory::Free (m_updateRects.data);
    m_updateRects = TUpdateRectList {};
}

// The page panes repaint the list; it stays.
void CSelect::RepaintUpdateRects()
{
    BindArtist();
    // The size of m_rect is lost here, so a caller that still needs the rectangle has to set it
    // again. The list is kept, and a second call repaints the same areas.
    ClearRectSize();
    if (gSelectionViewLinks.repaintPageRects != nullptr && m_updateRects.count > 0)
        gSelectionViewLinks.repaintPageRects (m_updateRects.data, m_updateRects.count);
}

// Items measure and draw in the owning score.
void CSelect::BindArtist()
{
    gChainScore = m_pScore;
}

// The main view, then the graphic editor.
void CSelect::RepaintViews()
{
    if (gSelectionViewLinks.repaintMainView != nullptr)
        gSelectionViewLinks.repaintMainView();
    if (gSelectionViewLinks.repaintGraphicEditor != nullptr)
        gSelectionViewLinks.repaintGraphicEditor();
}

// Everything deselected; reports whether there was anything to deselect, so
// that callers repaint the other views only then.
bool CSelect::DeselectItems()
{
    if (m_pScore == nullptr)
        return false;
    CScore& score = *m_pScore;
    // Without bars, or without systems in the page view, there are no bounds to measure, so the
    // record is emptied without a walk.
    if (score.GetNumBars() == 0 || (! score.IsLinearView() && score.GetNumLines() == 0))
    {
        Reset();
        return false;
    }
    // The walks below make one track-bar after another current, so the one the rest of the program
    // was using is remembered and linked again.
    CTrkBar* previous = gCurTrkBar;
    bool found = false;
    {
        CMeasureGraphics::Scope screen;
        for (int n = 0; n < score.GetNumPageItems(); ++n)
        {
            CBarItem* item = score.GetPageItem (n);
            if (item == nullptr || ! item->IsSelected())
                continue;
            found = true;
            item->DeSelect();
            juce::Rectangle<int> bounds;
            item->GetBounds (bounds);
            AddUpdateRect (Tripled (bounds), score.m_context.m_page);
        }
        // Staff marks are cleared over the whole score, because a track-bar can carry one without
        // lying in the item range.
        ForEachTrkBar (score, [&] (CTrkBar& trkBar, int, int) {
            if (! trkBar.IsAnyStaffSelected())
                return;
            found = true;
            AddTrkBarBounds (trkBar);
            trkBar.SetStaffSelected (ALL_STAVES, 0);
        });
        // With an unset range the start lies beyond this limit and the loop does not run.
        const int lastBar = std::min (m_lastBar, score.GetNumBars() - 1);
        for (int b = std::max (0, m_firstBar); b <= lastBar; ++b)
        {
            CBar* bar = score.GetBar (b);
            bar->LinkChain();
            for (CBarItem* item = nullptr; bar->FindItemAt (item, ANY_ITEM_TYPE);)
                if (item->IsSelected())
                {
                    found = true;
                    item->DeSelect();
                    int page = 0;
                    int line = 0;
                    PageAndLineOf (b, page, line);
                    juce::Rectangle<int> bounds;
                    bar->GetBounds (bounds);
                    AddUpdateRect (bounds, page);
                }
        }
        if (previous != nullptr)
            previous->LinkChain();

        // The count comes from the last CountItems, so code that selects items has to recount
        // afterwards for this pass to run.
        if (m_numSelected != 0)
        {
            m_lastBar = std::min (m_lastBar, score.GetNumBars() - 1);
            gChainScore = m_pScore;
            ClearUpdateRects();
            for (int b = std::max (0, m_firstBar); b <= m_lastBar; ++b)
                for (int t = 0; t < score.GetNumTracks(); ++t)
                {
                    // Every track is visited, not just those of the range, while the bars stay
                    // limited to it.
                    CTrkBar* trkBar = score.GetTrkBar (t, b);
                    if (trkBar == nullptr)
                        continue;
                    trkBar->LinkChain();
                    bool touched = false;
                    for (CBarItem* item = nullptr; trkBar->GetNextItem (item, ANY_SV);)
                        if (item->IsAnySelected())
                        {
                            item->DeSelect();
                            touched = true;
                        }
                    if (touched)
                    {
                        found = true;
                        AddTrkBarBounds (*trkBar);
                    }
                }
            if (previous != nullptr)
                previous->LinkChain();
        }
    }
    // The measuring scope has closed by now, so the repaint runs outside it. The answer was
    // gathered before Reset wipes the counters.
    FinishDeselect();
    return found;
}

// The drawing score, no drag rectangle, the list repainted, then empty.
void CSelect::FinishDeselect()
{
    gChainScore = m_pScore;
    ClearRectSize();
    // The repaint has to come before Reset, which frees the list of areas.
    RepaintUpdateRects();
    Reset();
}

// One head part, or the item.
void CSelect::DeselectItemPart (CBarItem* item, int part, CTrkBar* trkBar, bool repaint)
{
    if (item == nullptr)
        return;
    if (trkBar != nullptr)
        trkBar->LinkChain();
    // Neither the range nor the counters change here. The range may stay wider than what is
    // selected, which does no harm to a later CountItems since it goes by the flags; the caller
    // makes that recount and the repaint.
    item->DeSelectPart (part);
    if (repaint && trkBar != nullptr)
        AddItemBounds (*item, trkBar->GetPageNumber());
}

// The clicked place with clock 0, as a double click's drag gesture leaves it.
void CSelect::AnchorAtMeasureStart (const TScoreContext& clicked)
{
    m_anchor = clicked;
    // At clock 0 the anchor lies before everything in its measure, so a later Shift-click in the
    // same measure extends forward from its start.
    m_anchor.m_clock = 0;
}

// The mark, then the staff's range-selectable items of the voice.
CBarItem* CSelect::SelectTrkBar (int track, int staff, int bar)
{
    if (m_pScore == nullptr)
        return nullptr;
    CTrkBar* trkBar = m_pScore->GetTrkBar (track, bar);
    if (trkBar == nullptr)
        return CountItems();
    trkBar->LinkChain();
    AddTrkBarBounds (*trkBar);
    // The mark stands for the whole staff of the measure, also when the voice filter below leaves
    // some of its items unselected or the measure has none.
    trkBar->SetStaffSelected (staff, 1);
    for (CBarItem* item = nullptr; trkBar->GetNextItem (item, ANY_SV);)
    {
        if (! InVoice (*item) || ! item->IsRangeSelectable())
            continue;
        item->LinkStaff();
        // ALL_STAVES takes the items of every staff. The areas are just collected, so the caller
        // repaints them.
        if (staff == ALL_STAVES || item->GetStaff() == staff)
            ExtendRange (item, ALL_PARTS, trkBar);
    }
    return CountItems();
}

// Whole tracks over every bar; MIDI data is taken even when it is not range-selectable.
void CSelect::SelectBars (int firstTrack, int firstStaff, int lastTrack, int lastStaff, bool extend)
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    CMeasureGraphics::Scope screen;
    BindArtist();
    const bool linear = score.IsLinearView();
    gCurPage = score.GetPage (0);
    // Pages, systems and bars are set straight to the whole score instead of being widened item by
    // item, so the range covers every bar even where the tracks are empty.
    m_firstPage = m_firstLine = m_firstBar = 0;
    m_lastPage = linear ? 0 : score.GetNumPages() - 1;
    m_lastLine = linear ? 0 : score.GetNumLines() - 1;
    m_lastBar = score.GetNumBars() - 1;
    firstTrack = std::max (0, firstTrack);
    lastTrack = std::min (lastTrack, score.GetNumTracks() - 1);
    // Extending joins the new tracks to the range; otherwise they replace it. Neither way
    // deselects items chosen earlier.
    if (extend)
    {
        m_firstTrack = std::min (m_firstTrack, firstTrack);
        m_lastTrack = std::max (m_lastTrack, lastTrack);
    }
    else
    {
        m_firstTrack = firstTrack;
        m_lastTrack = lastTrack;
    }
    const bool allStaves = firstStaff == ALL_STAVES || lastStaff == ALL_STAVES;
    const int markFirst = allStaves ? 0 : std::max (0, firstStaff);
    // ALL_STAVES at either end opens both. Items are then taken up to staff 8, while marks exist
    // for staves 0 to 3, so the mark loop below has its own upper limit.
    const int markLast = allStaves ? EVERY_STAFF : lastStaff;
    for (int t = firstTrack; t <= lastTrack; ++t)
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (t, b);
            if (trkBar == nullptr)
                continue;
            trkBar->LinkChain();
            for (CBarItem* item = nullptr; trkBar->GetNextItem (item, ANY_SV);)
            {
                const int s = item->GetStaff();
                if (InVoice (*item) && s >= markFirst && s <= markLast && (IsMidiData (*item) || item->IsRangeSelectable()))
                    ExtendRange (item, ALL_PARTS, trkBar);
            }
            for (int k = markFirst; k <= std::min (markLast, NUM_STAFF_MARKS - 1); ++k)
                trkBar->SetStaffSelected (k, 1);
        }
    for (int p = 0; p < score.GetNumPages(); ++p)
        if (CPage* page = score.GetPage (p); page != nullptr)
        {
            juce::Rectangle<int> bounds;
            page->GetBounds (bounds);
            // The pages join the list whole, but this method repaints through RepaintViews and
            // does not send the list itself.
            AddUpdateRect (bounds, p);
        }
    CountItems();
    RepaintViews();
}

// The whole-bars marks and the items inside or outside the region.
void CSelect::ApplyRegion (bool wholeBars)
{
    CScore& score = *m_pScore;
    const TSelectRegion& r = gSelectRegion;
    const TScoreContext& context = score.m_context;
    ForEachTrkBar (score, [&] (CTrkBar& trkBar, int t, int b) {
        if (wholeBars)
        {
            if (t >= r.firstTrack && t <= r.lastTrack && b >= r.firstBar && b <= r.lastBar)
            {
                // For a region from track 1 staff 1, bar 4 clock 480, to track 2 staff 0, bar 6,
                // staves 1 to 3 of track 1 and staff 0 of track 2 are marked, in bars 5 and 6. Bar
                // 4 gets no mark because a mark stands for a whole measure and the region starts
                // inside it.
                for (int k = 0; k < NUM_STAFF_MARKS; ++k)
                    if (InTrackStaffRange (t, k, r.firstTrack, r.firstStaff, r.lastTrack, r.lastStaff)
                        && (r.firstClock == 0 || b > r.firstBar))
                    {
                        trkBar.SetStaffSelected (k, 1);
                        m_firstStaff = std::min (m_firstStaff, k);
                        m_lastStaff = std::max (m_lastStaff, k);
                        trkBar.AddUpdateRect();
                    }
                m_firstTrack = std::min (m_firstTrack, t);
                m_lastTrack = std::max (m_lastTrack, t);
                m_firstBar = std::min (m_firstBar, b);
                m_lastBar = std::max (m_lastBar, b);
            }
            else if (! gCtrlDown)
            {
                // Marks outside the region go, unless Ctrl asks to keep what was there.
                trkBar.SetStaffSelected (ALL_STAVES, 0);
                trkBar.AddUpdateRect();
            }
        }
        for (CBarItem* item = nullptr; trkBar.GetNextItem (item, ANY_SV);)
        {
            if (! InVoice (*item) || ! item->IsRangeSelectable())
                continue;
            const int clock = item->GetClock();
            const bool afterStart = b > r.firstBar || (b == r.firstBar && clock >= r.firstClock);
            // The end clock itself is outside, except for items that stand left of the current
            // slot. With the end at clock 960 and slot 500, an item at clock 960 slot 480 is taken
            // and one at slot 520 is not.
            const bool beforeEnd = b < r.lastBar || (b == r.lastBar && clock < r.lastClock)
                                   || (b == r.lastBar && clock == r.lastClock && item->GetSlot() < context.m_hPos);
            const bool inside = InTrackStaffRange (t, item->GetStaff(), r.firstTrack, r.firstStaff, r.lastTrack,
                                                   r.lastStaff)
                                && afterStart && beforeEnd;
            if (inside)
                AddItem (item, ALL_PARTS, &trkBar, true);
            else if (item->IsAnySelected() && ! gCtrlDown)
            {
                // SelectRange may have reset the record, but the flags of an earlier selection
                // survive that. Items outside the region lose them here, and Ctrl keeps them.
                item->DeSelect();
                item->AddUpdateRect();
            }
        }
    });
}

// Shift extensions run from the anchor; double and triple clicks take whole bars.
void CSelect::SelectRange (int endTrack, int endBar, bool force)
{
    if (m_pScore == nullptr || m_pScore->IsEmpty())
        return;
    CScore& score = *m_pScore;
    CMeasureGraphics::Scope screen;
    BindArtist();
    TSelectRegion& r = gSelectRegion;
    const TScoreContext& now = score.GetContext();
    bool wholeBars = false;
    bool grow = false;
    const int clock = static_cast<int> (now.m_clock);
    if (gShiftDown)
    {
        // An anchor at point (0, 0) counts as not set, and Shift then has nothing to extend from;
        // force goes on regardless.
        if (! force && m_anchor.m_point[0] == 0 && m_anchor.m_point[1] == 0)
            return;
        const int anchorClock = static_cast<int> (m_anchor.m_clock);
        // A click on the anchor's own clock counts as after it, so the region runs forward.
        const bool afterAnchor = now.m_measure > m_anchor.m_measure
                                 || (now.m_measure == m_anchor.m_measure && clock >= anchorClock);
        if (gClickCount <= 1)
        {
            const CTrkBar* anchorBar = score.GetTrkBar (m_anchor.m_track, m_anchor.m_measure);
            // If the anchor's staff is marked, its measure was taken whole, so the extension must
            // include all of it: from clock 0 going forward, or up to the bar's actual length
            // going back.
            const bool anchorMarked = anchorBar != nullptr && HasStaffMark (*anchorBar, m_anchor.m_staff);
            if (afterAnchor)
            {
                r = { m_anchor.m_track, m_anchor.m_staff, m_anchor.m_measure, anchorMarked ? 0 : anchorClock,
                      now.m_track, now.m_staff, now.m_measure, clock };
            }
            else
            {
                const CBar* bar = score.GetBar (m_anchor.m_measure);
                // Going back, the click becomes the start and the anchor the end. From an anchor
                // in bar 5 to a click in bar 3, the region runs from the click to the end of bar 5
                // if that is marked, else to the anchor's clock.
                r = { now.m_track, now.m_staff, now.m_measure, clock, m_anchor.m_track, m_anchor.m_staff,
                      m_anchor.m_measure, anchorMarked && bar != nullptr ? bar->m_actualLength : anchorClock };
            }
            // Order in time says nothing about height: a later click may lie on a higher track.
            // The tracks, or the staves of a single track, are therefore put top down separately.
            if (r.firstTrack > r.lastTrack)
                std::swap (r.firstTrack, r.lastTrack);
            else if (r.firstTrack == r.lastTrack && r.firstStaff > r.lastStaff)
                std::swap (r.firstStaff, r.lastStaff);
        }
        else
        {
            // The first track, staff and bar still hold the earlier call's values here, and just
            // the far end moves. Starting at clock 0 lets the first measure be marked whole.
            if (! afterAnchor || clock == static_cast<int> (m_anchor.m_clock))
                r.firstClock = 0;
            if (const CBar* bar = score.GetBar (now.m_measure); bar != nullptr)
                r.lastClock = bar->m_meter.m_barClocks;
            // The caller passes -1 for both to leave the end where it was.
            if (endTrack >= 0 && endBar >= 0)
            {
                r.lastTrack = endTrack;
                r.lastBar = endBar;
            }
            if (r.lastBar < r.firstBar)
                std::swap (r.firstBar, r.lastBar);
            wholeBars = true;
            // The selection grows from what is there, so the Reset below must not empty the range.
            grow = true;
        }
    }
    else if (gClickCount == 2)
    {
        m_pressSlot = 0;
        // The region shrinks to the clicked staff in the clicked measure, from clock 0 to the
        // meter's length, so one mark is set.
        r.firstTrack = r.lastTrack = now.m_track;
        r.firstStaff = r.lastStaff = now.m_staff;
        r.firstBar = r.lastBar = now.m_measure;
        r.firstClock = 0;
        if (const CBar* bar = score.GetBar (now.m_measure); bar != nullptr)
            r.lastClock = bar->m_meter.m_barClocks;
        wholeBars = true;
    }
    else if (gClickCount <= 1)
    {
        auto* item = static_cast<CBarItem*> (now.m_pItem);
        if (item != nullptr && IsClickSelectable (*item))
        {
            // A click on an item adds it and returns before Reset and ApplyRegion, so this path
            // deselects nothing; a caller that wants it alone deselects first.
            AddItem (item, ALL_PARTS, score.GetTrkBar (now.m_track, now.m_measure), true);
            CountItems();
            return;
        }
        r.firstBar = r.lastBar = now.m_measure;
    }
    else if (const CLine* line = score.GetLine (now.m_system); line != nullptr)
    {
        r.firstBar = line->m_firstBar;
        // A system that starts at bar 8 with 4 bars gives 8 to 11; one without bars gives its
        // first bar alone.
        r.lastBar = line->m_firstBar + std::max (0, line->m_numBars - 1);
    }
    if (! grow && ! gCtrlDown)
        Reset();
    if (wholeBars)
        for (int b = std::max (0, r.firstBar); b <= std::min (r.lastBar, score.GetNumBars() - 1); ++b)
        {
            CBar* bar = score.GetBar (b);
            bar->LinkChain();
            for (CBarItem* item = nullptr; bar->FindItemAt (item, ANY_ITEM_TYPE);)
            {
                const TItemType type = item->m_type;
                if ((type == PAGETEXT_OBJ || type == TEMPO_OBJ || type == TEXT_OBJ || type == EXPRESSION_OBJ)
                    && item->IsRangeSelectable())
                {
                    // The text is flagged without widening the range. ApplyRegion then widens it
                    // over the region's bars, and the final CountItems finds the text there.
                    SelectOne (*item, ALL_PARTS);
                    AddItemBounds (*item, score.m_context.m_page);
                    CountItems();
                }
            }
        }
    ApplyRegion (wholeBars);
    // The current position moves to the region's start just now, because ApplyRegion still reads
    // the context's slot as the region's end.
    score.SetCurClock (r.firstBar, r.firstClock);
    CountItems();
}

// The heads of a note that overlap m_rect are selected.
int CSelect::SelectOverlappingParts (CBarItem& note)
{
    // Every head hit is selected here, and the lowest index is returned, or -1 for none. With
    // heads 1 and 2 of a chord under the rectangle both are selected and 1 comes back, which the
    // caller passes to ExtendRange to widen the range once for the note.
    const juce::Rectangle<int> rect = GetRect();
    int first = -1;
    for (int part = 0; part < note.GetNumParts(); ++part)
    {
        juce::Rectangle<int> bounds;
        note.GetPartBounds (bounds, part);
        if (bounds.getWidth() > 0 && bounds.getHeight() > 0 && bounds.intersects (rect))
        {
            note.SelectPart (part);
            if (first < 0)
                first = part;
        }
    }
    return first;
}

// The event's point: across the note area by its clock, up the staff by its value.
bool CSelect::ControllerPointHits (CBarItem& item, CTrkBar& trkBar)
{
    const CBar* bar = trkBar.GetBar();
    // The height is measured on the current staff, so the caller links the track-bar and the
    // item's staff first.
    const CStaff* staff = gCurStaff;
    if (bar == nullptr || staff == nullptr)
        return false;
    // The longer of the meter and the actual length keeps the events of an overfull measure inside
    // its width, and the minimum of 1 prevents a division by zero.
    const int length = std::max (1, std::max<int> (bar->m_meter.m_barClocks, bar->m_actualLength));
    const int left = bar->GetLeft() + bar->GetNotesOffset();
    const int width = bar->GetRight() - left;
    // The clock becomes a fraction of 1024, rounded to the nearest. Clock 480 of 1920 gives 256,
    // which in a note area 400 wide lies 100 from its left edge.
    const int fraction = (item.GetClock() * 1024 + length / 2 - 1) / length;
    const int x = left + static_cast<int> (std::lround (static_cast<double> (fraction) * width / 1024.0));
    const int row = item.GetStaff();
    const int bottom = staff->GetBottomLineY (row);
    const int height = bottom - staff->GetTopLineY (row);
    // Value 0 lies on the bottom line and 64 halfway up. On a staff 40 high, 127 gives 39, just
    // under the top line.
    const int y = bottom - item.GetValue() * height / 128;
    const int zoom = m_pScore->GetZoom();
    // A zoom value of 100 gives 125 * 100 / 1600 = 7, and the square's side below becomes 4. A
    // staff of point size 24 leaves the size as it is, and one of 12 halves it.
    int noteSize = gPrinting ? 25 : (zoom + 25) * 100 / 1600;
    if (staff->m_pointSize != 24 && staff->m_pointSize > 0)
        noteSize = noteSize * staff->m_pointSize / 24;
    // At least 1, so that at a very small zoom the square can still meet the rectangle.
    const int side = std::max (1, noteSize * 2 / 3);
    const juce::Rectangle<int> square (x, y, side, side);
    const juce::Rectangle<int> rect = GetRect();
    return ! rect.isEmpty() && square.intersects (rect);
}

// The tracks' track-bars of one system, their marks and their items.
void CSelect::SelectItemsInRect (int page, CLine& line)
{
    CScore& score = *m_pScore;
    // If the page is not showing, marked track-bars are still counted and their areas collected,
    // but no item is tested against the rectangle.
    const bool showing = gSelectionViewLinks.isPageShowing != nullptr && gSelectionViewLinks.isPageShowing (score, page);
    const juce::Rectangle<int> rect = GetRect();
    // The limit to the score's bars guards against a system that claims more: first bar 8 with 4
    // bars ends at 11, or at 9 in a score of 10.
    const int lastBar = std::min (line.m_firstBar + line.m_numBars, score.GetNumBars()) - 1;
    for (int t = 0; t < score.GetNumTracks(); ++t)
        for (int b = std::max (0, line.m_firstBar); b <= lastBar; ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (t, b);
            if (trkBar == nullptr)
                continue;
            trkBar->LinkChain();
            if (trkBar->IsAnyStaffSelected())
            {
                ++m_numMarkedTrkBars;
                AddTrkBarBounds (*trkBar);
            }
            if (! showing)
                continue;
            for (CBarItem* item = nullptr; trkBar->GetNextItem (item, ANY_SV);)
            {
                if (! InVoice (*item) || ! item->IsRangeSelectable())
                    continue;
                item->LinkStaff();
                // The shown controller's events are tested at the point computed from clock and
                // value, not by their bounds. The comparison relies on the numeric order of the
                // modes. Notes go head by head in the two modes below, and as whole items
                // otherwise.
                if (IsControllerEvent (*item, gShownController) && m_mode <= MODE_CONTROLLER_POINTS)
                {
                    if (ControllerPointHits (*item, *trkBar))
                        ExtendRange (item, ALL_PARTS, trkBar);
                }
                else if ((m_mode == MODE_NORMAL || m_mode == MODE_NO_ITEM_REPAINT) && item->IsNoteOrRawNote())
                {
                    const int first = SelectOverlappingParts (*item);
                    if (first >= 0)
                        ExtendRange (item, first, trkBar);
                }
                else if (item->OverlapsRect (rect))
                    ExtendRange (item, ALL_PARTS, trkBar);
                // This also covers items selected before this drag, since the flag is tested and
                // not the hit.
                if (m_mode != MODE_NO_ITEM_REPAINT && ! IsMidiData (*item) && item->IsSelected())
                    item->AddUpdateRect();
            }
        }
}

// System and rehearsal texts of the system's bars.
void CSelect::SelectTextsInRect (CLine& line)
{
    CScore& score = *m_pScore;
    const juce::Rectangle<int> rect = GetRect();
    const int lastBar = std::min (line.m_firstBar + line.m_numBars, score.GetNumBars()) - 1;
    // Bar texts have no track of their own, so the first track that is not hidden lends its
    // track-bar for the range. If all are hidden, the text is selected without widening it.
    int topTrack = -1;
    for (int t = 0; t < score.GetNumTracks() && topTrack < 0; ++t)
        if (! score.IsTrackHidden (t))
            topTrack = t;
    for (int b = std::max (0, line.m_firstBar); b <= lastBar; ++b)
    {
        CBar* bar = score.GetBar (b);
        bar->LinkChain();
        for (CBarItem* item = nullptr; bar->FindItemAt (item, ANY_ITEM_TYPE);)
        {
            // Neither the voice nor IsRangeSelectable is asked here, unlike for the items of
            // track-bars.
            if (! (item->IsSystemText() || item->IsRehearsalText()) || ! item->OverlapsRect (rect))
                continue;
            if (CTrkBar* trkBar = topTrack >= 0 ? score.GetTrkBar (topTrack, b) : nullptr; trkBar != nullptr)
                ExtendRange (item, 0, trkBar);
            else
                SelectOne (*item, 0);
            CountItems();
        }
    }
}

// Every system of the current page against m_rect.
void CSelect::SelectInRect()
{
    if (m_pScore == nullptr || m_pScore->IsEmpty())
        return;
    CScore& score = *m_pScore;
    CMeasureGraphics::Scope screen;
    BindArtist();
    const int page = score.m_context.m_page;
    // An unset first page lies above the current one, so the minimum turns it into the current
    // page.
    m_firstPage = std::max (0, std::min (m_firstPage, page));
    m_lastPage = std::max (m_lastPage, page);
    // The systems are gathered once for the two passes. In the linear view system 0 stands for the
    // whole score.
    std::vector<int> lines;
    if (score.IsLinearView())
        lines.push_back (0);
    else
        for (int l = 0; l < score.GetNumLines(); ++l)
            if (score.GetLine (l)->GetPageNumber() == page)
                lines.push_back (l);
    for (int l : lines)
        if (CLine* line = score.GetLine (l); line != nullptr)
            SelectItemsInRect (page, *line);
    for (int l : lines)
        if (CLine* line = score.GetLine (l); line != nullptr)
            SelectTextsInRect (*line);
    CountItems();
    BindArtist();
    // Both passes read m_rect, so its size is cleared after them.
    ClearRectSize();
    RepaintUpdateRects();
    // Without a selected item the first values of the range may still be unset, so the current
    // position then stays where it is.
    if (m_numSelected > 0)
        score.SetCurPosition (m_firstTrack, m_firstStaff, m_firstBar, -1);
}

// The current voice's items between two positions.
void CSelect::SelectSpan (int startTrack, int startBar, int startClock, int endTrack, int endBar, int endClock)
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    const int page = score.m_context.m_page;
    m_firstPage = std::min (m_firstPage, page);
    m_lastPage = std::max (m_lastPage, page);
    for (int t = std::max (0, startTrack); t <= std::min (endTrack, score.GetNumTracks() - 1); ++t)
        for (int b = std::max (0, startBar); b <= std::min (endBar, score.GetNumBars() - 1); ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (t, b);
            trkBar->LinkChain();
            for (CBarItem* item = nullptr; trkBar->GetNextItem (item, ANY_SV);)
            {
                const int clock = item->GetClock();
                // The start is included and the end is not: from 480 to 960 in one bar, an item at
                // 480 is taken and one at 960 is left. Bars between the two ends are taken whole.
                if ((b == startBar && clock < startClock) || (b == endBar && clock >= endClock))
                    continue;
                // Items already selected are passed over and so do not widen the range again.
                if (item->IsSelected() || ! InVoice (*item) || ! item->IsRangeSelectable())
                    continue;
                ExtendRange (item, ALL_PARTS, trkBar);
                // The recount after each item keeps m_numSelected current for the colour rule in
                // SelectOne.
                CountItems();
            }
        }
    ClearRectSize();
    RepaintUpdateRects();
}

// Click, Shift-click, multi-click or drag of the select tool, by where it ended.
void CSelect::FinishDragSelect (juce::Point<int> release)
{
    if (m_pScore == nullptr || m_pScore->GetNumTracks() == 0 || m_pScore->GetNumBars() == 0)
        return;
    CScore& score = *m_pScore;
    const TScoreContext& now = score.GetContext();
    // One empty side is enough, so a perfectly level drag counts as a click.
    const bool emptyDrag = gDragRect.getWidth() <= 0 || gDragRect.getHeight() <= 0;
    bool finished = false;
    const CLine* line = score.GetLine (now.m_system);
    // Left of the system's start a multiple click takes whole tracks and returns at once, without
    // moving the anchor or resetting the mode. A single click there goes on to the rectangle.
    if (line != nullptr && release.x < line->GetStartX())
    {
        SetRect (gDragRect);
        if (gClickCount >= 2)
        {
            SelectBars (now.m_track, now.m_staff, now.m_track, now.m_staff, gShiftDown);
            return;
        }
    }
    else if (gShiftDown && emptyDrag)
    {
        // A single click runs from the anchor to the current position and needs no end, while a
        // multiple click passes the clicked track and measure as the new far end.
        if (gClickCount <= 1)
            SelectRange (-1, -1, false);
        else
            SelectRange (now.m_track, now.m_measure, false);
    }
    {
        if (! gShiftDown && gClickCount == 2 && emptyDrag && ! gCtrlDown)
        {
            // The old selection is cleared first, with its flags, marks and areas, so that the
            // clicked measure stands alone. Setting finished then keeps the rectangle pass from
            // running on the empty drag.
            DeselectItems();
            SelectRange (-1, -1, false);
            if (CTrkBar* trkBar = score.GetTrkBar (now.m_track, now.m_measure); trkBar != nullptr)
            {
                trkBar->LinkChain();
                AddTrkBarBounds (*trkBar);
                trkBar->SetStaffSelected (now.m_staff, 1);
            }
            finished = true;
        }
        if (! finished)
        {
            SetRect (gDragRect);
            if (m_mode != MODE_NO_RECTANGLE)
                SelectInRect();
            // SelectInRect ends with the size of m_rect cleared, so the drag's rectangle is put
            // back.
            SetRect (gDragRect);
        }
    }
    // The mode holds for one gesture and is dropped after the rectangle pass has used it.
    m_mode = MODE_NORMAL;
    // Shift leaves the anchor in place, so several Shift-clicks in a row extend from the same
    // spot. If nothing is selected or marked, the click becomes the anchor even with Shift.
    if (! gShiftDown || (m_numSelected == 0 && CountMarkedTrkBars() == 0))
    {
        m_anchor = score.m_context;
        if (gClickCount == 2)
            m_anchor.m_clock = 0;
    }
    CountItems();
    BindArtist();
    ClearRectSize();
    RepaintUpdateRects();
}

// Clock and slot kept to 16 bits.
void CSelect::SetPressPosition (const TScoreContext& context)
{
    m_pressTrack = context.m_track;
    m_pressBar = context.m_measure;
    m_pressClock = static_cast<std::int16_t> (static_cast<int> (context.m_clock));
    m_pressSlot = static_cast<std::int16_t> (context.m_hPos);
}

// Copies of the track range.
bool CSelect::GetTrackRange (int& firstTrack, int& lastTrack) const
{
    firstTrack = m_firstTrack;
    lastTrack = m_lastTrack;
    // The outputs are filled in either case and hold the unset values when this is false, so test
    // the result before using them.
    return m_firstTrack != UNSET_FIRST;
}

// Over every track and bar.
bool CSelect::GetMarkedRange (int& firstTrack, int& firstBar, int& lastTrack, int& lastBar)
{
    // The range comes from the staff marks, not from selected items. Marks at track 1 bar 4 and
    // track 3 bar 2 give tracks 1 to 3 and bars 2 to 4, so not every track-bar inside has to be
    // marked. With no mark the first values stay unset and the last are 0.
    firstTrack = firstBar = UNSET_FIRST;
    lastTrack = lastBar = 0;
    bool found = false;
    if (m_pScore == nullptr)
        return false;
    for (int t = 0; t < m_pScore->GetNumTracks(); ++t)
        for (int b = 0; b < m_pScore->GetNumBars(); ++b)
            if (const CTrkBar* trkBar = m_pScore->GetTrkBar (t, b); trkBar != nullptr && trkBar->IsAnyStaffSelected())
            {
                firstTrack = std::min (firstTrack, t);
                lastTrack = std::max (lastTrack, t);
                firstBar = std::min (firstBar, b);
                lastBar = std::max (lastBar, b);
                found = true;
            }
    return found;
}

// Bars only.
bool CSelect::GetMarkedBarRange (int& firstBar, int& lastBar)
{
    int firstTrack = 0;
    int lastTrack = 0;
    return GetMarkedRange (firstTrack, firstBar, lastTrack, lastBar);
}

// Any bar of the track, or its first.
bool CSelect::IsTrackMarked (int track, bool anyBar)
{
    if (m_pScore == nullptr)
        return false;
    // A negative track stands for the current one.
    if (track < 0)
        track = m_pScore->m_context.m_track;
    // Without anyBar bar 0 alone decides; a score without bars gives 0 and so false.
    const int bars = anyBar ? m_pScore->GetNumBars() : std::min (1, m_pScore->GetNumBars());
    for (int b = 0; b < bars; ++b)
        if (const CTrkBar* trkBar = m_pScore->GetTrkBar (track, b); trkBar != nullptr && trkBar->IsAnyStaffSelected())
            return true;
    return false;
}

// Track-bars with any mark.
int CSelect::CountMarkedTrkBars()
{
    // Counted afresh from the marks, independent of m_numMarkedTrkBars, which holds what the
    // rectangle passes met.
    int count = 0;
    if (m_pScore != nullptr)
        for (int t = 0; t < m_pScore->GetNumTracks(); ++t)
            for (int b = 0; b < m_pScore->GetNumBars(); ++b)
                if (const CTrkBar* trkBar = m_pScore->GetTrkBar (t, b); trkBar != nullptr && trkBar->IsAnyStaffSelected())
                    ++count;
    return count;
}

// Tracks with a marked track-bar.
int CSelect::CountSelectedTrkBars()
{
    // The result is a number of tracks: three marked measures on one track count once.
    int count = 0;
    if (m_pScore != nullptr)
        for (int t = 0; t < m_pScore->GetNumTracks(); ++t)
            if (IsTrackMarked (t, true))
                ++count;
    return count;
}

// Bar by bar, every track of the score in each.
CBarItem* CSelect::FindFirstSelected (bool includeRaw, CTrkBar** trkBarOut)
{
    // The earliest bar wins over the highest track: of notes at track 0 bar 5 and track 3 bar 2,
    // the second is returned.
    return FindFirstIn (trkBarOut, [includeRaw] (const CBarItem& item) {
        return (item.IsNote() || (includeRaw && item.IsRawNote())) && item.IsAnySelected();
    });
}

// The same walk, any kind.
CBarItem* CSelect::FindFirstSelectedItem (CTrkBar** trkBarOut)
{
    return FindFirstIn (trkBarOut, [] (const CBarItem& item) { return item.IsAnySelected(); });
}

// The first live item of the range's bars, over every track, that passes the test.
CBarItem* CSelect::FindFirstIn (CTrkBar** trkBarOut, const std::function<bool (const CBarItem&)>& passes)
{
    if (m_pScore == nullptr)
        return nullptr;
    // An unset range gives an empty loop and null. The bounds are limited in the loop itself, so
    // the stored range does not change.
    for (int b = std::max (0, m_firstBar); b <= std::min (m_lastBar, m_pScore->GetNumBars() - 1); ++b)
        for (int t = 0; t < m_pScore->GetNumTracks(); ++t)
        {
            CTrkBar* trkBar = m_pScore->GetTrkBar (t, b);
            for (CBarItem* item = nullptr; trkBar != nullptr && trkBar->GetNextItem (item, ANY_SV);)
                if (passes (*item))
                {
                    // The output is written on a hit alone, so a caller sets it beforehand if it
                    // reads it after null. The track-bar is not made current here; link it before
                    // measuring the item.
                    if (trkBarOut != nullptr)
                        *trkBarOut = trkBar;
                    return item;
                }
        }
    return nullptr;
}
