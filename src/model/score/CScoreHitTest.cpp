/*
 * Finds what a point on a score page refers to and writes the answer into the caller's
 * TScoreContext, with further detail in the shared hit globals. HitTest works out the system,
 * staff, row and position from the page and point alone. The other tests start from the page,
 * system, track or measure already in the record, so those must be filled in first. They return a
 * HIT_ code and stop at their first match, which makes the order of checks the priority between
 * overlapping objects. RepaintStaffArea goes the opposite way, from a staff and measure to the
 * page area to redraw.
 */
#include "model/score/CScoreHitTest.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TScoreContext.h"
#include "render/CArtist.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Empty until callbacks are installed, so the code here tests an entry before calling it; calling
// an empty std::function would throw.
TScoreViewLinks gScoreViewLinks;

// No entries.
void ResetScoreViewLinks()
{
    // Assigning a fresh value also destroys the old callbacks with whatever they captured. Tests
    // and repaints that run later skip the tooltip and repaint steps.
    gScoreViewLinks = TScoreViewLinks {};
}

namespace
{
    // The distance of a staff that cannot be hit.
    constexpr int FAR_AWAY = 0x7FFF;

    // A rectangle holds the point (right and bottom edges outside).
    bool RectHolds (const CRect& rect, juce::Point<int> point)
    {
        // With x 10 and width 5 the columns 10 to 14 are inside and 15 is not; a rectangle without
        // width or height holds no point.
        return juce::Rectangle<int> (rect.m_x, rect.m_y, rect.m_width, rect.m_height).contains (point);
    }

    // One text row a baseline handle stands for.
    struct TBaselineRow
    {
        // Uses the numbering HitRowHandle takes: chord rows count from 0, the other kinds from
        // their own CStaff constants. The same number ends up in gHitPart.
        int row;
        juce::String label;
    };

    // "Word n baseline" (no number for n < 0).
    juce::String BaselineLabel (const juce::String& word, int n)
    {
        // The word must come in already translated, as only "baseline" is looked up here. "Lyric"
        // with 2 gives "Lyric 2 baseline"; "Time code" with -1 gives "Time code baseline".
        juce::String label = word + " ";
        if (n >= 0)
            label << n << " ";
        return label + TRANS ("baseline");
    }

    // The hit globals a score hit test keeps.
    struct THitGlobals
    {
        // The initialisers take the snapshot, so declaring an object is what saves the globals.
        // There is no destructor that puts them back: a return added between the declaration and
        // Restore() would leave the probing results behind. A new global needs a line both here
        // and in Restore().
        int index = gHitIndex;
        int index2 = gHitIndex2;
        int part = gHitPart;
        CRect rect = gHitRect;
        CBar* bar = gHitBar;
        CTrkBar* trkBar = gFoundTrkBar;
        CScoreItem* item = gHitItem;

        void Restore() const
        {
            gHitIndex = index;
            gHitIndex2 = index2;
            gHitPart = part;
            gHitRect = rect;
            gHitBar = bar;
            gFoundTrkBar = trkBar;
            gHitItem = item;
        }
    };
}

// The page's left text edge plus the distance.
int CScoreHitTest::PageX (int page, int distance) const
{
    // A page that does not exist gives 0, which callers can't tell from a real position at 0.
    const CPage* p = m_score.GetPage (page);
    return p != nullptr ? p->XToView (distance) : 0;
}

// Staff s of the system in measure m.
void CScoreHitTest::FillStaff (TScoreContext& record, const CLine& line, int s, int m)
{
    // m_staff is set to 0 whatever it held before. Page, point, clock and item are not touched, so
    // callers set m_pItem themselves.
    record.m_track = s;
    record.m_staff = 0;
    record.m_system = line.m_number;
    record.m_measure = m;
}

// The handles of the rows the context shows.
bool CScoreHitTest::HitTextRow (const CStaff& staff, juce::Point<int> point, int& row) const
{
    // The flags come from the score's own context, not from the record being filled, so the rows
    // tested are those the score currently shows.
    const std::uint8_t* flags = m_score.m_context.m_flags;
    std::vector<int> rows;
    if (flags[TScoreContext::FLAG_LYRICS] != 0)
        for (int i = 0; i < CStaff::NUM_LYRIC_ROWS; ++i)
            rows.push_back (CStaff::FIRST_LYRIC_ROW + i);
    if (flags[TScoreContext::FLAG_CHORD_ROWS] != 0)
        for (int i = 0; i < staff.m_numChordRows; ++i)
            rows.push_back (i);
    if (flags[TScoreContext::FLAG_DYNAMICS] != 0)
        for (int i = 0; i < staff.GetRowCount(); ++i)
            rows.push_back (CStaff::FIRST_DYNAMICS_ROW + i);
    if (flags[TScoreContext::FLAG_TIME_CODE] != 0)
        rows.push_back (CStaff::TIME_CODE_ROW);
    if (flags[TScoreContext::FLAG_SLASH_CHORDS] != 0)
        rows.push_back (CStaff::SLASH_ROW);
    // Where handles overlap, the first in the list wins: lyrics, chord rows, dynamics, time code,
    // slash chords. On a miss the caller's row keeps its old value.
    for (const int r : rows)
        if (staff.HitRowHandle (point, r))
        {
            row = r;
            return true;
        }
    return false;
}

// Clamps the page, then the nearest staff of the page's systems.
void CScoreHitTest::HitTest (juce::Point<int> point, TScoreContext& record)
{
    // Without tracks or measures the record is left exactly as it came in.
    if (m_score.GetNumTracks() == 0 || m_score.GetNumBars() == 0)
        return;
    record.m_page = std::clamp<int> (record.m_page, 0, m_score.GetNumPages() - 1);
    record.m_point[0] = point.x;
    record.m_point[1] = point.y;
    CPage* page = m_score.GetPage (record.m_page);
    if (page == nullptr)
        return;
    // The chain view is set up before any system is linked or probed below.
    gChainScore = &m_score;
    m_score.FillChainView (page);
    record.m_hitValues[3] = page->XFromView (point.x);
    record.m_hitValues[4] = page->YFromView (point.y);
    record.m_entryValues[0] = 0;

    // A blank page has no staves to measure against. The record gets fixed values for system,
    // track and staff, while m_measure keeps what the caller passed in.
    if (page->m_isBlank != 0)
    {
        record.m_system = 0;
        record.m_track = 0;
        record.m_staff = 0;
        return;
    }

    // Taken before the probing loop, whose calls on staves the point may not belong to can
    // overwrite these globals.
    const THitGlobals saved;
    const int firstLine = m_score.IsLinearView() ? 0 : std::max (0, static_cast<int> (page->m_topLine));
    const int numLines = m_score.IsLinearView() ? 1 : page->m_numLines;
    // The fallback when no staff of the page is shown: the first system with staff 0. A
    // bestDistance of -1 means that no staff has been measured yet.
    CLine* bestLine = m_score.GetLine (firstLine);
    int bestStaff = 0;
    int bestPart = 0;
    int bestDistance = -1;
    bool done = false;
    for (int l = firstLine; l < firstLine + numLines && ! done; ++l)
    {
        CLine* line = m_score.GetLine (l);
        if (line == nullptr)
            break;
        line->LinkChain();
        const int left = line->GetLeft();
        const int right = line->GetRight();
        // Zero anywhere between the system's edges, otherwise the gap to the nearer edge: with
        // edges 100 and 900, x 70 gives 30 and x 950 gives 50.
        const int dx = point.x < left ? left - point.x : (point.x > right ? point.x - right : 0);
        for (int s = 0; s < line->m_numStaves && ! done; ++s)
        {
            if (! line->IsStaffShown (s))
                continue;
            const CStaff& staff = *line->GetStaff (s);
            int part = 0;
            int distance = 0;
            // A hit on a text row handle skips the measuring and keeps distance 0, which ends the
            // search with that row as the part.
            if (! HitTextRow (staff, point, part))
            {
                // Probing works on a copy, because HitStaff fills in the measure and this staff
                // may still lose to a nearer one.
                TScoreContext probe = record;
                probe.m_track = s;
                CTrkBar* trkBar = line->HitStaff (point, probe) ? m_score.GetTrkBar (s, probe.m_measure) : nullptr;
                if (trkBar != nullptr && (trkBar->m_ossiaAbove > 0 || trkBar->m_ossiaBelow > 0))
                {
                    const CRect above = trkBar->GetRowRect (CStaff::OSSIA_ABOVE_ROW);
                    const CRect below = trkBar->GetRowRect (CStaff::OSSIA_BELOW_ROW);
                    const int ossia = RectHolds (above, point) ? 3 : (RectHolds (below, point) ? 5 : 0);
                    // An ossia hit ends the search at once, whatever distance was found before,
                    // and names the system's first staff instead of staff s. The part is 3 for the
                    // row above and 5 for the row below.
                    if (ossia != 0)
                    {
                        bestLine = line;
                        bestStaff = line->GetFirstStaff();
                        bestPart = ossia;
                        done = true;
                        break;
                    }
                }
                const CTrack* track = m_score.GetTrack (s);
                if (track != nullptr && track->IsTablature())
                {
                    // Tablature is judged by height alone, all or nothing: from one font size
                    // above the top line to half a size below the bottom line. A miss still counts
                    // as a candidate, so it stays the answer if no other staff is nearer than
                    // FAR_AWAY.
                    const float size = staff.GetFontSize (0);
                    const bool inside = point.y > staff.GetTopLineY (0) - size && point.y < staff.GetBottomLineY (-1) + size / 2.0f;
                    distance = inside ? 0 : FAR_AWAY;
                }
                else
                {
                    // -1 marks that no row has been measured, so the first row is always taken; on
                    // a tie the upper index loses to the earlier one.
                    int dy = -1;
                    // The text rows answered above; here the track's staves.
                    for (int r = 0; r < staff.GetRowCount(); ++r)
                    {
                        const int d = std::abs (staff.GetTop (r) - point.y);
                        if (dy < 0 || d < dy)
                        {
                            dy = d;
                            part = r;
                        }
                    }
                    // Straight-line distance, so 30 sideways and 40 down give 50. The squares are
                    // formed in double, where large coordinates cannot overflow an int.
                    distance = static_cast<int> (std::sqrt (static_cast<double> (dx) * dx + static_cast<double> (dy) * dy));
                }
            }
            // The comparison is strict, so of two equally near staves the one met first stays.
            // Distance 0 cannot be beaten and stops both loops.
            if (bestDistance < 0 || distance < bestDistance)
            {
                bestDistance = distance;
                bestLine = line;
                bestStaff = s;
                bestPart = part;
                done = distance == 0;
            }
        }
    }
    // Comes before the null check so that the early return also leaves the globals as they were
    // saved.
    saved.Restore();
    if (bestLine == nullptr)
        return;

    const CStaff& staff = *bestLine->GetStaff (bestStaff);
    record.m_system = bestLine->m_number;
    record.m_track = bestStaff;
    record.m_staff = 0;
    record.m_hitValues[0] = staff.YToPos (point.y, 0);
    record.m_hitValues[2] = staff.YToOffset (point.y, 0);
    record.m_entryValues[0] = bestPart;
    // Runs on the real record this time, now that system and track are settled; the results of the
    // probes were thrown away.
    bestLine->HitStaff (point, record);
}

// Page items first, then (not in the linear view) the title blocks,
// headers and footers and the instrument names.
int CScoreHitTest::HitPageObjects (juce::Point<int> point, TScoreContext& record)
{
    CPage* page = m_score.GetPage (record.m_page);
    CBar* bar = m_score.GetBar (record.m_measure);
    if (bar != nullptr)
        bar->LinkChain();
    gHitIndex = 0;
    gHitIndex2 = 0;
    gHitPart = 0;
    // Items are tried in list order. CScoreLists::AddPageItem inserts at the front, so of two
    // overlapping items the one added later is found first.
    for (int n = 0; n < m_score.GetNumPageItems(); ++n)
    {
        CBarItem* item = m_score.GetPageItem (n);
        if (item == nullptr)
            break;
        // An end marker in the list is removed and ends the search, so items behind it are not
        // tested in this call.
        if (item->GetType() == EOB_OBJ)
        {
            m_score.RemovePageItem (item);
            break;
        }
        // Only page-anchored items are tied to the record's page; an item without an anchor is
        // tested whichever page is asked for.
        if (item->IsDeleted() || (item->IsPageAnchored() && ! item->IsOnPage (record.m_page)))
            continue;
        if (item->HitTest (point, WHOLE_ITEM_PART))
        {
            record.m_pItem = item;
            return HIT_PAGE_ITEM;
        }
    }
    // Page items are tested before this because they need no CPage; the tests below call into the
    // page and would fail on null.
    if (m_score.IsLinearView() || page == nullptr)
        return HIT_NONE;
    int index = 0;
    if (page->HitTitleBlock (point, index))
    {
        gHitIndex = index;
        gHitPart = -1;
        return HIT_TITLE_BLOCK;
    }
    if (page->HitHeaderFooter (point, index))
    {
        gHitIndex = index;
        return HIT_HEADER_FOOTER;
    }
    if (page->HitInstrumentNames (point, index))
        return HIT_INSTRUMENT_NAMES;
    return HIT_NONE;
}

// The record's system, the one before and the one after, on its page.
int CScoreHitTest::HitBars (juce::Point<int> point, TScoreContext& record, const CRect& clip)
{
    if (gArtist != nullptr)
        gArtist->SetMusicFont (-1.0f, -1);
    const juce::Rectangle<int> area (clip.m_x, clip.m_y, clip.m_width, clip.m_height);
    // The three system numbers are copied into the list up front, so changing record.m_system
    // inside the loop does not disturb it. Numbers before the first or past the last system are
    // expected to give null and are skipped.
    for (const int l : { record.m_system, record.m_system - 1, record.m_system + 1 })
    {
        CLine* line = m_score.GetLine (l);
        if (line == nullptr || (! m_score.IsLinearView() && line->m_pageNumber != record.m_page))
            continue;
        const int end = std::min (line->m_firstBar + line->m_numBars, m_score.GetNumBars());
        for (int b = std::max (0, static_cast<int> (line->m_firstBar)); b < end; ++b)
        {
            CBar& bar = *m_score.GetBar (b);
            // Only the horizontal extent is compared. With a clip from x 200 to 500, a measure
            // ending at 180 is skipped without the costlier element test.
            if (bar.GetRight() < area.getX() || bar.GetLeft() > area.getRight())
                continue;
            if (bar.HitTest (point, 0))
            {
                record.m_system = line->m_number;
                record.m_measure = b;
                record.m_clock = 0.0;
                return HIT_BAR;
            }
        }
    }
    // Reached only on a miss: the record's own measure is linked again after other measures have
    // been tried.
    if (CBar* bar = m_score.GetBar (record.m_measure))
        bar->LinkChain();
    return HIT_NONE;
}

// The baseline handles of the rows the score's context shows, left of the
// current system's first measure.
int CScoreHitTest::HitBaselines (juce::Point<int> point, TScoreContext& record)
{
    gHitIndex = -1;
    const std::uint8_t* flags = m_score.m_context.m_flags;
    const bool chords = flags[TScoreContext::FLAG_CHORD_ROWS] != 0;
    const bool lyrics = flags[TScoreContext::FLAG_LYRICS] != 0;
    const bool slash = flags[TScoreContext::FLAG_SLASH_CHORDS] != 0;
    const bool dynamics = flags[TScoreContext::FLAG_DYNAMICS] != 0;
    const bool timeCode = flags[TScoreContext::FLAG_TIME_CODE] != 0;
    CLine* current = m_score.GetLine (m_score.m_context.m_system);
    CLine* hitLine = m_score.GetLine (record.m_system);
    if (current == nullptr || hitLine == nullptr || ! (chords || lyrics || slash || dynamics || timeCode))
        return HIT_NONE;
    // The limit is taken from the score's current system, even when the record names another one.
    // Points to the right of it cannot be on a handle.
    if (point.x > PageX (record.m_page, current->m_xPos + current->m_startOffset))
        return HIT_NONE;

    // Shown lyrics suppress the handles of the other kinds here, unlike in HitTextRow, which tests
    // all shown rows. Chord and dynamics rows are counted on the context's current staff and then
    // tried on the staves of every system of the page.
    std::vector<TBaselineRow> rows;
    if (lyrics)
        for (int i = 0; i < CStaff::NUM_LYRIC_ROWS; ++i)
            rows.push_back ({ CStaff::FIRST_LYRIC_ROW + i, BaselineLabel (TRANS ("Lyric"), i + 1) });
    else
    {
        const CStaff* staff = current->GetStaff (m_score.m_context.m_track);
        if (chords && staff != nullptr)
            for (int i = 0; i < staff->m_numChordRows; ++i)
                rows.push_back ({ i, BaselineLabel (TRANS ("Chord row"), i + 1) });
        if (dynamics && staff != nullptr)
        {
            // Staff types 0, 1 and 2 have one, two and three dynamics rows; any other type gets
            // one.
            const int count = staff->m_staffType >= 0 && staff->m_staffType <= 2 ? staff->m_staffType + 1 : 1;
            for (int i = 0; i < count; ++i)
                rows.push_back ({ CStaff::FIRST_DYNAMICS_ROW + i, BaselineLabel (TRANS ("Dynamic"), i + 1) });
        }
        if (timeCode)
            rows.push_back ({ CStaff::TIME_CODE_ROW, BaselineLabel (TRANS ("Time code"), -1) });
        if (slash)
            rows.push_back ({ CStaff::SLASH_ROW, BaselineLabel (TRANS ("Slash chords"), -1) });
    }

    const CPage* page = m_score.GetPage (record.m_page);
    if (page == nullptr)
        return HIT_NONE;
    const int firstLine = m_score.IsLinearView() ? 0 : std::max (0, static_cast<int> (page->m_topLine));
    const int numLines = m_score.IsLinearView() ? 1 : page->m_numLines;
    for (int l = firstLine; l < firstLine + numLines; ++l)
    {
        CLine* line = m_score.GetLine (l);
        if (line == nullptr)
            break;
        // Limited by the record's system too, so that the staff index stays valid in both.
        const int staves = std::min (line->m_numStaves, hitLine->m_numStaves);
        for (int s = 0; s < staves; ++s)
        {
            if (! line->IsStaffShown (s))
                continue;
            CStaff* staff = line->GetStaff (s);
            for (const TBaselineRow& row : rows)
            {
                if (! staff->HitRowHandle (point, row.row))
                    continue;
                if (gScoreViewLinks.setTooltip)
                    gScoreViewLinks.setTooltip (record.m_pView, row.label);
                gHitPart = row.row;
                record.m_hPos = 0;
                record.m_pItem = staff;
                // The measure becomes the first of the system whose handle was hit, not the one
                // the record named before.
                FillStaff (record, *line, s, line->m_firstBar);
                return HIT_BASELINE;
            }
        }
    }
    return HIT_NONE;
}

// The tests beside the record's staff, in their order.
int CScoreHitTest::HitStaffArea (juce::Point<int> point, TScoreContext& record)
{
    gHitPart = -1;
    CLine* line = m_score.GetLine (record.m_system);
    if (line == nullptr)
        return HIT_NONE;
    line->LinkChain();
    const CStaff* staff = line->GetStaff (record.m_track);
    if (staff == nullptr)
        return HIT_NONE;
    // The tolerance is half the font size, but at least 1: size 24 gives 12, and a tiny staff
    // still has an edge that can be hit.
    const int t = std::max (1, static_cast<int> (staff->GetFontSize (0) / 2.0f));
    const int left = PageX (record.m_page, line->m_xPos);
    const int right = PageX (record.m_page, line->m_xPos + line->m_width);
    int row = 0;
    const bool onTextRow = HitTextRow (*staff, point, row);

    // Both ends of the system count as edges. The text row is asked before the bracket, so it wins
    // where they overlap.
    if (point.x <= left + t || point.x >= right - t)
    {
        record.m_hPos = 0;
        if (onTextRow)
        {
            record.m_entryValues[0] = row;
            record.m_pItem = const_cast<CStaff*> (staff);
            return HIT_TEXT_ROW_EDGE;
        }
        int s = 0;
        if (line->HitBracket (point, s))
        {
            // A bracket hit that answers -1 names no staff of its own, so the context's current
            // track stands in.
            const int track = s == -1 ? m_score.GetContext().m_track : s;
            FillStaff (record, *line, track, record.m_measure);
            record.m_pItem = m_score.GetTrack (track);
            return HIT_BRACKET_TRACK;
        }
    }

    // This method never assigns gHitIndex; the value comes from the calls above or an earlier
    // test, so moving this check may change what it sees.
    if (onTextRow && gHitIndex == 1)
    {
        record.m_pItem = const_cast<CStaff*> (staff);
        return HIT_TEXT_ROW;
    }
    int s = 0;
    if (line->HitHollywoodMeter (point, s))
    {
        // A record without a measure (-1) takes the context's current one. FillStaff has to run
        // before GetBar below, which reads the measure just stored.
        FillStaff (record, *line, s, record.m_measure == -1 ? m_score.GetContext().m_measure : record.m_measure);
        record.m_pItem = m_score.GetBar (record.m_measure);
        return HIT_LARGE_METER;
    }
    CTrkBar* trkBar = m_score.GetTrkBar (record.m_track, record.m_measure);
    if (trkBar != nullptr)
    {
        const CRect above = trkBar->GetRowRect (CStaff::OSSIA_ABOVE_ROW);
        const CRect below = trkBar->GetRowRect (CStaff::OSSIA_BELOW_ROW);
        // Only a strip at the left end of the ossia row counts: starting at x 100 with a tolerance
        // of 12, it covers 100 to 112.
        if ((trkBar->m_ossiaAbove != 0 && RectHolds (above, point) && point.x <= above.m_x + t)
            || (trkBar->m_ossiaBelow != 0 && RectHolds (below, point) && point.x <= below.m_x + t))
        {
            record.m_pItem = trkBar;
            return HIT_OSSIA;
        }
    }
    CBar* bar = m_score.GetBar (record.m_measure);
    // Clef, meter and key are offered only while the main score is the current one and is the
    // score tested here.
    if (bar != nullptr && gScore == gMainScore && gScore == &m_score)
    {
        // In a system's first measure the range starts at the system's left edge rather than the
        // measure's, and both ends are exclusive.
        const int barLeft = line->m_firstBar == bar->m_number ? line->GetLeft() : bar->GetLeft();
        const int s0 = record.m_track;
        if (point.x > barLeft && point.x < bar->GetRight())
        {
            int code = HIT_NONE;
            if (bar->HitClef (point, s0))
                code = HIT_CLEF;
            else if (bar->HitMeter (point, s0))
                code = HIT_METER;
            else if (bar->HitKeySig (point, s0))
                code = HIT_KEY_SIG;
            if (code != HIT_NONE)
            {
                FillStaff (record, *bar->GetLine(), s0, record.m_measure);
                // A clef in measure 0 is reported with a null item, so callers must not rely on
                // m_pItem for HIT_CLEF. The staff is passed on in gHitPart as well.
                record.m_pItem = code == HIT_CLEF && bar->m_number == 0 ? nullptr : bar;
                if (code == HIT_CLEF)
                    gHitPart = s0;
                return code;
            }
        }
    }
    int index = 0;
    if (point.x < line->GetLeft() && line->FindTrackAt (point, index))
    {
        FillStaff (record, *line, index, record.m_measure);
        record.m_pItem = m_score.GetTrack (index);
        return HIT_TRACK_NAME;
    }
    if (line->HitGroupName (point, index))
    {
        record.m_pItem = nullptr;
        return HIT_GROUP_NAME;
    }
    // Set again because the tests above may have changed it; a miss leaves -1.
    gHitPart = -1;
    return HIT_NONE;
}

// The measure's area on staff s widened by ten glyphs all round, on the
// pane of the page that holds it.
void CScoreHitTest::RepaintStaffArea (int s, int m)
{
    CBar* bar = m_score.GetBar (m);
    const int pageIndex = bar != nullptr ? m_score.GetPageOfLine (m) : -1;
    const CPage* page = pageIndex >= 0 ? m_score.GetPage (pageIndex) : nullptr;
    // Stops quietly when the measure or its page is missing, or when no view has installed a
    // repaint entry.
    if (bar == nullptr || page == nullptr || m < m_score.GetLineOfPage (pageIndex) || ! gScoreViewLinks.repaintPageArea)
        return;
    const CLine* line = bar->GetLine();
    const CStaff* staff = line != nullptr ? line->GetStaff (s) : nullptr;
    if (staff == nullptr)
        return;
    const int glyph = std::max (1, static_cast<int> (staff->GetFontSize (0)));
    const int d = staff->m_lineMap == CStaff::FIVE_LINES ? 2 : staff->GetTopLineIndex() - 8;
    const int space = static_cast<int> (staff->GetSpaceSize (0));
    const int top = staff->GetTop (0) - d * space - 10 * glyph;
    // The left edge moves out by ten glyphs, so the width grows by twenty to cover both sides.
    // With glyph 24, a measure at 500 that is 200 wide gives an area from 260 to 940. Negative
    // sizes become 0, and the empty area is then not sent.
    const juce::Rectangle<int> area (bar->GetLeft() - 10 * glyph, top, std::max (0, bar->GetWidth() + 20 * glyph),
                                     std::max (0, staff->GetHeight (-1) + 20 * glyph));
    if (! area.isEmpty())
        gScoreViewLinks.repaintPageArea (pageIndex, area);
}
