#include "items/CTrkBarCollisions.h"

#include "items/CDynamic.h"
#include "items/CHairpin.h"
#include "items/CTieType.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CBeam.h"
#include "notation/CNote.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "render/CMeasureGraphics.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The most corners an outline is read with.
    constexpr int MAX_OUTLINE_CORNERS = 64;

    // The staff position on the beam's line at a slot (slots of later
    // measures count 1024 each), cut to a whole position; with equal end
    // slots the start position at that slot and the end position elsewhere.
    int BeamPosAt (const CBeam& beam, int slot)
    {
        const TBeamLevel& level = *beam.GetLevels();
        const int from = level.m_startSlot;
        const int to = level.m_endSlot + 1024 * level.m_endBar;
        if (to == from)
            return slot == from ? beam.m_startSPos : beam.m_endSPos;
        const double t = static_cast<double> (slot - from) / (to - from);
        return static_cast<int> (beam.m_startSPos + t * (beam.m_endSPos - beam.m_startSPos));
    }

    // Whether a note or rest pushes the item: a dynamic yields only to the
    // heads of its own row.
    bool PushesItem (const CBarItem& item, const CBarItem& head)
    {
        return item.m_type != DYNAMIC_OBJ || head.GetStaff() == item.GetStaff();
    }

    // The system that shows a track-bar's measure; -1 when none does.
    int SystemOf (const CTrkBar& trkBar)
    {
        const CBar* bar = trkBar.GetBar();
        return bar != nullptr ? bar->m_lineIndex : -1;
    }

    // The vertical push collision avoidance gave a dynamic or a hairpin.
    int RepelOf (const CBarItem& mark)
    {
        if (mark.IsHairpin())
            return static_cast<const CHairpin&> (mark).m_repelVOffset;
        return mark.m_type == DYNAMIC_OBJ ? static_cast<const CDynamic&> (mark).m_repelVOffset : 0;
    }

    // Whether the item's and the head's bounds overlap horizontally.
    bool OverlapsAcross (const juce::Rectangle<int>& item, const juce::Rectangle<int>& head)
    {
        return item.getX() < head.getRight() && item.getRight() > head.getX();
    }
}

// Gathered obstacles, the direction, then each note or rest in turn. Whether
// the item is shown is its own system's answer, so the track-bar is current
// before it is asked.
void CTrkBarCollisions::AvoidCollisions (CBarItem& item)
{
    if (! gPrefs.m_collisions || item.IsTuplet() || m_trkBar.GetItems() == nullptr)
        return;
    CTrkBar* const previous = gCurTrkBar;
    m_trkBar.LinkChain();
    if (! item.IsCollisionAware())
    {
        if (previous != nullptr)
            previous->LinkChain();
        return;
    }
    CMeasureGraphics::Scope measuring;
    const std::vector<TObstacle> obstacles = GatherObstacles (item);

    if (item.m_type == DYNAMIC_OBJ)
        ClearDynamicsBefore (item);
    const juce::Rectangle<int> start = MeasureItem (item);
    int step = STEP;
    if (item.IsTieType() && item.m_length >= CTieType::BLOCK_END)
        step = static_cast<const CTieType&> (item).IsAbove() ? -STEP : STEP;
    else if (const CStaff* staff = m_trkBar.GetStaff())
        step = start.getY() > staff->GetTop (item.GetStaff()) ? STEP : -STEP;

    for (const TObstacle& obstacle : obstacles)
    {
        if (! PushesItem (item, *obstacle.head))
            continue;
        obstacle.trkBar->LinkChain();
        juce::Rectangle<int> head;
        obstacle.head->GetBounds (head);
        if (! OverlapsAcross (MeasureItem (item), head))
            continue;
        if (obstacle.head->IsNote() && AsRawHead (*obstacle.head).HasFlag (CRawHead::HAS_BEAM))
            ClearBeam (item, *obstacle.trkBar, *obstacle.head, step);
        ClearHead (item, *obstacle.trkBar, *obstacle.head, step);
    }
    for (const TObstacle& line : GatherLines (item))
        ClearLine (item, line, step);
    if (item.m_type == DYNAMIC_OBJ || item.IsHairpin())
        AlignMarksAtSpot (item);
    if (previous != nullptr)
        previous->LinkChain();
}

// This track-bar's and the spanned ones' live notes and rests.
std::vector<CTrkBarCollisions::TObstacle> CTrkBarCollisions::GatherObstacles (const CBarItem& item)
{
    std::vector<TObstacle> list;
    for (CTrkBar* trkBar : SpannedTrkBars (item))
    {
        CBarItem* cursor = nullptr;
        while (trkBar->GetNextAnyHead (cursor))
        {
            if (static_cast<int> (list.size()) >= MAX_OBSTACLES)
                return list;
            list.push_back ({ cursor, trkBar });
        }
    }
    return list;
}

// From this track-bar on through the item's bar span, while each has items
// and the score goes on.
std::vector<CTrkBar*> CTrkBarCollisions::SpannedTrkBars (const CBarItem& item)
{
    std::vector<CTrkBar*> spanned;
    const int bar = m_trkBar.GetResolvedBarIndex();
    const int span = std::max (0, item.GetBarSpan());
    for (int k = 0; k <= span; ++k)
    {
        CTrkBar* trkBar = k == 0 ? &m_trkBar : m_trkBar.GetSibling (bar + k);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            break;
        spanned.push_back (trkBar);
        if (trkBar->IsLastBar())
            break;
    }
    return spanned;
}

// Beams by their start staff, slurs by theirs; the item itself never.
std::vector<CTrkBarCollisions::TObstacle> CTrkBarCollisions::GatherLines (const CBarItem& item)
{
    std::vector<TObstacle> list;
    for (CTrkBar* trkBar : SpannedTrkBars (item))
    {
        for (CBarItem* cursor = nullptr; trkBar->FindNextOfType (cursor, ANY_ITEM_TYPE);)
        {
            if (cursor == &item || cursor->IsDeleted() || (! cursor->IsBeam() && ! cursor->IsSlur()))
                continue;
            if (cursor->IsBeam() && cursor->m_length < CBeam::NATURAL_SIZE)
                continue;
            const int row = cursor->IsBeam() ? (static_cast<const CBeam*> (cursor)->m_staves & CBeam::START_STAFF_MASK)
                                             : cursor->GetStaff();
            if (row != item.GetStaff() || static_cast<int> (list.size()) >= MAX_OBSTACLES)
                continue;
            list.push_back ({ cursor, trkBar });
        }
    }
    return list;
}

// The line is measured in its own track-bar, the item in the item's.
void CTrkBarCollisions::ClearLine (CBarItem& item, const TObstacle& line, int step)
{
    line.trkBar->LinkChain();
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return;
    const int gap = static_cast<int> (staff->Scale (static_cast<float> (MARK_CLEARANCE), item.GetStaff()) / 16.0f);
    juce::Rectangle<int> lineBox;
    line.head->GetBounds (lineBox);
    const auto meets = [&] {
        const juce::Rectangle<int> box = MeasureItem (item).expanded (0, gap);
        if (! OverlapsAcross (box, lineBox))
            return false;
        return line.head->IsBeam() ? box.intersects (lineBox) : line.head->OverlapsRect (box);
    };
    for (int n = 0; n < MAX_MARK_STEPS && meets(); ++n)
        item.Repel (0, step);
}

// Bounds with the item's own track-bar current; the caller's is restored.
juce::Rectangle<int> CTrkBarCollisions::MeasureItem (const CBarItem& item)
{
    CTrkBar* const current = gCurTrkBar;
    if (current != &m_trkBar)
        m_trkBar.LinkChain();
    juce::Rectangle<int> bounds;
    item.GetBounds (bounds);
    if ((item.m_type == TEXT_OBJ || item.m_type == PAGETEXT_OBJ) && gCurStaff != nullptr)
    {
        const int grow = static_cast<int> (gCurStaff->GetFontSize (item.GetStaff()) / 2);
        bounds = bounds.withTop (bounds.getY() - grow).withBottom (bounds.getBottom() + grow);
    }
    bounds.setWidth (std::max (0, bounds.getWidth()));
    bounds.setHeight (std::max (0, bounds.getHeight()));
    if (current != &m_trkBar && current != nullptr)
        current->LinkChain();
    return bounds;
}

// The beam line at the head, on the item's staff only.
void CTrkBarCollisions::ClearBeam (CBarItem& item, CTrkBar& trkBar, CBarItem& head, int step)
{
    int barOffset = 0;
    trkBar.LinkChain();
    const CBeam* beam = static_cast<const CNote&> (head).FindNoteBeam (barOffset);
    const CStaff* staff = gCurStaff;
    if (beam == nullptr || staff == nullptr || beam->m_length < CBeam::NATURAL_SIZE)
        return;
    const int beamStaff = beam->m_staves & CBeam::START_STAFF_MASK;
    if (beamStaff != item.GetStaff())
        return;
    const int y = staff->PosToY (BeamPosAt (*beam, head.m_slot + 1024 * barOffset), beamStaff, 0);
    if (step > 0)
    {
        if (MeasureItem (item).getY() > y)
            return;
        for (int n = 0; n < MAX_BEAM_STEPS && MeasureItem (item).getY() <= y; ++n)
            item.Repel (0, step);
        item.Repel (0, step);
        return;
    }
    const int clearance = staff->ScaleFont (BEAM_CLEARANCE, beamStaff);
    for (int n = 0; n < MAX_BEAM_STEPS && MeasureItem (item).getBottom() >= y + clearance; ++n)
        item.Repel (0, step);
}

// The gap is the one marks at one spot leave between them; a step is a
// quarter of it.
void CTrkBarCollisions::ClearDynamicsBefore (CBarItem& item)
{
    m_trkBar.LinkChain();
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return;
    const int gap = static_cast<int> (staff->Scale (static_cast<float> (CDynamic::WORD_GAP), item.GetStaff()) / 16.0f);
    const juce::Rectangle<int> start = MeasureItem (item);
    const std::vector<juce::Rectangle<int>> before = DynamicsBefore (item, start);
    const auto crowded = [&] {
        const juce::Rectangle<int> box = MeasureItem (item);
        for (const auto& other : before)
            if (box.getX() < other.getRight() + gap && box.getRight() > other.getX() && box.getY() < other.getBottom()
                && box.getBottom() > other.getY())
                return true;
        return false;
    };
    for (int n = 0; n < MAX_SIDE_STEPS && crowded(); ++n)
        item.Repel (STEP, 0);
    m_trkBar.LinkChain();
}

// This track-bar and the earlier ones of the same system; a dynamic counts
// when its box starts left of the item's (at one left edge, when it comes
// earlier in the buffer).
std::vector<juce::Rectangle<int>> CTrkBarCollisions::DynamicsBefore (const CBarItem& item, const juce::Rectangle<int>& box)
{
    std::vector<juce::Rectangle<int>> found;
    const int system = SystemOf (m_trkBar);
    if (system < 0)
        return found;
    for (int bar = m_trkBar.GetResolvedBarIndex(); bar >= 0; --bar)
    {
        CTrkBar* trkBar = bar == m_trkBar.GetResolvedBarIndex() ? &m_trkBar : m_trkBar.GetSibling (bar);
        if (trkBar == nullptr || SystemOf (*trkBar) != system)
            break;
        if (trkBar->GetItems() == nullptr)
            continue;
        trkBar->LinkChain();
        bool itemPassed = false;
        for (CBarItem* cursor = nullptr; trkBar->GetNextItemOfType (cursor, DYNAMIC_OBJ, { -1, -1 });)
        {
            if (cursor == &item)
            {
                itemPassed = true;
                continue;
            }
            if (cursor->IsDeleted() || cursor->GetStaff() != item.GetStaff())
                continue;
            juce::Rectangle<int> other;
            cursor->GetBounds (other);
            if (other.getX() < box.getX() || (other.getX() == box.getX() && trkBar == &m_trkBar && ! itemPassed))
                found.push_back (other);
        }
    }
    m_trkBar.LinkChain();
    return found;
}

// The push furthest from the staff wins: the marks move together, never
// back onto what the pushed one cleared.
void CTrkBarCollisions::AlignMarksAtSpot (CBarItem& item)
{
    const CStaff* staff = m_trkBar.GetStaff();
    if (staff == nullptr)
        return;
    m_trkBar.LinkChain();
    const int staffTop = staff->GetTop (item.GetStaff());
    const auto below = [&] (const CBarItem& mark) { return MeasureItem (mark).getY() > staffTop; };
    const bool side = below (item);
    std::vector<CBarItem*> spot;
    for (CBarItem* cursor = nullptr; m_trkBar.FindNextOfType (cursor, ANY_ITEM_TYPE);)
        if ((cursor->m_type == DYNAMIC_OBJ || cursor->IsHairpin()) && ! cursor->IsDeleted() && cursor->m_clock == item.m_clock
            && cursor->GetStaff() == item.GetStaff() && below (*cursor) == side)
            spot.push_back (cursor);
    int push = 0;
    for (const CBarItem* mark : spot)
        if (std::abs (RepelOf (*mark)) > std::abs (push))
            push = RepelOf (*mark);
    for (CBarItem* mark : spot)
        if (RepelOf (*mark) != push)
            mark->Repel (0, push - RepelOf (*mark));
}

// Hairpins by their outlines, other items by their rectangles, against
// every box the head inks.
void CTrkBarCollisions::ClearHead (CBarItem& item, CTrkBar& trkBar, CBarItem& head, int step)
{
    const TInkBoxes ink = InkBoxesOf (head, trkBar);
    const std::vector<juce::Rectangle<int>>& boxes = ink.boxes;
    const int most = MAX_HEAD_STEPS * (1 + ink.marks);
    if (item.IsHairpin())
    {
        const auto meets = [&] {
            const std::vector<juce::Point<int>> outline = OutlineOf (item, m_trkBar);
            return std::any_of (boxes.begin(), boxes.end(), [&outline] (const juce::Rectangle<int>& box) {
                return OutlinesMeet ({ box.getTopLeft(), box.getTopRight(), box.getBottomRight(), box.getBottomLeft() }, outline);
            });
        };
        for (int n = 0; n < most && meets(); ++n)
            item.Repel (0, step);
        trkBar.LinkChain();
        return;
    }
    trkBar.LinkChain();
    for (int n = 0; n < most; ++n)
    {
        const juce::Rectangle<int> rect = MeasureItem (item);
        trkBar.LinkChain();
        const bool covers = head.OverlapsRect (rect)
                         || std::any_of (boxes.begin(), boxes.end(), [&rect] (const juce::Rectangle<int>& box) { return box.intersects (rect); });
        if (! covers)
            break;
        item.Repel (0, step);
    }
}

// The head's bounds and, for a note, each head's box with its ledger lines
// and the boxes of its marks (a tenuto or an accent under or over the
// head), these grown by a quarter space: the heads' ink is round and the
// ledger lines reach out beside them. The stem is left as the bounds give
// it, so that a mark over a beam is lifted only as far as the beam needs;
// with the head's track-bar current.
CTrkBarCollisions::TInkBoxes CTrkBarCollisions::InkBoxesOf (CBarItem& head, CTrkBar& trkBar)
{
    trkBar.LinkChain();
    TInkBoxes ink;
    std::vector<juce::Rectangle<int>>& boxes = ink.boxes;
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return ink;
    const int clearance = std::max (1, static_cast<int> (staff->GetSpaceSize (head.GetStaff()) / 4.0f));
    juce::Rectangle<int> bounds;
    head.GetBounds (bounds);
    if (! bounds.isEmpty())
        boxes.push_back (bounds);
    if (! head.IsNote())
        return ink;
    CNote& note = static_cast<CNote&> (head);
    const bool ledgers = (staff->m_flagsB & CStaff::FLAGB_SHOW_LEGERS) != 0;
    for (int n = 0; n < note.m_numParts; ++n)
    {
        const THeadPart* part = note.GetPart (n);
        if (part == nullptr || part->IsHidden())
            continue;
        juce::Rectangle<int> box;
        CNote::Ops::GetPartBounds (note, box, n);
        if (box.isEmpty())
            continue;
        if (ledgers && CStaff::NeedsLedgerLines (part->m_sPos))
        {
            const auto [left, right] = staff->LedgerLineEnds (static_cast<float> (box.getX()), part->GetStaff());
            box = box.withLeft (std::min (box.getX(), static_cast<int> (std::floor (left))))
                      .withRight (std::max (box.getRight(), static_cast<int> (std::ceil (right))));
        }
        boxes.push_back (box.expanded (clearance));
    }
    if (note.GetNumMarks() == 0)
        return ink;
    gArtist->PushFont();
    gArtist->SetMusicFont (3.0f * staff->GetFontSize (note.GetStaff()), 0);
    const int x = static_cast<int> (note.GetHeadX());
    for (int i = 0; i < note.GetNumMarks(); ++i)
        if (TNoteMark* mark = note.GetMark (i); mark != nullptr && ! mark->IsDeleted() && mark->HasMetrics())
            if (const juce::Rectangle<int> box = note.GetMarkBounds (*mark, x); ! box.isEmpty())
            {
                boxes.push_back (box.expanded (clearance));
                ++ink.marks;
            }
    gArtist->PopFont();
    return ink;
}

// The corners the item gives, with its track-bar current.
std::vector<juce::Point<int>> CTrkBarCollisions::OutlineOf (const CBarItem& item, CTrkBar& trkBar)
{
    trkBar.LinkChain();
    juce::Point<int> corners[MAX_OUTLINE_CORNERS];
    const int count = std::clamp (item.GetOutline (corners), 0, MAX_OUTLINE_CORNERS);
    return std::vector<juce::Point<int>> (corners, corners + count);
}

// Two convex outlines meet when a corner of one lies in the other or two
// of their edges cross.
bool CTrkBarCollisions::OutlinesMeet (const std::vector<juce::Point<int>>& a, const std::vector<juce::Point<int>>& b)
{
    if (a.size() < 2 || b.size() < 2)
        return false;
    const auto pathOf = [] (const std::vector<juce::Point<int>>& points) {
        juce::Path path;
        path.startNewSubPath (points[0].toFloat());
        for (std::size_t k = 1; k < points.size(); ++k)
            path.lineTo (points[k].toFloat());
        path.closeSubPath();
        return path;
    };
    const juce::Path pa = pathOf (a);
    const juce::Path pb = pathOf (b);
    for (const auto& p : a)
        if (pb.contains (p.toFloat()))
            return true;
    for (const auto& p : b)
        if (pa.contains (p.toFloat()))
            return true;
    for (std::size_t k = 0; k < a.size(); ++k)
    {
        const juce::Line<float> edge (a[k].toFloat(), a[(k + 1) % a.size()].toFloat());
        if (pb.intersectsLine (edge))
            return true;
    }
    return false;
}
