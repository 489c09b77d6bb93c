/*
 * Creates tie records for the heads of a note, turns each record's slots and offsets into a
 * three-point arc, and carries out the edits made to it. Drawing and hit testing share one path:
 * GetEndPoints places the two ends, GetShapePoints adds notehead width and height, and DrawShape
 * or IntersectsRect uses the resulting points. The geometry reads the current staff and track-bar
 * from globals, so the chain must be linked to the tie's own bar first. Flip and Delete link
 * another bar for a moment when a tied note lies there, then link the starting bar again. The
 * tie-in and tie-out marks live in the note heads, so edits here must keep both sides in step.
 */
#include "items/CTie.h"

#include "model/items/XmlListAttributes.h"
#include "model/items/OldRecordReading.h"
#include "model/items/CTrkBar.h"
#include "notation/CTrkBarKeys.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CXmlAttr.h"
#include "model/items/TDragInfo.h"
#include "model/items/CurrentChain.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/BeamLayout.h"
#include "notation/CNote.h"
#include "music/NoteGlyphTable.h"
#include "prefs/TEngraverSettings.h"
#include "render/CArtist.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    // The width of the black notehead at the staff's music size.
    int NoteheadWidth (const CStaff& staff)
    {
        // Measuring needs the music font, so the push and pop around it give the caller its own
        // font back.
        gArtist->PushFont();
        const float size = staff.GetMusicFontSize (0);
        gArtist->SetMusicFont (size, 0);
        const int width = static_cast<int> (gArtist->GetGlyphWidthAt (size, GLYPH_BLACK_NOTEHEAD));
        gArtist->PopFont();
        return width;
    }
}

// ---------------------------------------------------------------------------
// Making ties.

// Header, ends, side and height of a new tie.
void CTie::FillIn (int noteStaff, int headStaff, int clock, int startSlot, int endSlot, int sPos, int voice,
                   bool crossesBar, bool aboveNote, bool smallTie)
{
    m_type = TIE_OBJ;
    IBarItem (voice, clock, startSlot);
    SetStaff (noteStaff);
    m_style = STYLE_SOLID;
    m_penWidth = 0;
    m_endSlot = static_cast<std::int16_t> (endSlot);
    SetStartStaffBits (headStaff);
    SetEndStaffBits (headStaff);
    m_startSPos = m_endSPos = static_cast<std::int16_t> (sPos);
    // The end bar is written only for a crossing tie; a caller has to hand in a zeroed record for
    // a tie that stays in its measure.
    if (crossesBar)
        m_endBar = 1;
    SetAbove (aboveNote);
    const int height = smallTie ? SMALL_HEIGHT : HEIGHT;
    // The sign of the height carries the side: 100 above becomes -100 below, and the geometry
    // later tests this sign.
    m_height = static_cast<std::int16_t> (aboveNote ? height : -height);
    m_startVOffset = m_endVOffset = 0;
}

// One record per visible (or selected) head, its side from the voices, the
// stem and the chord's shape.
bool CTie::CreateTiesForNote (CRawNote& note, bool sameBar, int endSlot, int voiceCount,
                              std::vector<std::uint8_t>& out, bool onlySelected)
{
    const int n = note.m_numParts;
    const bool up = note.StemIsUp();
    const bool rhythmic = note.HasFlag (CRawHead::RHYTHMIC);
    const int index = note.GetValueIndex();
    const int dots = note.GetNumDots();
    bool anyRight = false;
    // These start at opposite extremes so that the first visible head replaces both. The scan
    // includes unselected heads, so a tie made for one selected head gets the side it would have
    // in the full chord.
    int lowest = 127;
    int highest = -1;
    for (int k = 0; k < n; ++k)
        if (const THeadPart* h = note.GetPart (k); h != nullptr && ! h->IsHidden())
        {
            anyRight = anyRight || h->GetHOffset() == 1;
            lowest = std::min (lowest, static_cast<int> (h->m_pitch));
            highest = std::max (highest, static_cast<int> (h->m_pitch));
        }
    int visible = 0;
    for (int k = 0; k < n; ++k)
        if (const THeadPart* h = note.GetPart (k); h != nullptr && ! h->IsHidden())
            ++visible;

    // Once a side shift turns a middle head, the later middle heads follow.
    int middleSide = 0;   // 0 none yet, 1 above, -1 below
    // Part order matters in this loop, because a middle head that changes side decides for the
    // middle heads after it.
    for (int k = 0; k < n; ++k)
    {
        THeadPart* h = note.GetPart (k);
        if (h == nullptr || h->IsHidden() || (onlySelected && ! h->IsSelected()))
            continue;
        bool above = false;
        // The first matching case wins. A lone head in a single voice goes opposite the stem, so
        // stem up gives a tie below; with more voices only voices 0 and 4 go above. In a chord the
        // highest pitch is tested before the lowest, so two visible heads of equal pitch both go
        // above.
        if (rhythmic)
            above = ! up;
        else if (visible <= 1)
            above = voiceCount <= 1 ? ! up : (note.GetVoice() == 0 || note.GetVoice() == 4);
        else if (h->m_pitch == highest)
            above = true;
        else if (h->m_pitch == lowest)
            above = false;
        else if (middleSide != 0)
            above = middleSide > 0;
        else
        {
            // A middle head goes by its staff position, where 0 counts as below. A head shifted
            // left cannot keep a tie above, nor one shifted right a tie below; such a turn also
            // sets middleSide, and later middle heads then follow it without looking at their own
            // position.
            above = h->m_sPos > 0;
            if (above && h->GetHOffset() < 0)
            {
                above = false;
                middleSide = -1;
            }
            else if (! above && h->GetHOffset() == 1)
            {
                above = true;
                middleSide = 1;
            }
        }

        CTie tie {};
        tie.m_length = RECORD_LENGTH;
        // A value index above 4 selects the small height of 75 instead of 100.
        tie.FillIn (note.GetStaff(), h->GetStaff(), note.m_clock, note.m_slot, endSlot, h->m_sPos, note.GetVoice(),
                    ! sameBar, above, index > 4);
        tie.SetNeedsUpdate (true);
        tie.m_endBar = static_cast<std::int16_t> (sameBar ? 0 : 1);
        // One right-shifted visible head moves the start of every tie in the chord, which keeps
        // the starts in line. For example, a shifted head, value index 1 and two dots give 100 +
        // 50 + 25 + 100 = 275.
        int startH = anyRight ? 100 : 0;
        if (index <= 1)
            startH += 50;
        if (dots > 0)
            startH += 25 + 50 * dots;
        tie.m_startHOffset = static_cast<std::int16_t> (startH);
        // Only a head shifted left moves the end: an offset of -1 gives -100, while 0 or 1 gives
        // 0.
        tie.m_endHOffset = static_cast<std::int16_t> (h->GetHOffset() < 0 ? 100 * h->GetHOffset() : 0);
        tie.SetPitch (h->m_pitch);
        tie.SetIsRhythmic (rhythmic && (h->GetHeadType() == 2 || h->GetHeadType() == 3));
        // The record is appended as raw bytes, which works because the type is trivially copyable
        // and its size is asserted to equal RECORD_LENGTH.
        const auto* bytes = reinterpret_cast<const std::uint8_t*> (&tie);
        out.insert (out.end(), bytes, bytes + RECORD_LENGTH);
    }
    // The selection is cleared only after the loop above has read it, and on hidden heads too.
    if (onlySelected)
        for (int k = 0; k < n; ++k)
            if (THeadPart* h = note.GetPart (k))
                h->SetSelected (false);
    // The answer is true even when no head qualified; out is then unchanged, so its size tells
    // whether ties were made.
    return true;
}

// ---------------------------------------------------------------------------
// Geometry.

// The engraver's tie offsets pull both ends in; one height for both ends.
void CTie::GetEndPoints (juce::Point<int>& start, juce::Point<int>& end)
{
    const CStaff* staff = BeginEndPoints (start, end);
    if (staff == nullptr)
        return;
    int startH = m_startHOffset;
    int startV = m_startVOffset;
    int endH = m_endHOffset;
    // The child end V is not added, since both ends share the start's vertical offset.
    if (InPartScore())
    {
        startH += m_childOffsets[CHILD_START_H];
        startV += m_childOffsets[CHILD_START_V];
        endH += m_childOffsets[CHILD_END_H];
    }
    const int row = GetStartStaffBits();
    const int xOffset = gEngraver.tieXOffset;

    start.x = ChainSlotToX (m_slot);
    // Offsets count in sixteenths, hence the factor 0.0625: a scaled value of 100 moves the point
    // by 6 after the fraction is cut. A negative start slot means the left edge, where the
    // engraver's offset does not apply.
    const int h = m_slot >= 0 ? startH + xOffset : startH;
    if (h != 0)
        start.x += static_cast<int> (staff->Scale (static_cast<float> (h), row) * 0.0625f);

    int endOffset = endH;
    if (m_slot < 0)
    {
        // Arriving from the left edge: the first note of the measure takes the tie in.
        if (CTrkBar* trkBar = gCurTrkBar; trkBar != nullptr && trkBar->GetItems() != nullptr)
        {
            CBarItem* cursor = nullptr;
            // This pass changes the model while measuring: it can set a head's tie-in mark and
            // this tie's end slot. It has to come before end.x is computed, which uses that slot.
            while (trkBar->GetNextNote (cursor, GetItemSV()))
            {
                // Only notes at clock 0 can receive a tie that comes in over the left edge.
                if (cursor->m_clock != 0)
                    continue;
                auto& note = static_cast<CRawNote&> (*cursor);
                // A note that already has a tie in keeps its marks; otherwise the first part with
                // the same staff position and pitch is marked.
                if (! note.HasTieIn())
                    for (int k = 0; k < note.m_numParts; ++k)
                        if (THeadPart* p = note.GetPart (k); p->m_sPos == m_startSPos && p->m_pitch == GetPitch())
                        {
                            p->SetLinkBits (THeadPart::TIE_IN, true);
                            break;
                        }
                if (note.HasTieIn())
                    m_endSlot = note.m_slot;
            }
        }
    }
    else
        endOffset -= xOffset;

    end.x = ChainBarSlotToX (m_endBar, m_endSlot);
    if (endOffset != 0)
        end.x += static_cast<int> (staff->Scale (static_cast<float> (endOffset), row) * 0.0625f);
    // The engraver's vertical offset changes sign with the side, so one setting serves ties above
    // and below alike.
    const int yOffset = IsAbove() ? startV - gEngraver.tieYOffset : startV + gEngraver.tieYOffset;
    start.y = end.y = staff->PosToY (GetSPos (false), row, yOffset);
}

// Start, middle and end of the arc (see the header).
int CTie::GetShapePoints (juce::Point<int>* points, int capacity)
{
    const CStaff* staff = gCurStaff;
    if (capacity < 3 || staff == nullptr)
        return 0;
    // A font unit of 0 (a tiny zoom) would divide by zero below.
    const int f = std::max (1, static_cast<int> (staff->GetFontSize (0)));
    juce::Point<int> p0;
    juce::Point<int> end;
    GetEndPoints (p0, end);
    // The part's adjustment is added to the height here, but the side tests below use m_height
    // alone, so an adjustment does not switch sides.
    int h = m_height;
    if (InPartScore() && m_childOffsets[CHILD_HEIGHT] != 0)
        h += m_childOffsets[CHILD_HEIGHT];
    const int w = end.x - p0.x;
    // Long ties get extra curvature, about 25/8 of the width in font units. With f = 8 and w = 200
    // the limit is 96 and e = 5031 / 64 = 78, so a height of 100 becomes 178 and -100 becomes
    // -178.
    if (w > 12 * f)
    {
        const int e = (25 * w + 4 * f - 1) / (8 * f);
        h = h >= 0 ? h + e : h - e;
    }
    if (IsRhythmic())
    {
        // Rhythmic ties above rise by half a font unit and start a full unit further right; those
        // below keep their height and are pulled in by half a unit at each end.
        const int half = f / 2;
        if (m_height > 0)
        {
            p0.y -= half;
            end.y -= half;
            p0.x += f;
        }
        else
        {
            p0.x += half;
            end.x -= half;
        }
    }
    // The start was placed at the slot itself; adding the notehead's width makes the arc begin
    // past the head. The width test above was made before this shift.
    p0.x += NoteheadWidth (*staff);
    juce::Point<int> p2 = end;
    // Keeps the arc at least 4 units wide by spreading both ends equally. A width of 1 gives steps
    // = 2 and a final width of 5; a width of 2 gives steps = 1 and exactly 4.
    if (p2.x - p0.x < 4)
    {
        const int steps = (4 - (p2.x - p0.x) + 1) / 2;
        p2.x += steps;
        p0.x -= steps;
    }
    const int row = GetStaff();
    juce::Point<int> p1;
    p1.x = p0.x + (p2.x - p0.x) / 2;
    // Both ends share one y at this point, so measuring from the end is the same as measuring from
    // the start. A positive height lowers y, which puts the middle above the ends.
    p1.y = end.y - ScaledSixteenths (*staff, static_cast<float> (h), row, true);
    p1.y -= ScaledSixteenths (*staff, 16.0f, row, true);
    if (m_height > 0)
    {
        p0.y -= 1;
        p2.y -= 1;
    }
    points[0] = p0;
    points[1] = p1;
    points[2] = p2;
    return 3;
}

// The arc with the engraver's thickness and a dash length for dotted ties.
void CTie::DrawShape (const juce::Point<int>* points, int count)
{
    const CStaff* staff = gCurStaff;
    if (count < 3 || staff == nullptr)
        return;
    // The colour marks a tie adjusted in the part, on screen only; printing keeps the colour
    // already set.
    if (InPartScore() && ! gPrinting && HasChildOffsets())
        gArtist->SetColour (juce::Colour (PART_OFFSET_COLOUR));
    // A thickness of 0 is replaced in the shared settings themselves, so later ties find 16 there
    // as well.
    if (gEngraver.tieThickness == 0)
        gEngraver.tieThickness = 16;
    const float thickness = staff->PageToViewScaled (gEngraver.tieThickness, GetStaff());
    // The screen dash follows the zoom in whole numbers: zoom 100 gives 12500 / 1600 = 7. A staff
    // scale of 50 makes that 3.5 and a point size of 12 makes it 1.75; anything below 1 is raised
    // to 1.
    float dash = gPrinting ? 25.0f : static_cast<float> ((gChainView.zoom + 25) * 100 / 1600);
    const int pct = staff->GetScale();
    if (pct != 0 && pct != 100)
        dash = dash * static_cast<float> (pct) / 100.0f;
    if (staff->GetPointSize() != 24 && staff->GetPointSize() > 0)
        dash = dash * static_cast<float> (staff->GetPointSize()) / 24.0f;
    dash = std::max (1.0f, dash);
    TArc arc;
    arc.m_x0 = points[0].x;
    arc.m_y0 = points[0].y;
    arc.m_xc = points[1].x;
    arc.m_yc = points[1].y;
    arc.m_x3 = points[2].x;
    arc.m_y3 = points[2].y;
    gArtist->DrawArcCurve (arc, thickness, dash, m_style);
}

// ---------------------------------------------------------------------------
// Editing.

// The whole tie, its start, its middle (the height) or its end.
void CTie::DragBy (int dH, int dV, bool partScore)
{
    // The fields and the height must come from the same set, either the part's child offsets or
    // the tie's own values, so a drag in a part leaves the main values alone.
    const TOffsetFields f = OffsetFields (partScore ? m_childOffsets : nullptr);
    std::int16_t& height = partScore ? m_childOffsets[CHILD_HEIGHT] : m_height;
    const auto add = [] (std::int16_t& field, int delta) { field = static_cast<std::int16_t> (field + delta); };
    if (gHitPart == WHOLE_ITEM_PART)
    {
        // Only the start's vertical field is changed in any branch, because the end's is copied
        // from it at the bottom.
        add (f.startH, dH);
        add (f.endH, dH);
        add (f.startV, dV);
    }
    else if (gHitPart == 0)
    {
        add (f.startH, dH);
        add (f.startV, dV);
    }
    else if (gHitPart == MIDDLE_HANDLE)
        add (height, -dV);
    else
    {
        // Any handle other than the whole item, 0 or the middle is taken as the end. Its vertical
        // movement goes into the start field and so moves both ends.
        add (f.endH, dH);
        add (f.startV, dV);
    }
    // Both sets are levelled whichever one was dragged, which keeps the two ends at one height.
    m_endVOffset = m_startVOffset;
    m_childOffsets[CHILD_END_V] = m_childOffsets[CHILD_START_V];
}

// Five child offsets from another tie, or none.
void CTie::CopyChildOffset (const CTie* other)
{
    for (int i = 0; i < NUM_CHILD_OFFSETS; ++i)
        m_childOffsets[i] = other != nullptr ? other->m_childOffsets[i] : static_cast<std::int16_t> (0);
}

// The child height on the other side turns the tie over.
void CTie::ResetPartFlip()
{
    const int child = m_childOffsets[CHILD_HEIGHT];
    if ((child > 0 && m_height < 0) || (child < 0 && m_height > 0))
    {
        // The sign is changed before Flip because Flip changes it once more in a part score.
        // There, a child height of 20 with a height of -100 ends as 20 with 100. A child height of
        // 0 never turns the tie.
        m_childOffsets[CHILD_HEIGHT] = static_cast<std::int16_t> (-child);
        Flip (false);
    }
}

// Any of the five.
bool CTie::HasChildOffsets() const
{
    for (int i = 0; i < NUM_CHILD_OFFSETS; ++i)
        if (m_childOffsets[i] != 0)
            return true;
    return false;
}

// The arc as a cubic curve P0, (P1.x - c, P1.y), (P1.x + c, P1.y), P2.
bool CTie::IntersectsRect (const juce::Rectangle<int>& rect)
{
    juce::Point<int> p[3];
    if (GetShapePoints (p, 3) < 3)
        return false;
    // The inner control points lie halfway between the middle and each end: ends at 0 and 100 with
    // the middle at 50 give 25 and 75. The curve itself reaches three quarters of the way to the
    // middle point's y.
    const double c = (p[1].x - p[0].x) / 2;
    const double xs[4] = { static_cast<double> (p[0].x), p[1].x - c, p[1].x + c, static_cast<double> (p[2].x) };
    const double ys[4] = { static_cast<double> (p[0].y), static_cast<double> (p[1].y), static_cast<double> (p[1].y),
                           static_cast<double> (p[2].y) };
    // Samples 21 points, both ends included, and stops at the first one inside. An empty rectangle
    // contains no point and so never matches.
    for (int i = 0; i <= 20; ++i)
    {
        const double t = i / 20.0;
        const double u = 1.0 - t;
        const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        const juce::Point<int> q (static_cast<int> (b0 * xs[0] + b1 * xs[1] + b2 * xs[2] + b3 * xs[3]),
                                  static_cast<int> (b0 * ys[0] + b1 * ys[1] + b2 * ys[2] + b3 * ys[3]));
        if (rect.contains (q))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Dispatched operations.

// The signed height.
int CTie::Ops::GetHeight (const CTie& self) { return self.m_height; }
// Stores the signed height.
void CTie::Ops::SetHeight (CTie& self, int value) { self.m_height = static_cast<std::int16_t> (value); }

// The tie-in mark of the note's head part; never a rest's.
bool CTie::Ops::IsNoteLinkedIn (const CTie&, const CBarItem& note, int part)
{
    // The type test must come before the cast, since only a note record has head parts.
    if (note.m_type != NOTE_OBJ)
        return false;
    const THeadPart* head = static_cast<const CRawNote&> (note).GetPart (part);
    return head != nullptr && (head->m_links & THeadPart::TIE_IN) != 0;
}

// The tie-out mark of the note's head part; never a rest's. A cue-sized
// note makes the tie cue-sized as it is asked.
bool CTie::Ops::IsNoteLinkedOut (const CTie& self, const CBarItem& note, int part)
{
    if (note.m_type != NOTE_OBJ)
        return false;
    // The cue state is only ever switched on here; a full-sized note does not clear it.
    if (note.IsCue() && ! self.IsCue())
        const_cast<CTie&> (self).SetCue (true);
    const THeadPart* head = static_cast<const CRawNote&> (note).GetPart (part);
    return head != nullptr && (head->m_links & THeadPart::TIE_OUT) != 0;
}

// Sets or clears the tie-in mark of a note's head part.
void CTie::Ops::SetNoteLinkIn (CTie&, CBarItem& note, bool linked, int part)
{
    if (note.m_type != NOTE_OBJ)
        return;
    // A part index without a head is passed over silently.
    if (THeadPart* head = static_cast<CRawNote&> (note).GetPart (part))
        head->SetLinkBits (THeadPart::TIE_IN, linked);
}

// A cue-sized note makes the tie cue-sized; then the tie-out mark.
void CTie::Ops::SetNoteLinkOut (CTie& self, CBarItem& note, bool linked, int part)
{
    if (note.m_type != NOTE_OBJ)
        return;
    if (note.IsCue())
        self.SetCue (true);
    if (THeadPart* head = static_cast<CRawNote&> (note).GetPart (part))
        head->SetLinkBits (THeadPart::TIE_OUT, linked);
}

// The main score's tie takes the part's adjustments.
void CTie::Ops::SyncFromPart (CTie& self, const CBarItem& partItem) { self.CopyChildOffset (&static_cast<const CTie&> (partItem)); }

// Height and vertical offsets change sign; the start note lays its ties out again.
void CTie::Ops::Flip (CTie& self, bool)
{
    // Horizontal offsets stay as they are, because turning over mirrors the tie only vertically.
    self.m_height = static_cast<std::int16_t> (-self.m_height);
    self.m_startVOffset = static_cast<std::int16_t> (-self.m_startVOffset);
    self.m_endVOffset = static_cast<std::int16_t> (-self.m_endVOffset);
    if (InPartScore())
    {
        // The child height has to be turned before the sync, so that the main score receives the
        // new value.
        self.m_childOffsets[CHILD_HEIGHT] = static_cast<std::int16_t> (-self.m_childOffsets[CHILD_HEIGHT]);
        self.SyncToMainScore();
    }
    if (CTrkBar* trkBar = gCurTrkBar)
    {
        int head = 0;
        if (CBarItem* note = CTrkBarSearch (*trkBar).FindTiedHead (self, head, true);
            note != nullptr && note->m_type == NOTE_OBJ)
        {
            // The search leaves the bar of the note it found in a global. It is copied at once,
            // along with the current bar, so the chain can be switched for AlignTies and then put
            // back.
            CTrkBar* found = gFoundTrkBar;
            CTrkBar* saved = gCurTrkBar;
            if (found != nullptr && found != saved)
                found->LinkChain();
            static_cast<CNote*> (note)->AlignTies (-1, false);
            if (found != nullptr && found != saved)
                saved->LinkChain();
        }
    }
}

// Clears the marks at both ends, redoes the accidentals, marks the tie deleted.
void CTie::Ops::Delete (CTie& self)
{
    // Without a current bar or its items there are no marks to clear, but the tie is still marked
    // deleted below.
    CTrkBar* trkBar = gCurTrkBar;
    if (trkBar != nullptr && trkBar->GetItems() != nullptr)
    {
        CTrkBarSearch search (*trkBar);
        int head = 0;
        if (CBarItem* note = search.FindTiedHead (self, head, false))
        {
            // Taken before the second search, which may set the global anew.
            CTrkBar* found = gFoundTrkBar;
            if (THeadPart* part = static_cast<CRawNote&> (*note).GetPart (head))
                part->SetLinkBits (THeadPart::TIE_IN, false);
            // A tie into another measure affects the accidentals there too. That bar must be
            // linked while they are redone, after its tie-in mark is gone, and this bar is linked
            // again before the search for the start head.
            if (self.m_endBar != 0 && found != nullptr)
            {
                found->LinkChain();
                CTrkBarKeys (*found).RedoAccidentals();
                trkBar->LinkChain();
            }
        }
        if (CBarItem* note = search.FindTiedHead (self, head, true))
            if (THeadPart* part = static_cast<CRawNote&> (*note).GetPart (head))
                part->SetLinkBits (THeadPart::TIE_OUT, false);
        // Runs after both marks are cleared, so one pass covers a tie that lies within a single
        // measure.
        CTrkBarKeys (*trkBar).RedoAccidentals();
    }
    self.MarkDeleted();
}

// The arc's curve meets the rectangle.
bool CTie::Ops::OverlapsRect (const CTie& self, const juce::Rectangle<int>& rect)
{
    // The cast is needed because computing the arc can update the end slot of a tie from the left
    // edge.
    return const_cast<CTie&> (self).IntersectsRect (rect);
}

// Header, block, "height" and "childOffsets".
void CTie::Ops::WriteXml (const CTie& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    // A record shorter than 52 bytes does not hold all the fields below, so only its header is
    // written.
    if (self.m_length < RECORD_LENGTH)
        return;
    self.WriteBlockXml (element);
    CXmlAttr::SetInt (element, "height", self.m_height);
    SetShortListAttribute (element, "childOffsets", self.m_childOffsets, NUM_CHILD_OFFSETS);
}

// Header, block, "height" (0 when missing) and "childOffsets".
void CTie::Ops::ReadXml (CTie& self, const juce::XmlElement& element)
{
    if (! self.BeginReadXml (element, RECORD_LENGTH))
        return;
    self.m_height = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "height", 0));
    // Starting from zeros means that entries the list does not supply end up as 0 instead of
    // keeping what the record held.
    std::int16_t child[NUM_CHILD_OFFSETS] = {};
    GetShortListAttribute (element, "childOffsets", child, NUM_CHILD_OFFSETS);
    std::memcpy (self.m_childOffsets, child, sizeof (child));
}

// A drag step of the handle in gHitPart.
void CTie::Ops::MoveTo (CTie& self, const TDragInfo& step) { self.DragBy (step.unitDelta[0], step.unitDelta[1], InPartScore()); }
// Ties draw no anchor line while dragged.
void CTie::Ops::DrawDragAnchor (CTie&, int) {}

// The line part of an old record, then its arc height in the old unit: the
// old arcs were drawn flatter, so the height grows by 15 %.
void CTie::Ops::SwapMacFields (CTie& self, int fileVersion, int capacity)
{
    CTieType::Ops::SwapMacFields (self, fileVersion, capacity);
    // Neither the record's own length nor the buffer may be exceeded. The height takes two bytes
    // at offset 40, so fewer than 42 usable bytes leave it untouched.
    const int limit = std::min<int> (self.m_length, capacity);
    if (self.IsMarkedDeleted() || limit < TieTypeField::TIE_HEIGHT + 2)
        return;
    RescaleRecordShorts (self, TieTypeField::TIE_HEIGHT, 1, limit);
    // The growth comes after the change of unit and is cut toward zero: 50 becomes 57 and -50
    // becomes -57.
    self.m_height = static_cast<std::int16_t> (static_cast<int> (self.m_height * 1.15));
}
