/*
 * Decides which side a beam's stems take and where its two ends lie, as staff positions plus fine
 * offsets, then stores the result in the beam and its notes. PlaceBeam joins the parts: it reduces
 * the notes to plain numbers, picks the ordinary or the cross-staff placement and writes the
 * outcome back. The ordinary path runs in a fixed order, from stem side to flat or sloped ends,
 * then clearance over the inner notes, then grace, short-note and scale adjustments, each working
 * on the ends the step before left. Positions grow upward from 0 at the middle line, so low notes
 * are negative.
 */
#include "notation/BeamPlacement.h"

#include "model/score/CStaff.h"
#include "notation/CBeam.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"

#include <algorithm>
#include <cstdlib>

namespace
{
    // The fields of the survey of the members (step 1).
    struct TSurvey
    {
        // Highest is taken from top heads and lowest from bottom heads, so one wide chord can hold
        // both.
        int highest = 0, lowest = 0;            // over all heads
        int highestNote = 0, lowestNote = 0;    // the notes holding them
        int innerHighest = 0, innerLowest = 0;  // over inner members
        // -1 means there is no inner note, as with one or two notes. Both indices are set by the
        // same first inner note, so testing one covers the other.
        int innerHighestNote = -1, innerLowestNote = -1;
        // A chord reaching across the middle line counts on both sides, and a single head on the
        // line counts on neither.
        int above = 0, below = 0;               // notes reaching above / below the middle line
        bool shortNotes = false;                // a thirty-second or shorter
    };

    // Surveys the notes.
    TSurvey Survey (const std::vector<TPlaceNote>& notes)
    {
        TSurvey s;
        const int n = static_cast<int> (notes.size());
        // Reads the first note unconditionally, so the list must not be empty; both callers return
        // before this on an empty list.
        s.highest = notes[0].top;
        s.lowest = notes[0].bottom;
        for (int i = 0; i < n; ++i)
        {
            const TPlaceNote& note = notes[static_cast<std::size_t> (i)];
            // The strict comparison leaves a tie with the earliest note, which decides whose stem
            // length a flat beam uses.
            if (note.top > s.highest)
                s.highest = note.top, s.highestNote = i;
            if (note.bottom < s.lowest)
                s.lowest = note.bottom, s.lowestNote = i;
            if (i != 0 && i != n - 1)
            {
                // The index test seeds the value from the first inner note. Comparing with the
                // initial 0 alone would lose inner notes whose tops are all negative.
                if (s.innerHighestNote < 0 || note.top > s.innerHighest)
                    s.innerHighest = note.top, s.innerHighestNote = i;
                if (s.innerLowestNote < 0 || note.bottom < s.innerLowest)
                    s.innerLowest = note.bottom, s.innerLowestNote = i;
            }
            if (note.top > 0)
                ++s.above;
            if (note.bottom < 0)
                ++s.below;
            if (note.valueIndex >= THIRTY_SECOND_NOTE_INDEX)
                s.shortNotes = true;
        }
        return s;
    }

    // The stem position of a note: its top head with stems up, bottom with stems down.
    int StemPos (const TPlaceNote& note, bool up)
    {
        return up ? note.top : note.bottom;
    }

    // Step 5: whether the figure asks for a flat beam.
    bool WantsFlat (const std::vector<TPlaceNote>& notes, const TSurvey& s, bool up, int prelimStart, int prelimEnd,
                    const TPlaceOptions& options)
    {
        const int n = static_cast<int> (notes.size());
        const TPlaceNote& first = notes.front();
        const TPlaceNote& last = notes.back();
        // Top heads are compared whichever way the stems point. A single note is both first and
        // last, so it always ends here as flat.
        if (first.top == last.top)
            return true;
        // In short groups an inner note that reaches further towards the beam than both ends makes
        // it flat: with stems up, tops 1, 4, 2 do so because 4 exceeds both 1 and 2.
        if (n <= 4 && s.innerHighestNote >= 0)
        {
            if (up && first.top < s.innerHighest && last.top < s.innerHighest)
                return true;
            if (! up && first.bottom > s.innerLowest && last.bottom > s.innerLowest)
                return true;
        }
        // The pattern tests below need at least four notes, different preliminary ends and the
        // tuplet option; otherwise the beam may slope.
        if (n < 4 || prelimStart == prelimEnd || ! options.tupletSpan)
            return false;

        // Neither end note holds the group's top or bottom, so both extremes lie on inner notes.
        if (first.bottom > s.lowest && first.top < s.highest && last.bottom > s.lowest && last.top < s.highest)
            return true;
        auto pos = [&] (int i) { return StemPos (notes[static_cast<std::size_t> (i)], up); };
        // The figure opens and closes with the same two positions in the same order, as in 2, 5,
        // 2, 5.
        if (pos (n - 2) == pos (0) && pos (1) == pos (n - 1))
            return true;
        // Each flag starts true and is struck out by the first inner note that contradicts it. The
        // end notes serve as the references.
        bool allEqual = true, alternating = true, aboveBoth = true, belowBoth = true;
        bool rising = true, falling = true;
        for (int i = 1; i < n - 1; ++i)
        {
            if (pos (i) != pos (0))
                allEqual = false;
            // Compares with the note two back, starting at the third note and leaving out the
            // last, so 0, 3, 0, 5 still counts as alternating.
            if (i >= 2 && pos (i) != pos (i - 2))
                alternating = false;
            if (pos (i) < pos (0) || pos (i) < pos (n - 1))
                aboveBoth = false;
            if (pos (i) > pos (0) || pos (i) > pos (n - 1))
                belowBoth = false;
            // Despite the name, this is lost when an inner note lies strictly between a lower
            // first and a higher last note. With ends 0 and 4 an inner 2 clears it, while inner
            // notes at 0 and 4 keep it. The falling flag mirrors this.
            if (! (pos (i) <= pos (0) || pos (i) >= pos (n - 1)))
                rising = false;
            if (! (pos (i) >= pos (0) || pos (i) <= pos (n - 1)))
                falling = false;
        }
        if (allEqual || alternating || aboveBoth || belowBoth)
            return true;
        // With equal end positions the falling flag cannot be cleared, so the beam is flat. This
        // can happen with stems down, where bottoms may match although the tops differ.
        if (pos (n - 1) > pos (0) ? rising : falling)
            return true;
        const int extremeNote = up ? s.innerHighestNote : s.innerLowestNote;
        const int extreme = up ? s.highest : s.lowest;
        // An inner note shares the group's extreme on the beam side; the beam is then flat if some
        // inner note also repeats the position of either end.
        if (extremeNote >= 0 && StemPos (notes[static_cast<std::size_t> (extremeNote)], up) == extreme)
            for (int i = 1; i < n - 1; ++i)
                if (pos (i) == pos (0) || pos (i) == pos (n - 1))
                    return true;
        return false;
    }

    // Step 10, stems up.
    void SlopeUp (TBeamPlacement& p, bool onLine, bool grace, const TPlaceNote& first, const TPlaceNote& last)
    {
        // The difference is taken once, before any case moves an end, so the chosen case reflects
        // the unadjusted slope.
        const int d = p.endPos - p.startPos;
        int& s = p.startVOffset;
        int& e = p.endVOffset;
        switch (d)
        {
            // The ends are level, so the slope of the heads shows in the offset alone: the side
            // with the higher top takes the -25, and a tie goes to the end.
            case 0: (first.top > last.top ? s : e) = -25; break;
            case 1: if (onLine) { if (! grace) s = 25, e = 60; } else e = 25; break;
            case -1: if (onLine) { if (! grace) s = 25; } else s = 60, e = 25; break;
            case 2: if (onLine) s = 25, e = 25; else e = 50; break;
            case -2: if (onLine) s = 25, e = 25; else s = 50; break;
            case 3: if (onLine) s = 25, e = 50; else e = 25; break;
            case -3:
                if (onLine)
                    s = 25;
                else
                {
                    if (p.startPos >= -3 && p.startPos <= 3) s = 50;
                    if (p.endPos >= -3 && p.endPos <= 3) e = 25;
                }
                break;
            case 4: if (onLine) s = -50, e = 12; else e = 62; break;
            case -4: if (onLine) s = 25, e = -50; break;
            // Steep slopes are cut by moving the ends: a rise of 5 becomes 4 here, and a fall of 5
            // becomes 3 in the next case.
            case 5: ++p.startPos; if (onLine) s = -12, e = 50; else s = -50, e = 12; break;
            case -5: --p.startPos; ++p.endPos; if (onLine) s = -50, e = -50; else e = -25; break;
            default:
                // Beyond five steps the slope is cut to two, and the lower end is brought up
                // towards the higher one. Ends 0 and 8 become 5 and 7, so the stems grow rather
                // than shrink.
                if (d > 5)
                    --p.endPos, p.startPos = p.endPos - 2;
                else
                    --p.startPos, p.endPos = p.startPos - 2;
                break;
        }
    }

    // Step 10, stems down, with the final lift.
    void SlopeDown (TBeamPlacement& p, bool onLine, const TPlaceNote& first, const TPlaceNote& last)
    {
        const int d = p.endPos - p.startPos;
        int& s = p.startVOffset;
        int& e = p.endVOffset;
        switch (d)
        {
            case 0: (first.bottom <= last.bottom ? s : e) = 25; break;
            case 1: if (onLine) s = -25; else s = -50, e = -25; break;
            case -1: if (onLine) s = -25, e = -50; else e = -25; break;
            case 2: if (onLine) s = -12, e = -25; else s = -50; break;
            case -2: if (onLine) s = -25, e = -25; else e = -50; break;
            case 3: if (onLine) s = -12, e = 12; else s = -50, e = -25; break;
            case -3: if (onLine) s = -25, e = -50; else s = 12, e = -25; break;
            case 4: if (onLine) s = -12, e = 50; else s = -50, e = 25; break;
            case -4: if (onLine) s = 50, e = -25; else s = 25, e = -50; break;
            case 5: --p.endPos; if (onLine) s = -12, e = 60; else s = -50, e = 12; break;
            case -5: --p.startPos; ++p.endPos; if (onLine) s = 12; else s = 60, e = 25; break;
            default:
                // Mirror of the stems-up cut: the higher end is brought down to two steps from the
                // lower one, so -10 and -3 become -9 and -7 before the lift.
                if (d > 5)
                    ++p.startPos, p.endPos = p.startPos + 2;
                else
                    ++p.endPos, p.startPos = p.endPos + 2;
                break;
        }
        // Tested on the ends as the table left them. When both lie below -5 the beam goes up a
        // whole step, so -9 and -7 end as -8 and -6; otherwise it is lifted through the offsets.
        if (p.startPos < -5 && p.endPos < -5)
            ++p.startPos, ++p.endPos;
        else
            s -= 6, e -= 6;
    }

    // The beam line's height at a slot, between the two end positions.
    double HeightAt (const TBeamPlacement& p, int startSlot, int endSlot, int slot)
    {
        // Notes sharing one slot would divide by zero below, so the start height stands for the
        // whole beam.
        if (endSlot == startSlot)
            return p.startPos;
        return p.startPos + static_cast<double> (p.endPos - p.startPos) * (slot - startSlot) / (endSlot - startSlot);
    }
}

// The stem side (see the header).
bool ChooseStemUp (const std::vector<TPlaceNote>& notes, const TPlaceOptions& options)
{
    if (notes.empty())
        return true;
    // The order of these tests is the priority: a grace note points up before the free-stem option
    // is looked at, and without that option the first note's own direction stands.
    const TPlaceNote& first = notes.front();
    if (first.grace && ! options.flipTask)
        return true;
    if (! options.freeStem)
        return first.stemUp;
    const TSurvey s = Survey (notes);
    // All heads are at one position: below the middle line the stems go up, on or above it down.
    if (s.highest == s.lowest)
        return s.highest < 0;
    // The outermost head decides, and equal distances send the stems down.
    const bool fartherLow = std::abs (s.lowest) > std::abs (s.highest);
    if (notes.size() >= 3)
    {
        // From three notes on, a clear majority overrides the distance: with three notes above and
        // one below, 2 < 3 sends the stems down even if the low note is farther out.
        if (2 * s.below < s.above)
            return false;
        if (2 * s.above < s.below)
            return true;
    }
    return fartherLow;
}

// The end positions and offsets (see the header).
TBeamPlacement PlaceBeamEnds (const std::vector<TPlaceNote>& notes, const TPlaceOptions& options)
{
    TBeamPlacement p;
    if (notes.empty())
        return p;
    const int n = static_cast<int> (notes.size());
    const TPlaceNote& first = notes.front();
    const TPlaceNote& last = notes.back();
    const TSurvey s = Survey (notes);
    const bool grace = options.graceBeam;

    if (first.rhythmic || options.flatBeams)
    {
        // This path takes the first note's direction without consulting the free-stem option.
        p.up = first.stemUp || (first.grace && ! options.flipTask);
        // Rhythmic notes get a fixed height whatever their heads; plain flat beams stand off the
        // group's extreme, so a highest head of 3 gives 10 with stems up.
        if (first.rhythmic)
            p.startPos = p.up ? 7 : -6;
        else
            p.startPos = p.up ? s.highest + 7 : s.lowest - 6;
        p.endPos = p.startPos;
    }
    else
    {
        p.up = ChooseStemUp (notes, options);

        // Preliminary ends and the flat decision.
        auto stemEnd = [&] (const TPlaceNote& note)
        {
            // These ends only feed the flat decision and the equality test; the sloped path
            // computes its own.
            int length = note.stemLength;
            if (note.scalePct != 0 && note.scalePct < 100 && ! note.grace)
                length += 2;
            return p.up ? note.bottom + length / 2 : note.top - length / 2 + 1;
        };
        const int prelimStart = stemEnd (first);
        const int prelimEnd = stemEnd (last);
        const bool flat = WantsFlat (notes, s, p.up, prelimStart, prelimEnd, options);
        if (flat || prelimStart == prelimEnd)
        {
            if (p.up)
            {
                // The note with the highest top sets the height, but its stem is measured from its
                // bottom head, half the length rounded up: bottom 2 and length 13 give 9.
                const TPlaceNote& high = notes[static_cast<std::size_t> (s.highestNote)];
                p.startPos = high.bottom + (high.stemLength + 1) / 2;
            }
            else
            {
                const TPlaceNote& low = notes[static_cast<std::size_t> (s.lowestNote)];
                p.startPos = low.top + 1 - (low.stemLength + 1) / 2;
                // A beam that would fall below -6 is brought back one step, so -8 becomes -7.
                if (p.startPos < -6)
                    ++p.startPos;
            }
            p.endPos = p.startPos;
            // Level preliminary ends without a flat figure still hint at the slope of the heads,
            // through one offset only.
            if (! flat)
            {
                if (p.up)
                {
                    if (first.bottom < last.bottom)
                        p.endVOffset = -25;
                    else if (first.bottom > last.bottom)
                        p.startVOffset = -25;
                }
                else if (first.top < last.top)
                    p.startVOffset = 36;
                else if (first.top > last.top)
                    p.endVOffset = 36;
            }
        }
        else if (n > 1)
        {
            // Sloped: the ends from the end notes, then the slope table.
            bool onLine = false;
            if (p.up)
            {
                auto end = [&] (const TPlaceNote& note)
                {
                    int pos = note.top + (grace ? 5 : 7);
                    // A top head above the middle line gets a stem one step shorter: top 3 gives
                    // 9, while top 0 gives 7.
                    if (note.top > 0)
                        --pos;
                    // Stems reach at least to the middle line: top -9 would give -2 and is raised
                    // to 0.
                    return note.hasStem ? std::max (0, pos) : pos;
                };
                p.startPos = end (first);
                p.endPos = end (last);
                // Even positions are lines, counted from the middle line at 0. Only the first note
                // is looked at, and the bit test holds for negative positions too.
                onLine = (first.top & 1) == 0;
                SlopeUp (p, onLine, grace, first, last);
            }
            else
            {
                auto end = [&] (const TPlaceNote& note) { return std::min (0, note.bottom - (grace ? 4 : 7)); };
                p.startPos = end (first);
                p.endPos = end (last);
                onLine = (first.bottom & 1) == 0;
                SlopeDown (p, onLine, first, last);
            }
        }
    }

    // A lone note has no slope, so the clearance, grace, scale and tremolo steps are skipped.
    if (n == 1)
    {
        p.endPos = p.startPos;
        return p;
    }

    // Clearance over the inner notes.
    if (n > 2)
    {
        // Only the inner note reaching furthest towards the beam is checked, not every inner note.
        const int index = p.up ? s.innerHighestNote : s.innerLowestNote;
        if (index >= 0)
        {
            const TPlaceNote& inner = notes[static_cast<std::size_t> (index)];
            int clearance = inner.innerStemLength / 2 + 4;
            // Scales the clearance for reduced beams; adding 49 makes exact halves round down, so
            // 50 percent of 7 gives 3.
            if (options.beamScalePct != 0 && options.beamScalePct < 100)
                clearance = (options.beamScalePct * clearance + 49) / 100;
            const int startSlot = first.slot, endSlot = last.slot;
            // Both ends move together, which keeps the slope, and each pass gains one step, so the
            // loop ends. With clearance 9, top 2 and value index 3 the beam must reach 9 + 2 + 3 -
            // 4 = 10 at the inner note's slot.
            if (p.up)
                while (HeightAt (p, startSlot, endSlot, inner.slot) < clearance + inner.top + inner.valueIndex - 4)
                    ++p.startPos, ++p.endPos;
            else
                while (HeightAt (p, startSlot, endSlot, inner.slot) > inner.bottom - clearance - inner.valueIndex + 4)
                    --p.startPos, --p.endPos;
        }
    }

    if (grace)
    {
        // Grace beams slope one step at most.
        const int d = p.endPos - p.startPos;
        if (d > 1 || d < -1)
        {
            // The offsets belonged to the steeper slope and are dropped before an end moves. The
            // end farther from the heads stays put: with stems up, 5 and 9 become 8 and 9.
            p.startVOffset = p.endVOffset = 0;
            if (d > 1)
                (p.up ? p.startPos = p.endPos - 1 : p.endPos = p.startPos + 1);
            else
                (p.up ? p.endPos = p.startPos - 1 : p.startPos = p.endPos + 1);
        }
        // Measured again after the cut, so grace beams that already sloped by one step get the
        // same start offset.
        const int cut = p.endPos - p.startPos;
        if (cut == 1)
            p.startVOffset = -12;
        else if (cut == -1)
            p.startVOffset = 12;
    }
    else
    {
        // Beams with a thirty-second or shorter move two more steps away from the heads.
        if (s.shortNotes)
        {
            const int step = p.up ? 2 : -2;
            p.startPos += step;
            p.endPos += step;
        }
        // Runs after the last change of position because the nudge depends on whether each end
        // finished on an odd or even one. It adds to the offsets already chosen, and a scale of 0
        // skips it.
        if (options.beamScalePct != 0)
        {
            const bool small = options.beamScalePct < 100;
            const int amount = small ? 12 : 25;
            auto nudge = [&] (int pos, int& offset)
            {
                const bool odd = (pos & 1) != 0;
                if (p.up)
                    offset += odd ? amount : -amount;
                else if (! odd)
                    offset -= amount;
                else if (small)
                    offset += amount;
            };
            nudge (p.startPos, p.startVOffset);
            nudge (p.endPos, p.endVOffset);
        }
    }

    // A tremolo between notes without stems lies at the heads.
    if (options.tremoloStrokes > 0 && ! first.hasStem && ! last.hasStem)
    {
        // Replaces the ends and offsets worked out above, while the stem side is kept.
        p.startPos = first.top;
        p.endPos = last.top;
        p.startVOffset = p.endVOffset = 0;
    }
    return p;
}

// The note's heads, value and stem lengths (see the header).
TPlaceNote DescribeNote (const CRawNote& note, int barOffset)
{
    TPlaceNote d;
    d.top = note.GetTopScalePos();
    d.bottom = note.GetBottomScalePos();
    d.grace = note.HasFlag (CRawHead::GRACE);
    d.valueIndex = note.GetValueIndex();
    d.stemLength = note.GetStemLength (false);
    d.innerStemLength = note.GetStemLength (true);
    // Bars are laid end to end at 1024 slots each, so notes of different bars compare on one axis:
    // slot 100 one bar on becomes 1124.
    d.slot = note.m_slot + 1024 * barOffset;
    d.scalePct = note.m_scalePct;
    d.rhythmic = note.HasFlag (CRawHead::RHYTHMIC);
    d.stemUp = note.StemIsUp();
    // Derived from the note value alone, so notes longer than a half count as stemless.
    d.hasStem = d.valueIndex >= HALF_NOTE_INDEX;
    return d;
}

// Head n's staff bits, else the note's staff.
int GetHeadStaff (const CRawNote& note, int part)
{
    const THeadPart* head = note.GetPart (part);
    return head != nullptr ? head->GetStaff() : note.GetStaff();
}

// The topmost head's staff with the stem up, head 0's otherwise.
int GetBeamEndStaff (const CRawNote& note, bool stemUp)
{
    // The smallest staff number is the topmost. With stems down the result stays with head 0.
    int staff = GetHeadStaff (note, 0);
    if (stemUp)
        for (int part = 1; part < note.GetNumParts(); ++part)
            staff = std::min (staff, GetHeadStaff (note, part));
    return staff;
}

// Places the beam (see the header).
void PlaceBeam (CBeam& beam, const std::vector<CRawNote*>& notes, const std::vector<int>& barOffsets,
                bool allowFreeStem, const TPlaceOptions& base)
{
    // An empty list leaves the beam untouched.
    if (notes.empty())
        return;
    std::vector<TPlaceNote> described;
    // A list of offsets shorter than the notes is accepted; the missing ones count as the beam's
    // own bar.
    for (std::size_t i = 0; i < notes.size(); ++i)
        described.push_back (DescribeNote (*notes[i], i < barOffsets.size() ? barOffsets[i] : 0));
    TPlaceOptions options = base;
    // Both the caller's flag and the option must allow a free choice of stem side.
    options.freeStem = base.freeStem && allowFreeStem;
    options.graceBeam = beam.Has (CBeam::GRACE);
    options.beamScalePct = beam.m_scalePct;

    // A head on another staff than the first note's puts the beam between the staves.
    const int firstStaff = notes.front()->GetStaff();
    std::vector<TCrossNote> cross;
    bool crosses = false;
    for (const CRawNote* note : notes)
    {
        TCrossNote c;
        c.row = GetHeadStaff (*note, 0);
        for (int part = 0; part < note->GetNumParts(); ++part)
        {
            c.heads.push_back ({ GetHeadStaff (*note, part), note->GetPartStaffPos (part) });
            // Compared with the first note's staff, not its heads' staves, so a single head moved
            // to another staff is enough.
            crosses = crosses || c.heads.back().row != firstStaff;
        }
        cross.push_back (std::move (c));
    }
    // Without a staff to convert positions, a crossing beam falls back to the ordinary placement.
    const bool acrossStaves = crosses && options.staff != nullptr;

    TBeamPlacement p = acrossStaves ? PlaceCrossStaffBeam (cross, *options.staff) : PlaceBeamEnds (described, options);
    // Must come before the stem directions are read below. Cross-staff beams leave the notes'
    // stems as they are, since their notes may point different ways.
    if (! acrossStaves)
        for (CRawNote* note : notes)
            note->SetStemUp (p.up);
    beam.SetStaff (notes.front()->GetStaff());
    const bool firstUp = notes.front()->StemIsUp();
    beam.SetStartStaff (GetBeamEndStaff (*notes.front(), firstUp));
    beam.SetEndStaff (GetBeamEndStaff (*notes.back(), firstUp));
    // Positions are stored in eight bits, so the ends must stay within -128 to 127.
    beam.m_startSPos = static_cast<std::int8_t> (p.startPos);
    beam.m_endSPos = static_cast<std::int8_t> (p.endPos);
    TBeamLevel& primary = beam.m_firstLevel;
    primary.m_startVOffset = static_cast<std::int16_t> (p.startVOffset);
    primary.m_endVOffset = static_cast<std::int16_t> (p.endVOffset);
    // A cross-staff placement sets no stem side, so each end takes its bit from its own note;
    // otherwise both ends share one direction.
    primary.Set (TBeamLevel::LEFT_UP, acrossStaves ? notes.front()->StemIsUp() : p.up);
    primary.Set (TBeamLevel::RIGHT_UP, acrossStaves ? notes.back()->StemIsUp() : p.up);
}

// The cross-staff beam's ends and offsets (see the header).
TBeamPlacement PlaceCrossStaffBeam (const std::vector<TCrossNote>& notes, const TStaffGeometry& geometry)
{
    TBeamPlacement p;
    // An empty list or a missing conversion gives back the default placement.
    if (notes.empty() || ! geometry.posToY || ! geometry.yToPos)
        return p;
    const int firstRow = notes.front().row;
    bool haveHigh = false, haveLow = false;
    int high = 0, low = 0;
    for (const TCrossNote& note : notes)
        for (const TCrossHead& head : note.heads)
        {
            const int y = geometry.posToY (head.pos, head.row);
            // Heads on the first note's row keep the smallest y, heads on other rows the largest.
            // Comparing y rather than position is what makes heads of different staves comparable.
            if (head.row == firstRow)
            {
                if (! haveHigh || y < high)
                    high = y;
                haveHigh = true;
            }
            else
            {
                if (! haveLow || y > low)
                    low = y;
                haveLow = true;
            }
        }
    // Without heads on one side the beam keeps to the other side's extreme.
    if (! haveHigh && ! haveLow)
        return p;
    // Copying the extreme that exists makes the midpoint below equal to it.
    if (! haveHigh)
        high = low;
    if (! haveLow)
        low = high;
    // The beam lies halfway between the two extremes: y 40 and 100 give 70.
    const int y = high + (low - high) / 2;

    std::int16_t fine = 0;
    // The same y is converted once for each end, in that end's own row, so a level beam can have
    // different positions at its ends. The remainder goes into the offset.
    p.startPos = geometry.yToPos (y, firstRow, fine);
    p.startVOffset = fine;
    fine = 0;
    p.endPos = geometry.yToPos (y, notes.back().row, fine);
    p.endVOffset = fine;
    if ((firstRow == 0 || firstRow == 1) && notes.back().row == 1)
    {
        p.startPos += 2;
        p.endPos += 2;
    }
    return p;
}

// Over the staff's rows (see the header).
TBeamPlacement PlaceCrossStaffBeam (const std::vector<TCrossNote>& notes, const CStaff& staff)
{
    TStaffGeometry geometry;
    // The conversions hold the staff by reference, which is enough because the geometry is used
    // only during this call.
    geometry.posToY = [&staff] (int pos, int row) { return staff.PosToY (pos, row, 0); };
    geometry.yToPos = [&staff] (int y, int row, std::int16_t& fine) { return staff.YToPosClamped (y, row, fine); };
    return PlaceCrossStaffBeam (notes, geometry);
}
