#include "notation/CTupletDetector.h"

#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "notation/CNoteWriter.h"
#include "model/items/CTrack.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarEditing.h"
#include "notation/CTrkBarEntry.h"
#include "music/PitchSpelling.h"
#include "notation/TTupletInfo.h"
#include "notation/TNotationSettings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
    // One raw note of a window with its mean start and length.
    struct TMember
    {
        CRawNote* note = nullptr;
        int start = 0;     // mean start of its heads, clocks in the bar
        int length = 0;    // mean performed length
    };

    // The nearest multiple of step.
    int NearestMultiple (int value, int step)
    {
        return step > 0 ? ((value + step / 2) / step) * step : value;
    }

    // The pitch of a note's first head (-1 without one).
    int FirstHeadPitch (const CRawNote& note)
    {
        const THeadPart* part = note.m_numParts > 0 ? note.GetPart (0) : nullptr;
        return part != nullptr ? part->m_pitch : -1;
    }

    // Whether the window's members alternate between two pitches (each has
    // the pitch of the one two places later), end on a turn that is not a
    // whole step down from the second-to-last, and lead into a note of the
    // first member's pitch: a trill written out.
    bool IsAlternatingFigure (const std::vector<TMember>& members, const CBarItem* next)
    {
        const std::size_t count = members.size();
        if (count < 3 || next == nullptr || next->m_type == EOB_OBJ || ! next->IsNoteOrRawNote())
            return false;
        for (std::size_t i = 0; i + 2 < count; ++i)
            if (FirstHeadPitch (*members[i].note) != FirstHeadPitch (*members[i + 2].note))
                return false;
        if (FirstHeadPitch (*members[count - 2].note) == FirstHeadPitch (*members[count - 1].note) + 2)
            return false;
        return FirstHeadPitch (static_cast<const CRawNote&> (*next)) == FirstHeadPitch (*members[0].note);
    }

    // A copy of a note's first head as a grace note at its clock: one head,
    // no dots or marks, grace size 60, stem up.
    std::vector<std::uint8_t> AlternatingGraceCopy (const CRawNote& source)
    {
        const int length = CRawNote::FIXED_SIZE + CRawNote::PART_SIZE;
        std::vector<std::uint8_t> bytes (source.GetBytes(), source.GetBytes() + length);
        auto& grace = *reinterpret_cast<CRawNote*> (bytes.data());
        grace.m_type = NOTE_OBJ;
        grace.m_length = static_cast<std::int16_t> (length);
        grace.m_numParts = 1;
        grace.m_valueFlags = static_cast<std::uint8_t> (grace.m_valueFlags & ~(7 << CRawHead::MARKS_SHIFT));
        grace.SetValueIndex (EIGHTH_NOTE_INDEX);
        grace.SetNumDots (0);
        grace.SetRhythmFlag (CRawHead::GRACE, true);
        grace.SetRhythmFlag (CRawHead::HAS_BEAM, false);
        grace.SetRhythmFlag (CRawHead::HAS_TUPLET, false);
        grace.m_tupletTop = grace.m_tupletBot = 0;
        grace.m_flags = static_cast<std::uint8_t> (grace.m_flags & ~(BAR_ITEM_SELECTED | BAR_ITEM_DELETED));
        grace.GetPart (0)->SetSelected (false);
        grace.m_scalePct = 60;
        grace.SetStemUp (true);
        return bytes;
    }

    // The written-out trill: the first member a quarter note carrying the
    // inner members' first heads hidden (so it still plays them), the last
    // member and the note after the figure grace notes; false when memory
    // ran out.
    bool WriteAlternatingFigure (CTrkBar& trkBar, const std::vector<TMember>& members, CBarItem& next)
    {
        CRawNote& first = *members.front().note;
        const int clock = first.m_clock;
        std::vector<THeadPart> inner;
        for (std::size_t i = 1; i + 1 < members.size(); ++i)
        {
            const CRawNote& member = *members[i].note;
            THeadPart part = *member.GetPart (0);
            part.m_offsetTime = static_cast<std::int16_t> (
                std::clamp (member.m_clock + part.m_offsetTime - clock, -32768, 32767));
            part.m_flags = static_cast<std::uint8_t> ((part.m_flags | THeadPart::HIDDEN) & ~THeadPart::SELECTED);
            inner.push_back (part);
            members[i].note->MarkDeleted();
        }
        const std::vector<std::uint8_t> lastGrace = AlternatingGraceCopy (*members.back().note);
        const std::vector<std::uint8_t> nextGrace = AlternatingGraceCopy (static_cast<const CRawNote&> (next));
        members.back().note->MarkDeleted();
        next.MarkDeleted();

        CNoteWriter::SetNoteValue (trkBar, first, clock, 480);
        first.ArrangeHeads();
        if (! inner.empty() && trkBar.AddHeadParts (&first, inner.data(), static_cast<int> (inner.size())) == nullptr)
            return false;
        for (const std::vector<std::uint8_t>* bytes : { &lastGrace, &nextGrace })
        {
            const auto& grace = *reinterpret_cast<const CRawNote*> (bytes->data());
            CBarItem* room = CTrkBarEditing (trkBar).InsertSpaceAtClock (grace.m_clock, grace.m_length);
            if (room == nullptr)
                return false;
            std::memcpy (static_cast<void*> (room), bytes->data(), bytes->size());
            room->m_slot = static_cast<std::int16_t> (trkBar.ClockToSlot (room->m_clock));
            room->ArrangeHeads();
        }
        trkBar.LinkChain();
        return true;
    }

    // Windows of four or more members, each in a slot of its own (no empty
    // slot): 4, 5, 7, 8 or 9 in /8 meters; otherwise 5 in a half or a
    // quarter window, 7 or 9 in a half, and 7 or 9 in a quarter unless they
    // form an alternating figure, which is written out as a trill instead.
    // Whether the window was taken (failed: memory ran out).
    bool TryEvenWindow (CTrkBar& trkBar, int start, int window, const std::vector<TMember>& members, CBarItem* next,
                        bool& failed)
    {
        const CBar* bar = trkBar.GetBar();
        const int meterBottom = bar != nullptr ? bar->m_meter.m_botNum : 4;
        const int count = static_cast<int> (members.size());
        bool taken = false;
        if (meterBottom == 8)
            taken = count != 6;
        else if (count == 5)
            taken = window == 480 || window == 960;
        else if (count == 7 || count == 9)
        {
            if (window == 480 && IsAlternatingFigure (members, next))
            {
                failed = ! WriteAlternatingFigure (trkBar, members, *next);
                gNotation.lastBarTouched = std::max (gNotation.lastBarTouched, trkBar.GetBarIndex());
                return ! failed;
            }
            taken = window == 480 || window == 960;
        }
        if (! taken)
            return false;

        // The fit: each member within a quarter slot of its slot, sounding
        // between half a slot and a slot and a quarter.
        const int top = count;
        const int bottom = meterBottom == 8 ? 6 : 4;
        const int slot = window / top;
        for (int i = 0; i < count; ++i)
        {
            const TMember& member = members[static_cast<std::size_t> (i)];
            const int slotClock = start + i * window / top;
            if (4 * std::abs (member.start - slotClock) > slot || 2 * member.length < slot || 4 * member.length > 5 * slot)
                return false;
        }

        // Each member written at its slot as the window's value over the
        // bottom number; the heads keep sounding when they did. The values
        // are eighths or shorter, so the beam carries the number.
        for (int i = 0; i < count; ++i)
        {
            CRawNote& note = *members[static_cast<std::size_t> (i)].note;
            const int slotClock = start + i * window / top;
            const int old = note.m_clock;
            for (int k = 0; k < note.m_numParts; ++k)
                if (THeadPart* part = note.GetPart (k))
                    part->m_offsetTime = static_cast<std::int16_t> (
                        std::clamp (part->m_offsetTime + old - slotClock, -32768, 32767));
            CNoteWriter::SetNoteValue (trkBar, note, slotClock, window / bottom);
            note.m_tupletTop = static_cast<std::uint8_t> (top);
            note.m_tupletBot = static_cast<std::uint8_t> (bottom);
            note.SetRhythmFlag (CRawHead::HAS_TUPLET, note.GetValueIndex() <= QUARTER_NOTE_INDEX);
            note.ArrangeHeads();
        }
        gNotation.lastBarTouched = std::max (gNotation.lastBarTouched, trkBar.GetBarIndex());
        return true;
    }
}

// Windows from the longest down to just above the grid, each tried from the bar's start.
bool CTupletDetector::DetectTuplets (CTrkBar& trkBar)
{
    const CBar* bar = trkBar.GetBar();
    if (bar == nullptr)
        return true;
    const int bottom = bar->m_meter.m_botNum;
    const int barClocks = trkBar.GetBarLength();
    if (bottom != 2 && bottom != 4 && bottom != 8)
        return true;
    if (! MergeIntoWrittenNotes (trkBar))
        return false;
    int window = 720;
    if (bottom != 8)
        for (window = 1920; window > barClocks && window > 1; window /= 2) {}
    while (window > gNotation.grid)
    {
        bool failed = false;
        for (int start = 0; start + window <= barClocks && ! failed; start += window)
            TryWindow (trkBar, start, window, failed);
        if (failed)
            return false;
        if (bottom == 8)
            break;
        window /= 2;
    }
    trkBar.SortItems();
    return true;
}

// Raw notes on the window's thirds become a triplet of its halves; with an
// empty third the group gets rests and a tuplet item (failed: memory ran out).
bool CTupletDetector::TryWindow (CTrkBar& trkBar, int start, int window, bool& failed)
{
    const int quarter = window / 4;
    const int grid = gNotation.grid;
    std::vector<TMember> members;
    CBarItem* cursor = nullptr;
    CBarItem* before = nullptr;
    while (trkBar.GetNextNoteOrRaw (cursor, { gNotation.staff, gNotation.voice }))
    {
        auto& note = static_cast<CRawNote&> (*cursor);
        const int meanStart = note.m_clock + CNoteWriter::MeanStartOffset (note);
        const int rounded = NearestMultiple (meanStart, quarter);
        if (rounded < start)
        {
            before = cursor;
            continue;
        }
        if (rounded >= start + window)
            break;
        if (! note.IsRawNote() || ! gNotation.IsTreated (note))
            return false;
        const int length = CNoteWriter::MeanEndOffset (note) - CNoteWriter::MeanStartOffset (note);
        if (NearestMultiple (length, quarter) > window / 2 || members.size() == 9)
            return false;
        members.push_back ({ &note, meanStart, length });
    }
    if (members.empty())
        return false;
    if (before != nullptr)
    {
        const auto& previous = static_cast<CRawNote&> (*before);
        if (previous.m_clock + CNoteWriter::MeanEndOffset (previous) > start + grid)
            return false;
    }
    if (members.size() > 3)
        return TryEvenWindow (trkBar, start, window, members, cursor, failed);

    // Which slot (third) each member takes; -1 where a member fits none.
    const int third = window / 3;
    const int tolerance = (2 * gNotation.offset) / 3;
    const int offset = gNotation.offset;
    int slots[3] = { -1, -1, -1 };     // member index per slot
    auto nearThird = [&] (int meanStart) {
        for (int i = 0; i < 3; ++i)
            if (std::abs (meanStart - (start + i * third)) < tolerance)
                return true;
        return false;
    };
    if (members.size() == 3)
    {
        for (int i = 0; i < 3; ++i)
        {
            const int off = members[static_cast<std::size_t> (i)].start - (start + i * third);
            if (std::abs (off % third) >= tolerance)
                return false;
            slots[i] = i;
        }
    }
    else
    {
        if (window < 480)
            return false;
        const TMember& first = members[0];
        if (members.size() == 1)
        {
            CBarItem* next = cursor;
            const bool nothingFollows = next == nullptr || next->m_type == EOB_OBJ || next->m_clock >= start + window;
            if (! nothingFollows || ! nearThird (first.start) || std::abs (first.length - third) > offset)
                return false;
            for (int i = 0; i < 3; ++i)
                if (first.start < start + i * third + offset)
                {
                    slots[i] = 0;
                    break;
                }
        }
        else
        {
            const CTrack* track = trkBar.GetTrack();
            const TMember& second = members[1];
            if ((track != nullptr && track->IsDrumTrack()) || ! nearThird (first.start) || ! nearThird (second.start))
                return false;
            if (first.start < start + offset)
            {
                slots[0] = 0;
                slots[second.start >= start + third + offset ? 2 : 1] = 1;
            }
            else
            {
                slots[1] = 0;
                slots[2] = 1;
            }
        }
    }

    // The fit: each member within a quarter slot of its slot and no farther
    // than from the grid; an empty slot while the note before still sounds,
    // or a lone member on the first third, is no triplet.
    int filled = 0;
    for (int i = 0; i < 3; ++i)
    {
        const int slotClock = start + i * third;
        if (slots[i] < 0)
        {
            const CRawNote* soundingBefore = nullptr;
            for (int j = i - 1; j >= 0 && soundingBefore == nullptr; --j)
                if (slots[j] >= 0)
                    soundingBefore = members[static_cast<std::size_t> (slots[j])].note;
            if (soundingBefore != nullptr
                && soundingBefore->m_clock + CNoteWriter::MeanEndOffset (*soundingBefore) > slotClock + third)
                return false;
            continue;
        }
        ++filled;
        const TMember& member = members[static_cast<std::size_t> (slots[i])];
        const int off = std::abs (member.start - slotClock);
        if (off > third / 4 || off > std::abs (member.start - gNotation.Round (member.start)))
            return false;
    }
    if (filled == 1 && slots[0] >= 0)
        return false;

    // The members written as triplet values of the window's halves; a member
    // before an empty slot that sounds over it is one value longer.
    std::vector<int> noteClocks;
    for (int i = 0; i < 3; ++i)
    {
        if (slots[i] < 0)
            continue;
        const TMember& member = members[static_cast<std::size_t> (slots[i])];
        CRawNote& note = *member.note;
        const int slotClock = start + i * third;
        const int old = note.m_clock;
        for (int k = 0; k < note.m_numParts; ++k)
            if (THeadPart* part = note.GetPart (k))
                part->m_offsetTime = static_cast<std::int16_t> (part->m_offsetTime + old - slotClock);
        const bool longer = i + 1 < 3 && slots[i + 1] < 0 && 2 * member.length > 3 * third;
        CNoteWriter::SetNoteValue (trkBar, note, slotClock, longer ? window : window / 2);
        note.m_tupletTop = 3;
        note.m_tupletBot = 2;
        note.SetRhythmFlag (CRawHead::HAS_TUPLET, note.GetValueIndex() <= QUARTER_NOTE_INDEX);
        if (i > 0 && slots[i - 1] < 0)
            note.m_links = static_cast<std::uint8_t> (note.m_links | CRawNote::ENGINE_TAKEOVER);
        note.ArrangeHeads();
        noteClocks.push_back (slotClock);
    }
    // The last sounding member may be held on past the triplet: looked at
    // once the voice is written.
    for (int i = 2; i >= 0; --i)
        if (slots[i] >= 0)
        {
            CRawNote& last = *members[static_cast<std::size_t> (slots[i])].note;
            last.m_links = static_cast<std::uint8_t> (last.m_links | CRawNote::ENGINE_RENOTATE);
            break;
        }
    gNotation.lastBarTouched = std::max (gNotation.lastBarTouched, trkBar.GetBarIndex());
    const bool shortPair = filled >= 2 && members[0].note->GetValueIndex() >= EIGHTH_NOTE_INDEX
                           && members[1].note->GetValueIndex() >= EIGHTH_NOTE_INDEX;
    if (shortPair)
        return true;

    // Otherwise the empty slots get rests and the group its tuplet item.
    int restValue = 0, dots = 0;
    DurationToNoteValue (window / 2, restValue, dots);
    for (int i = 0; i < 3; ++i)
    {
        if (slots[i] >= 0 || (i > 0 && slots[i - 1] >= 0 && 2 * members[static_cast<std::size_t> (slots[i - 1])].length > 3 * third))
            continue;
        CBarItem* rest = trkBar.CreateItem (REST_OBJ, start + i * third);
        if (rest == nullptr)
        {
            failed = true;
            return false;
        }
        rest->IBarItem (gNotation.voice, start + i * third, trkBar.ClockToSlot (start + i * third));
        rest->SetStaff (gNotation.staff);
        auto& head = AsRawHead (*rest);
        head.SetValueIndex (restValue);
        head.SetNumDots (0);
        head.m_tupletTop = 3;
        head.m_tupletBot = 2;
    }
    trkBar.SortItems();
    // The tuplet item is made once the voice's other notes are written.
    gNotation.pendingTuplets.push_back ({ start, window });
    return true;
}

// The tuplet items of the windows that got rests, over their written members.
bool CTupletDetector::CreatePendingTuplets (CTrkBar& trkBar)
{
    const auto pending = gNotation.pendingTuplets;
    gNotation.pendingTuplets.clear();
    for (const auto& [start, window] : pending)
    {
        std::vector<CBarItem*> group;
        CBarItem* item = nullptr;
        while (trkBar.GetNextHead (item, { gNotation.staff, gNotation.voice }))
            if (item->m_clock >= start && item->m_clock < start + window && AsRawHead (*item).m_tupletTop == 3)
                group.push_back (item);
        if (group.empty())
            continue;
        TTupletInfo info;
        info.top = 3;
        info.bottom = 2;
        CalcTupletInfo (group.data(), static_cast<int> (group.size()), info);
        if (CTrkBarEntry (trkBar).CreateTuplet (info) == nullptr)
            return false;
    }
    return true;
}

// Each treated raw note joins a written note whose mean start lies nearest
// the same half-grid point (with voice separation also its mean length).
bool CTupletDetector::MergeIntoWrittenNotes (CTrkBar& trkBar)
{
    const int half = std::max (gNotation.grid / 2, 1);
    const TItemSV filter { gNotation.staff, gNotation.voice };
    for (bool merged = true; merged;)
    {
        merged = false;
        CBarItem* raw = nullptr;
        while (! merged && trkBar.GetNextRawNote (raw, filter))
        {
            auto& source = static_cast<CRawNote&> (*raw);
            if (! gNotation.IsTreated (source))
                continue;
            const int point = NearestMultiple (source.m_clock + CNoteWriter::MeanStartOffset (source), half);
            const int length = CNoteWriter::MeanEndOffset (source) - CNoteWriter::MeanStartOffset (source);
            CBarItem* written = nullptr;
            while (trkBar.GetNextNote (written, filter))
            {
                auto& target = static_cast<CRawNote&> (*written);
                if (target.HasFlag (CRawHead::GRACE)
                    || NearestMultiple (target.m_clock + CNoteWriter::MeanStartOffset (target), half) != point)
                    continue;
                const int targetLength = CNoteWriter::MeanEndOffset (target) - CNoteWriter::MeanStartOffset (target);
                if (gNotation.separateVoices && NearestMultiple (targetLength, half) != NearestMultiple (length, half))
                    continue;
                if (CNoteWriter::MergeChord (trkBar, &target, &source) == nullptr)
                    return false;
                merged = true;
                break;
            }
        }
    }
    return true;
}

// A triplet's last note sounding well past its written end is tied on to
// written pieces that carry the rest of its sound.
bool CTupletDetector::RenotateTupletNotes (CTrkBar& trkBar)
{
    const TItemSV filter { gNotation.staff, gNotation.voice };
    for (bool again = true; again;)
    {
        again = false;
        CBarItem* cursor = nullptr;
        while (trkBar.GetNextNote (cursor, filter))
        {
            auto& note = static_cast<CRawNote&> (*cursor);
            if ((note.m_links & CRawNote::ENGINE_RENOTATE) == 0)
                continue;
            note.m_links = static_cast<std::uint8_t> (note.m_links & ~CRawNote::ENGINE_RENOTATE);
            const int writtenEnd = note.m_clock + static_cast<int> (note.GetDuration());
            const int soundStart = note.m_clock + CNoteWriter::MeanStartOffset (note);
            const int soundEnd = note.m_clock + CNoteWriter::MeanEndOffset (note);
            if (soundEnd <= writtenEnd + gNotation.grid)
                continue;
            const int barClocks = trkBar.GetBarLength();
            if (writtenEnd >= barClocks && trkBar.IsLastBar())
                return true;
            int limit = -1;
            CBarItem* next = cursor;
            while (trkBar.GetNextHead (next, filter))
                if (next->m_clock >= writtenEnd)
                {
                    limit = next->m_clock;
                    break;
                }
            if (limit < 0)
                limit = CNoteWriter::FindLimitAfterBar (trkBar, soundEnd);

            // Ending on the barline, the pieces start in the next bar.
            const int shift = writtenEnd >= barClocks ? barClocks : 0;
            const int barsOn = shift > 0 ? 1 : 0;
            std::vector<TSegment> pieces;
            auto meterOf = [&trkBar, barsOn] (int offset) { return CNoteWriter::MeterOf (trkBar, offset + barsOn); };
            const int count = CNoteWriter::SplitDuration (writtenEnd - shift, limit - shift, soundStart - shift,
                                                          soundEnd - shift, pieces, meterOf);
            for (TSegment& piece : pieces)
                piece.bar += barsOn;
            if (count <= 0 || PieceStartIsTaken (trkBar, pieces, count))
                continue;

            // The pieces come from a copy without the triplet's numbers.
            const auto* bytes = reinterpret_cast<const std::uint8_t*> (&note);
            std::vector<std::uint8_t> copy (bytes, bytes + note.m_length);
            auto& source = *reinterpret_cast<CRawNote*> (copy.data());
            source.m_tupletTop = 0;
            source.m_tupletBot = 0;
            source.SetRhythmFlag (CRawHead::HAS_TUPLET, false);
            source.m_links = static_cast<std::uint8_t> (source.m_links & ~(CRawNote::ENGINE_RENOTATE | CRawNote::ENGINE_TAKEOVER));
            pieces[0].tieIn = true;
            note.ArrangeHeads();
            int voices = 0;
            for (std::uint8_t used : trkBar.m_voiceUsed)
                voices += used != 0 ? 1 : 0;
            if (! CNoteWriter::CreateNoteTies (trkBar, note, pieces[0].bar == 0 ? pieces[0].start : 0, voices, false))
                return false;
            if (! CNoteWriter::CreateNotatedNotes (trkBar, copy, pieces, count))
                return false;
            trkBar.SortItems();
            trkBar.LinkChain();
            again = true;
            break;
        }
    }
    return true;
}

// Whether a note or raw note of the voice already starts where a piece would.
bool CTupletDetector::PieceStartIsTaken (CTrkBar& trkBar, const std::vector<TSegment>& pieces, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const TSegment& piece = pieces[static_cast<std::size_t> (i)];
        CTrkBar* bar = piece.bar == 0 ? &trkBar : trkBar.GetSibling (trkBar.GetBarIndex() + piece.bar);
        if (bar == nullptr)
            continue;
        CBarItem* cursor = nullptr;
        while (bar->GetNextNoteOrRaw (cursor, { gNotation.staff, gNotation.voice }))
            if (cursor->m_clock == piece.start)
                return true;
    }
    return false;
}
