#include "items/CTieType.h"

#include "items/CBarre.h"
#include "items/CBend.h"
#include "items/CGlissando.h"
#include "items/CGroup.h"
#include "items/CPedal.h"
#include "items/CSlur.h"
#include "items/CTie.h"
#include "items/CTuplet.h"
#include "items/ItemXmlReading.h"
#include "model/items/CBinStream.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/OldRecordReading.h"
#include "model/score/CScore.h"
#include "notation/CNote.h"
#include "model/items/CTrkBar.h"
#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/BeamLayout.h"
#include "render/CArtist.h"
#include "render/Geometry.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace
{
    // The item as a whole tie record (the type and a tie's full length), or none.
    CTie* AsWholeTie (CTieType& item)
    {
        return item.m_type == TIE_OBJ && item.m_length >= CTie::RECORD_LENGTH ? static_cast<CTie*> (&item) : nullptr;
    }

    // The same, read only.
    const CTie* AsWholeTie (const CTieType& item)
    {
        return AsWholeTie (const_cast<CTieType&> (item));
    }

    // The item as a whole slur record, or none.
    CSlur* AsWholeSlur (CTieType& item)
    {
        return item.m_type == SLUR_OBJ && item.m_length >= CSlur::RECORD_LENGTH ? static_cast<CSlur*> (&item) : nullptr;
    }

    // The item as a whole tuplet record, or none.
    CTuplet* AsWholeTuplet (CTieType& item)
    {
        return item.m_type == TUPLET_OBJ && item.m_length >= CTuplet::RECORD_LENGTH ? static_cast<CTuplet*> (&item) : nullptr;
    }

    // The same, read only.
    const CTuplet* AsWholeTuplet (const CTieType& item)
    {
        return AsWholeTuplet (const_cast<CTieType&> (item));
    }

    // The item as a whole bend record, or none.
    CBend* AsWholeBend (CTieType& item)
    {
        return (item.m_type == BEND_OBJ || item.m_type == PEDAL_OBJ || item.m_type == GROUP_OBJ
                || (item.m_type == BARRE_OBJ && item.m_length >= CBarre::BARRE_LENGTH))
                   && item.m_length >= CBend::RECORD_LENGTH
                   ? static_cast<CBend*> (&item)
                   : nullptr;
    }

    // The same, read only.
    const CBend* AsWholeBend (const CTieType& item)
    {
        return AsWholeBend (const_cast<CTieType&> (item));
    }

    // The item as a whole glissando record, or none.
    CGlissando* AsWholeGlissando (CTieType& item)
    {
        return item.m_type == GLISSANDO_OBJ && item.m_length >= CGlissando::RECORD_LENGTH ? static_cast<CGlissando*> (&item) : nullptr;
    }

    // The same, read only.
    const CGlissando* AsWholeGlissando (const CTieType& item)
    {
        return AsWholeGlissando (const_cast<CTieType&> (item));
    }

    // Whether the kind finds its end notes by a head part's mark (ties,
    // glissandi and the bends) rather than by the note's own flag.
    bool LinksByHead (const CTieType& item)
    {
        return item.m_type == TIE_OBJ || item.m_type == GLISSANDO_OBJ || item.m_type == BEND_OBJ;
    }

    // The note of the item's staff and voice at a slot that carries the
    // kind's start (end false) or end mark; part gets the head part that
    // carries it (WHOLE_ITEM_PART for the note's own flag).
    CBarItem* FindSpanNote (CTieType& item, CTrkBar& trkBar, int slot, int sPos, int staff, bool end, int& part)
    {
        if (trkBar.GetItems() == nullptr)
            return nullptr;
        CBarItem* cursor = nullptr;
        while (trkBar.GetNextNote (cursor, item.GetItemSV()))
        {
            if (cursor->m_slot != slot)
                continue;
            if (LinksByHead (item))
            {
                auto& note = static_cast<CRawNote&> (*cursor);
                for (int k = 0; k < note.m_numParts; ++k)
                    if (const THeadPart* h = note.GetPart (k); h != nullptr && h->m_sPos == sPos && h->GetStaff() == staff
                        && (end ? item.IsNoteLinkedIn (*cursor, k) : item.IsNoteLinkedOut (*cursor, k)))
                    {
                        part = k;
                        return cursor;
                    }
            }
            else if (cursor->GetStaff() == staff && (end ? item.IsNoteLinkedIn (*cursor, 0) : item.IsNoteLinkedOut (*cursor, 0)))
            {
                part = WHOLE_ITEM_PART;
                return cursor;
            }
        }
        return nullptr;
    }

    // Whether the note found at an end is being moved too.
    bool SpanNoteSelected (const CBarItem& note, int part)
    {
        return part == WHOLE_ITEM_PART ? note.IsSelected() : note.IsPartSelected (part);
    }
}

// A chain score with a main score is a part.
bool CTieType::InPartScore()
{
    return gChainScore != nullptr && gChainScore->m_pParent != nullptr;
}

// From the main score's start (its slot and start offsets) to the anchor.
void CTieType::DrawPartConnector (float thickness) const
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return;
    const int row = GetStaff();
    const float size = staff->GetFontSize (row);
    const int x = ChainSlotToX (m_slot) + static_cast<int> (staff->Scale (static_cast<float> (m_startHOffset), 0) / 16.0f);
    const int v = static_cast<int> (static_cast<float> (m_startVOffset) * size / 100.0f);
    const int y = staff->GetTop (row) + v + (v > 0 && size > 6.0f ? 1 : 0);
    gArtist->DrawStyledLine (static_cast<float> (x), static_cast<float> (y), static_cast<float> (gTextAnchorX),
                             static_cast<float> (gTextAnchorY), STYLE_DOTTED, thickness);
}

// Scale (length) / 16 truncated; three quarters on the small rows.
int CTieType::ScaledSixteenths (const CStaff& staff, float length, int row, bool smallRows)
{
    float v = staff.Scale (length, row) * 0.0625f;
    if (smallRows && row > 2)
        v *= 0.75f;
    return static_cast<int> (v);
}

// The child offsets when given, else the block's own.
CTieType::TOffsetFields CTieType::OffsetFields (std::int16_t* child)
{
    if (child != nullptr)
        return { child[CHILD_START_H], child[CHILD_START_V], child[CHILD_END_H], child[CHILD_END_V] };
    return { m_startHOffset, m_startVOffset, m_endHOffset, m_endVOffset };
}

// The four points as the artist's curve.
TCurve CTieType::CurveOf (const juce::Point<int>* p)
{
    TCurve curve;
    curve.m_x0 = p[0].x;
    curve.m_y0 = p[0].y;
    curve.m_x1 = p[1].x;
    curve.m_y1 = p[1].y;
    curve.m_x2 = p[2].x;
    curve.m_y2 = p[2].y;
    curve.m_x3 = p[3].x;
    curve.m_y3 = p[3].y;
    return curve;
}

// The Bezier points of the geometry helpers, as page points.
int CTieType::FlattenCurve (const juce::Point<int>* p, juce::Point<int>* out, int steps)
{
    const CPoint curve[4] = { { p[0].x, p[0].y }, { p[1].x, p[1].y }, { p[2].x, p[2].y }, { p[3].x, p[3].y } };
    std::array<CPoint, 64> flat {};
    steps = std::clamp (steps, 1, static_cast<int> (flat.size()) - 1);
    const int n = GetBezierPoints (curve, flat.data(), steps);
    for (int i = 0; i < n; ++i)
        out[i] = { flat[static_cast<std::size_t> (i)].m_x, flat[static_cast<std::size_t> (i)].m_y };
    return n;
}

// The first segment holding the point's x decides.
bool CTieType::CurveNear (const juce::Point<int>* points, int steps, juce::Point<int> q, int slack, int tolerance)
{
    std::array<juce::Point<int>, 64> flat {};
    const int n = FlattenCurve (points, flat.data(), steps);
    for (int i = 0; i + 1 < n; ++i)
    {
        const auto a = flat[static_cast<std::size_t> (i)];
        const auto b = flat[static_cast<std::size_t> (i + 1)];
        if (q.x < std::min (a.x, b.x) - slack || q.x > std::max (a.x, b.x))
            continue;
        const int y = a.x == b.x ? (q.x == a.x ? a.y : b.y) : a.y + (b.y - a.y) * (q.x - a.x) / (b.x - a.x);
        if (std::abs (q.y - y) <= tolerance)
            return true;
    }
    return false;
}

// The distance over the page units of one sixteenth.
int CTieType::ViewToSixteenths (const CStaff& staff, int distance)
{
    const float unit = staff.Scale (1.0f, 0) * 0.0625f;
    return unit > 0.0f ? static_cast<int> (std::lround (static_cast<float> (distance) / unit)) : 0;
}

// ---------------------------------------------------------------------------
// The block's fields.

// Bits 2-4 of the staff byte.
void CTieType::SetStartStaffBits (int staff)
{
    m_spanFlags = static_cast<std::uint8_t> ((m_spanFlags & ~(7 << START_STAFF_SHIFT)) | ((staff & 7) << START_STAFF_SHIFT));
}

// Bits 5-7 of the staff byte.
void CTieType::SetEndStaffBits (int staff)
{
    m_spanFlags = static_cast<std::uint8_t> ((m_spanFlags & ~(7 << END_STAFF_SHIFT)) | ((staff & 7) << END_STAFF_SHIFT));
}

// Bits 1-7 of the pitch byte.
void CTieType::SetPitch (int pitch)
{
    m_pitchByte = static_cast<std::uint8_t> ((m_pitchByte & RHYTHMIC) | ((pitch & 0x7F) << 1));
}

// Bit 0 of the pitch byte.
void CTieType::SetIsRhythmic (bool on)
{
    m_pitchByte = static_cast<std::uint8_t> (on ? (m_pitchByte | RHYTHMIC) : (m_pitchByte & ~RHYTHMIC));
}

// ---------------------------------------------------------------------------
// Operations by shape.

// Ties answer from their height's sign, the others from the above bit.
bool CTieType::IsAbove() const
{
    if (const CTie* tie = AsWholeTie (*this))
        return tie->m_height >= 0;
    if (const CTuplet* tuplet = AsWholeTuplet (*this))
        return tuplet->m_height >= 0;
    return (m_spanFlags & ABOVE) != 0;
}

// The above bit only.
void CTieType::SetAbove (bool above)
{
    m_spanFlags = static_cast<std::uint8_t> (above ? (m_spanFlags | ABOVE) : (m_spanFlags & ~ABOVE));
}

// The four stored offsets.
void CTieType::GetOffsets (int& startH, int& startV, int& endH, int& endV) const
{
    if (const CTuplet* tuplet = AsWholeTuplet (*this))
    {
        tuplet->GetTupletOffsets (startH, startV, endH, endV);
        return;
    }
    if (const CBend* bend = AsWholeBend (*this))
    {
        bend->GetBendOffsets (startH, startV, endH, endV);
        return;
    }
    if (const CGlissando* glissando = AsWholeGlissando (*this))
    {
        glissando->GetGlissandoOffsets (startH, startV, endH, endV);
        return;
    }
    startH = m_startHOffset;
    startV = m_startVOffset;
    endH = m_endHOffset;
    endV = m_endVOffset;
}

// Ties give their arc; the base gives the two end points.
int CTieType::GetShapePoints (juce::Point<int>* points, int capacity)
{
    if (CTie* tie = AsWholeTie (*this))
        return tie->GetShapePoints (points, capacity);
    if (CSlur* slur = AsWholeSlur (*this))
        return slur->GetShapePoints (points, capacity);
    if (CTuplet* tuplet = AsWholeTuplet (*this))
        return tuplet->GetShapePoints (points, capacity);
    if (CBend* bend = AsWholeBend (*this))
    {
        if (bend->m_type == GROUP_OBJ)
            return static_cast<CGroup*> (bend)->GetGroupPoints (points, capacity);
        if (bend->m_type == BARRE_OBJ)
            return static_cast<CBarre*> (bend)->GetBarrePoints (points, capacity);
        return bend->GetShapePoints (points, capacity);
    }
    if (CGlissando* glissando = AsWholeGlissando (*this))
        return glissando->GetShapePoints (points, capacity);
    if (capacity < 2)
        return 0;
    GetEndPoints (points[0], points[1]);
    return 2;
}

// Ties draw their arc; the base draws a straight line in the item's style.
void CTieType::DrawShape (const juce::Point<int>* points, int count)
{
    if (CTie* tie = AsWholeTie (*this))
    {
        tie->DrawShape (points, count);
        return;
    }
    if (CSlur* slur = AsWholeSlur (*this))
    {
        slur->DrawShape (points, count);
        return;
    }
    if (CTuplet* tuplet = AsWholeTuplet (*this))
    {
        tuplet->DrawShape (points, count);
        return;
    }
    if (CBend* bend = AsWholeBend (*this))
    {
        if (bend->m_type == PEDAL_OBJ)
            static_cast<CPedal*> (bend)->DrawShape (points, count);
        else if (bend->m_type == GROUP_OBJ)
            static_cast<CGroup*> (bend)->DrawShape (points, count);
        else if (bend->m_type == BARRE_OBJ)
            static_cast<CBarre*> (bend)->DrawShape (points, count);
        else
            bend->DrawShape (points, count);
        return;
    }
    if (CGlissando* glissando = AsWholeGlissando (*this))
    {
        glissando->DrawShape (points, count);
        return;
    }
    if (count >= 2)
        gArtist->DrawStyledLine (static_cast<float> (points[0].x), static_cast<float> (points[0].y),
                                 static_cast<float> (points[count - 1].x), static_cast<float> (points[count - 1].y),
                                 m_style, std::max (1.0f, ScaleLength (1.0f)));
}

// Slot and position of each end, moved by the offsets (see the header).
void CTieType::GetEndPoints (juce::Point<int>& start, juce::Point<int>& end)
{
    if (CTie* tie = AsWholeTie (*this))
    {
        tie->GetEndPoints (start, end);
        return;
    }
    CGroup* group = m_type == GROUP_OBJ && m_length >= CBend::RECORD_LENGTH ? static_cast<CGroup*> (this) : nullptr;
    if (group != nullptr)
        group->HoldEndAtStart();
    const CStaff* staff = BeginEndPoints (start, end);
    if (staff == nullptr)
        return;
    int startH = 0, startV = 0, endH = 0, endV = 0;
    GetOffsets (startH, startV, endH, endV);
    const int row = GetStartStaffBits();
    start.x = ChainSlotToX (m_slot);
    if (startH != 0)
        start.x += static_cast<int> (staff->Scale (static_cast<float> (startH), row) * 0.0625f);
    start.y = staff->PosToY (GetSPos (false), row, startV);
    end.x = ChainBarSlotToX (m_endBar, m_endSlot) + static_cast<int> (staff->Scale (static_cast<float> (endH), row) * 0.0625f);
    end.y = staff->PosToY (GetSPos (true), GetEndStaffBits(), endV);
    if (group != nullptr && group->m_kind == CGroup::BRACE)
        end = start;
}

// The end clamped into the score; the current staff, or none with both
// points at 0.
const CStaff* CTieType::BeginEndPoints (juce::Point<int>& start, juce::Point<int>& end)
{
    if (gCurTrkBar != nullptr)
        ClampEndToScore (*gCurTrkBar);
    if (gCurStaff == nullptr)
        start = end = {};
    return gCurStaff;
}

// The stored position, or the staff's rhythmic line for a rhythmic start
// note (glissandi always keep the stored one).
int CTieType::GetSPos (bool end) const
{
    const int stored = end ? m_endSPos : m_startSPos;
    if (! IsRhythmic() || m_type == GLISSANDO_OBJ)
        return stored;
    CTrkBar* trkBar = gCurTrkBar;
    const CStaff* staff = trkBar != nullptr ? trkBar->GetStaff() : gCurStaff;
    if (staff == nullptr)
        return stored;
    const int line = staff->m_slashSPos;
    if (m_type != TUPLET_OBJ)
        return line;
    // A tuplet stands clear of the rhythmic line, then of its first note.
    const bool above = IsAbove();
    if (trkBar != nullptr && trkBar->GetItems() != nullptr)
    {
        CBarItem* cursor = nullptr;
        while (trkBar->GetNextNote (cursor, GetItemSV()))
            if (cursor->m_slot >= m_slot && cursor->m_slot <= m_endSlot)
            {
                const int outer = static_cast<const CNote&> (*cursor).GetOuterSPos (above, false);
                return above ? outer + 1 : outer - 1;
            }
    }
    return above ? line + 3 : line - 6;
}

// Either end on another staff of the track.
bool CTieType::CrossesStaff() const
{
    const int staff = GetStaff();
    return GetStartStaffBits() != staff || GetEndStaffBits() != staff;
}

// An end bar that the track does not reach becomes the item's own.
bool CTieType::ClampEndToScore (const CTrkBar& trkBar)
{
    if (m_endBar <= 0 || trkBar.GetSibling (trkBar.GetResolvedBarIndex() + m_endBar) != nullptr)
        return false;
    m_endBar = 0;
    m_endSlot = MAX_SLOT;
    return true;
}

// The first note of the item's staff and voice at or after its slot decides.
bool CTieType::DeleteIfNoNotes (CTrkBar& trkBar, bool deleteIt)
{
    if (trkBar.GetItems() == nullptr)
        return false;
    CBarItem* cursor = nullptr;
    while (trkBar.GetNextNote (cursor, GetItemSV()))
        if (cursor->m_slot >= m_slot)
        {
            if (cursor->m_slot <= m_endSlot)
                return false;
            break;
        }
    if (deleteIt)
        Delete();
    return true;
}

// The first shape point within the tolerance of the point.
bool CTieType::HitHandle (juce::Point<int> point)
{
    std::array<juce::Point<int>, 8> points {};
    const int count = GetShapePoints (points.data(), static_cast<int> (points.size()));
    if (m_type == TIE_OBJ && count >= 2)
    {
        const int move = static_cast<int> (ScaleLength (2.0f));
        points[1].y += IsAbove() ? move : -move;
    }
    const int tolerance = std::min (6, static_cast<int> (ScaleLength (3.0f)));
    for (int i = 0; i < count; ++i)
        if (std::abs (points[static_cast<std::size_t> (i)].x - point.x) <= tolerance
            && std::abs (points[static_cast<std::size_t> (i)].y - point.y) <= tolerance)
        {
            gHitPart = i;
            return true;
        }
    return false;
}

// The item's percent, then the current staff's scale of size class 0.
float CTieType::ScaleLength (float length) const
{
    if (m_scalePct != 0)
        length = length * static_cast<float> (m_scalePct) / 100.0f;
    return gCurStaff != nullptr ? gCurStaff->Scale (length, 0) : length;
}

// The header into the record's storage, then the block when it fits.
bool CTieType::BeginReadXml (const juce::XmlElement& element, int recordLength)
{
    if (! BeginFixedReadXml (*this, element, recordLength))
        return false;
    ReadBlockXml (element);
    return true;
}

// ---------------------------------------------------------------------------
// Nudging and dropping.

// Both ends move unless a note at either end moves with the item.
void CTieType::NudgeBy (int dx, int dy)
{
    CTrkBar* trkBar = gCurTrkBar;
    const CStaff* staff = gCurStaff;
    if (trkBar == nullptr || staff == nullptr)
        return;
    int part = 0;
    const int bar = trkBar->GetResolvedBarIndex();
    CBarItem* start = FindSpanNote (*this, *trkBar, m_slot, GetSPos (false), GetStartStaffBits(), false, part);
    if (start == nullptr && bar > 0)
        if (CTrkBar* before = trkBar->GetSibling (bar - 1))
            start = FindSpanNote (*this, *before, m_slot, GetSPos (false), GetStartStaffBits(), false, part);
    if (start != nullptr && SpanNoteSelected (*start, part))
        return;
    if (m_endBar > 0 && trkBar->GetSibling (bar + m_endBar) == nullptr)
    {
        int last = bar;
        while (trkBar->GetSibling (last + 1) != nullptr)
            ++last;
        m_endBar = static_cast<std::int16_t> (last - bar);
    }
    if (CTrkBar* endTrkBar = trkBar->GetSibling (bar + std::max (0, static_cast<int> (m_endBar))))
        if (CBarItem* end = FindSpanNote (*this, *endTrkBar, m_endSlot, GetSPos (true), GetEndStaffBits(), true, part);
            end != nullptr && SpanNoteSelected (*end, part))
            return;
    const int h = ViewToSixteenths (*staff, dx);
    m_startHOffset = static_cast<std::int16_t> (m_startHOffset + h);
    m_endHOffset = static_cast<std::int16_t> (m_endHOffset + h);
    m_startVOffset = static_cast<std::int16_t> (staff->NudgeOffset (m_startVOffset, -dy));
    m_endVOffset = static_cast<std::int16_t> (staff->NudgeOffset (m_endVOffset, -dy));
}

// A slur's own drop, or the shared one.
bool CTieType::DropOnNotes (const TSpannerDrop& drop)
{
    if (CSlur* slur = AsWholeSlur (*this))
        return slur->DropOnNotes (drop);
    const bool placed = PlaceOnNotes (drop);
    if (placed && m_type == PEDAL_OBJ && m_length >= CBend::RECORD_LENGTH)
        static_cast<CPedal*> (this)->SortPoints();
    return placed;
}

// See the header; the item stays in its track-bar, which must be current.
bool CTieType::PlaceOnNotes (const TSpannerDrop& drop)
{
    m_flags &= static_cast<std::uint8_t> (~BAR_ITEM_DELETED);
    if (! drop.valid || InPartScore() || ! MayDrop())
        return false;
    if (! (gHitPart == 0 || gHitPart == 100 || gHitPart == WHOLE_ITEM_PART || gCopyDrag))
        return false;
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || drop.start.trkBar == nullptr)
        return false;
    juce::Rectangle<int> before;
    GetBounds (before);

    m_clock = static_cast<std::int16_t> (std::max (0, drop.start.clock));
    m_slot = static_cast<std::int16_t> (drop.start.slot);
    CBarItem* startNote = CTrkBarSearch (*drop.start.trkBar).FindNearestHead (GetItemSV(), drop.start.slot, false);
    if (startNote != nullptr)
    {
        m_clock = startNote->m_clock;
        m_slot = startNote->m_slot;
        SetNoteLinkOut (*startNote, true, 0);
        SetStartStaffBits (startNote->GetStaff());
        m_startHOffset = static_cast<std::int16_t> (ViewToSixteenths (*staff, drop.start.point.x - ChainSlotToX (m_slot)));
    }
    CBarItem* endNote = nullptr;
    if (HasEndNote() && drop.end.trkBar != nullptr)
        endNote = CTrkBarSearch (*drop.end.trkBar).FindNearestHead (GetItemSV(), drop.end.slot, false);
    if (endNote != nullptr && endNote != startNote)
    {
        SetNoteLinkIn (*endNote, true, 0);
        m_endBar = static_cast<std::int16_t> (drop.end.barOffset);
        m_endSlot = endNote->m_slot;
        SetEndStaffBits (endNote->GetStaff());
        m_endHOffset = static_cast<std::int16_t> (
            ViewToSixteenths (*staff, drop.end.point.x - ChainBarSlotToX (drop.end.barOffset, m_endSlot)));
    }
    else
    {
        m_endBar = 0;
        m_endSlot = m_slot;
    }
    std::int16_t fine = 0;
    m_startSPos = static_cast<std::int16_t> (staff->YToPosClamped (drop.start.point.y, GetStartStaffBits(), fine));
    m_startVOffset = fine;
    if (EndFollowsNote())
    {
        m_endSPos = static_cast<std::int16_t> (staff->YToPosClamped (drop.end.point.y, GetEndStaffBits(), fine));
        m_endVOffset = fine;
    }
    if (IsBendType())
        return true;

    juce::Rectangle<int> after;
    GetBounds (after);
    const auto toOffset = [staff] (int from, int to) { return staff->YToOffset (to, 0) - staff->YToOffset (from, 0); };
    m_startHOffset = static_cast<std::int16_t> (m_startHOffset + ViewToSixteenths (*staff, before.getX() - after.getX()));
    m_endHOffset = static_cast<std::int16_t> (m_endHOffset + ViewToSixteenths (*staff, before.getRight() - after.getRight()));
    m_startVOffset = static_cast<std::int16_t> (m_startVOffset + toOffset (before.getY(), after.getY()));
    m_endVOffset = static_cast<std::int16_t> (m_endVOffset + toOffset (before.getBottom(), after.getBottom()));
    return true;
}

// ---------------------------------------------------------------------------
// XML of the block.

namespace
{
    // The block's attributes in writing order, for the writer and the reader
    // alike (the reader clears what the element lacks). "dashed" stands for
    // the dotted style: the list fills the caller's dashed byte, and the
    // reader lets it win over "style".
    template <typename TTie, typename TVisitor>
    void ForEachTieBlockField (TTie& tie, std::uint8_t& dashed, TVisitor&& f)
    {
        f.Int ("pitch", CXmlAttr::Accessor ([&tie] { return tie.GetPitch(); }, [&tie] (auto value) { tie.SetPitch (value); }));
        f.Int ("startSPos", CXmlAttr::Packed (&tie.m_startSPos));
        f.Int ("endSPos", CXmlAttr::Packed (&tie.m_endSPos));
        f.Int ("endSlot", CXmlAttr::Packed (&tie.m_endSlot));
        f.FlagIfOn ("above", CXmlAttr::Accessor ([&tie] { return tie.IsAbove(); }, [&tie] (auto value) { tie.SetAbove (value != 0); }), 1);
        f.FlagIfOn ("isRhythmic", CXmlAttr::Accessor ([&tie] { return tie.IsRhythmic(); }, [&tie] (auto value) { tie.SetIsRhythmic (value != 0); }), 1);
        f.FlagIfOn ("dashed", dashed, 1);
        f.IntIfNonZero ("style", tie.m_style);
        f.IntIfNonZero ("penWidth", tie.m_penWidth);
        f.IntIfNonZero ("startStaff", CXmlAttr::Accessor ([&tie] { return tie.GetStartStaffBits(); }, [&tie] (auto value) { tie.SetStartStaffBits (value); }));
        f.IntIfNonZero ("endStaff", CXmlAttr::Accessor ([&tie] { return tie.GetEndStaffBits(); }, [&tie] (auto value) { tie.SetEndStaffBits (value); }));
        f.IntIfNonZero ("endBar", CXmlAttr::Packed (&tie.m_endBar));
        f.IntIfNonZero ("startHOffset", CXmlAttr::Packed (&tie.m_startHOffset));
        f.IntIfNonZero ("startVOffset", CXmlAttr::Packed (&tie.m_startVOffset));
        f.IntIfNonZero ("endHOffset", CXmlAttr::Packed (&tie.m_endHOffset));
        f.IntIfNonZero ("endVOffset", CXmlAttr::Packed (&tie.m_endVOffset));
    }
}

// "pitch", the positions and end slot always; the rest when set.
void CTieType::WriteBlockXml (juce::XmlElement& element) const
{
    std::uint8_t dashed = m_style == STYLE_DOTTED ? 1 : 0;
    ForEachTieBlockField (*this, dashed, CXmlAttr::CFieldWriter { element });
}

// Missing integers give 0; "dashed" wins over "style".
void CTieType::ReadBlockXml (const juce::XmlElement& element)
{
    std::uint8_t dashed = 0;
    ForEachTieBlockField (*this, dashed, CXmlAttr::CFieldReader { element, CXmlAttr::TMissing::ZERO });
    if (dashed != 0)
        m_style = STYLE_DOTTED;
}

// ---------------------------------------------------------------------------
// Dispatched operations.

// The start's horizontal offset.
int CTieType::Ops::GetHOffset (const CTieType& self) { return self.m_startHOffset; }
// The start's vertical offset.
int CTieType::Ops::GetVOffset (const CTieType& self) { return self.m_startVOffset; }
// The end bar.
int CTieType::Ops::GetBarSpan (const CTieType& self) { return self.m_endBar; }
// The end slot.
int CTieType::Ops::GetEndSlot (const CTieType& self) { return self.m_endSlot; }
// The end's horizontal offset.
int CTieType::Ops::GetEndHOffset (const CTieType& self) { return self.m_endHOffset; }
// The end's vertical offset.
int CTieType::Ops::GetEndVOffset (const CTieType& self) { return self.m_endVOffset; }
// Stores the start's horizontal offset.
void CTieType::Ops::SetHOffset (CTieType& self, int value) { self.m_startHOffset = static_cast<std::int16_t> (value); }
// Stores the start's vertical offset.
void CTieType::Ops::SetVOffset (CTieType& self, int value) { self.m_startVOffset = static_cast<std::int16_t> (value); }
// Stores the end bar.
void CTieType::Ops::SetBarSpan (CTieType& self, int value) { self.m_endBar = static_cast<std::int16_t> (value); }
// Stores the end slot.
void CTieType::Ops::SetEndSlot (CTieType& self, int value) { self.m_endSlot = static_cast<std::int16_t> (value); }
// Stores the end's horizontal offset.
void CTieType::Ops::SetEndHOffset (CTieType& self, int value) { self.m_endHOffset = static_cast<std::int16_t> (value); }
// Stores the end's vertical offset.
void CTieType::Ops::SetEndVOffset (CTieType& self, int value) { self.m_endVOffset = static_cast<std::int16_t> (value); }

// End bar and end slot together.
void CTieType::Ops::SetEnd (CTieType& self, int barSpan, int endSlot)
{
    self.m_endBar = static_cast<std::int16_t> (barSpan);
    self.m_endSlot = static_cast<std::int16_t> (endSlot);
}

// The pen width.
void CTieType::Ops::SetAuxValue (CTieType& self, int value) { self.m_penWidth = static_cast<std::uint8_t> (value); }
// The start's staff position.
int CTieType::Ops::GetStaffPos (const CTieType& self) { return self.GetSPos (false); }
// The staff of the start.
int CTieType::Ops::GetStartStaff (const CTieType& self) { return self.GetStartStaffBits(); }
// The staff of the end.
int CTieType::Ops::GetEndStaff (const CTieType& self) { return self.GetEndStaffBits(); }

// The header's staff and the start's.
void CTieType::Ops::SetStaff (CTieType& self, int staff)
{
    CBarItem::Ops::SetStaff (self, staff);
    self.SetStartStaffBits (staff);
}

// Only the start's staff.
void CTieType::Ops::SetStartStaff (CTieType& self, int staff) { self.SetStartStaffBits (staff); }
// Only the end's staff.
void CTieType::Ops::SetEndStaff (CTieType& self, int staff) { self.SetEndStaffBits (staff); }

// The start moves both ways; the end only up and down.
void CTieType::Ops::MoveBy (CTieType& self, int dx, int dy)
{
    self.m_startHOffset = static_cast<std::int16_t> (self.m_startHOffset + dx);
    self.m_startVOffset = static_cast<std::int16_t> (self.m_startVOffset + dy);
    self.m_endVOffset = static_cast<std::int16_t> (self.m_endVOffset + dy);
}

// Every spanner has an end.
bool CTieType::Ops::HasEndPoint (const CTieType&) { return true; }
// Every spanner is tie-like.
bool CTieType::Ops::IsTieType (const CTieType&) { return true; }

// Bends, barres, pedals and groups.
bool CTieType::Ops::IsBendType (const CTieType& self)
{
    return self.m_type >= BEND_OBJ && self.m_type <= GROUP_OBJ;
}

// The first two points with a margin of one, then every further pair.
void CTieType::Ops::GetBounds (const CTieType& self, juce::Rectangle<int>& bounds)
{
    std::array<juce::Point<int>, MAX_SHAPE_POINTS> points {};
    const int count = const_cast<CTieType&> (self).GetShapePoints (points.data(), MAX_SHAPE_POINTS);
    if (count < 2)
    {
        bounds = {};
        return;
    }
    const auto pairBox = [&] (int i) {
        const auto a = points[static_cast<std::size_t> (i)];
        const auto b = points[static_cast<std::size_t> (i + 1)];
        return juce::Rectangle<int> (std::min (a.x, b.x), std::min (a.y, b.y), std::abs (a.x - b.x), std::abs (a.y - b.y));
    };
    bounds = pairBox (0).expanded (1);
    for (int i = 1; i + 1 < count; ++i)
    {
        const auto box = pairBox (i);
        const int left = std::min (bounds.getX(), box.getX());
        const int top = std::min (bounds.getY(), box.getY());
        const int right = std::max (bounds.getRight(), box.getRight());
        const int bottom = std::max (bounds.getBottom(), box.getBottom());
        bounds = { left, top, right - left, bottom - top };
    }
}

// Any shape point inside (left and top inclusive, right and bottom exclusive).
bool CTieType::Ops::HitsRect (const CTieType& self, const juce::Rectangle<int>& rect)
{
    std::array<juce::Point<int>, MAX_SHAPE_POINTS> points {};
    const int count = const_cast<CTieType&> (self).GetShapePoints (points.data(), MAX_SHAPE_POINTS);
    for (int i = 0; i < count; ++i)
        if (rect.contains (points[static_cast<std::size_t> (i)]))
            return true;
    return false;
}

// The shape in the item's colour; handles on every point while selected on screen.
void CTieType::Ops::DrawBody (CTieType& self, bool)
{
    std::array<juce::Point<int>, MAX_SHAPE_POINTS> points {};
    const int count = self.GetShapePoints (points.data(), MAX_SHAPE_POINTS);
    if (count <= 0)
        return;
    if (self.m_type == TIE_OBJ && count >= 3 && points[0].x > points[2].x)
        std::swap (points[0].x, points[2].x);
    const bool selected = self.IsSelected() && ! gPrinting;
    self.SetDrawColor (selected, -1);
    self.DrawShape (points.data(), count);
    if (selected && self.m_endBar != -1 && ! gPlaying && ! gExportingImage)
    {
        const int size = static_cast<int> (self.ScaleLength (3.0f));
        if (self.m_type == SLUR_OBJ && self.IsAbove() && count >= 4)
        {
            points[0].y -= size;
            points[3].y -= size;
        }
        for (int i = 0; i < count; ++i)
            gArtist->DrawHandle (points[static_cast<std::size_t> (i)].x, points[static_cast<std::size_t> (i)].y, size, false);
    }
    self.ResetDrawColor();
}

// The shared handle test (ties, glissandi and the shapes without their own).
bool CTieType::Ops::HitTestPart (CTieType& self, juce::Point<int> point) { return self.HitHandle (point); }
// Arrow keys move both ends.
void CTieType::Ops::Nudge (CTieType& self, int dx, int dy) { self.NudgeBy (dx, dy); }

// Slurs, and bends, barres, pedals and groups but the slide kind.
bool CTieType::Ops::MayDrop (const CTieType& self)
{
    if (self.m_type == SLUR_OBJ)
        return true;
    return self.IsBendType() && self.GetRecordByte (TieTypeField::KIND) != SLIDE_KIND;
}

// Slurs, and bends, barres, pedals and groups.
bool CTieType::Ops::MayDropCopy (const CTieType& self)
{
    return self.m_type == SLUR_OBJ || self.IsBendType();
}

// The line part of a record of the older binary files: the staff and pitch
// bytes from their top bits down, the positions big-endian, the offsets in
// the old unit; the style and pen-width bytes did not exist, so what follows
// moves two bytes on, and the reserved staff bit becomes the dotted style.
void CTieType::Ops::SwapMacFields (CTieType& self, int fileVersion, int capacity)
{
    CBarItem::Ops::SwapMacFields (self, fileVersion, capacity);
    if (capacity < BLOCK_END)
        return;
    self.m_spanFlags = CBinStream::ReorderBitFields (self.m_spanFlags, { 1, 1, 3, 3 });
    self.m_pitchByte = CBinStream::ReorderBitFields (self.m_pitchByte, { 1, 7 });
    SwapRecordShorts (self, 22, 4, capacity);
    RescaleRecordShorts (self, 30, 4, capacity);
    if (self.m_length > 38 && ! self.InsertBytes (38, 2, capacity))
    {
        MarkRecordUnreadable (self);
        return;
    }
    constexpr std::uint8_t RESERVED = 0x02;
    self.m_style = static_cast<std::uint8_t> ((self.m_spanFlags & RESERVED) != 0 ? STYLE_DOTTED : STYLE_SOLID);
    self.m_spanFlags = static_cast<std::uint8_t> (self.m_spanFlags & ~RESERVED);
    self.m_penWidth = 0;
}
