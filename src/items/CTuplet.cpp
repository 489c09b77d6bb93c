/*
 * Groups a range of notes and rests under a tuplet number with a bracket or curve, and gives the
 * grouped heads their ratio. UpdateMembers writes the ratio into the heads and has the clocks
 * recomputed, while FitToNotes picks the side and the end positions from the members' stems and
 * outer positions. Drawing, bounds and hit testing share the five points of GetShapePoints, and
 * the index a hit leaves in gHitPart tells DragBy which fields to move. The sign of the height
 * carries the side throughout: positive lies above the notes, negative below. Fitting and deleting
 * work on gCurTrkBar and the shape code on gCurStaff, so both must be set beforehand. A part score
 * keeps its own child offsets beside the stored ones.
 */
#include "items/CTuplet.h"

#include "items/CTrkBarRepair.h"
#include "items/ItemLinks.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "model/items/HeadFields.h"
#include "model/items/OldRecordReading.h"
#include "model/items/CBinStream.h"
#include "model/items/TDragInfo.h"
#include "model/items/XmlListAttributes.h"
#include "model/score/CStaff.h"
#include "notation/CNote.h"
#include "notation/CRest.h"
#include "notation/TTupletInfo.h"
#include "prefs/TEngraverSettings.h"
#include "render/CArtist.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
    // A member's position on a side: a note's outer position (on the stem
    // side beyond its stem or beam), a rest's own.
    int TupletMemberPos (const CBarItem& item, bool above)
    {
        if (item.IsNote())
            return static_cast<const CNote&> (item).GetOuterSPos (above, false);
        // A rest has one position for both sides, so the requested side plays no part here.
        if (item.IsRest())
            return static_cast<const CRest&> (item).GetDrawnPos();
        // FitToNotes collects nothing but notes and rests, so its members do not reach this
        // fallback.
        return 0;
    }

    // The flag bits in their XML order and names ("manualFilp" as files spell it).
    constexpr std::pair<const char*, std::uint8_t> TUPLET_FLAG_NAMES[] = {
        { "hasBracket", CTuplet::HAS_BRACKET }, { "hasSlur", CTuplet::HAS_SLUR }, { "breakIt", CTuplet::BREAK_IT },
        { "showSecond", CTuplet::SHOW_SECOND }, { "manualFilp", CTuplet::MANUAL_FLIP },
        { "forceBracket", CTuplet::FORCE_BRACKET }, { "alwaysAbove", CTuplet::ALWAYS_ABOVE },
        { "alwaysBelow", CTuplet::ALWAYS_BELOW },
    };

    // Adds to an int16 field.
    void AddToTupletField (std::int16_t& field, int delta)
    {
        field = static_cast<std::int16_t> (field + delta);
    }

    // The text of a number: one tuplet digit below 10, two from 10 on.
    void AppendTupletNumber (juce::String& text, int n)
    {
        // The ratio fields are bytes and could hold up to 255, but there is room for two digits:
        // 12 gives the digits 1 and 2, and 120 is shown as 99.
        n = std::clamp (n, 0, 99);
        if (n >= 10)
            text += juce::String::charToString (CTuplet::FIRST_DIGIT + n / 10);
        text += juce::String::charToString (CTuplet::FIRST_DIGIT + n % 10);
    }
}

// Sets or clears a flag bit.
void CTuplet::SetFlag (std::uint8_t bit, bool on)
{
    // The bit operations yield an int, so the result is cut back to the byte; the other bits keep
    // their values.
    m_tupletFlags = static_cast<std::uint8_t> (on ? (m_tupletFlags | bit) : (m_tupletFlags & ~bit));
}

// ---------------------------------------------------------------------------
// Making and fitting.

// See the header.
void CTuplet::InitFromInfo (const TTupletInfo& info)
{
    m_type = TUPLET_OBJ;
    IBarItem (info.voice, info.clock, info.slot);
    m_endSlot = static_cast<std::int16_t> (info.endSlot);
    SetStaff (info.staff);
    m_height = static_cast<std::int16_t> (info.height);
    // These are starting values until the first fit: FitToNotes overwrites both vertical offsets,
    // whereas the horizontal end offset below is left alone by it.
    m_startVOffset = m_endVOffset = static_cast<std::int16_t> (info.height < 0 ? 200 : -100);
    m_endHOffset = 104;
    SetStartStaffBits (info.staff);
    SetEndStaffBits (info.endStaff);
    m_startSPos = static_cast<std::int16_t> (info.startSPos);
    m_endSPos = static_cast<std::int16_t> (info.endSPos);
    // Each of these flags is written for both outcomes, so a bit left in the record from before is
    // cleared as well. A broken kind sets two flags: BROKEN_BRACKET gives HAS_BRACKET and
    // BREAK_IT.
    SetFlag (HAS_SLUR, info.kind == TTupletInfo::CURVE || info.kind == TTupletInfo::BROKEN_CURVE);
    SetFlag (HAS_BRACKET, info.kind == TTupletInfo::BRACKET || info.kind == TTupletInfo::BROKEN_BRACKET);
    SetFlag (BREAK_IT, info.kind == TTupletInfo::BROKEN_CURVE || info.kind == TTupletInfo::BROKEN_BRACKET);
    SetFlag (SHOW_SECOND, info.showSecond);
    m_tupletTop = static_cast<std::uint8_t> (info.top);
    m_tupletBot = static_cast<std::uint8_t> (info.bottom);
    m_numberVOffset = 0;
    m_autoHOffset = 0;
    m_reserved = 0;
    m_autoVOffset = 0;
}

// The heads of the staff and voice in the slot range take the numbers; the
// track-bar's clocks follow (records may move).
void CTuplet::UpdateMembers (CTrkBar& trkBar)
{
    const int top = m_tupletTop;
    const int bottom = m_tupletBot;
    const int endSlot = m_endSlot;
    const TItemSV sv = GetItemSV();
    // Decided once for the whole range before any head is changed, so that every head is judged by
    // the same rule.
    const bool graceTuplet = GroupsGraceNotes (trkBar, endSlot);
    CBarItem* head = nullptr;
    while (trkBar.GetNextHead (head, sv))
        if (IsMember (*head, endSlot, graceTuplet))
        {
            auto& h = static_cast<CRawHead&> (*head);
            // The innermost tuplet is looked up per head, so the result does not depend on the
            // order in which nested tuplets are updated. With a 3:2 over slots 0-767 and a 5:4
            // over 256-511, a head at slot 300 gets 5:4 even when the 3:2 is updated last.
            const CTuplet& innermost = InnermostOver (trkBar, *head);
            h.SetRhythmFlag (CRawHead::HAS_TUPLET, true);
            h.m_tupletTop = static_cast<std::uint8_t> (&innermost == this ? top : innermost.m_tupletTop);
            h.m_tupletBot = static_cast<std::uint8_t> (&innermost == this ? bottom : innermost.m_tupletBot);
        }
    // The new ratios change how long the heads last, so the clocks are computed after the loop has
    // set all of them. As records may move here, nothing of this tuplet is read afterwards.
    trkBar.RecalcClocks (nullptr, nullptr);
}

// A member of nested tuplets carries the ratio of the innermost one: the
// clock computation scales it by the tuplet around that one, so that the
// member lasts the product of both.
const CTuplet& CTuplet::InnermostOver (CTrkBar& trkBar, const CBarItem& head) const
{
    // The tuplet itself is the answer until a narrower one is found, so the result is a valid
    // reference even for a head that no other tuplet covers.
    const CTuplet* innermost = this;
    CBarItem* cursor = nullptr;
    while (trkBar.GetNextItemOfType (cursor, TUPLET_OBJ, GetItemSV()))
    {
        const auto& other = static_cast<const CTuplet&> (*cursor);
        // Deleted tuplets and those without a number give no ratio, so they cannot take a head
        // away from this one.
        if (&other == this || other.IsMarkedDeleted() || other.m_tupletTop == 0)
            continue;
        // The other range must lie within the current innermost and be strictly shorter, so a
        // tuplet over the same slots does not replace it. Each hit narrows the test for the next:
        // with ranges 0-900, 0-400 and 0-200 the last one wins in whatever order they come.
        const bool inside = other.m_slot >= innermost->m_slot && other.m_endSlot <= innermost->m_endSlot
                            && other.m_endSlot - other.m_slot < innermost->m_endSlot - innermost->m_slot;
        // Whether the other tuplet groups grace notes is judged over its own range, which can
        // differ from the answer for this one.
        if (inside && other.IsMember (head, other.m_endSlot, other.GroupsGraceNotes (trkBar, other.m_endSlot)))
            innermost = &other;
    }
    return *innermost;
}

// A grace note in the range of a tuplet over other notes is not one of its
// members (it takes no part in their time).
bool CTuplet::GroupsGraceNotes (CTrkBar& trkBar, int endSlot) const
{
    CBarItem* head = nullptr;
    // One ordinary head in the range is enough to make this a tuplet of ordinary notes.
    while (trkBar.GetNextHead (head, GetItemSV()))
        if (head->m_slot >= m_slot && head->m_slot <= endSlot && ! IsGraceHead (*head))
            return false;
    // A range without heads also ends here, which does no harm because IsMember then finds nothing
    // to accept.
    return true;
}

// The slot range and the grace kind.
bool CTuplet::IsMember (const CBarItem& head, int endSlot, bool graceTuplet) const
{
    // Both ends of the range are inclusive. Staff and voice are not tested, so callers must walk
    // the heads of GetItemSV.
    return head.m_slot >= m_slot && head.m_slot <= endSlot && IsGraceHead (head) == graceTuplet;
}

// See the header (the steps of the side, end positions, slope and levelling).
void CTuplet::FitToNotes (int mode)
{
    CTrkBar* trkBar = gCurTrkBar;
    if (trkBar == nullptr || trkBar->GetItems() == nullptr)
        return;
    // These point straight into the track-bar's records and hold as long as no record is moved or
    // resized. The walk order matters too, since the front and back entries serve as the tuplet's
    // ends.
    std::vector<CBarItem*> members;
    int ups = 0;
    int downs = 0;
    bool beamed = false;
    bool beamFlag = false;
    int nesting = 0;
    const bool graceTuplet = GroupsGraceNotes (*trkBar, m_endSlot);
    CBarItem* cursor = nullptr;
    while (trkBar->GetNextItem (cursor, GetItemSV()))
    {
        if (cursor == this || cursor->m_slot < m_slot || cursor->m_slot > m_endSlot)
            continue;
        if (cursor->IsTuplet())
        {
            // Another tuplet starting inside the range is no member, but it makes this line keep
            // an extra distance through the vertical offsets set further down.
            nesting = NESTING_DISTANCE;
            continue;
        }
        if (! cursor->IsNoteOrRest() || IsGraceHead (*cursor) != graceTuplet)
            continue;
        members.push_back (cursor);
        if (cursor->IsNote())
        {
            const auto& note = static_cast<const CNote&> (*cursor);
            ++(note.StemIsUp() ? ups : downs);
            if (note.HasFlag (CRawHead::HAS_BEAM))
            {
                // When the members belong to beams of different directions, the last beamed note
                // decides.
                beamed = true;
                beamFlag = note.StemIsUp();
            }
        }
    }
    if (members.empty())
    {
        // Without members there is no side or position to compute, so the tuplet is marked deleted
        // and its other fields stay as they were.
        m_flags |= BAR_ITEM_DELETED;
        return;
    }

    bool above = false;
    switch (mode)
    {
        // KEEP_SIDE reads a height of 0 as above. AUTOMATIC goes to the side of most stems and
        // AGAINST_STEMS to the other: two stems up and one down give above and below respectively.
        // With equal counts, as with rests alone, AUTOMATIC chooses above and AGAINST_STEMS below.
        case KEEP_SIDE: above = m_height >= 0; break;
        case AUTOMATIC: above = CrossesStaff() || ups >= downs; break;
        case AGAINST_STEMS: above = ups < downs; break;
        case ABOVE_NOTES: above = true; break;
        default: above = false; break;
    }
    // Turning over changes the sign and keeps the size, so hooks adjusted by hand keep their
    // length: -120 becomes 120.
    if ((m_height >= 0) != above || m_height == 0)
        m_height = static_cast<std::int16_t> (above ? std::abs (m_height) : -std::abs (m_height));

    // The ends from the first and last members (a leading rest yields to a later note).
    const auto endPos = [above] (const CBarItem& item) {
        int pos = TupletMemberPos (item, above);
        if (item.IsNote())
        {
            // Where the line runs along the head side instead of the stem side, the end gets two
            // positions more room. Above a stem-down note whose outer position is 3 this gives 5.
            const bool up = static_cast<const CNote&> (item).StemIsUp();
            if (above && ! up)
                pos += 2;
            else if (! above && up)
                pos -= 2;
        }
        return pos;
    };
    // The end slope should follow notes where it can, so a leading rest is passed over. When all
    // members are rests, the first rest stays.
    const CBarItem* first = members.front();
    if (first->IsRest())
        for (const CBarItem* m : members)
            if (m->IsNote())
            {
                first = m;
                break;
            }
    int e = endPos (*first);
    int f = endPos (*members.back());

    const bool broken = (HasFlag (HAS_BRACKET) || HasFlag (FORCE_BRACKET)) && HasFlag (BREAK_IT);
    int d = 0;
    if (above)
    {
        // The distance from the notes is one position, or two when the line runs over an upward
        // beam or when a broken bracket lies over any upward stem.
        d = beamed && beamFlag ? 2 : 1;
        if (ups > 0 && broken)
            d = 2;
    }
    else
    {
        // Below, a beam takes three positions. The min lets a broken bracket ask for at least two
        // without reducing the beam's three.
        d = beamed && ! beamFlag ? -3 : -1;
        if (downs > 0 && broken)
            d = std::min (d, -2);
    }
    m_startSPos = static_cast<std::int16_t> (e + d);
    m_endSPos = static_cast<std::int16_t> (f + d);
    // Vertical offsets stored earlier, including dragged ones, are replaced by every fit. Negative
    // is upward, so the nesting distance leads away from the notes on either side.
    m_startVOffset = m_endVOffset = static_cast<std::int16_t> (nesting == 0 ? 0 : (above ? -nesting : nesting));

    if (HasFlag (HAS_BRACKET))
    {
        const bool firstUp = members.front()->IsNote() && static_cast<const CNote&> (*members.front()).StemIsUp();
        // The bracket is forced when it lies on the side away from the stems. Three stems up with
        // the tuplet below gives true, above gives false. With equal counts the first member
        // decides, and a leading rest counts as stem down.
        SetFlag (FORCE_BRACKET, ups == downs ? above != firstUp : above != (downs < ups));
    }

    // The slope: the line moves out until it clears every inner member.
    const int count = static_cast<int> (members.size());
    // Each offending member moves both ends by one, which keeps the slope. With a level line at 5
    // and one inner member at 8, three passes raise it to 8 and a fourth finds nothing to change.
    // Touching the member is enough, and the limit of 256 passes bounds the loop.
    for (int pass = 0; pass < 256; ++pass)
    {
        bool changed = false;
        for (int i = 1; i + 1 < count; ++i)
        {
            const CBarItem& m = *members[static_cast<std::size_t> (i)];
            const int span = m_endSlot - m_slot;
            // The height of the line at the member's slot, recomputed for each member because the
            // ends may just have moved. From 4 at slot 0 to 8 at slot 512, a member at slot 256
            // meets it at 6. A span of 0 would divide by zero, so the start position stands in.
            const int line = span == 0 ? m_startSPos
                                       : m_startSPos + static_cast<int> (static_cast<double> (m_endSPos - m_startSPos) * (m.m_slot - m_slot) / span);
            const int pos = TupletMemberPos (m, above);
            if (above && line < pos)
            {
                ++m_startSPos;
                ++m_endSPos;
                changed = true;
            }
            else if (! above && line > pos)
            {
                --m_startSPos;
                --m_endSPos;
                changed = true;
            }
        }
        if (! changed)
            break;
    }

    // Even positions from -4 to 4 are the five staff lines, and a level tuplet line there would
    // coincide with one. It moves one position outward into the space, such as from 2 to 3 above.
    if (gEngraver.tupletAvoidStaff == 0 && m_startSPos == m_endSPos && m_startSPos >= -4 && m_startSPos <= 4
        && (m_startSPos & 1) == 0)
    {
        m_startSPos = m_endSPos = static_cast<std::int16_t> (m_startSPos + (above ? 1 : -1));
    }

    const auto outerWithStem = [above] (const CBarItem& item) { return TupletMemberPos (item, above); };
    // A slope is kept only when the stems agree and both ends are notes of different outer
    // positions; otherwise it would suggest a direction the group does not have.
    const bool level = (ups > 0 && downs > 0) || outerWithStem (*members.front()) == outerWithStem (*members.back())
                       || members.front()->IsRest() || members.back()->IsRest();
    if (level && ! CrossesStaff())
    {
        // The end further out is taken for both, so levelling does not bring the line closer to
        // the notes: 6 and 9 above become 9 and 9.
        const int pos = above ? std::max<int> (m_startSPos, m_endSPos) : std::min<int> (m_startSPos, m_endSPos);
        m_startSPos = m_endSPos = static_cast<std::int16_t> (pos);
    }
    if (gEngraver.tupletAvoidStaff != 0)
    {
        if (above)
        {
            // Each end is limited by itself, so part of a slope can remain: 5 and 9 become 7 and
            // 9. It comes after the levelling, which could otherwise leave a line inside the
            // staff.
            m_startSPos = static_cast<std::int16_t> (std::max (7, static_cast<int> (m_startSPos)));
            m_endSPos = static_cast<std::int16_t> (std::max (7, static_cast<int> (m_endSPos)));
        }
        else
        {
            m_startSPos = static_cast<std::int16_t> (std::min (-7, static_cast<int> (m_startSPos)));
            m_endSPos = static_cast<std::int16_t> (std::min (-7, static_cast<int> (m_endSPos)));
        }
    }
}

// Any head of the range other than the note.
bool CTuplet::WouldBeEmptyWithout (CTrkBar& trkBar, const CBarItem& note)
{
    // The kind is judged with the note still present. If the one ordinary note goes and grace
    // notes remain, those are not members and the answer is true.
    const bool graceTuplet = GroupsGraceNotes (trkBar, m_endSlot);
    CBarItem* head = nullptr;
    // The note is recognised by its address, so it must be the record in this track-bar and not a
    // copy.
    while (trkBar.GetNextHead (head, GetItemSV()))
        if (head != &note && IsMember (*head, m_endSlot, graceTuplet))
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Shape.

// Stored, automatic and (in a part) child offsets.
void CTuplet::GetTupletOffsets (int& startH, int& startV, int& endH, int& endV) const
{
    // The child offsets are added to the stored ones, so a part follows later changes in the main
    // score. The child height works differently: in GetShapePoints it replaces the stored height.
    const bool part = InPartScore();
    startH = m_startHOffset + m_autoHOffset + (part ? m_childOffsets[CHILD_START_H] : 0);
    startV = m_startVOffset + m_autoVOffset + (part ? m_childOffsets[CHILD_START_V] : 0);
    endH = m_endHOffset + m_autoHOffset + (part ? m_childOffsets[CHILD_END_H] : 0);
    endV = m_endVOffset + m_autoVOffset + (part ? m_childOffsets[CHILD_END_V] : 0);
}

// P0 left hook end, P1 start, P2 end, P3 right hook end, P4 the number.
int CTuplet::GetShapePoints (juce::Point<int>* p, int capacity)
{
    const CStaff* staff = gCurStaff;
    // Callers compare the answer with 5 and leave the points unused when it is 0.
    if (capacity < 5 || staff == nullptr)
        return 0;
    const int row = GetStaff();
    const auto S = [staff, row] (int v) { return staff->ScaleFont (v, row); };
    CTieType::GetEndPoints (p[1], p[2]);
    int h = m_height;
    // A child height of 0 means that the part has none of its own, so the stored height applies.
    if (InPartScore() && m_childOffsets[CHILD_HEIGHT] != 0)
        h = m_childOffsets[CHILD_HEIGHT];
    const int m = S (h);
    // View coordinates grow downward, so a positive height takes the hooks down to notes below the
    // line, and a negative one takes them up.
    p[0] = { p[1].x, p[1].y + m };
    p[3] = { p[2].x, p[2].y + m };
    p[4].x = p[1].x + (p[2].x - p[1].x) / 2;
    if (m_numberHOffset != 0)
        p[4].x += ScaledSixteenths (*staff, static_cast<float> (m_numberHOffset), 0, false);
    const bool slur = HasFlag (HAS_SLUR);
    if (slur)
    {
        // For a curve, P0 and P3 are its ends and P1 and P2 become its control points: pushed out
        // by the height on the far side of the line, and drawn in by a quarter of the width. With
        // ends at x 100 and 500 they lie at 200 and 400. The number's x was taken before and stays
        // in the middle.
        p[1].y -= m;
        p[2].y -= m;
        const int quarter = (p[2].x - p[1].x) / 4;
        p[1].x += quarter;
        p[2].x -= quarter;
    }
    // The number follows the slope of the line at its own x, also after being moved sideways.
    // Equal x values would divide by zero, so one end's height is used instead.
    if (p[1].x == p[2].x)
        p[4].y = p[4].x == p[1].x ? p[1].y : p[2].y;
    else
        p[4].y = static_cast<int> (p[1].y + static_cast<double> (p[2].y - p[1].y) * (p[4].x - p[1].x) / (p[2].x - p[1].x));
    const bool above = IsAbove();
    if (! slur && ! HasFlag (HAS_BRACKET) && ! HasFlag (FORCE_BRACKET))
    {
        if (above)
        {
            p[4].y += S (85);
            p[4].x += S (50);
        }
        else
            p[4].y += S (14);
    }
    else
    {
        // The control points lie further out than the curve they shape, so the number comes back
        // toward the notes.
        if (slur)
            p[4].y += above ? S (50) : -S (50);
        // A number in a gap is lowered to stand across the line; without a gap it is set off
        // outward, upward above the notes and downward below them.
        if (HasFlag (BREAK_IT))
            p[4].y += S (75);
        else if (above)
            p[4].y -= S (25);
        else
            p[4].y += S (175);
    }
    p[4].y += S (m_numberVOffset);
    return 5;
}

// The tuplet digits.
juce::String CTuplet::GetNumberText() const
{
    juce::String text;
    AppendTupletNumber (text, m_tupletTop);
    if (HasFlag (SHOW_SECOND))
    {
        text += juce::String::charToString (COLON);
        AppendTupletNumber (text, m_tupletBot);
    }
    return text;
}

// Curve or bracket, then the number (its area cleared for a broken bracket).
void CTuplet::DrawShape (const juce::Point<int>* p, int count)
{
    const CStaff* staff = gCurStaff;
    if (count < 5 || staff == nullptr)
        return;
    const int row = GetStaff();
    const int fs = static_cast<int> (staff->GetFontSize (row));
    // On screen, a part's tuplet with any child offset of its own is coloured; printing leaves the
    // colour unchanged.
    if (InPartScore() && ! gPrinting)
        for (const std::int16_t child : m_childOffsets)
            if (child != 0)
            {
                gArtist->SetColour (juce::Colour (PART_OFFSET_COLOUR));
                break;
            }
    gTextAnchorX = gAnchorIsStart ? p[0].x : p[2].x;
    gTextAnchorY = gAnchorIsStart ? p[0].y : p[2].y;
    const float groove = gGrooveSet ? 1.3f : 1.0f;
    // The curve takes precedence when both the slur and the bracket flag are set.
    if (HasFlag (HAS_SLUR))
    {
        TCurve curve = CurveOf (p);
        gArtist->DrawCurve (curve, 1.5f * staff->PageToViewScaled (gEngraver.slurThickness, row) * groove, 1.0f, 0);
    }
    else if (HasFlag (HAS_BRACKET) || HasFlag (FORCE_BRACKET))
    {
        // A thickness of 0 in the settings counts as not set and is replaced by 12.
        const int thickness = gEngraver.tupletThickness != 0 ? gEngraver.tupletThickness : 12;
        const float t = staff->PageToViewScaled (thickness, row) * groove;
        const auto f = [] (int v) { return static_cast<float> (v); };
        gArtist->DrawThickLine (f (p[0].x), f (p[0].y), f (p[0].x), f (p[1].y), t);
        // The line runs half its thickness past the right end so that it closes the corner with
        // the hook.
        gArtist->DrawThickLine (f (p[1].x), f (p[1].y), f (p[2].x) + t / 2.0f, f (p[2].y), t);
        gArtist->DrawThickLine (f (p[2].x), f (p[2].y), f (p[2].x), f (p[3].y), t);
    }
    // A tuplet without a number still has its bracket or curve drawn above.
    if (m_tupletTop == 0)
        return;
    const juce::String text = GetNumberText();
    gArtist->PushFont();
    gArtist->SetMusicFont (staff->GetMusicFontSize (row), 0);
    // The area is cleared after the line and before the text, which produces the gap. In the other
    // order the number would be wiped out.
    if (HasFlag (BREAK_IT) || HasFlag (FORCE_BRACKET))
    {
        const int width = gArtist->GetStringWidth (text) + fs / 2;
        const int bottom = p[4].y + fs / 8;
        // The min keeps the height from going negative if the scaled text height were to come out
        // below the baseline margin.
        const int top = std::min (bottom, p[4].y - staff->ScaleFont (100, row) - fs / 2);
        const int left = p[4].x - (width + 1) / 2;
        gArtist->FillPatternRect (CRect { left, top, width, bottom - top });
    }
    gArtist->TextCentred (static_cast<float> (p[4].x), static_cast<float> (p[4].y), text);
    gArtist->PopFont();
}

// The handle in gHitPart moves (child offsets in a part score).
void CTuplet::DragBy (int dH, int dV)
{
    const bool part = InPartScore();
    const TOffsetFields f = OffsetFields (part ? m_childOffsets : nullptr);
    // References let the cases below serve both scores: they write either the stored fields or the
    // part's own.
    std::int16_t& height = part ? m_childOffsets[CHILD_HEIGHT] : m_height;
    switch (gHitPart)
    {
        case 0:
            // A hook end moves sideways with its end of the line and vertically through the
            // height. Dragging it across the line changes the sign and with it the side: 100 moved
            // by -150 gives -50, which is below.
            AddToTupletField (f.startH, dH);
            AddToTupletField (height, dV);
            break;
        case 1:
            AddToTupletField (f.startH, dH);
            AddToTupletField (f.startV, dV);
            break;
        case 2:
            AddToTupletField (f.endH, dH);
            AddToTupletField (f.endV, dV);
            break;
        case 3:
            AddToTupletField (f.endH, dH);
            AddToTupletField (height, dV);
            break;
        case NUMBER_HANDLE:
            // There is no child offset for the number, so in a part score dragging it changes
            // nothing.
            if (! part)
            {
                AddToTupletField (m_numberHOffset, dH);
                AddToTupletField (m_numberVOffset, dV);
            }
            break;
        case WHOLE_ITEM_PART:
            // Both ends move alike, so slope and length stay; the hooks follow because their
            // points are derived from the line's ends.
            AddToTupletField (f.startH, dH);
            AddToTupletField (f.endH, dH);
            AddToTupletField (f.startV, dV);
            AddToTupletField (f.endV, dV);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------
// The marked-item pass.

// ---------------------------------------------------------------------------
// Dispatched operations.

// The command router edits the tuplet.
void CTuplet::Ops::EditAction (CTuplet&)
{
    if (gItemLinks.doCommand != nullptr)
        gItemLinks.doCommand (EDIT_TUPLET_COMMAND);
}

// The shared rectangle, widened to the number.
void CTuplet::Ops::GetBounds (const CTuplet& self, juce::Rectangle<int>& bounds)
{
    CTieType::Ops::GetBounds (self, bounds);
    juce::Point<int> p[5];
    const CStaff* staff = gCurStaff;
    // Without a number or a current staff the shared rectangle is already the answer. The cast is
    // needed because GetShapePoints is not const.
    if (self.m_tupletTop == 0 || staff == nullptr || const_cast<CTuplet&> (self).GetShapePoints (p, 5) < 5)
        return;
    const int fs = static_cast<int> (staff->GetFontSize (self.GetStaff()));
    // The room for the digits is taken on the outer side: one and a half font sizes upward above
    // the notes, one font size downward below them.
    const int far = self.IsAbove() ? p[4].y - fs * 3 / 2 : p[4].y + fs;
    const int top = std::min ({ bounds.getY(), p[4].y, far });
    const int bottom = std::max ({ bounds.getBottom(), p[4].y, far });
    bounds = { bounds.getX(), top, bounds.getWidth(), bottom - top };
}

// The handles and the number's box, then the bracket or curve itself.
bool CTuplet::Ops::HitTestPart (CTuplet& self, juce::Point<int> q)
{
    juce::Rectangle<int> box;
    GetBounds (self, box);
    // The box sorts out distant points cheaply, but a selected tuplet is tested further because
    // its handles can lie outside the box.
    if (! box.contains (q) && ! self.IsSelected())
        return false;
    juce::Point<int> p[5];
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || self.GetShapePoints (p, 5) < 5)
        return false;
    const int fs = static_cast<int> (staff->GetFontSize (self.GetStaff()));
    // The tolerance grows with the scale up to 6 pixels, so that neighbouring handles stay apart
    // at large sizes.
    const int tolerance = std::min (static_cast<int> (self.ScaleLength (3.0f)), 6);
    for (int i = 0; i < 5; ++i)
    {
        // The number can be caught anywhere in a box one font size wide and high that stands on
        // its point. It comes last in the loop, so a line or hook handle beneath it wins.
        const bool inNumber = i == NUMBER_HANDLE && std::abs (q.x - p[4].x) <= fs / 2 && q.y >= p[4].y - fs && q.y <= p[4].y;
        if (inNumber || (std::abs (q.x - p[i].x) <= tolerance && std::abs (q.y - p[i].y) <= tolerance))
        {
            gHitPart = i;
            return true;
        }
    }
    if (q.x < p[0].x || q.x > p[3].x)
        return false;
    const auto nearSegment = [q] (juce::Point<int> a, juce::Point<int> b) {
        if (q.x < std::min (a.x, b.x) || q.x > std::max (a.x, b.x))
            return false;
        // The ternary keeps a vertical segment from dividing by zero.
        const int y = a.x == b.x ? a.y : a.y + (b.y - a.y) * (q.x - a.x) / (b.x - a.x);
        return std::abs (q.y - y) <= 1;
    };
    const bool onLine = self.HasFlag (HAS_SLUR) ? CurveNear (p, 10, q, 0, 1) : self.HasFlag (HAS_BRACKET) && nearSegment (p[1], p[2]);
    // A hit on the line between the handles moves the whole tuplet in DragBy.
    if (onLine)
        gHitPart = WHOLE_ITEM_PART;
    return onLine;
}

// The step's offsets.
void CTuplet::Ops::MoveTo (CTuplet& self, const TDragInfo& step) { self.DragBy (step.unitDelta[0], step.unitDelta[1]); }

// The members lose the tuplet (their beams are laid out again), then the
// staff and voice are refitted.
void CTuplet::Ops::Delete (CTuplet& self)
{
    CTrkBar* trkBar = gCurTrkBar;
    if (trkBar != nullptr && trkBar->GetItems() != nullptr)
    {
        trkBar->LinkChain();
        // A nested tuplet keeps its own members until its end slot is passed.
        int innerEnd = -1;
        CBarItem* cursor = nullptr;
        while (trkBar->GetNextItem (cursor, self.GetItemSV()))
        {
            if (cursor == &self || cursor->m_slot < self.m_slot || cursor->m_slot > self.m_endSlot)
                continue;
            // Heads up to the nested end slot belong to the inner tuplet and keep their ratio.
            // With a nested tuplet ending at slot 400, clearing goes on with heads behind 400. The
            // max covers several nested tuplets with different ends.
            if (cursor->IsTuplet())
            {
                innerEnd = std::max (innerEnd, static_cast<int> (cursor->GetEndSlot()));
                continue;
            }
            if (! cursor->IsNoteOrRest() || cursor->m_slot <= innerEnd)
                continue;
            auto& head = static_cast<CRawHead&> (*cursor);
            // The beam is found through the head, so it is marked while the head's records are
            // still as they were.
            if (head.HasFlag (CRawHead::HAS_BEAM))
                if (CBarItem* beam = CTrkBarSearch (*trkBar).FindBeam (*cursor))
                    beam->SetNeedsUpdate (true);
            head.SetRhythmFlag (CRawHead::HAS_TUPLET, false);
            head.m_tupletTop = head.m_tupletBot = 0;
        }
    }
    // Marking comes before the refit, since InnermostOver passes over deleted tuplets and would
    // otherwise still hand out this one's ratio.
    self.MarkDeleted();
    if (trkBar != nullptr)
        CTrkBarRepair::RefitMarkedTuplets (*trkBar, self.GetSVCode(), -1);
}

// Refitted on its side (keep) or turned to the other.
void CTuplet::Ops::Flip (CTuplet& self, bool keep)
{
    // A height of 0 turns to above here, like a negative one.
    self.FitToNotes (keep ? KEEP_SIDE : (self.m_height > 0 ? BELOW_NOTES : ABOVE_NOTES));
    if (InPartScore())
    {
        // The fit changes the stored height alone, and a child height left on the old side would
        // override it in GetShapePoints. So it takes the new height before the main score is
        // synchronised.
        self.m_childOffsets[CHILD_HEIGHT] = self.m_height;
        self.SyncToMainScore();
    }
}

// The main score's tuplet takes the part's adjustments.
void CTuplet::Ops::SyncFromPart (CTuplet& self, const CBarItem& partItem)
{
    self.CopyChildOffset (&static_cast<const CTuplet&> (partItem));
}

// Five child offsets from another tuplet, or none.
void CTuplet::CopyChildOffset (const CTuplet* other)
{
    // A null source clears the offsets, which puts the part back on the main score's shape.
    for (int i = 0; i < NUM_CHILD_OFFSETS; ++i)
        m_childOffsets[i] = other != nullptr ? other->m_childOffsets[i] : static_cast<std::int16_t> (0);
}

// The child height on the other side turns the tuplet over.
void CTuplet::ResetPartFlip()
{
    const int child = m_childOffsets[CHILD_HEIGHT];
    // A child height of 0 passes neither test, so a part without its own height leaves the tuplet
    // as it is.
    if ((child > 0 && m_height < 0) || (child < 0 && m_height > 0))
    {
        m_childOffsets[CHILD_HEIGHT] = static_cast<std::int16_t> (-child);
        Flip (false);
    }
}

// The hooks' signed height.
int CTuplet::Ops::GetHeight (const CTuplet& self) { return self.m_height; }
// Stores the hooks' signed height.
void CTuplet::Ops::SetHeight (CTuplet& self, int value) { self.m_height = static_cast<std::int16_t> (value); }

// The collision offsets cleared.
void CTuplet::Ops::ClearRepel (CTuplet& self) { self.m_autoHOffset = self.m_autoVOffset = 0; }

// The collision offsets grow.
void CTuplet::Ops::Repel (CTuplet& self, int dx, int dy)
{
    // Repeated pushes add up until ClearRepel. GetTupletOffsets adds these offsets to both ends,
    // so the tuplet shifts without changing its slope.
    AddToTupletField (self.m_autoHOffset, dx);
    AddToTupletField (self.m_autoVOffset, dy);
}

// Header, block, flags, height, numbers, number offsets, child offsets.
void CTuplet::Ops::WriteXml (const CTuplet& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    // A record shorter than RECORD_LENGTH does not hold all of the tuplet's fields, so nothing
    // beyond the header is read from it.
    if (self.m_length < RECORD_LENGTH)
        return;
    self.WriteBlockXml (element);
    // Bits that are off are left out of the file; ReadXml takes a missing flag as false, so both
    // directions agree.
    for (const auto& [name, bit] : TUPLET_FLAG_NAMES)
        if (self.HasFlag (bit))
            CXmlAttr::SetInt (element, name, 1);
    CXmlAttr::SetInt (element, "height", self.m_height);
    CXmlAttr::SetInt (element, "tupletTop", self.m_tupletTop);
    CXmlAttr::SetInt (element, "tupletBot", self.m_tupletBot);
    // Leaving out a zero offset loses nothing because the reader fills in 0.
    if (self.m_numberHOffset != 0)
        CXmlAttr::SetInt (element, "numberHOffset", self.m_numberHOffset);
    if (self.m_numberVOffset != 0)
        CXmlAttr::SetInt (element, "numberVOffset", self.m_numberVOffset);
    SetShortListAttribute (element, "childOffsets", self.m_childOffsets, NUM_CHILD_OFFSETS);
}

// The flags false and the numbers 0 when missing; five child offsets.
void CTuplet::Ops::ReadXml (CTuplet& self, const juce::XmlElement& element)
{
    if (! self.BeginReadXml (element, RECORD_LENGTH))
        return;
    // Every named bit is assigned, on or off, so nothing from the record's earlier contents
    // survives.
    for (const auto& [name, bit] : TUPLET_FLAG_NAMES)
        self.SetFlag (bit, CXmlAttr::GetBool (element, name, false));
    self.m_height = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "height", 0));
    self.m_tupletTop = static_cast<std::uint8_t> (CXmlAttr::GetInt (element, "tupletTop", 0));
    self.m_tupletBot = static_cast<std::uint8_t> (CXmlAttr::GetInt (element, "tupletBot", 0));
    self.m_numberHOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "numberHOffset", 0));
    self.m_numberVOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "numberVOffset", 0));
    // The list starts as zeros so that entries the attribute does not supply are 0 instead of
    // undefined.
    std::int16_t child[NUM_CHILD_OFFSETS] = {};
    GetShortListAttribute (element, "childOffsets", child, NUM_CHILD_OFFSETS);
    std::memcpy (self.m_childOffsets, child, sizeof (child));
}

// The line part of an old record, then the tuplet's own: the flag byte from
// its top bit down, the height and the number's offsets in the old unit.
// The old number stood elsewhere against its bracket or curve: a bare
// number 50 units further from the notes, a bracket or curve without a
// break 87 up or 84 down; a broken one is already right.
void CTuplet::Ops::SwapMacFields (CTuplet& self, int fileVersion, int capacity)
{
    CTieType::Ops::SwapMacFields (self, fileVersion, capacity);
    // The conversion must stay within both the record's own length and the bytes available, so the
    // smaller one counts.
    const int limit = std::min<int> (self.m_length, capacity);
    constexpr int OLD_FIELDS_END = 50;   // behind the number's offsets
    if (self.IsMarkedDeleted() || limit < OLD_FIELDS_END)
        return;
    // The widths add up to 8 and so cover the whole byte; the last three bits are moved as one
    // group.
    self.m_tupletFlags = CBinStream::ReorderBitFields (self.m_tupletFlags, { 1, 1, 1, 1, 1, 3 });
    RescaleRecordShorts (self, TieTypeField::TUPLET_HEIGHT, 1, limit);
    // Two shorts are converted from the horizontal offset on, so the vertical offset has to stay
    // directly behind it in the record.
    RescaleRecordShorts (self, RecordPosition (self, &self.m_numberHOffset), 2, limit);
    // The sign is read after the height has been converted, since the raw value of the old record
    // need not show the side.
    const bool above = self.m_height >= 0;
    int shift = 0;
    if (! self.HasFlag (HAS_BRACKET) && ! self.HasFlag (HAS_SLUR))
        shift = above ? -50 : 50;
    else if (! self.HasFlag (BREAK_IT))
        shift = above ? 87 : -84;
    // The shift is in the present unit and is therefore added after the rescaling. A bare number
    // below the notes with a converted offset of 10 ends at 60.
    self.m_numberVOffset = static_cast<std::int16_t> (self.m_numberVOffset + shift);
}
