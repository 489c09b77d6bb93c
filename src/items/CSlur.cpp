/*
 * Turns a stored slur into a four-point curve and keeps that curve attached to its notes.
 * GetShapePoints is the centre: drawing, bounds, hit testing and the push away from notes all
 * start from the points it computes out of the stored fields, the end notes' stems and the current
 * system. FitToNotes chooses end heights and arch from the two notes, and RepelFromNotes then
 * moves the curve in small steps until it clears the notes between them. These methods read the
 * globals of the current track-bar, line, bar and staff, so the slur's track-bar must be linked
 * before they run. The remaining operations move the playback record in and out, convert older
 * records, and read and write XML.
 */
#include "items/CSlur.h"

#include "items/ItemLinks.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "model/items/OldRecordReading.h"
#include "model/items/TDragInfo.h"
#include "model/items/TPlaybackRequest.h"
#include "model/items/XmlListAttributes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CNote.h"
#include "notation/CRest.h"
#include "prefs/TEngraverSettings.h"
#include "render/CArtist.h"
#include "render/SaturatedShort.h"
#include "platform/AsciiCase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

// While its slur pointer equals the slur being drawn, DrawShape uses the style held here and
// leaves the slur's own m_style untouched.
TSlurStylePreview gSlurStylePreview;

namespace
{
    // What the corrections read of an end note.
    struct TSlurEnd
    {
        // False for a missing record or a rest, and GetShapePoints then leaves that end
        // uncorrected.
        bool exists = false;
        bool stemless = false;
        bool up = false;
        bool beamed = false;
        // Set when the stem length is odd; some stem-side corrections add a small vertical nudge
        // for it.
        bool oddStem = false;
        // Set only for a grace note that has a stem, so a stemless grace note takes the stemless
        // correction.
        bool grace = false;
    };

    // The facts of a note at one end of a slur; nothing for a missing note
    // or another record.
    TSlurEnd DescribeSlurEnd (const CBarItem* item)
    {
        // The defaults are the answer for no note, so callers need to test only exists.
        TSlurEnd end;
        if (item == nullptr || ! item->IsNote())
            return end;
        const auto& note = static_cast<const CNote&> (*item);
        end.exists = true;
        // Value indexes 0 and 1 count as stemless, and so does a tablature note whose stem is
        // hidden.
        end.stemless = note.GetValueIndex() <= 1
                       || (note.HasNoteFlag (CRawNote::TABLATURE) && note.HasNoteFlag (CRawNote::HIDE_STEM));
        end.up = note.StemIsUp();
        end.beamed = note.HasFlag (CRawHead::HAS_BEAM);
        end.oddStem = (note.GetStemLength (false) & 1) != 0;
        end.grace = ! end.stemless && note.HasFlag (CRawHead::GRACE);
        return end;
    }

    // Whether a segment meets a rectangle (an end inside, or it crosses an edge).
    bool SegmentMeetsRect (juce::Point<int> a, juce::Point<int> b, const juce::Rectangle<int>& r)
    {
        // A segment lying wholly inside crosses no edge, so the ends are tested before the four
        // sides.
        if (r.contains (a) || r.contains (b))
            return true;
        // The crossing test runs in floating point, because juce::Line works out the intersection
        // from fractions of the segment.
        const juce::Line<float> line (a.toFloat(), b.toFloat());
        const auto box = r.toFloat();
        const juce::Line<float> edges[4] = {
            { box.getTopLeft(), box.getTopRight() }, { box.getTopRight(), box.getBottomRight() },
            { box.getBottomRight(), box.getBottomLeft() }, { box.getBottomLeft(), box.getTopLeft() },
        };
        for (const auto& edge : edges)
            if (line.intersects (edge))
                return true;
        return false;
    }

    // Adds to an int16 field.
    void AddToSlurField (std::int16_t& field, int delta)
    {
        // The sum is narrowed without clamping, so a result outside the 16-bit range does not stay
        // at the limit.
        field = static_cast<std::int16_t> (field + delta);
    }

    // A slur that runs on into a later system is drawn on each of its
    // systems as a curve of its own: on a system it does not end on, it
    // runs from its start to the end of the staff; on a later system (the
    // item's measures are then moved in front of it, gContinuation > 0) from
    // the start of the system's notes to its end. Each cut end takes the
    // height of the end that stays, so each half arches over its own notes.
    // True when an end was cut.
    bool CutToCurrentSystem (int barSpan, juce::Point<int>& p0, juce::Point<int>& p3)
    {
        const CLine* line = gCurLine;
        const CBar* bar = gCurBar;
        const CStaff* staff = gCurStaff;
        // A slur within one measure can't run over a system break, so a span of zero or less is
        // left uncut.
        if (line == nullptr || bar == nullptr || staff == nullptr || barSpan <= 0)
            return false;
        const int space = static_cast<int> (staff->GetSpaceSize (0));
        const bool continued = gContinuation > 0;
        // The measure after the system's last one is the limit: from measure 5 with a span of 3,
        // on a system of measures 4 to 7, 8 < 8 fails and the slur runs on.
        const bool endsHere = bar->m_number + barSpan < line->m_firstBar + line->m_numBars;
        if (! endsHere)
        {
            // The cut end stops half a space before the system's right edge but stays at least one
            // space after the start. With a start at 100, a space of 16 and a right edge at 110 it
            // lands on 116, not 102.
            p3.x = std::max (p0.x + space, line->GetRight() - space / 2);
            p3.y = p0.y;
        }
        // The half on a later system is a slur of its own from the
        // system's start, half a space after the opening clef, key
        // signature and meter, to the end note. Begun where the first
        // measure's room begins it was a sliver on a first note that
        // stands there.
        if (continued)
        {
            const int openingEnd = line->GetOpeningEndX();
            // The leftmost of three candidates is taken, then kept from going left of the opening.
            // With the opening ending at 200, a space of 16, notes starting at 230 and an end at
            // 300, the start is 208; with the end at 210 it would be 194 and is held at 200.
            p0.x = std::max (openingEnd, std::min ({ line->GetStartX(), openingEnd + space / 2, p3.x - space }));
            // On a system the slur neither starts nor ends on, p3.y has already taken the start's
            // height above, so both ends stay level.
            p0.y = p3.y;
        }
        return ! endsHere || continued;
    }

    // A cut half keeps its curve's height unless it is short: then at most
    // a third of its length (at least half a space), so that a short piece
    // is a flat arc and not a spike. It still bows by half a space to its
    // side: a flatter piece between a system's start and a first note was
    // a sliver lost among the heads.
    void FlattenShortHalf (juce::Point<int>* points, int space, bool above)
    {
        const int length = std::abs (points[3].x - points[0].x);
        // With a space of 16, a piece 30 long may arch by 10 and one 300 long by 100, so long
        // halves are seldom touched.
        const int limit = std::max (space / 2, length / 3);
        const int middle = (points[0].y + points[3].y) / 2;
        for (int n = 1; n <= 2; ++n)
        {
            // The order matters: the clamp limits the arch first, and the next step then
            // guarantees the minimum bow even where the limit would have flattened it. Smaller y
            // is higher on the page, hence min for a slur above.
            points[n].y = std::clamp (points[n].y, middle - limit, middle + limit);
            points[n].y = above ? std::min (points[n].y, std::min (points[0].y, points[3].y) - space / 2)
                                : std::max (points[n].y, std::max (points[0].y, points[3].y) + space / 2);
        }
    }
}

// ---------------------------------------------------------------------------
// Shape.

// The ends from the spanner block, corrected by the end notes' stems and the
// slur's side; the control points relative to them.
int CSlur::GetShapePoints (juce::Point<int>* points, int capacity)
{
    // Returning 0 tells callers there is no shape; they test for fewer than 4 points before using
    // the array.
    const CStaff* staff = gCurStaff;
    if (capacity < 4 || staff == nullptr)
        return 0;
    juce::Point<int> p0, p3;
    CTieType::GetEndPoints (p0, p3);
    const bool part = InPartScore();
    // Horizontal and vertical offsets share one conversion from stored units to page units, so v
    // is simply h under another name.
    const auto h = [staff] (int v) { return ScaledSixteenths (*staff, static_cast<float> (v), 0, false); };
    const auto v = h;
    if (part)
    {
        // The part's adjustments are added on top of the ends from the spanner block, so the main
        // score's own values remain in the fields.
        p0.x += h (m_childOffsets[CHILD_START_H]);
        p0.y += v (m_childOffsets[CHILD_START_V]);
        p3.x += h (m_childOffsets[CHILD_END_H]);
        p3.y += v (m_childOffsets[CHILD_END_V]);
    }

    TSlurEnd s, e;
    // Without a linked track-bar no end notes are looked up and the ends stay as the spanner block
    // gives them.
    if (CTrkBar* trkBar = gCurTrkBar; trkBar != nullptr && trkBar->GetItems() != nullptr)
    {
        CTrkBarSearch search (*trkBar);
        CBarItem* start = search.FindStartNote (*this);
        // Computing the shape can change the record: a slur that starts on a cue note becomes a
        // cue slur itself. This also happens through the const operations, which cast the
        // constness away to get here.
        if (start != nullptr && start->IsNote() && start->IsCue() && ! IsCue())
            SetCue (true);
        s = DescribeSlurEnd (start);
        e = DescribeSlurEnd (search.FindEndNote (*this));
    }
    const bool above = IsAbove();
    // The start note's grace state steers the corrections of both ends, in the same way as
    // FitToNotes passes one grace flag for both heights.
    const bool g = s.exists && s.grace;
    const int X = gEngraver.slurXOffset;
    const int Y = gEngraver.slurYOffset;
    const int SX = gEngraver.slurStemXOffset;
    const int SY = gEngraver.slurStemYOffset;

    // Each end is corrected by one of five cases: no stem, or stem up or down combined with the
    // slur above or below. Where stem and slur are on the same side the end clears the stem tip by
    // the stem offsets, or by the plain vertical offset under a beam; on the other side it clears
    // the head.
    if (s.exists)
    {
        if (s.stemless)
        {
            p0.y += above ? -v (Y) : v (Y);
            p0.x += h (X + 75);
        }
        else if (s.up && above)
        {
            if (g)
                p0.x += h (SX + 50);
            else
            {
                if (! s.beamed && s.oddStem)
                    p0.y += v (100);
                p0.x += h (SX + 100);
                p0.y -= s.beamed ? v (Y) : v (SY);
            }
        }
        else if (s.up)
        {
            if (g)
                p0.x += h (X + 25);
            else
            {
                p0.y += v (Y);
                p0.x += h (X + 50);
            }
        }
        else if (above)
        {
            p0.x += h (X + 50);
            if (! g)
                p0.y -= v (Y);
        }
        else
        {
            if (! g)
            {
                if (s.oddStem)
                    p0.y -= v (25);
                p0.y += s.beamed ? v (Y) : v (SY);
            }
            p0.x += h (SX);
        }
    }
    // The end mirrors the start's cases with its own stem and beam. On the stem side and over a
    // stem-down head, the horizontal offset is taken off instead of added, which draws the end
    // back towards the slur.
    if (e.exists)
    {
        if (e.stemless)
        {
            p3.y += above ? -v (Y) : v (Y);
            p3.x += h (X + 75);
        }
        else if (e.up && above)
        {
            if (! g)
            {
                if (! e.beamed && e.oddStem)
                    p3.y += v (25);
                p3.y -= e.beamed ? v (Y) : v (SY);
            }
            p3.x -= h (SX - 100);
        }
        else if (e.up)
        {
            if (g)
                p3.x += h (X + 25);
            else
            {
                p3.y += v (Y);
                p3.x += h (X + 50);
            }
        }
        else if (above)
        {
            p3.x -= h (X - 50);
            if (! g)
                p3.y -= v (Y);
        }
        else
        {
            if (! g)
            {
                if (e.oddStem)
                    p3.y -= v (25);
                p3.y += e.beamed ? v (Y) : v (SY);
            }
            p3.x -= h (SX);
        }
    }

    // The cut follows the note corrections because it replaces whole coordinates, and it precedes
    // the control points so that they are spread over the visible piece and not over the full
    // slur.
    const bool cut = CutToCurrentSystem (GetBarSpan(), p0, p3);

    const int row = GetStaff();
    // In a part the control points are the main score's values plus the part's own differences.
    const int ctrlX[2] = { m_ctrlX0 + (part ? m_childOffsets[CHILD_CTRL_X0] : 0),
                           m_ctrlX1 + (part ? m_childOffsets[CHILD_CTRL_X1] : 0) };
    const int ctrlY[2] = { m_ctrlY0 + (part ? m_childOffsets[CHILD_CTRL_Y0] : 0),
                           m_ctrlY1 + (part ? m_childOffsets[CHILD_CTRL_Y1] : 0) };
    points[0] = p0;
    for (int n = 0; n < 2; ++n)
    {
        // Control x values are 1024ths of the distance between the ends, and the added 511 rounds
        // to the nearest unit for a slur running right. For a distance of 100 and a value of 317,
        // 31700 + 511 over 1024 gives 31, where plain truncation would give 30.
        points[n + 1].x = p0.x + static_cast<int> ((static_cast<double> (p3.x - p0.x) * ctrlX[n] + 511) / 1024);
        // Both control heights are measured from the start point, not from the nearer end, so a
        // negative value lifts the curve. The pushes from RepelFromNotes are added separately and
        // leave the fitted height readable.
        points[n + 1].y = p0.y + ScaledSixteenths (*staff, static_cast<float> (ctrlY[n]), row, true) + v (m_repelVOffsets[n]);
    }
    points[3] = p3;
    if (cut)
        FlattenShortHalf (points, static_cast<int> (staff->GetSpaceSize (row)), above);
    return 4;
}

// The curve with the engraver's thickness; steel blue for a part's own shape.
void CSlur::DrawShape (const juce::Point<int>* points, int count)
{
    const CStaff* staff = gCurStaff;
    if (count < 4 || staff == nullptr)
        return;
    // The colour marks a shape that differs from the main score and is for the screen only;
    // printing leaves it out.
    if (InPartScore() && ! gPrinting && HasChildOffsets())
        gArtist->SetColour (juce::Colour (PART_OFFSET_COLOUR));
    const int row = GetStaff();
    const float thickness = staff->PageToViewScaled (gEngraver.slurThickness, row);
    // The text anchor follows the handle being held: the end point while the end handle is hit,
    // the start point in every other case.
    const juce::Point<int> anchor = gHitPart == END_HANDLE ? points[3] : points[0];
    gTextAnchorX = anchor.x;
    gTextAnchorY = anchor.y;
    gAnchorIsStart = gHitPart != END_HANDLE;
    TCurve curve = CurveOf (points);
    const int style = gSlurStylePreview.slur == this ? gSlurStylePreview.style : m_style;
    gArtist->DrawCurve (curve, thickness, staff->GetFontSize (row), style);
}

// No slur previewed.
void ResetSlurStylePreview()
{
    gSlurStylePreview = {};
}

// The four shape points flattened.
int CSlur::GetCurvePoints (juce::Point<int>* out, int steps)
{
    // The output must have room for one point more than steps, as the callers in this file allow;
    // 0 means that there was no shape to flatten.
    juce::Point<int> p[4];
    if (GetShapePoints (p, 4) < 4)
        return 0;
    return FlattenCurve (p, out, steps);
}

// The 20 segments in order.
int CSlur::IntersectsRect (const juce::Rectangle<int>& rect)
{
    // The result is the index of the first segment that meets the rectangle, 0 to 19 from start to
    // end, or -1. RepelFromNotes uses the index to tell which part of the curve to push.
    std::array<juce::Point<int>, 21> flat {};
    const int n = GetCurvePoints (flat.data(), 20);
    for (int i = 0; i + 1 < n; ++i)
        if (SegmentMeetsRect (flat[static_cast<std::size_t> (i)], flat[static_cast<std::size_t> (i + 1)], rect))
            return i;
    return -1;
}

// ---------------------------------------------------------------------------
// Editing.

// The fields of the handle, or their child offsets in a part score.
void CSlur::DragBy (int dH, int dV, int dS)
{
    // In a part score the references point at the part's own offsets, so the drag code below
    // serves both cases and a drag in a part leaves the main score's fields alone.
    const bool part = InPartScore();
    const TOffsetFields f = OffsetFields (part ? m_childOffsets : nullptr);
    std::int16_t& x0 = part ? m_childOffsets[CHILD_CTRL_X0] : m_ctrlX0;
    std::int16_t& x1 = part ? m_childOffsets[CHILD_CTRL_X1] : m_ctrlX1;
    std::int16_t& y0 = part ? m_childOffsets[CHILD_CTRL_Y0] : m_ctrlY0;
    std::int16_t& y1 = part ? m_childOffsets[CHILD_CTRL_Y1] : m_ctrlY1;
    // Control points are stored relative to the ends, so moving both ends equally carries the
    // curve along unchanged.
    if (gDragWhole || gCopyDrag)
    {
        AddToSlurField (f.startH, dH);
        AddToSlurField (f.endH, dH);
        AddToSlurField (f.startV, dV);
        AddToSlurField (f.endV, dV);
        return;
    }
    switch (gHitPart)
    {
        // Control heights are measured from the start, so they are moved by the opposite amount to
        // keep the middle of the curve in place while only the start moves vertically.
        case 0:
            AddToSlurField (f.startH, dH);
            AddToSlurField (f.startV, dV);
            AddToSlurField (y0, -dV);
            AddToSlurField (y1, -dV);
            break;
        // A single control point takes half of the slot movement. The division is whole, so a
        // movement of one slot leaves x unchanged.
        case 1:
            AddToSlurField (x0, dS / 2);
            AddToSlurField (y0, dV);
            break;
        case 2:
            AddToSlurField (x1, dS / 2);
            AddToSlurField (y1, dV);
            break;
        // Dragging the curve itself moves both control points together and leaves the ends
        // attached where they were.
        case CURVE_HANDLE:
            AddToSlurField (x0, dS);
            AddToSlurField (x1, dS);
            AddToSlurField (y0, dV);
            AddToSlurField (y1, dV);
            break;
        // The control heights don't depend on the end point, so no counter-movement is needed
        // here.
        case END_HANDLE:
            AddToSlurField (f.endH, dH);
            AddToSlurField (f.endV, dV);
            break;
        default:
            break;
    }
}

// The other side (unless refitOnly), then fitted and pushed clear.
void CSlur::Turn (bool refitOnly)
{
    if (! refitOnly)
    {
        // The side changes before the fit because FitToNotes asks IsAbove for its heights and
        // arch. The ends' manual vertical offsets are mirrored so that they point away from the
        // notes as before.
        SetAbove (! IsAbove());
        m_startVOffset = static_cast<std::int16_t> (-m_startVOffset);
        m_endVOffset = static_cast<std::int16_t> (-m_endVOffset);
        // The part remembers that it shows the other side; turning the slur twice clears the mark
        // again.
        if (InPartScore())
            m_childOffsets[CHILD_FLIPPED] = static_cast<std::int16_t> (m_childOffsets[CHILD_FLIPPED] != 0 ? 0 : 1);
    }
    FitToNotes (true, true);
}

// The shared drop, then the ends stepped back onto their old page points.
bool CSlur::DropOnNotes (const TSpannerDrop& drop)
{
    juce::Point<int> before[4];
    // The order of the conditions is essential: the old points must be recorded before
    // PlaceOnNotes changes what the slur is attached to. Part scores refuse the drop before
    // anything is touched.
    if (InPartScore() || GetShapePoints (before, 4) < 4 || ! PlaceOnNotes (drop))
        return false;
    // Page positions are rounded from stored units, so the offset can't be computed directly; it
    // is stepped one unit at a time and the shape measured again. It climbs until the target is
    // reached, then descends if it overshot. The cap of 4096 steps ends the search where the point
    // doesn't respond, for example an end that is cut at the system's edge.
    const auto stepBack = [] (std::int16_t& field, auto value, int target) {
        for (int i = 0; i < 4096 && value() < target; ++i)
            AddToSlurField (field, 1);
        for (int i = 0; i < 4096 && value() > target; ++i)
            AddToSlurField (field, -1);
    };
    // Rebuilds the whole shape at each call, so it reflects the offset just stepped, including the
    // corrections for the new end notes.
    const auto point = [this] (int index) {
        juce::Point<int> p[4];
        GetShapePoints (p, 4);
        return p[index];
    };
    stepBack (m_startHOffset, [&] { return point (0).x; }, before[0].x);
    stepBack (m_startVOffset, [&] { return point (0).y; }, before[0].y);
    stepBack (m_endHOffset, [&] { return point (3).x; }, before[3].x);
    stepBack (m_endVOffset, [&] { return point (3).y; }, before[3].y);
    return true;
}

// ---------------------------------------------------------------------------
// Fitting.

// Ends and height from the notes, then the curve pushed clear.
void CSlur::FitToNotes (bool fit, bool repel)
{
    CTrkBar* trkBar = gCurTrkBar;
    if (trkBar == nullptr || trkBar->GetItems() == nullptr)
        return;
    CTrkBarSearch search (*trkBar);
    CBarItem* startItem = search.FindStartNote (*this);
    CBarItem* endItem = search.FindEndNote (*this);
    // FindEndNote leaves the end note's track-bar in gFoundTrkBar, so it is picked up right after
    // that call. For a slur over a bar line it differs from the slur's own track-bar.
    CTrkBar* endTrkBar = gFoundTrkBar;
    // The fit reads stems, beams and heads, so a slur that starts or ends on a rest keeps its
    // shape.
    if (startItem == nullptr || endItem == nullptr || ! startItem->IsNote() || ! endItem->IsNote())
        return;
    auto& s = static_cast<CNote&> (*startItem);
    auto& e = static_cast<CNote&> (*endItem);
    // When only a check is asked for, a trial run decides: if the present curve meets a note, the
    // slur is fitted after all.
    if (! fit && RepelFromNotes (false))
        fit = true;

    // Other slurs at either end, found while this one hides from the search.
    bool otherAtStart = false;
    bool otherAtEnd = false;
    const bool above = IsAbove();
    // The deleted mark is only a temporary disguise, so that the two searches find another slur
    // and not this one. It must be taken off again before anything else, and no return may come in
    // between.
    m_flags |= BAR_ITEM_DELETED;
    // Another slur counts only when it lies on the same side, as one on the opposite side needs no
    // extra room.
    if (s.HasLink (CRawNote::SLUR_OUT))
        if (CBarItem* other = search.FindSlurFrom (s))
            otherAtStart = static_cast<CTieType&> (*other).IsAbove() == above;
    if (e.HasLink (CRawNote::SLUR_IN))
        if (CBarItem* other = search.FindSlurTo (e, false))
            otherAtEnd = static_cast<CTieType&> (*other).IsAbove() == above;
    m_flags &= static_cast<std::uint8_t> (~BAR_ITEM_DELETED);

    if (fit)
    {
        const bool grace = s.HasFlag (CRawHead::GRACE);
        int sp = s.GetSlurSPos (trkBar, above, grace);
        const bool stemSide = above == e.StemIsUp();
        const bool beamStartsAtEnd = CTrkBarSearch::FindBeamAt (e) != nullptr;
        // The end's height is asked for in its own track-bar only when the slur lies on the stem
        // side and the note belongs to a beam that began earlier; otherwise the start's track-bar
        // serves.
        CTrkBar* endBar = stemSide && e.HasFlag (CRawHead::HAS_BEAM) && ! beamStartsAtEnd && endTrkBar != nullptr ? endTrkBar : trkBar;
        int ep = e.GetSlurSPos (endBar, above, grace);
        // Links the slur's own track-bar again, because the staff read below must be the one the
        // slur starts on.
        trkBar->LinkChain();
        // The span counts slots at 1024 to a measure: from slot 768 to slot 256 of the next
        // measure it is 1024 - 768 + 256 = 512.
        const int span = m_endBar * 1024 - m_slot + m_endSlot;
        if (above)
        {
            // A neighbouring slur on the same side pushes the end further from the head so that
            // the two don't share a point. Larger staff positions are higher, hence plus above and
            // minus below.
            sp += otherAtStart ? 3 : 0;
            ep += otherAtEnd ? 2 : 0;
        }
        else
        {
            sp -= otherAtStart ? 2 : 0;
            ep -= otherAtEnd ? 2 : 0;
        }
        m_startSPos = static_cast<std::int16_t> (sp);
        m_endSPos = static_cast<std::int16_t> (ep);

        // The end as seen on the start's staff.
        int seen = ep;
        // A slur may end on another staff. The distance between the staff tops is converted into
        // staff positions, so that both ends can be compared on one scale; on the same staff the
        // difference is zero and seen equals ep.
        if (const CStaff* staff = gCurStaff)
        {
            const float half = staff->GetFontSize (GetStartStaffBits()) / 2.0f;
            if (half > 0)
                seen = static_cast<int> (ep + static_cast<double> (staff->GetTop (GetStartStaffBits()) - staff->GetTop (GetEndStaffBits())) / half);
        }

        int k = 0;
        const bool otherSlur = otherAtStart || otherAtEnd;
        if (above)
        {
            // The arch is measured from the start, so a rising slur must grow with the rise to
            // clear its higher end, while a falling one is capped by its span. From 4 up to 6, t
            // is 4 and the minimum makes k 5, a height of -250. From 8 down to 4, t is 6, and a
            // span under 256 that is short of LONG_SPAN caps it at 3, giving -150.
            const int t = std::abs (seen - sp) + 2;
            if (seen >= sp)
                k = std::max (t, 5);
            else
                k = std::min (std::max (t, 3), span >= LONG_SPAN ? 5 : (span < 256 ? 3 : 4));
            k = -k;
            if (otherSlur)
                --k;
        }
        else
        {
            // The same reasoning turned upside down: a falling end needs the depth and a rising
            // one is capped. From 2 down to -2, t is 5 and so is k, a height of 250 downwards.
            const int t = std::max (std::abs (seen - sp) + 1, 3);
            if (seen > sp)
                k = std::min (t, span >= LONG_SPAN ? 4 : (span >= 256 ? 3 : 2));
            else
                k = std::max (t, 4);
            // A further step of arch keeps this curve apart from the neighbouring slur along its
            // length, not just at the ends.
            if (otherSlur)
                ++k;
        }
        // Only long slurs get new horizontal control values; shorter ones keep what they had,
        // including a setting made by dragging.
        if (span > LONG_SPAN)
        {
            m_ctrlX0 = LONG_CTRL_X0;
            m_ctrlX1 = LONG_CTRL_X1;
        }
        int height = 50 * k;
        // A grace note leading to a full-size note gets a shallower curve than the general rule
        // gives.
        if (s.HasFlag (CRawHead::GRACE) && ! e.HasFlag (CRawHead::GRACE))
        {
            // With the grace stem up, the main stem down and the slur below, the end is set level
            // with the start and the arch is fixed at 50.
            if (s.StemIsUp() && ! e.StemIsUp() && ! above)
            {
                m_endSPos = static_cast<std::int16_t> (sp);
                height = 50;
            }
            else
            {
                // The reduction depends on how far apart the ends are: a height of 200 becomes 100
                // for a distance up to 2 and 150 for a distance of 3. From 4 on it stays whole.
                const int d = std::abs (sp - seen);
                if (d < 3)
                    height /= 2;
                else if (d < 4)
                    height = static_cast<int> (height * 0.75);
            }
        }
        // Both control points get the same height, which makes a symmetrical arch relative to the
        // start.
        m_ctrlY0 = m_ctrlY1 = static_cast<std::int16_t> (height);
        if (InPartScore())
            SyncToMainScore();
    }
    // The push comes last because it tests the curve as fitted; run earlier, it would clear a
    // shape that is then replaced.
    if (repel)
        RepelFromNotes (true);
}

// Each note between the ends, its area grown a little, against the curve.
bool CSlur::RepelFromNotes (bool apply)
{
    CTrkBar* trkBar = gCurTrkBar;
    if (trkBar == nullptr || trkBar->GetItems() == nullptr)
        return false;
    CTrkBarSearch search (*trkBar);
    CBarItem* s = search.FindStartNote (*this);
    CBarItem* e = search.FindEndNote (*this);
    CTrkBar* endTrkBar = gFoundTrkBar;
    if (s == nullptr || e == nullptr)
        return false;
    // Earlier pushes are dropped first, so repeated runs start from the fitted curve and don't add
    // up. The trial run does this too.
    m_repelVOffsets[0] = m_repelVOffsets[1] = 0;
    const bool above = IsAbove();
    // One push is 50 units, upwards for a slur above and downwards for one below, the same amount
    // as one step of arch in FitToNotes.
    const int u = above ? -50 : 50;

    // The notes after the start up to the end, through the following track-bars.
    std::vector<std::pair<CTrkBar*, CBarItem*>> notes;
    CTrkBar* current = trkBar;
    CBarItem* cursor = s;
    // The bound ends the walk even if the end note is never met, for instance when it isn't among
    // the notes of the slur's voice and staff filter.
    for (int guard = 0; guard < 4096; ++guard)
    {
        if (! current->GetNextNote (cursor, GetItemSV()))
        {
            if (current == endTrkBar || endTrkBar == nullptr)
                break;
            CTrkBar* next = current->GetSibling (current->GetResolvedBarIndex() + 1);
            if (next == nullptr || next->GetItems() == nullptr)
                break;
            current = next;
            // A null cursor makes GetNextNote begin with the first note of the next track-bar.
            cursor = nullptr;
            continue;
        }
        // Neither end note is collected: the walk starts behind the first and stops at the last,
        // since the slur is meant to touch those two.
        if (cursor == e)
            break;
        notes.emplace_back (current, cursor);
    }

    for (const auto& [noteBar, note] : notes)
    {
        // The note's bounds and staff position depend on the current chain, so the note's own
        // track-bar is linked while its area is measured.
        noteBar->LinkChain();
        juce::Rectangle<int> box;
        note->GetBounds (box);
        if (GetEndStaff() == GetStartStaff() && gCurStaff != nullptr)
        {
            // On a single staff the area is cut or extended to the height where a slur would
            // attach to this note, so stems and beams on that side are respected. Above, the area
            // runs from that height down to its old bottom; below, from its top down to that
            // height. Negative heights become zero.
            const int y = gCurStaff->PosToY (static_cast<CNote&> (*note).GetSlurSPos (noteBar, above, false), GetStartStaffBits(), 0);
            if (above)
                box = { box.getX(), y, box.getWidth(), std::max (0, box.getHeight() + box.getY() - y) };
            else
                box = { box.getX(), std::min (box.getY(), y), box.getWidth(), std::max (0, y - std::min (box.getY(), y)) };
        }
        // The margin is applied above and below only; the width stays, so notes beside the curve
        // don't push it.
        const int m = gCurStaff != nullptr ? static_cast<int> (gCurStaff->Scale (25.0f, 0) * 0.0625f) : 0;
        box = { box.getX(), box.getY() - m, box.getWidth(), std::max (0, box.getHeight() + 2 * m) };
        // The curve is computed from the chain of the slur's own track-bar, so that must be
        // current again before IntersectsRect.
        trkBar->LinkChain();
        m_startVOffset = 0;
        // Each try pushes once and tests again. The bound ends the loop for a note that the curve
        // can't clear, and the slur then stays as far as it got.
        for (int tries = 0; tries < MAX_REPEL_TRIES; ++tries)
        {
            const int i = IntersectsRect (box);
            if (i < 0)
                break;
            // The trial run reports the first contact and makes no push.
            if (! apply)
                return true;
            // The push goes where the contact is, by segment out of 20: 0 to 2 the start, 16 to 19
            // the end, 3 to 6 mostly the first control point, 7 to 13 both equally, 14 and 15
            // mostly the second. The quarter share is whole-number division, so 50 gives 12.
            if (i < 3)
                AddToSlurField (m_startVOffset, u);
            else if (i > 15)
                AddToSlurField (m_endVOffset, u);
            else if (i < 7)
            {
                AddToSlurField (m_repelVOffsets[0], u);
                AddToSlurField (m_repelVOffsets[1], u / 4);
            }
            else if (i < 14)
            {
                AddToSlurField (m_repelVOffsets[0], u);
                AddToSlurField (m_repelVOffsets[1], u);
            }
            else
            {
                AddToSlurField (m_repelVOffsets[0], u / 4);
                AddToSlurField (m_repelVOffsets[1], u);
            }
        }
    }
    // Callers go on with the slur's own track-bar. The result is false after an applied run even
    // if the curve was moved; only the trial run reports contact.
    trkBar->LinkChain();
    return false;
}

// The old reference points by note and side (see the header).
void CSlur::UpgradeOffsets (int fileVersion)
{
    CTrkBar* trkBar = gCurTrkBar;
    if (trkBar == nullptr || trkBar->GetItems() == nullptr)
        return;
    CTrkBarSearch search (*trkBar);
    const CBarItem* startItem = search.FindStartNote (*this);
    const CBarItem* endItem = search.FindEndNote (*this);
    const bool above = IsAbove();
    const int X = gEngraver.slurXOffset;
    const int Y = gEngraver.slurYOffset;
    const int SX = gEngraver.slurStemXOffset;
    const int SY = gEngraver.slurStemYOffset;
    // Works out, in stored units, the correction that belongs to one end's note, stem and side. A
    // missing end or a rest yields zero, so that end's offsets stay as they are.
    const auto shift = [&] (const CBarItem* item, bool start, int& dh, int& dv) {
        dh = dv = 0;
        if (item == nullptr || ! item->IsNote())
            return;
        const auto& note = static_cast<const CNote&> (*item);
        const bool up = note.StemIsUp();
        const bool odd = (note.GetStemLength (false) & 1) != 0;
        const bool beamed = note.HasFlag (CRawHead::HAS_BEAM);
        const int outer = note.GetOuterSPos (above, true);
        if (up && above)
        {
            // Files before 1280 get 100 units more at a start on the stem side.
            dh = start ? SX + (fileVersion < 1280 ? 100 : 0) : 100 - SX;
            // The stem clearance counts only when the outer head lies at -1 or higher, mirrored to
            // 1 or lower for a slur below; beamed notes take the plain vertical offset regardless.
            dv = (odd ? 25 : 0) - (beamed ? Y : (outer >= -1 ? SY : 0));
        }
        else if (! up && ! above)
        {
            dh = start ? SX : -SX;
            dv = (odd ? -25 : 0) + (beamed ? Y : (outer <= 1 ? SY : 0));
        }
        else if (up)
        {
            dh = X + 50;
            dv = Y;
        }
        else
        {
            dh = start ? X + 50 : 50 - X;
            dv = -Y;
        }
    };
    int a = 0, b = 0, c = 0, d = 0;
    shift (startItem, true, a, b);
    shift (endItem, false, c, d);
    // The corrections are subtracted from the stored offsets because GetShapePoints adds
    // corrections from the notes each time it builds the curve.
    AddToSlurField (m_startHOffset, -a);
    AddToSlurField (m_startVOffset, -b);
    AddToSlurField (m_endHOffset, -c);
    AddToSlurField (m_endVOffset, -d);
}

// Voice number c (1-based) to that voice's channel plus one.
void CSlur::ConvertVoiceToChannel (const CTrack& track)
{
    // Values outside 1 to NUM_VOICES are left alone, which also protects the index into the
    // voices. Voice 2 on a stored channel of 4 becomes 5.
    const int c = m_playback.m_channel;
    if (c <= 0 || c > CTrack::NUM_VOICES)
        return;
    m_playback.m_channel = static_cast<std::int8_t> (track.m_voices[c - 1].channel + 1);
}

// The slur's own conversion.
void CSlur::Ops::ConvertVoiceToChannel (CSlur& self, const CTrack& track) { self.ConvertVoiceToChannel (track); }

// All nine, or none.
void CSlur::CopyChildOffset (const CSlur* other)
{
    // Passing null clears the part's adjustments, so the same call serves for copying and for
    // resetting.
    for (int i = 0; i < NUM_CHILD_OFFSETS; ++i)
        m_childOffsets[i] = other != nullptr ? other->m_childOffsets[i] : static_cast<std::int16_t> (0);
}

// The flipped flag turns the slur back.
void CSlur::ResetPartFlip()
{
    if (m_childOffsets[CHILD_FLIPPED] == 0)
        return;
    m_childOffsets[CHILD_FLIPPED] = 0;
    Turn (false);
}

// The ends and the first control x.
bool CSlur::HasChildOffsets() const
{
    for (int i = 0; i <= CHILD_CTRL_X0; ++i)
        if (m_childOffsets[i] != 0)
            return true;
    return false;
}

// The technique slot 5 of the track holds its slur playback.
void CSlur::CopyTrackPlayback (CBarItem& item, const CTrack& track)
{
    constexpr int SLUR_TECHNIQUE = 5;
    // A shorter record doesn't reach the full layout, so writing the playback into it could run
    // past its end.
    if (! item.IsSlur() || item.m_length < RECORD_LENGTH)
        return;
    TPlayback playback {};
    // Without an entry for the technique the slur keeps the playback it already has.
    if (track.GetExpressionEvent (SLUR_TECHNIQUE, playback))
        static_cast<CSlur&> (item).m_playback = playback;
}

// The heads get their slur flags; then the slur is fitted.
void CSlur::FitMarkedSlur (CTrkBar& trkBar, CBarItem& item)
{
    if (! item.IsSlur() || item.m_length < RECORD_LENGTH)
        return;
    auto& slur = static_cast<CSlur&> (item);
    trkBar.LinkChain();
    // The notes at the slur's slots, whether or not they are linked yet.
    const auto noteAt = [&slur] (CTrkBar* where, int slot, int staff) -> CBarItem* {
        // Notes are matched by exact slot and staff within the slur's voice filter; the walk
        // starts from null and so covers the track-bar from its first note.
        CBarItem* cursor = nullptr;
        while (where != nullptr && where->GetItems() != nullptr && where->GetNextNote (cursor, slur.GetItemSV()))
            if (cursor->m_slot == slot && cursor->GetStaff() == staff)
                return cursor;
        return nullptr;
    };
    if (CBarItem* start = noteAt (&trkBar, slur.m_slot, slur.GetStartStaffBits()))
        slur.SetNoteLinkOut (*start, true, 0);
    // A negative measure span is treated as zero, so the end is looked for in the starting
    // measure.
    const int span = std::max (0, static_cast<int> (slur.m_endBar));
    if (CBarItem* end = noteAt (trkBar.GetSibling (trkBar.GetResolvedBarIndex() + span), slur.m_endSlot, slur.GetEndStaffBits()))
        slur.SetNoteLinkIn (*end, true, 0);
    // Reaching into the end's track-bar may leave another chain current, and FitToNotes works on
    // the current one.
    trkBar.LinkChain();
    slur.FitToNotes (true, true);
}

// The ends off the first heads, the height from the extremes, the control
// points by the span.
void CSlur::ShapeOverNotes (CSlur& slur, const CBarItem& first, const CBarItem& last, int maxSPos, int minSPos, bool handDrawn)
{
    // Other items give their own staff position, and a note without heads counts as position 0.
    const auto firstHead = [] (const CBarItem& item) {
        if (! item.IsNote())
            return static_cast<int> (item.GetStaffPos());
        const auto& note = static_cast<const CRawNote&> (item);
        const THeadPart* head = note.m_numParts > 0 ? note.GetPart (0) : nullptr;
        return head != nullptr ? static_cast<int> (head->m_sPos) : 0;
    };
    const bool grace = first.IsNote() && static_cast<const CRawHead&> (first).HasFlag (CRawHead::GRACE);
    const bool above = slur.IsAbove();
    // Slots again at 1024 to a measure: slot 512 to slot 256 two measures on is 256 - 512 + 2048 =
    // 1792, which takes the wider clearance of 5.
    const int length = slur.m_endSlot - slur.m_slot + (slur.m_endBar > 0 ? 1024 * slur.m_endBar : 0);
    const int clearance = length < 1024 ? 3 : 5;
    const int step = above ? 2 : -2;
    int start = firstHead (first) + step;
    int end = firstHead (last) + step;
    int height = 0;
    if (handDrawn)
        slur.m_startHOffset = slur.m_startVOffset = slur.m_endHOffset = slur.m_endVOffset = 0;
    // The arch must pass the most extreme note by the clearance. With the first head at 2, a
    // maximum of 5 and a short span above, start is 4 and the height (4 - 5 - 3) * 50 = -200.
    // Below, with a minimum of -1, start is 0 and the height (0 + 1 + 3) * 50 = 200.
    if (! grace)
        height = above ? (start - maxSPos - clearance) * 50 : (start - minSPos + clearance) * 50;
    else if (above)
    {
        height = (start - maxSPos) * 50 - 25;
        if (handDrawn)
        {
            slur.m_startVOffset = static_cast<std::int16_t> (slur.m_startVOffset + 25);
            slur.m_endVOffset = static_cast<std::int16_t> (slur.m_endVOffset + 25);
        }
    }
    else
    {
        // Below a grace note the ends sit closer, one position under the head instead of two; a
        // start whose stem points down keeps the two. The cast holds because grace is only set for
        // a note.
        if (static_cast<const CRawNote&> (first).StemIsUp())
            start = firstHead (first) - 1;
        end = firstHead (last) - 1;
        height = 12;
        if (handDrawn && end >= start)
            slur.m_endVOffset = static_cast<std::int16_t> (slur.m_endVOffset - 25);
    }
    slur.m_startSPos = static_cast<std::int16_t> (start);
    slur.m_endSPos = static_cast<std::int16_t> (end);
    slur.m_ctrlY0 = slur.m_ctrlY1 = static_cast<std::int16_t> (height);
    // A hand-drawn slur gets the short control values whatever its length.
    const bool flat = ! handDrawn && length >= FLAT_SPAN;
    slur.m_ctrlX0 = static_cast<std::int16_t> (flat ? FLAT_CTRL_X0 : SHORT_CTRL_X0);
    slur.m_ctrlX1 = static_cast<std::int16_t> (flat ? FLAT_CTRL_X1 : SHORT_CTRL_X1);
}

// ---------------------------------------------------------------------------
// Dispatched operations.

// The command router edits the slur's playback.
void CSlur::Ops::EditAction (CSlur&)
{
    if (gItemLinks.doCommand != nullptr)
        gItemLinks.doCommand (EDIT_PLAYBACK_COMMAND);
}

// From the start's x to the end's; the curve's height sampled at four places.
void CSlur::Ops::GetBounds (const CSlur& self, juce::Rectangle<int>& bounds)
{
    juce::Point<int> p[4];
    if (const_cast<CSlur&> (self).GetShapePoints (p, 4) < 4)
    {
        // No staff means no shape, and the empty rectangle says so.
        bounds = {};
        return;
    }
    int top = std::min (p[0].y, p[3].y);
    int bottom = std::max (p[0].y, p[3].y);
    std::array<juce::Point<int>, 64> flat {};
    const int n = FlattenCurve (p, flat.data(), 63);
    // At least one unit, so that a very narrow slur still samples at distinct places. For a width
    // of 100 the samples lie at 25, 50, 75 and 100 from the start.
    const int d = std::max (1, (p[3].x - p[0].x) / 4);
    for (int step = 1; step <= 4; ++step)
    {
        const int x = p[0].x + step * d;
        for (int i = 0; i + 1 < n; ++i)
        {
            const auto a = flat[static_cast<std::size_t> (i)];
            const auto b = flat[static_cast<std::size_t> (i + 1)];
            if (x >= std::min (a.x, b.x) && x <= std::max (a.x, b.x))
            {
                // The height is interpolated within the segment that spans x; a vertical segment
                // would divide by zero, so its first point is used. Because only these samples
                // count, the box follows the arch closely but not exactly.
                const int y = a.x == b.x ? a.y : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
                break;
            }
        }
    }
    bounds = { p[0].x, top, p[3].x - p[0].x, bottom - top };
}

// A flattened segment meets the rectangle.
bool CSlur::Ops::OverlapsRect (const CSlur& self, const juce::Rectangle<int>& rect)
{
    return const_cast<CSlur&> (self).IntersectsRect (rect) >= 0;
}

// The ends (raised when above, as drawn), the control points, then the curve.
bool CSlur::Ops::HitTestPart (CSlur& self, juce::Point<int> q)
{
    juce::Point<int> p[4];
    if (self.GetShapePoints (p, 4) < 4)
        return false;
    const int t = static_cast<int> (self.ScaleLength (3.0f));
    if (self.IsAbove())
    {
        p[0].y -= t;
        p[3].y -= t;
    }
    // The reach grows with the scale up to 6 units, so handles don't swallow their surroundings at
    // large sizes.
    const int tolerance = std::min (t, 6);
    const auto near = [&] (juce::Point<int> a) { return std::abs (a.x - q.x) <= tolerance && std::abs (a.y - q.y) <= tolerance; };
    // The order decides when handles overlap: the ends win over the control points, and on a short
    // slur they stay reachable.
    const std::pair<int, int> order[4] = { { 0, 0 }, { 3, END_HANDLE }, { 1, 1 }, { 2, 2 } };
    for (const auto& [index, handle] : order)
        if (near (p[index]))
        {
            gHitPart = handle;
            return true;
        }
    // The curve is tried only after the handles, as it passes through both end points and would
    // otherwise claim them. On a miss gHitPart keeps its value.
    if (! CurveNear (p, 10, q, 1, 2))
        return false;
    gHitPart = CURVE_HANDLE;
    return true;
}

// The step's offsets and slots.
void CSlur::Ops::MoveTo (CSlur& self, const TDragInfo& step) { self.DragBy (step.unitDelta[0], step.unitDelta[1], step.slotDelta); }
// Slurs are dropped.
bool CSlur::Ops::MayDrop (const CSlur&) { return true; }
// And copied.
bool CSlur::Ops::MayDropCopy (const CSlur&) { return true; }

// Clears the flags of both end notes, then marks the slur deleted.
void CSlur::Ops::Delete (CSlur& self)
{
    // The end notes are cleared first, while the slur still counts as live; otherwise they would
    // keep flags for a slur that is gone.
    if (CTrkBar* trkBar = gCurTrkBar; trkBar != nullptr && trkBar->GetItems() != nullptr)
    {
        CTrkBarSearch search (*trkBar);
        if (CBarItem* start = search.FindStartNote (self))
            self.SetNoteLinkOut (*start, false, 0);
        if (CBarItem* end = search.FindEndNote (self))
            self.SetNoteLinkIn (*end, false, 0);
    }
    self.MarkDeleted();
}

// Turns over and fits again (keep: only fits again).
void CSlur::Ops::Flip (CSlur& self, bool keep) { self.Turn (keep); }
// The main score's slur takes the part's adjustments.
void CSlur::Ops::SyncFromPart (CSlur& self, const CBarItem& partItem) { self.CopyChildOffset (&static_cast<const CSlur&> (partItem)); }

// The 32 bytes out.
int CSlur::Ops::GetPlayback (const CSlur& self, TPlayback& out)
{
    out = self.m_playback;
    return 2;
}

// The 32 bytes in.
void CSlur::Ops::SetPlayback (CSlur& self, const TPlayback& in) { self.m_playback = in; }

// Bar, start, end and the playback record.
int CSlur::Ops::GetPlaybackEvent (CSlur& self, CTrkBar& trkBar, TPlaybackRequest& request)
{
    const int barIndex = trkBar.GetResolvedBarIndex();
    request.bar = barIndex;
    request.startClock = self.m_offsetClock + self.m_clock + request.runningClock;
    request.startClock2 = request.startClock;
    // The start offset is added to the running clock after startClock was taken, so startClock
    // itself doesn't contain it.
    request.runningClock += self.m_playback.m_offsetClock[0];
    request.slot = self.m_slot;
    request.voice = self.GetVoice();

    CTrkBarSearch search (trkBar);
    const int span = std::max (0, static_cast<int> (self.m_endBar));
    CBarItem* end = search.FindEndNote (self);
    // The end note's track-bar is preferred. Without an end note the stored span leads to the
    // measure, and if that doesn't exist the slur ends in its own.
    CTrkBar* endTrkBar = end != nullptr && gFoundTrkBar != nullptr ? gFoundTrkBar : trkBar.GetSibling (barIndex + span);
    if (endTrkBar == nullptr)
        endTrkBar = &trkBar;
    CBar* endBar = endTrkBar->GetBar();
    const int endBarIndex = endTrkBar->GetResolvedBarIndex();
    int endClock = 0;
    if (end != nullptr)
        endClock = end->GetPartClock (WHOLE_ITEM_PART);
    else if (endBar != nullptr)
        endClock = static_cast<int> (static_cast<long long> (self.m_endSlot) * endBar->GetLength() / 1024);
    // endClock counts within the end measure, across from the start measure's beginning. A slur
    // from a measure 960 long to clock 240 of the next gives 240 and 1200. Only across receives
    // the playback's end offset.
    int across = endClock;
    for (int b = barIndex; b < endBarIndex; ++b)
    {
        CTrkBar* passed = trkBar.GetSibling (b);
        CBar* bar = passed != nullptr ? passed->GetBar() : nullptr;
        if (bar == nullptr)
            break;
        across += bar->GetLength();
    }
    across += self.m_playback.m_offsetClock[1];
    request.endClock = endClock;
    request.endClockAcross = across;
    request.endBar = endBarIndex;
    request.endPos = endBar != nullptr ? endBar->ClockToPos (endClock, true) : self.m_endSlot;
    request.playback = self.m_playback;
    return 2;
}

// The stored controller number less one; -1 for none.
int CSlur::Ops::GetPlayController (const CSlur& self, int index)
{
    // Any index but 0 means the second controller. Numbers are stored plus one so that 0 can mean
    // none: a stored 65 is controller 64.
    const int n = self.m_playback.m_ctrlNum[index != 0 ? 1 : 0];
    return n > 0 ? n - 1 : -1;
}

// The controller's value; -1 without a controller.
int CSlur::Ops::GetPlayControllerValue (const CSlur& self, int index)
{
    const int i = index != 0 ? 1 : 0;
    // The controller number decides whether the value counts, since 0 is a valid value.
    return self.m_playback.m_ctrlNum[i] > 0 ? self.m_playback.m_ctrlValue[i] : -1;
}

// The velocity of velocity type 1; -1 otherwise.
int CSlur::Ops::GetPlayVelocity (const CSlur& self)
{
    return self.m_playback.m_velValue > 0 && self.m_playback.m_velocityType == 1 ? self.m_playback.m_velValue : -1;
}

// Controller n's value.
void CSlur::Ops::SetPlayValue (CSlur& self, int index, int value)
{
    self.m_playback.m_ctrlValue[index != 0 ? 1 : 0] = static_cast<std::uint8_t> (value);
}

// The playback's start offset clock.
int CSlur::Ops::GetOffsetClock (const CSlur& self) { return self.m_playback.m_offsetClock[0]; }
// The playback's end offset clock.
int CSlur::Ops::GetEndOffsetClock (const CSlur& self) { return self.m_playback.m_offsetClock[1]; }
// Stores the start offset clock.
void CSlur::Ops::SetOffsetClock (CSlur& self, int value) { self.m_playback.m_offsetClock[0] = static_cast<std::int8_t> (value); }
// Stores the end offset clock.
void CSlur::Ops::SetEndOffsetClock (CSlur& self, int value) { self.m_playback.m_offsetClock[1] = static_cast<std::int8_t> (value); }

// The note's (or rest's) slur-in flag.
bool CSlur::Ops::IsNoteLinkedIn (const CSlur&, const CBarItem& note, int)
{
    // Notes and rests keep their links in different fields with their own flag constants, so the
    // type is checked before the cast.
    if (note.IsNote())
        return static_cast<const CRawNote&> (note).HasLink (CRawNote::SLUR_IN);
    if (note.IsRest())
        return static_cast<const CRest&> (note).HasLink (CRest::SLUR_IN);
    return false;
}

// The note's (or rest's) slur-out flag.
bool CSlur::Ops::IsNoteLinkedOut (const CSlur&, const CBarItem& note, int)
{
    if (note.IsNote())
        return static_cast<const CRawNote&> (note).HasLink (CRawNote::SLUR_OUT);
    if (note.IsRest())
        return static_cast<const CRest&> (note).HasLink (CRest::SLUR_OUT);
    return false;
}

// Sets or clears the slur-in flag.
void CSlur::Ops::SetNoteLinkIn (CSlur&, CBarItem& note, bool linked, int)
{
    if (note.IsNote())
        static_cast<CRawNote&> (note).SetLink (CRawNote::SLUR_IN, linked);
    else if (note.IsRest())
    {
        auto& rest = static_cast<CRest&> (note);
        rest.m_links = static_cast<std::uint8_t> (linked ? (rest.m_links | CRest::SLUR_IN) : (rest.m_links & ~CRest::SLUR_IN));
    }
}

// Sets or clears the slur-out flag.
void CSlur::Ops::SetNoteLinkOut (CSlur&, CBarItem& note, bool linked, int)
{
    if (note.IsNote())
        static_cast<CRawNote&> (note).SetLink (CRawNote::SLUR_OUT, linked);
    else if (note.IsRest())
    {
        auto& rest = static_cast<CRest&> (note);
        rest.m_links = static_cast<std::uint8_t> (linked ? (rest.m_links | CRest::SLUR_OUT) : (rest.m_links & ~CRest::SLUR_OUT));
    }
}

// A slur is one.
bool CSlur::Ops::IsSlurType (const CSlur&) { return true; }

// The block's conversion, the control points, then the playback record
// (moved, or made for records that had none).
void CSlur::Ops::SwapMacFields (CSlur& self, int fileVersion, int capacity)
{
    CTieType::Ops::SwapMacFields (self, fileVersion, capacity);
    // Records shorter than 48 bytes end before the fields converted here.
    if (capacity < RECORD_LENGTH || self.m_length < 48)
        return;
    const auto swap = [] (std::int16_t& v) { v = static_cast<std::int16_t> (static_cast<std::uint16_t> (v) >> 8 | static_cast<std::uint16_t> (v) << 8); };
    swap (self.m_ctrlX0);
    swap (self.m_ctrlX1);
    swap (self.m_ctrlY0);
    swap (self.m_ctrlY1);
    // Heights change scale by 500/120, so 48 becomes 200. This must follow the byte swap, as it
    // needs the real number.
    self.m_ctrlY0 = SaturatedShort (self.m_ctrlY0 * 500.0 / 120.0);
    self.m_ctrlY1 = SaturatedShort (self.m_ctrlY1 * 500.0 / 120.0);
    // From 1024 on the record already carries its playback, and the multi-byte fields are swapped
    // in place. Older ones get room for it at byte 56; if the buffer can't take it, the conversion
    // stops there.
    if (fileVersion >= 1024)
    {
        swap (self.m_legacyOffsetClock);
        swap (self.m_notePct);
        swap (self.m_playback.m_attackFromValue);
        swap (self.m_playback.m_attackToValue);
        swap (self.m_playback.m_durValue);
        swap (self.m_playback.m_velValue);
        // The old 16-bit start offset moves into the playback's 8-bit field, and the old field is
        // emptied so that the offset isn't held twice.
        self.m_playback.m_offsetClock[0] = static_cast<std::int8_t> (self.m_legacyOffsetClock);
        self.m_legacyOffsetClock = 0;
    }
    else if (! self.InsertBytes (56, static_cast<int> (sizeof (TPlayback)), capacity))
        return;
    // Percentages of 80 or less are replaced by 100 before the value becomes the playback's
    // duration.
    if (self.m_notePct <= 80)
        self.m_notePct = 100;
    self.m_playback.m_durValue = self.m_notePct;
    self.m_repelVOffsets[0] = self.m_repelVOffsets[1] = 0;
    self.m_length = RECORD_LENGTH;
}

// The common widening, then a slur's length.
void CSlur::Ops::UpgradeMacRecord (CSlur& self, int fileVersion, int capacity)
{
    CTieType::Ops::UpgradeMacRecord (self, fileVersion, capacity);
    if (capacity >= RECORD_LENGTH)
        self.m_length = RECORD_LENGTH;
}

// Header, block, control points, lists, "notePct" and the "Playback" child.
void CSlur::Ops::WriteXml (const CSlur& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    // A record too short for the slur's fields is written with its header alone.
    if (self.m_length < RECORD_LENGTH)
        return;
    self.WriteBlockXml (element);
    CXmlAttr::SetInt (element, "ctrlX0", self.m_ctrlX0);
    CXmlAttr::SetInt (element, "ctrlY0", self.m_ctrlY0);
    CXmlAttr::SetInt (element, "ctrlX1", self.m_ctrlX1);
    CXmlAttr::SetInt (element, "ctrlY1", self.m_ctrlY1);
    SetShortListAttribute (element, "repelVOffsets", self.m_repelVOffsets, 2);
    SetShortListAttribute (element, "childOffsets", self.m_childOffsets, NUM_CHILD_OFFSETS);
    // The attribute carries the playback's duration value, which ReadXml compares with the one
    // from the "Playback" child.
    CXmlAttr::SetInt (element, "notePct", self.m_playback.m_durValue);
    self.m_playback.WriteXml (*element.createNewChildElement ("Playback"));
}

// Header and block; the control points and "notePct" keep their values when
// missing; the lists read their fixed counts.
void CSlur::Ops::ReadXml (CSlur& self, const juce::XmlElement& element)
{
    if (! self.BeginReadXml (element, RECORD_LENGTH))
        return;
    // Read before the "Playback" child, whose record starts from these values and so can replace
    // this one.
    if (element.hasAttribute ("endOffsetClock"))
        self.m_playback.m_offsetClock[1] = static_cast<std::int8_t> (CXmlAttr::GetInt (element, "endOffsetClock", 0));
    self.m_ctrlX0 = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "ctrlX0", self.m_ctrlX0));
    self.m_ctrlY0 = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "ctrlY0", self.m_ctrlY0));
    self.m_ctrlX1 = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "ctrlX1", self.m_ctrlX1));
    self.m_ctrlY1 = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "ctrlY1", self.m_ctrlY1));
    // The lists are read into zeroed arrays, so a missing list doesn't leave old offsets behind.
    std::int16_t repel[2] = {};
    GetShortListAttribute (element, "repelVOffsets", repel, 2);
    std::memcpy (self.m_repelVOffsets, repel, sizeof (repel));
    std::int16_t child[NUM_CHILD_OFFSETS] = {};
    GetShortListAttribute (element, "childOffsets", child, NUM_CHILD_OFFSETS);
    std::memcpy (self.m_childOffsets, child, sizeof (child));
    for (const auto* playback : element.getChildIterator())
        if (AsciiCase::Equal (playback->getTagName(), "Playback"))
        {
            TPlayback record = self.m_playback;
            record.ReadXml (*playback);
            self.m_playback = record;
            break;
        }
    self.m_notePct = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "notePct", self.m_notePct));
    // The duration is only ever raised here: with "notePct" 100, a child's 80 becomes 100 while
    // 120 stays. Without the attribute the child's value stands.
    if (element.hasAttribute ("notePct") && self.m_playback.m_durValue < self.m_notePct)
        self.m_playback.m_durValue = self.m_notePct;
}
