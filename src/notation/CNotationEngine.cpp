/*
 * Turns the raw, performed notes of one track's bars into written notation, working in passes over
 * the whole range. Preparation comes first and goes bar by bar, because a note may be pushed into
 * the following bar; optional voice separation then runs over the prepared notes, and only after
 * that is each bar written, filled with rests and beamed. The passes share their state through
 * gNotation: the current staff and voice select which items a pass sees, and clockOffset turns bar
 * clocks into clocks counted from the first bar of the range. Chord repair and the rebuilding of
 * beat charts and systems close the run. A failing step stops the run with NOTATE_FAILED, leaving
 * the work done so far in place.
 */
#include "notation/CNotationEngine.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "notation/AutoBeam.h"
#include "notation/CNoteWriter.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarRests.h"
#include "notation/CTrkBarVoices.h"
#include "notation/CTupletDetector.h"
#include "notation/TNotationSettings.h"
#include "prefs/TPrefs.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
    // The staff and voice the engine works on.
    TItemSV EngineFilter()
    {
        // Read afresh on each call, so a pass switches staff or voice just by changing gNotation;
        // a walk in progress follows the change too.
        return { gNotation.staff, gNotation.voice };
    }

    // The rounded performed length of a note's first head.
    int RoundedLength (const CBarItem& item)
    {
        // A note without heads counts as length 0, which the length comparisons below accept.
        const THeadPart* first = static_cast<const CRawNote&> (item).GetPart (0);
        return first != nullptr ? gNotation.Round (first->m_clocks) : 0;
    }

    // The treated raw note after the cursor (null starts at the first).
    bool NextTreatedRaw (CTrkBar& trkBar, CBarItem*& cursor)
    {
        // Untreated notes are stepped over, but the cursor still advances through them, so a
        // caller can pass the same cursor back to go on from the last hit.
        while (trkBar.GetNextRawNote (cursor, EngineFilter()))
            if (gNotation.IsTreated (static_cast<CRawNote&> (*cursor)))
                return true;
        return false;
    }

    // Mean staff position of a note's heads.
    int MeanScalePos (const CRawNote& note)
    {
        // The integer division drops the fraction toward zero: heads at 4 and 7 give 5, heads at
        // -3 and 0 give -1.
        int sum = 0;
        for (int k = 0; k < note.m_numParts; ++k)
            sum += note.GetPart (k)->m_sPos;
        return note.m_numParts > 0 ? sum / note.m_numParts : 0;
    }

    // Moves every head's start by delta clocks.
    void ShiftHeadOffsets (CRawNote& note, int delta)
    {
        // Paired with a change of m_clock by the opposite amount, this keeps each head's performed
        // start (m_clock + m_offsetTime) where it was while the written position moves.
        for (int k = 0; k < note.m_numParts; ++k)
            if (THeadPart* part = note.GetPart (k))
                part->m_offsetTime = static_cast<std::int16_t> (part->m_offsetTime + delta);
    }

    // The systems of measures charted in order, each laid out once, after
    // the last of its measures.
    struct TLinesToLayOut
    {
        // Null until a system has been taken. One pointer is enough only because callers add
        // measures in ascending order, so the measures of one system arrive next to each other.
        CLine* pending = nullptr;

        // Takes the measure's system, laying out the one before when the
        // measure lies in another.
        void Add (CBar& bar)
        {
            // With bars 0 to 3 in one system and 4 and 5 in the next, adding bar 4 lays out the
            // first system, and Finish lays out the second.
            CLine* line = bar.GetLine();
            if (pending != nullptr && line != pending)
                pending->ResetBarWidths (false, false);
            pending = line;
        }

        // Lays out the last system taken.
        void Finish()
        {
            // Add only lays out a system once another follows it, so without this call the last
            // one would keep its old widths.
            if (pending != nullptr)
                pending->ResetBarWidths (false, false);
        }
    };
}

// The engine's entry point.
int NotateBars (int track, int firstBar, int lastBar, int firstStaff, int lastStaff, int firstVoice)
{
    return CNotationEngine::NotateBars (track, firstBar, lastBar, firstStaff, lastStaff, firstVoice);
}

// Quantizes, separates, writes, fills, beams and repairs the bars.
int CNotationEngine::NotateBars (int track, int firstBar, int lastBar, int firstStaff, int lastStaff, int firstVoice, ERepair repair)
{
    CScore* score = gNotation.score;
    if (score == nullptr || score->GetNumBars() == 0)
        return NOTATE_FAILED;
    const int scoreLast = score->GetNumBars() - 1;
    gNotation.track = track;
    gNotation.voice = firstVoice;
    gNotation.firstStaff = firstStaff;
    gNotation.lastStaff = lastStaff;
    // Must precede voice separation, which reads the quantized clocks and the merged chords. The
    // end of the range is cut to the score's last bar here and in the loops below.
    if (! PrepareRawNotes (firstBar, std::min (lastBar, scoreLast)))
        return NOTATE_FAILED;

    // Separation covers a staff's whole range before any bar is written, because the slots
    // remember notes that sound over a barline and influence the choice in the next bar.
    if (gNotation.separateVoices)
        for (int staff = firstStaff; staff <= lastStaff; ++staff)
        {
            gNotation.staff = staff;
            // Slots describe one staff only; leftovers from the staff before would make its notes
            // seem to be still sounding.
            std::fill (std::begin (gNotation.slots), std::end (gNotation.slots), TVoiceSlot {});
            gNotation.clockOffset = 0;
            for (int bar = firstBar; bar <= std::min (lastBar, scoreLast); ++bar)
                if (CTrkBar* trkBar = score->GetTrkBar (track, bar))
                {
                    AssignVoices (*trkBar);
                    // Advanced after the bar has been assigned, since AssignVoices takes
                    // clockOffset as the start of the bar it is working on.
                    gNotation.clockOffset += trkBar->GetBarLength();
                }
        }

    for (int staff = firstStaff; staff <= lastStaff; ++staff)
    {
        gNotation.staff = staff;
        gNotation.clockOffset = 0;
        // The loop reads this value again before each bar, so raising it while a bar is being
        // notated extends the run, though never past the score's last bar.
        gNotation.lastBarTouched = std::min (lastBar, scoreLast);
        for (int bar = firstBar; bar <= gNotation.lastBarTouched && bar <= scoreLast; ++bar)
        {
            CTrkBar* trkBar = score->GetTrkBar (track, bar);
            if (trkBar == nullptr || ! NotateBar (*trkBar))
                return NOTATE_FAILED;
        }
    }
    gNotation.voice = firstVoice;

    // Waits until every staff of the range is written, because it compares finished notes of
    // different voices and takes no staff or voice from gNotation.
    for (int bar = firstBar; bar <= std::min (lastBar, scoreLast); ++bar)
        if (CTrkBar* trkBar = score->GetTrkBar (track, bar); trkBar != nullptr && ! RepairChords (*trkBar))
            return NOTATE_FAILED;
    // With byCaller the charts and systems are left stale on purpose; the caller has to run
    // RepairMeasures once its last track is notated.
    if (repair == ERepair::now)
        RepairBars (*score, track, firstBar, std::min (lastBar, scoreLast));
    return NOTATE_OK;
}

// Quantizes, sorts and merges the raw notes of every bar and staff of the range.
bool CNotationEngine::PrepareRawNotes (int firstBar, int lastBar)
{
    // Bars go on the outside and in ascending order: a note that quantizing moves over the barline
    // is already in the next bar when that bar is prepared for the same staff.
    for (int bar = firstBar; bar <= lastBar; ++bar)
        for (int staff = gNotation.firstStaff; staff <= gNotation.lastStaff; ++staff)
        {
            CTrkBar* trkBar = gNotation.score->GetTrkBar (gNotation.track, bar);
            if (trkBar == nullptr)
                return false;
            gNotation.staff = staff;
            trkBar->LinkChain();
            if (! QuantizeRawNotes (*trkBar))
                return false;
            // Sorting comes before merging, so that merging meets the one-head notes of a clock
            // from the highest pitch down.
            SortRawChords (*trkBar);
            if (! MergeRawChords (*trkBar))
                return false;
        }
    return true;
}

// Rounds the treated raw notes' starts to the grid, moving those that round into the next bar.
bool CNotationEngine::QuantizeRawNotes (CTrkBar& trkBar)
{
    // Rebuilt from the raw heads present, using a filter of -1, -1 in place of the engine's staff
    // and voice, because the table belongs to the track-bar and not to one staff. The mask keeps
    // the index within 0 to 7.
    std::fill (std::begin (trkBar.m_voiceUsed), std::end (trkBar.m_voiceUsed), std::uint8_t (0));
    CBarItem* cursor = nullptr;
    while (trkBar.GetNextItem (cursor, TItemSV { -1, -1 }))
        if (cursor->IsRawHeadItem())
            trkBar.m_voiceUsed[cursor->GetVoice() & 7] = 1;

    const int barClocks = trkBar.GetBarLength();
    // In the last bar there is nowhere to move a note to, so one that rounds to the barline or
    // beyond stays in the bar.
    const bool lastBar = trkBar.IsLastBar();
    cursor = nullptr;
    while (trkBar.GetNextItem (cursor, EngineFilter()))
    {
        // Marked ties follow the notes onto the grid but are not carried over the barline; a
        // negative result leaves the tie where it was.
        if (cursor->m_type == TIE_OBJ && cursor->IsMarked())
        {
            const int rounded = gNotation.Round (cursor->m_clock);
            if (rounded >= 0)
            {
                cursor->m_clock = static_cast<std::int16_t> (rounded);
                cursor->m_slot = static_cast<std::int16_t> (trkBar.ClockToSlot (rounded));
            }
            continue;
        }
        if (! cursor->IsRawNote() || ! gNotation.IsTreated (static_cast<CRawNote&> (*cursor)))
            continue;
        auto& note = static_cast<CRawNote&> (*cursor);
        const THeadPart* first = note.GetPart (0);
        // Rounds the performed start of the first head, not the stored clock, so an earlier
        // rounding does not feed into this one.
        const int start = note.m_clock + (first != nullptr ? first->m_offsetTime : 0);
        // The floor of 0 also holds notes moved in from the bar before: they sit at clock 0 with a
        // negative head offset, and would otherwise round to before the barline.
        const int rounded = std::max (gNotation.Round (start), 0);
        if (! lastBar && (rounded >= barClocks || BelongsToNextBar (trkBar, note)))
        {
            if (! MoveToNextBar (trkBar, note))
                return false;
            // The original is now only a record flagged as deleted, so it must not be given a new
            // clock.
            continue;
        }
        const int old = note.m_clock;
        note.m_clock = static_cast<std::int16_t> (rounded);
        note.m_slot = static_cast<std::int16_t> (trkBar.ClockToSlot (rounded));
        // With an old clock of 100, a head offset of 5 and a rounded clock of 120, the offset
        // becomes -15, and the head still starts at 105.
        ShiftHeadOffsets (note, old - rounded);
    }
    // Rounding can change the order of items, and the merging passes rely on notes of one clock
    // standing next to each other.
    trkBar.SortItems();
    return true;
}

// A note close before the barline goes with a matching first note of the next bar.
bool CNotationEngine::BelongsToNextBar (CTrkBar& trkBar, const CBarItem& raw)
{
    const int grid = gNotation.grid;
    const int barClocks = trkBar.GetBarLength();
    // Only notes at most three quarters of a grid step before the barline qualify. With a grid of
    // 120 in a bar of 1920 clocks, a note at 1830 goes on to the next test and one at 1829 stays.
    if (4 * (barClocks - raw.m_clock) > 3 * grid)
        return false;
    CTrkBar* next = trkBar.GetSibling (trkBar.GetBarIndex() + 1);
    CBarItem* nextRaw = nullptr;
    if (next == nullptr || ! next->GetNextRawNote (nextRaw, EngineFilter()))
        return false;
    const int own = RoundedLength (raw);
    // The next bar opens with a note near its start (below clock 62 for a grid of 120). The two
    // are taken as one chord if this note's rounded length is at least three quarters and less
    // than five quarters of the other's: against 240, lengths from 180 to 299 pass.
    if (nextRaw->m_clock < grid / 2 + 2)
    {
        const int other = RoundedLength (*nextRaw);
        return 4 * own >= 3 * other && 4 * own < 5 * other;
    }
    // The next bar's first note comes later, so there is no chord to join; only a note longer than
    // one grid step is carried over.
    return own > grid;
}

// Copies the raw note to clock 0 of the next bar, keeping its heads' absolute starts.
bool CNotationEngine::MoveToNextBar (CTrkBar& trkBar, CBarItem& raw)
{
    CTrkBar* next = trkBar.GetSibling (trkBar.GetBarIndex() + 1);
    if (next == nullptr || next->GetItems() == nullptr)
        return false;
    // The space is made in the next bar's own item array, with the full length of the record so
    // that its heads and marks come along.
    CBarItem* space = next->GetItems()->InsertSpace (0, raw.m_length, false);
    if (space == nullptr)
        return false;
    // Copied before the original is flagged, so the copy does not inherit the deleted flag.
    std::memcpy (static_cast<void*> (space), &raw, static_cast<std::size_t> (raw.m_length));
    // Flagged and not removed, because QuantizeRawNotes is still walking this bar with its cursor
    // on the note. NotateBar purges it later.
    raw.m_flags = static_cast<std::uint8_t> ((raw.m_flags | BAR_ITEM_DELETED) & ~BAR_ITEM_SELECTED);
    auto& copy = static_cast<CRawNote&> (*space);
    copy.m_flags = static_cast<std::uint8_t> (copy.m_flags | BAR_ITEM_SELECTED);
    const int old = copy.m_clock;
    copy.m_clock = 0;
    copy.m_slot = static_cast<std::int16_t> (next->ClockToSlot (0));
    // In a bar of 1920 clocks, a note at 1910 with a head offset of 4 gets the offset -6 at clock
    // 0 of the next bar: the head still starts at 1914 counted from the first barline.
    ShiftHeadOffsets (copy, old - trkBar.GetBarLength());
    return true;
}

// Brings raw notes to their natural length and one-head notes of a clock into descending pitch.
void CNotationEngine::SortRawChords (CTrkBar& trkBar)
{
    CBarItem* cursor = nullptr;
    while (trkBar.GetNextRawNote (cursor, EngineFilter()))
    {
        const auto& note = static_cast<const CRawNote&> (*cursor);
        // Room for one head is kept even when the note has none. Notes with marks keep their
        // length. Trimming the rest gives one-head notes equal sizes, which the exchange below
        // requires.
        const int natural = CRawNote::FIXED_SIZE + CRawNote::PART_SIZE * std::max<int> (note.m_numParts, 1);
        if (note.GetNumMarks() == 0 && cursor->m_length > natural)
            if (CBarItem* shrunk = trkBar.GetItems()->ResizeItem (cursor, natural - cursor->m_length))
                cursor = shrunk;
    }
    // Passes repeat until one makes no exchange: pitches 60, 64, 67 at one clock become 64, 67,
    // 60, then 67, 64, 60. Equal pitches are not exchanged, otherwise the loop would not end.
    for (bool swapped = true; swapped;)
    {
        swapped = false;
        CBarItem* previous = nullptr;
        cursor = nullptr;
        while (trkBar.GetNextRawNote (cursor, EngineFilter()))
        {
            auto& note = static_cast<CRawNote&> (*cursor);
            if (note.m_numParts != 1)
                continue;
            // Records are exchanged in place byte by byte, so both must have the same length; a
            // longer one would overwrite its neighbour.
            if (previous != nullptr && previous->m_length == cursor->m_length && previous->m_clock == cursor->m_clock
                && static_cast<CRawNote&> (*previous).GetPart (0)->m_pitch < note.GetPart (0)->m_pitch)
            {
                std::vector<std::uint8_t> held (reinterpret_cast<std::uint8_t*> (previous),
                                                reinterpret_cast<std::uint8_t*> (previous) + previous->m_length);
                std::memcpy (static_cast<void*> (previous), cursor, static_cast<std::size_t> (cursor->m_length));
                std::memcpy (static_cast<void*> (cursor), held.data(), held.size());
                swapped = true;
            }
            previous = cursor;
        }
    }
}

// Gathers treated raw notes that start together into chords.
bool CNotationEngine::MergeRawChords (CTrkBar& trkBar)
{
    if (gNotation.separateVoices)
        return MergeSeparated (trkBar);
    CBarItem* previous = nullptr;
    CBarItem* cursor = nullptr;
    while (NextTreatedRaw (trkBar, cursor))
    {
        if (previous != nullptr)
        {
            const int distance = std::abs (cursor->m_clock - previous->m_clock);
            // Distance 0 is tested apart so that notes of one clock still merge when the offset
            // setting is 0.
            if (distance == 0 || distance < gNotation.offset)
            {
                auto& earlier = static_cast<CRawNote&> (*previous);
                // The earlier note takes the later one's clock before the merge, with its heads'
                // performed starts kept. Closeness can therefore chain: with an offset of 30,
                // notes at 0 and 20 join at 20, and a note at 45 then joins them too.
                ShiftHeadOffsets (earlier, earlier.m_clock - cursor->m_clock);
                earlier.m_clock = cursor->m_clock;
                earlier.m_slot = cursor->m_slot;
                CRawNote* merged = CNoteWriter::MergeChord (trkBar, static_cast<CRawNote*> (cursor), &earlier);
                if (merged == nullptr)
                    return false;
                // The merged chord replaces both notes, so the walk and the next comparison must
                // go on from it and not from the old pointers.
                cursor = merged;
            }
        }
        previous = cursor;
    }
    return true;
}

// Merges notes of one clock whose lengths or ends agree, or a short one with a long one standing alone.
bool CNotationEngine::MergeSeparated (CTrkBar& trkBar)
{
    // A merge alters the item buffer under both cursors, so after each one the search starts again
    // from the beginning, until a full search merges nothing.
    for (bool merged = true; merged;)
    {
        merged = false;
        CBarItem* s = nullptr;
        while (! merged && NextTreatedRaw (trkBar, s))
        {
            CBarItem* p = s;
            // Looks only at the notes behind s, and stops at the first with another clock; this
            // depends on the items being sorted by clock.
            while (! merged && NextTreatedRaw (trkBar, p) && p->m_clock == s->m_clock)
            {
                const int sLength = RoundedLength (*s);
                const int pLength = RoundedLength (*p);
                const int sEnd = s->m_clock + CNoteWriter::MeanEndOffset (static_cast<CRawNote&> (*s));
                const int pEnd = p->m_clock + CNoteWriter::MeanEndOffset (static_cast<CRawNote&> (*p));
                // Lengths are compared after rounding but ends as performed, so two notes released
                // almost together join even if their lengths round differently.
                bool together = sLength == pLength || std::abs (sEnd - pEnd) <= gNotation.offset;
                // A shorter note met before a longer one also joins it, unless a raw note starts
                // within one grid step after the long note's end. With an end of 480 and a grid of
                // 120, a start from 481 to 599 prevents the merge, while 480 or 600 does not.
                if (! together && sLength < pLength)
                {
                    together = true;
                    CBarItem* other = nullptr;
                    while (trkBar.GetNextRawNote (other, EngineFilter()))
                        if (other->m_clock > pEnd && other->m_clock < pEnd + gNotation.grid)
                            together = false;
                }
                if (! together)
                    continue;
                if (CNoteWriter::MergeChord (trkBar, static_cast<CRawNote*> (s), static_cast<CRawNote*> (p)) == nullptr)
                    return false;
                merged = true;
            }
        }
    }
    return true;
}

// Spreads the treated raw notes of the first voice over the voice slots.
void CNotationEngine::AssignVoices (CTrkBar& trkBar)
{
    trkBar.LinkChain();
    CBarItem* cursor = nullptr;
    while (NextTreatedRaw (trkBar, cursor))
    {
        auto& note = static_cast<CRawNote&> (*cursor);
        const THeadPart* first = note.GetPart (0);
        if (first == nullptr)
            continue;
        // Times are counted from the first bar of the range so they can be compared with slots
        // filled in earlier bars. The quantized start and the performed start are kept apart
        // because ChooseSlot tests both.
        const int start = note.m_clock + gNotation.clockOffset;
        const int soundStart = start + first->m_offsetTime;
        const int soundEnd = soundStart + first->m_clocks;
        const int scalePos = MeanScalePos (note);
        const int slot = ChooseSlot (start, soundStart, scalePos);
        gNotation.slots[slot] = { start, gNotation.Round (soundEnd), soundStart, soundEnd, scalePos };
        // The slot index is the voice number. The engine's own voice does not change, so a note
        // given another voice drops out of the filter for later walks.
        note.SetVoice (slot);
    }
    for (int slot = 0; slot < 2; ++slot)
        if (gNotation.slots[slot].quantEnd > gNotation.clockOffset)
            trkBar.m_voiceUsed[slot] = 1;
}

// The slot for a note: a free one, one whose note has ended, or the nearest in pitch among those about to end.
int CNotationEngine::ChooseSlot (int start, int soundStart, int scalePos)
{
    // Only first voices 0 and 1 search the slots; 2 gives slot 1, and higher voices keep their own
    // number up to the last voice.
    const int firstVoice = gNotation.voice;
    if (firstVoice == 2)
        return 1;
    if (firstVoice > 2)
        return std::min (firstVoice, TNotationSettings::NUM_VOICES - 1);
    const int grid = gNotation.grid;
    for (int slot = firstVoice; slot <= 1; ++slot)
    {
        const TVoiceSlot& s = gNotation.slots[slot];
        // The slot already holds a note starting at this clock, so a second note of the same
        // moment goes elsewhere. A quantEnd of 0 means the slot has not been filled yet, which
        // matters at clock 0, where the start alone cannot tell.
        if (s.start == start)
        {
            if (s.quantEnd == 0)
                return slot;
            continue;
        }
        if (start >= s.quantEnd)
            return slot;
        // Tolerates a slight overlap, as in legato playing: the slot's note still sounds but ends
        // less than one grid step after the new one begins. With a grid of 120 and a new note
        // sounding from 960, an old note ending at 1070 qualifies.
        if (s.soundEnd < soundStart + grid)
        {
            if (s.quantEnd == 0)
                return slot;
            int best = slot;
            int bestDistance = std::abs (s.scalePos - scalePos);
            // The second slot wins only if its note is also about to end and lies strictly nearer
            // in staff position; on a tie the lower slot stays.
            for (int later = slot + 1; later <= 1; ++later)
            {
                const TVoiceSlot& t = gNotation.slots[later];
                if (t.quantEnd != 0 && t.soundEnd < soundStart + grid && std::abs (t.scalePos - scalePos) < bestDistance)
                {
                    best = later;
                    bestDistance = std::abs (t.scalePos - scalePos);
                }
            }
            return best;
        }
    }
    // Neither slot is free, so the note goes to voice 1 despite the overlap.
    return 1;
}

// Writes, fills and beams the voices of one bar, then tidies the bar.
bool CNotationEngine::NotateBar (CTrkBar& trkBar)
{
    const int firstVoice = gNotation.voice;
    // Flags are per bar. The loop over the other voices reads each flag as it reaches that voice,
    // so one set while an earlier voice is notated still counts.
    std::fill (std::begin (gNotation.usedVoices), std::end (gNotation.usedVoices), false);
    gNotation.usedVoices[firstVoice] = true;
    std::vector<int> voices;
    // The order matters: tuplets are detected on the raw notes before writing and applied to the
    // written ones after it, and rests come last because the gaps are known only then. The voice
    // is set in gNotation since the passes read it there.
    auto notate = [&trkBar, &voices] (int voice) {
        gNotation.voice = voice;
        voices.push_back (voice);
        if (gPrefs.m_tuplets && ! CTupletDetector::DetectTuplets (trkBar))
            return false;
        if (! CNoteWriter::NotateVoice (trkBar))
            return false;
        trkBar.LinkChain();
        if (gPrefs.m_tuplets && ! CTupletDetector::RenotateTupletNotes (trkBar))
            return false;
        if (! CTupletDetector::CreatePendingTuplets (trkBar))
            return false;
        return CTrkBarRests (trkBar).FillRests ({ gNotation.staff, voice }, 0, false, false);
    };
    bool ok = notate (firstVoice);
    if (gNotation.separateVoices)
        for (int voice = 0; ok && voice < TNotationSettings::NUM_VOICES; ++voice)
            if (voice != firstVoice && gNotation.usedVoices[voice])
                ok = notate (voice);
    // Restored before the failure check, so the caller finds its own voice in either case.
    gNotation.voice = firstVoice;
    if (! ok)
        return false;

    // Beaming waits until every voice of the bar is written, and covers just the voices notated
    // above.
    if (gNotation.beam)
        for (int voice : voices)
        {
            InitAutoBeam (gNotation.score, trkBar, true, 0, false);
            AutoBeam (gNotation.track, { gNotation.staff, voice }, 0, 0x7fff);
        }
    // From here on clockOffset belongs to the next bar; the writing passes above needed it to be
    // this bar's start.
    gNotation.clockOffset += trkBar.GetBarLength();
    trkBar.LinkChain();
    // Removes the records that earlier steps only flagged, before clocks, accidentals and stem
    // directions are worked out from what remains.
    trkBar.PurgeDeletedItems();
    trkBar.RecalcClocks (nullptr, nullptr);
    CTrkBarKeys (trkBar).RedoAccidentals();
    if (CTrkBarVoices (trkBar).CountVoices() > 1)
        CTrkBarVoices (trkBar).SetStemDirections (gNotation.staff, false);
    return true;
}

// An untied note of quarter value or longer joins a tied note of another voice at its clock.
bool CNotationEngine::RepairChords (CTrkBar& trkBar)
{
    trkBar.LinkChain();
    // True if at least one head matches, so a chord with some tied and some free heads passes both
    // as untied and as tied; a note without heads passes as neither.
    auto headsTied = [] (const CRawNote& note, bool wantTied) {
        for (int k = 0; k < note.m_numParts; ++k)
        {
            const bool tied = (note.GetPart (k)->m_links & (THeadPart::TIE_IN | THeadPart::TIE_OUT)) != 0;
            if (tied == wantTied)
                return true;
        }
        return false;
    };
    std::vector<TItemSV> emptied;
    CBarItem* cursor = nullptr;
    while (trkBar.GetNextAnyNote (cursor))
    {
        auto& untied = static_cast<CRawNote&> (*cursor);
        // Lower value indexes are longer notes, so this skips those shorter than a quarter.
        if (untied.GetValueIndex() > QUARTER_NOTE_INDEX || untied.HasFlag (CRawHead::GRACE) || ! headsTied (untied, false))
            continue;
        CBarItem* other = nullptr;
        while (trkBar.GetNextAnyNote (other))
        {
            auto& tied = static_cast<CRawNote&> (*other);
            if (other == cursor || other->GetVoice() == cursor->GetVoice() || other->GetStaff() != cursor->GetStaff()
                || other->m_clock != cursor->m_clock || tied.GetValueIndex() != untied.GetValueIndex() || ! headsTied (tied, true))
                continue;
            // Taken before the merge, because afterwards the cursor's note may no longer be there
            // to ask.
            const TItemSV lost { cursor->GetStaff(), cursor->GetVoice() };
            CRawNote* merged = CNoteWriter::MergeChord (trkBar, &tied, &untied);
            if (merged == nullptr)
                return false;
            // The direction is set first, since the head layout depends on it for the sort order
            // and the side on which seconds are displaced.
            merged->SetStemDir (0, false);
            merged->ArrangeHeads();
            emptied.push_back (lost);
            // The merge may have moved items, so the inner walk is abandoned and the outer one
            // goes on from the merged chord.
            cursor = merged;
            break;
        }
    }
    // Rests are added only after the walk, as inserting them during it would disturb the cursors.
    // Each voice that gave up a note gets its gap filled.
    for (const TItemSV& sv : emptied)
    {
        trkBar.PurgeDeletedItems();
        if (! CTrkBarRests (trkBar).FillRests (sv, CTrkBarRests::NO_CLOCK, false, false))
            return false;
    }
    return true;
}

// The beat charts of the track's bars again, then each system they lie in
// laid out once from its charts: a system is laid out after its last
// measure of the range, not after each of them.
void CNotationEngine::RepairBars (CScore& score, int track, int firstBar, int lastBar)
{
    TLinesToLayOut lines;
    for (int b = firstBar; b <= lastBar; ++b)
    {
        CTrkBar* trkBar = score.GetTrkBar (track, b);
        CBar* bar = trkBar != nullptr ? trkBar->GetBar() : nullptr;
        // A missing track-bar or measure is passed over and not treated as a failure, as the notes
        // are already written.
        if (bar == nullptr)
            continue;
        trkBar->LinkChain();
        bar->BuildBeatChart();
        lines.Add (*bar);
    }
    lines.Finish();
}

// As RepairBars, with every track's track-bar of each measure linked: one
// chart per measure however many tracks were notated into it.
void CNotationEngine::RepairMeasures (CScore& score, int firstBar, int lastBar)
{
    TLinesToLayOut lines;
    // Both ends are clamped here, so a caller may pass a range reaching outside the score.
    for (int b = std::max (0, firstBar); b <= lastBar && b < score.GetNumBars(); ++b)
    {
        CBar* bar = score.GetBar (b);
        if (bar == nullptr)
            continue;
        // Every track's items have to be linked before the chart is built, as the one chart serves
        // the whole measure.
        for (int t = 0; t < score.GetNumTracks(); ++t)
            if (CTrkBar* trkBar = score.GetTrkBar (t, b))
                trkBar->LinkChain();
        bar->BuildBeatChart();
        lines.Add (*bar);
    }
    lines.Finish();
}
