/*
 * Turns the performed raw notes of one staff and voice into written notes with values, ties, marks
 * and grace notes. NotateVoice drives it: raw notes on one clock are merged, the treated ones are
 * copied aside and flagged deleted, each copy is split at beats and barlines, and every piece goes
 * into its bar as a record of its own. The grid, staff and voice come from gNotation, which all
 * steps share. Records vary in length and lie in a buffer that can move when it grows, so a
 * pointer into it must not be kept across an insertion. A refused insertion travels up as false.
 */
#include "notation/CNoteWriter.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "notation/TNotationSettings.h"
#include "notation/TNoteMark.h"
#include "prefs/TPrefs.h"

#include <algorithm>
#include <cstring>

namespace
{
    constexpr int STACCATO_MARK = 25;
    constexpr int TENUTO_MARK = 26;

    // The record view of a byte copy.
    CRawNote& WriterNoteOf (std::vector<std::uint8_t>& bytes)
    {
        // The reference points into the vector, so it holds only while the vector is neither
        // resized nor destroyed.
        return *reinterpret_cast<CRawNote*> (bytes.data());
    }

    // A byte copy of a record.
    std::vector<std::uint8_t> WriterCopyOf (const CBarItem& item)
    {
        // The heads lie behind the fixed part of the record, so the copy runs over m_length bytes;
        // copying the C++ object alone would lose them.
        const auto* bytes = reinterpret_cast<const std::uint8_t*> (&item);
        return { bytes, bytes + item.m_length };
    }

    // The number of voices the track-bar has in use.
    int WriterVoiceCount (const CTrkBar& trkBar)
    {
        // Counts over the whole track-bar, not per staff, so a voice used on another staff also
        // makes the bar polyphonic for the stem and tie choices.
        int count = 0;
        for (std::uint8_t used : trkBar.m_voiceUsed)
            count += used != 0 ? 1 : 0;
        return count;
    }

    // The staff and voice the engine works on.
    TItemSV WriterFilter()
    {
        return { gNotation.staff, gNotation.voice };
    }

    // The next multiple of step above value.
    int NextMultipleAbove (int value, int step)
    {
        // The result lies strictly above the value: with a step of 480, both 480 and 500 give 960.
        // SplitDuration relies on this to get a bound beyond the start of a piece.
        return (value / step + 1) * step;
    }
}

// Mean of the heads' performed start offsets.
int CNoteWriter::MeanStartOffset (const CRawNote& note)
{
    // At least 1, so that a note without heads yields 0 instead of a division by zero. The
    // division drops the fraction toward zero: offsets of -5 and 0 give -2.
    const int n = std::max<int> (note.m_numParts, 1);
    long sum = 0;
    for (int k = 0; k < note.m_numParts; ++k)
        if (const THeadPart* part = note.GetPart (k))
            sum += part->m_offsetTime;
    return static_cast<int> (sum / n);
}

// Mean of the heads' performed end offsets (start offset + length).
int CNoteWriter::MeanEndOffset (const CRawNote& note)
{
    const int n = std::max<int> (note.m_numParts, 1);
    long sum = 0;
    for (int k = 0; k < note.m_numParts; ++k)
        if (const THeadPart* part = note.GetPart (k))
            sum += part->m_offsetTime + part->m_clocks;
    return static_cast<int> (sum / n);
}

// The latest end of any head, from the note's clock.
int CNoteWriter::LatestEndOffset (const CRawNote& note)
{
    // Starting from 0 keeps the result from going negative, so the end never falls before the
    // note's clock even when the heads were played early.
    int latest = 0;
    for (int k = 0; k < note.m_numParts; ++k)
        if (const THeadPart* part = note.GetPart (k))
            latest = std::max (latest, part->m_offsetTime + static_cast<int> (part->m_clocks));
    return latest;
}

// Reads the meter of a later bar of the track (a missing bar counts as the last).
TSplitMeter CNoteWriter::MeterOf (CTrkBar& trkBar, int offset)
{
    TSplitMeter meter;
    CTrkBar* target = offset == 0 ? &trkBar : trkBar.GetSibling (trkBar.GetBarIndex() + offset);
    if (target == nullptr)
    {
        // Marking the missing bar as the last makes SplitDuration stop at its barline instead of
        // asking for further bars.
        meter.isLast = true;
        return meter;
    }
    if (const CBar* bar = target->GetBar())
    {
        // SplitDuration divides by values derived from these, so each is raised to at least 1. A
        // target without a bar keeps the defaults of TSplitMeter.
        meter.topNum = std::max<int> (bar->m_meter.m_topNum, 1);
        meter.botNum = std::max<int> (bar->m_meter.m_botNum, 1);
        meter.beatClocks = std::max<int> (bar->m_meter.m_beatClocks, 1);
        meter.barClocks = std::max<int> (bar->m_meter.m_barClocks, 1);
    }
    meter.isLast = target->IsLastBar();
    return meter;
}

// Cuts a performed duration into written pieces that respect beats and barlines.
int CNoteWriter::SplitDuration (int a, int b, int c, int d, std::vector<TSegment>& out,
                                const std::function<TSplitMeter (int)>& meterOf)
{
    // Here a is the written start, b the limit the note may not pass, c the performed start and d
    // the performed end, all in clocks from the start of the first bar. The loop emits one piece
    // per round, moves a to its end and stops when a reaches v, the written end.
    out.clear();
    const int grid = std::max (gNotation.grid, 1);
    const int offset = gNotation.offset;

    int bar = 0;
    TSplitMeter meter = meterOf (0);
    int o = 0, half = 0, unit = 0;
    bool compound = false, odd = false;
    // Sets the beat group o that pieces are measured against, its half, and the single beat unit.
    // With beats of 240 clocks, 8/8 gives o = 480, 6/8 gives o = 720 and 7/8 gives o = 240 with
    // odd set. It must run again after each change of meter.
    auto readMeter = [&] {
        compound = odd = false;
        if (meter.topNum == 8 && meter.botNum == 8)
        {
            o = unit = 2 * meter.beatClocks;
            half = meter.beatClocks;
            return;
        }
        o = unit = meter.beatClocks;
        half = std::max (meter.beatClocks / 2, 1);
        if (meter.botNum >= 8)
        {
            odd = (meter.topNum % 2) != 0;
            if (meter.topNum % 3 == 0)
            {
                compound = true;
                o = 3 * meter.beatClocks;
            }
        }
    };
    readMeter();

    // The written end is the rounded performed end, held at the limit. A note that would end at or
    // before its start still gets one grid.
    int v = std::min (gNotation.Round (d), b);
    if (v <= a)
        v = a + grid;
    // How far the sound runs past the written end; it decides below whether the first piece is
    // written longer.
    int overhang = std::max (d - v, 0);
    const int quarterGridRow = (v % (4 * grid)) / grid;
    // An end on an odd grid row moves on by one grid if the sound goes past it and the limit
    // leaves room. With a grid of 120, an end at 360 is row 3 and becomes 480, which spares a
    // dotted value or a tie. In compound meter this also needs a performed length of at least two
    // thirds of a grid.
    if (v + grid <= b && v < d && (quarterGridRow == 1 || quarterGridRow == 3) && (! compound || d - c >= (2 * grid) / 3))
    {
        v += grid;
        overhang = 0;
    }

    bool first = true;
    bool tieIn = false;
    while (static_cast<int> (out.size()) < MAX_SEGMENTS)
    {
        const int barClocks = meter.barClocks;
        // The piece may reach the written end or the barline, whichever comes first; the steps
        // below change this length to one that reads well from a.
        int h = std::min (barClocks, v) - a;
        const int q = a / o;
        const int nextBeat = o * (q + 1);
        const bool onBeat = a % o == 0;

        // A first piece that sounds well past its rounded end is written longer.
        if (first && overhang >= offset && std::min (barClocks, v) < b && v <= barClocks)
        {
            // Off the beat the piece grows by one grid at most. On the beat a length below o is
            // doubled if the limit allows: with a grid of 120, o = 480 and a start at 0, an end of
            // 280 rounded to 240 leaves an overhang of 40, and with an offset of 30 the piece
            // becomes 480. Only h grows here, so the loop ends as soon as a has passed v.
            if (! onBeat)
            {
                if (a % (2 * grid) == 0 && a + grid <= b)
                    h += grid;
            }
            else if (h < o)
            {
                if (a + 2 * h <= b)
                    h *= 2;
                else if (a + grid <= b)
                    h += grid;
            }
            else
            {
                // A piece of a full beat group or more is carried to the next group boundary. Here
                // v moves too, because the bounds below are taken from it.
                v = std::min ({ NextMultipleAbove (v, o), barClocks, b });
                h = v - a;
            }
        }

        bool skipAlignment = false;
        if (v >= nextBeat)
        {
            // The piece reaches the next beat, so this picks the farthest point it may run to
            // without hiding the beat. With o = 480, a note from 0 to 720 stays whole, as q is 0
            // and the end lies on the half beat. The same length from 480 to 1200 is cut at 960,
            // because q is odd, and goes on as a tied piece of 240.
            int bound = nextBeat;
            if (compound)
                bound = onBeat ? v - v % o : nextBeat;
            else if (! onBeat)
                bound = (a % half == 0 && q % 2 == 0 && v >= nextBeat + o / 2) ? nextBeat + o : nextBeat;
            else if (v % o == 0)
                bound = v;
            else if (v >= nextBeat + o)
                bound = v - v % o;
            else if (q % 2 != 0 || v < nextBeat + o / 2)
                bound = nextBeat;
            else
                bound = nextBeat + o / 2;
            h = std::min (h, std::min (bound, barClocks) - a);
            // Pieces that start on a beat already end at a readable point and skip the grid
            // alignment; those starting off the beat still go through it.
            skipAlignment = onBeat;
        }
        else if (odd && a % unit == 0)
        {
            skipAlignment = true;
        }

        if (! skipAlignment)
        {
            // Pieces off the larger grid points end on the next point of four times their alignment.
            int p = grid;
            // Finds p, the coarsest step that both the start and the end fall on. With a grid of
            // 120, a start at 240 and a length of 480 the end is 720: both are multiples of 240,
            // but the start is not one of 480, so p is 240.
            if (a % (2 * grid) == 0 && h > 0)
            {
                int step = 2 * grid;
                while ((a + h) % step == 0 && step <= 4 * CLOCKS_PER_WHOLE)
                {
                    p = step;
                    if (a % (2 * step) != 0)
                        break;
                    step *= 2;
                }
            }
            // Outside compound meters the piece may run to the next multiple of 4 * p after its
            // start. A start at 120 with p = 120 ends at 480 at the latest, so it is 360 long at
            // most; in compound meter the bound is a plain length of 4 * p.
            const int limit = compound ? 4 * p : NextMultipleAbove (a, 4 * p) - a;
            h = std::min (h, limit);
        }
        else if (odd && meter.botNum == 8 && h >= 2 * nextBeat - a)
        {
            h = 2 * nextBeat - a;
        }

        // Lengths between these two values are cut to the lower one and longer ones to the upper
        // one. What is left over is not lost: a length of 2400 gives 1920 now and 480 in the next
        // round.
        if (h > 1920 && h < 2880)
            h = 1920;
        else if (h >= 2880)
            h = 2880;
        // A piece without length would leave a where it is and fill the list with empty pieces up
        // to MAX_SEGMENTS.
        if (h <= 0)
            break;

        TSegment piece;
        piece.bar = bar;
        piece.start = a;
        piece.length = h;
        piece.tieIn = tieIn;
        const bool shortValue = h > 120 && h <= 480 && a % std::max (h / 2, 1) == 0;
        // Articulation compares the sound of the whole note with the value of this piece. Adding
        // 49 before dividing rounds the percentage: 50 percent of 480 gives 240, so a sound of 240
        // clocks or less is staccato. The start must also be a multiple of half the length.
        const int sounded = gNotation.Round (d - c);
        if (gPrefs.m_staccato && shortValue && sounded <= (gPrefs.m_staccatoValue * h + 49) / 100)
            piece.staccato = true;
        if (gPrefs.m_tenuto && shortValue && sounded >= (gPrefs.m_tenutoValue * h + 49) / 100)
            piece.tenuto = true;
        out.push_back (piece);

        first = false;
        a += h;
        if (a >= v)
            break;
        if (a >= barClocks)
        {
            // Nothing can be written after the last bar, so the rest of the duration is dropped
            // and the piece stays without a tie.
            if (meter.isLast)
                break;
            // The clocks are re-based to the start of the next bar: with 1920 clocks in the bar,
            // an end at 2400 becomes 480. c and d stay as they are, because from here on only
            // their difference is used.
            a -= barClocks;
            v -= barClocks;
            b -= barClocks;
            ++bar;
            meter = meterOf (bar);
            readMeter();
        }
        // Set only when another round follows, so continues and tieIn match between neighbouring
        // pieces. WritePiece turns them into the tie bits of the heads.
        out.back().continues = true;
        tieIn = true;
    }
    // A list cut at its bound ends with a piece that has no successor.
    if (! out.empty())
        out.back().continues = false;
    return static_cast<int> (out.size());
}

// Makes the item a deselected written note of the length's value at the clock.
void CNoteWriter::SetNoteValue (CTrkBar& trkBar, CRawNote& note, int clock, int length)
{
    note.m_type = NOTE_OBJ;
    int index = 0, dots = 0;
    // DurationToNoteValue gets at least 1, so a length of zero still leads to a value.
    DurationToNoteValue (std::max (length, 1), index, dots);
    note.SetValueIndex (index);
    note.SetNumDots (dots);
    note.m_clock = static_cast<std::int16_t> (std::max (clock, 0));
    // The slot is looked up from the clamped clock, so the clock must be set first.
    note.m_slot = static_cast<std::int16_t> (trkBar.ClockToSlot (note.m_clock));
    note.SetNeedsUpdate (true);
    note.m_flags = static_cast<std::uint8_t> (note.m_flags & ~(BAR_ITEM_DELETED | BAR_ITEM_SELECTED));
    // Must come before SetStemDir, which returns at once for a rhythmic note and would leave the
    // stem as copied.
    note.SetRhythmFlag (CRawHead::RHYTHMIC, false);
    note.SetStemHeight (0);
    // Mode 3 asks the track's setting but leaves the stem alone when another voice is in use. With
    // two or more voices the direction is therefore given outright: up for voices 0 and 4 and for
    // grace notes, down for the others. Ties are not looked for, since those of this piece are
    // made later.
    if (WriterVoiceCount (trkBar) < 2)
        note.SetStemDir (3, false);
    else
    {
        const int voice = note.GetVoice();
        note.SetStemDir ((voice == 0 || voice == 4 || note.HasFlag (CRawHead::GRACE)) ? 1 : 2, false);
    }
}

// Writes each piece of the raw note in turn.
bool CNoteWriter::CreateNotatedNotes (CTrkBar& trkBar, const std::vector<std::uint8_t>& raw,
                                      const std::vector<TSegment>& segments, int count)
{
    const auto& source = *reinterpret_cast<const CRawNote*> (raw.data());
    // The clocks each head still has to sound, counted down from piece to piece by WritePiece. A
    // head that reaches 0 drops out of later pieces, so the notes of a chord can end at different
    // times.
    std::vector<int> remaining;
    for (int k = 0; k < source.m_numParts; ++k)
        remaining.push_back (source.GetPart (k) != nullptr ? source.GetPart (k)->m_clocks : 0);
    count = std::min<int> (count, static_cast<int> (segments.size()));
    for (int i = 0; i < count; ++i)
    {
        bool takenOver = false;
        if (! WritePiece (trkBar, raw, segments, i, count, remaining, takenOver))
            return false;
        // A tuplet note has absorbed the remaining pieces, and writing them as well would sound
        // that time twice.
        if (takenOver)
            break;
    }
    return true;
}

// Takes over the tuplet numbers of a tuplet item at the piece's clock, or
// of a marked tuplet note (one after an empty slot) the piece runs into.
bool CNoteWriter::TakeOverTuplet (CTrkBar& target, CRawNote& note, const std::vector<TSegment>& segments,
                                  int index, int count)
{
    // Returns true only when a marked note is taken over and later pieces are left to absorb. A
    // tuplet item alone changes the note's numbers and value, but the result stays false and the
    // following pieces are still written.
    const int slot = note.m_slot;
    bool metTuplet = false;
    CBarItem* cursor = nullptr;
    while (target.GetNextItem (cursor, { gNotation.staff, gNotation.voice }))
    {
        if (cursor == &note)
            continue;
        if (cursor->m_type == TUPLET_OBJ)
        {
            if (cursor->m_clock == note.m_clock || cursor->m_slot == slot)
            {
                // A tuplet item's numbers lie at bytes 44 and 45.
                note.m_tupletTop = cursor->GetRecordByte (44);
                note.m_tupletBot = cursor->GetRecordByte (45);
                note.SetNumDots (0);
                // A lower index is a longer value. A note in a tuplet sounds shorter than it is
                // written, so its plain value moves up by one.
                note.SetValueIndex (std::max (note.GetValueIndex() - 1, 0));
                metTuplet = true;
            }
            continue;
        }
        if (! cursor->IsNote())
            continue;
        auto& marked = static_cast<CRawNote&> (*cursor);
        if ((marked.m_links & CRawNote::ENGINE_TAKEOVER) == 0)
            continue;
        // A mark at or before this piece can no longer be reached, so it is cleared here and
        // cannot catch a later piece.
        if (marked.m_clock <= note.m_clock)
        {
            marked.m_links = static_cast<std::uint8_t> (marked.m_links & ~CRawNote::ENGINE_TAKEOVER);
            continue;
        }
        if (marked.m_tupletTop == 0)
            continue;
        const int distance = marked.m_clock - note.m_clock;
        const bool reaches = note.m_clock + static_cast<int> (note.GetDuration()) >= marked.m_clock;
        // A marked note the piece does not reach still counts if a tuplet item was met at this
        // clock; the piece then takes that note's value instead of one worked out from the
        // distance.
        if (! reaches && ! metTuplet)
            continue;
        note.m_tupletTop = marked.m_tupletTop;
        note.m_tupletBot = marked.m_tupletBot;
        note.SetNumDots (0);
        if (reaches)
        {
            int value = 0, dots = 0;
            DurationToNoteValue (distance, value, dots);
            note.SetValueIndex (std::max (value - 1, 0));
        }
        else
        {
            note.SetValueIndex (marked.GetValueIndex());
        }
        marked.m_links = static_cast<std::uint8_t> (marked.m_links & ~CRawNote::ENGINE_TAKEOVER);
        return index + 1 < count;
    }
    (void) segments;
    return false;
}

// Builds one piece's record from the raw note and inserts it into its bar.
bool CNoteWriter::WritePiece (CTrkBar& trkBar, const std::vector<std::uint8_t>& raw, const std::vector<TSegment>& segments,
                              int index, int count, std::vector<int>& remaining, bool& takenOver)
{
    // Heads with sound left are copied and given this piece's share of clocks and ties; the record
    // is built aside, put into the bar, and then gets either a mark or its tie records. A bar that
    // does not exist, or a piece without heads, counts as success with nothing written.
    const TSegment& seg = segments[static_cast<std::size_t> (index)];
    bool last = index + 1 == count;
    const int nextClock = last ? 0 : segments[static_cast<std::size_t> (index + 1)].start;
    CTrkBar* target = seg.bar == 0 ? &trkBar : trkBar.GetSibling (trkBar.GetBarIndex() + seg.bar);
    if (target == nullptr)
        return true;
    target->LinkChain();
    gNotation.lastBarTouched = std::max (gNotation.lastBarTouched, target->GetBarIndex());

    const auto& source = *reinterpret_cast<const CRawNote*> (raw.data());
    // Rounding may bring a short piece down to nothing, so it keeps its own length up to one grid.
    // A piece of 50 clocks with a grid of 120 stays 50 if Round gives 0.
    const int pieceLength = std::max (gNotation.Round (seg.length), std::min (seg.length, gNotation.grid));
    const CTrack* track = target->GetTrack();
    const bool drumTrack = track != nullptr && track->IsDrumTrack();

    std::vector<THeadPart> heads;
    for (int k = 0; k < source.m_numParts; ++k)
    {
        const THeadPart* from = source.GetPart (k);
        if (from == nullptr || remaining[static_cast<std::size_t> (k)] <= 0)
            continue;
        THeadPart part = *from;
        part.SetSelected (false);
        int& left = remaining[static_cast<std::size_t> (k)];
        if (track != nullptr)
        {
            // Type 1 hides the head, 0 leaves it as it is, and other types replace the head type
            // while the two lowest flag bits stay.
            const int headType = track->GetDrumHead (part.m_pitch, source.GetVoice(), part.GetStaff());
            if (headType == 1)
                part.m_flags = static_cast<std::uint8_t> (part.m_flags | THeadPart::HIDDEN);
            else if (headType != 0)
                part.m_flags = static_cast<std::uint8_t> ((part.m_flags & 0x03) | (headType << THeadPart::HEAD_TYPE_SHIFT));
        }
        const bool hadTieOut = (from->m_links & THeadPart::TIE_OUT) != 0;
        const bool hadTieIn = (from->m_links & THeadPart::TIE_IN) != 0;
        part.SetLinkBits (THeadPart::TIE_OUT, seg.continues || hadTieOut);
        part.SetLinkBits (THeadPart::TIE_IN, seg.tieIn || hadTieIn);
        // A tied continuation starts exactly on its written clock; only the first piece carries
        // the performed start offset.
        if (seg.tieIn)
            part.m_offsetTime = 0;
        else
            part.m_offsetTime = static_cast<std::int16_t> (part.m_offsetTime + source.m_clock - seg.start);
        if (! last || seg.tieIn)
        {
            // The head sounds on past this piece, so it keeps the piece's length and the rest
            // waits for the next one: 1000 clocks left and a piece of 480 leave 520. At least 1
            // stays, so that a head with a tie out also appears in the next piece.
            if (pieceLength < gNotation.Round (left))
            {
                const int kept = seg.continues ? pieceLength : left;
                part.m_clocks = static_cast<std::uint16_t> (kept);
                left = std::max (left - kept, 1);
            }
            else
            {
                // The head ends within this piece: it takes all its remaining clocks and loses the
                // tie out, unless the raw note had one and this is the last piece. In a chord of
                // 480 and 960 clocks cut into two pieces of 480, the first head ends here and the
                // second piece holds only the other.
                part.SetLinkBits (THeadPart::TIE_OUT, hadTieOut && last);
                part.m_clocks = static_cast<std::uint16_t> (left);
                left = 0;
            }
        }
        else
        {
            // An unsplit note keeps the performed length it was copied with.
            left = 0;
        }
        heads.push_back (part);
    }
    if (heads.empty())
        return true;

    // The record: the raw note's fixed bytes (without marks) and the heads.
    const int size = CRawNote::FIXED_SIZE + CRawNote::PART_SIZE * static_cast<int> (heads.size());
    std::vector<std::uint8_t> bytes (static_cast<std::size_t> (size), 0);
    std::memcpy (bytes.data(), raw.data(), CRawNote::FIXED_SIZE);
    std::memcpy (bytes.data() + CRawNote::FIXED_SIZE, heads.data(), heads.size() * sizeof (THeadPart));
    CRawNote& built = WriterNoteOf (bytes);
    built.m_length = static_cast<std::int16_t> (size);
    built.m_numParts = static_cast<std::uint8_t> (heads.size());
    built.m_valueFlags = static_cast<std::uint8_t> (built.m_valueFlags & ~(7 << CRawHead::MARKS_SHIFT));
    built.m_flags = static_cast<std::uint8_t> (built.m_flags & ~BAR_ITEM_DELETED);

    CItemArray* items = target->GetItems();
    CBarItem* space = items != nullptr ? items->InsertSpace (std::max (seg.start, 0), size, true) : nullptr;
    if (space == nullptr)
        return false;
    std::memcpy (static_cast<void*> (space), bytes.data(), bytes.size());
    auto* note = static_cast<CRawNote*> (space);
    // Runs on the record inside the bar, after the copy, because the bytes copied over it would
    // undo the value, clock and stem set here.
    SetNoteValue (*target, *note, seg.start, pieceLength);
    note->SetMarked (true);
    // These bits were copied from the raw note; left set, the new note could be taken for a marked
    // tuplet note by a later TakeOverTuplet.
    note->m_links = static_cast<std::uint8_t> (note->m_links & ~(CRawNote::ENGINE_RENOTATE | CRawNote::ENGINE_TAKEOVER));
    if (seg.tieIn && TakeOverTuplet (*target, *note, segments, index, count))
    {
        // The pieces after this one are absorbed: their sound goes to its heads.
        takenOver = true;
        // Treating this piece as the last sends it to the mark branch, so no ties are made toward
        // pieces that will not be written.
        last = true;
        int absorbed = 0;
        for (int j = index + 1; j < count; ++j)
            absorbed += segments[static_cast<std::size_t> (j)].length;
        for (int k = 0; k < note->m_numParts; ++k)
            if (THeadPart* part = note->GetPart (k))
            {
                // m_clocks has 16 bits, so the sum is held at 0xffff instead of wrapping to a
                // short length.
                part->m_clocks = static_cast<std::uint16_t> (std::min (part->m_clocks + absorbed, 0xffff));
                part->SetLinkBits (THeadPart::TIE_OUT, false);
            }
    }
    note->ArrangeHeads();

    if (last)
    {
        // Only the final piece gets a mark, and staccato wins if both apply. Drum tracks get none.
        const int code = seg.staccato ? STACCATO_MARK : seg.tenuto ? TENUTO_MARK : 0;
        if (code != 0 && ! drumTrack)
        {
            TNoteMark mark = TNoteMark::Make();
            CRawHead::SetMark (mark, code, 0);
            if (note->ToggleMark (*items, mark) == nullptr)
                return false;
        }
        return true;
    }
    bool anyTie = false;
    for (int k = 0; k < note->m_numParts; ++k)
        if (THeadPart* part = note->GetPart (k))
        {
            const bool tie = (part->m_links & THeadPart::TIE_OUT) != 0;
            // The selection serves as the list of heads to tie: CreateNoteTies is called with
            // markedOnly and deselects the heads once the tie data is made.
            part->SetSelected (tie);
            anyTie = anyTie || tie;
        }
    if (anyTie)
        return CreateNoteTies (*target, *note, nextClock, WriterVoiceCount (*target), true);
    return true;
}

// Makes the tie records and inserts them at the note's clock.
bool CNoteWriter::CreateNoteTies (CTrkBar& trkBar, CRawNote& note, int nextClock, int voiceCount, bool markedOnly)
{
    // Without a tie maker or an item array no tie records are made, which counts as success; the
    // heads keep their tie bits.
    if (gNotationLinks.createTiesForNote == nullptr || trkBar.GetItems() == nullptr)
        return true;
    // A next clock of 0 means that the following piece opens the next bar, since a later piece in
    // the same bar starts after 0. The end slot is then looked up in that bar, or stays 0 if there
    // is none.
    const bool sameBar = nextClock != 0;
    int endSlot = 0;
    if (sameBar)
        endSlot = trkBar.ClockToSlot (nextClock);
    else if (CTrkBar* next = trkBar.GetSibling (trkBar.GetBarIndex() + 1))
        endSlot = next->ClockToSlot (0);
    std::vector<std::uint8_t> ties;
    if (! gNotationLinks.createTiesForNote (note, sameBar, endSlot, std::max (voiceCount, 1), ties, markedOnly))
        return false;
    for (int k = 0; k < note.m_numParts; ++k)
        if (THeadPart* part = note.GetPart (k))
        {
            part->SetSelected (false);
            if (! markedOnly && ! part->IsHidden())
                part->SetLinkBits (THeadPart::TIE_OUT, true);
        }
    const int clock = note.m_clock;
    // The note may move once the buffer grows; it is not touched again.
    for (std::size_t at = 0; at + sizeof (CBarItem) <= ties.size();)
    {
        const auto& tie = *reinterpret_cast<const CBarItem*> (ties.data() + at);
        // The records vary in length and follow one another. A length below the header size would
        // stall the walk, and one beyond the end would read past the data, so either ends it.
        if (tie.m_length < static_cast<int> (sizeof (CBarItem)) || at + static_cast<std::size_t> (tie.m_length) > ties.size())
            break;
        CBarItem* space = trkBar.GetItems()->InsertSpace (clock, tie.m_length, true);
        if (space == nullptr)
            return false;
        std::memcpy (static_cast<void*> (space), &tie, static_cast<std::size_t> (tie.m_length));
        at += static_cast<std::size_t> (tie.m_length);
    }
    return true;
}

// Appends the source's heads (deselected, re-based to the target's clock) to the target.
CRawNote* CNoteWriter::MergeChord (CTrkBar& trkBar, CRawNote* target, CRawNote* source)
{
    if (target == nullptr || source == nullptr || target == source)
        return target;
    // The heads are taken from a copy, because adding them to the target can move the records in
    // the buffer. For the same reason callers must go on with the returned pointer and not with
    // the target they passed.
    std::vector<std::uint8_t> copy = WriterCopyOf (*source);
    CRawNote& aside = WriterNoteOf (copy);
    // Keeps the performed time when the clocks differ: a source at 250 with an offset of 5, merged
    // into a target at 240, gets an offset of 15.
    const int delta = source->m_clock - target->m_clock;
    std::vector<THeadPart> parts;
    for (int k = 0; k < aside.m_numParts; ++k)
        if (THeadPart* part = aside.GetPart (k))
        {
            part->SetSelected (false);
            part->m_offsetTime = static_cast<std::int16_t> (part->m_offsetTime + delta);
            parts.push_back (*part);
        }
    source->m_flags = static_cast<std::uint8_t> (source->m_flags | BAR_ITEM_DELETED);
    // A refused growth leaves the buffer as it was, the source where it lay.
    CBarItem* grown = trkBar.AddHeadParts (target, parts.data(), static_cast<int> (parts.size()));
    if (grown == nullptr)
    {
        source->m_flags = static_cast<std::uint8_t> (source->m_flags & ~BAR_ITEM_DELETED);
        return nullptr;
    }
    auto* merged = static_cast<CRawNote*> (grown);

    // Two heads on one staff position: the first with an accidental is respelled.
    int clef = 0, key = 0;
    CTrkBarKeys (trkBar).GetClefAndKey (merged->m_slot, merged->GetStaff(), clef, key, nullptr);
    // Only neighbours are compared, so heads on one position are found when they lie next to each
    // other.
    for (int k = 0; k + 1 < merged->m_numParts; ++k)
    {
        THeadPart* first = merged->GetPart (k);
        THeadPart* second = merged->GetPart (k + 1);
        if (first == nullptr || second == nullptr || first->m_sPos != second->m_sPos)
            continue;
        merged->CycleEnharmonic (clef, key, first->GetAccidental() != 0 ? k : k + 1);
    }
    RespellMixedAccidentals (*merged, clef, key);
    if (merged->NeedsUpdate() && merged->IsNote())
        merged->ArrangeHeads();
    return merged;
}

// A chord holding sharps and flats respells its untied heads that go against
// the key: flats in a sharp key, sharps in C major or a flat key; a head
// that then shares its position with a neighbour is respelled once more.
void CNoteWriter::RespellMixedAccidentals (CRawNote& chord, int clef, int key)
{
    auto isSharp = [] (int accidental) { return accidental == ACC_SHARP || accidental == ACC_DOUBLE_SHARP; };
    auto isFlat = [] (int accidental) { return accidental == ACC_FLAT || accidental == ACC_DOUBLE_FLAT; };
    bool sharps = false, flats = false;
    for (int k = 0; k < chord.m_numParts; ++k)
    {
        sharps = sharps || isSharp (chord.GetPart (k)->GetAccidental());
        flats = flats || isFlat (chord.GetPart (k)->GetAccidental());
    }
    // A chord with accidentals of one kind only is left as it is spelled.
    if (! sharps || ! flats)
        return;
    const bool sharpKey = ValidKeyIndex (key) >= 8;
    for (int k = 0; k < chord.m_numParts; ++k)
    {
        const THeadPart* part = chord.GetPart (k);
        const int accidental = part->GetAccidental();
        // A head tied from an earlier note keeps its spelling, because a new one would put the two
        // ends of the tie on different positions.
        if ((part->m_links & THeadPart::TIE_IN) != 0 || ! (sharpKey ? isFlat (accidental) : isSharp (accidental)))
            continue;
        chord.CycleEnharmonic (clef, key, k);
        const int pos = chord.GetPart (k)->m_sPos;
        const bool clash = (k > 0 && chord.GetPart (k - 1)->m_sPos == pos)
                           || (k + 1 < chord.m_numParts && chord.GetPart (k + 1)->m_sPos == pos);
        // The new spelling landed on a neighbour's position, so the head is cycled once more to
        // move it off.
        if (clash)
            chord.CycleEnharmonic (clef, key, k);
    }
}

// Takes a head out of a chord into a grace eighth of its own at the chord's clock.
CBarItem* CNoteWriter::MakeGraceFromShortHead (CTrkBar& trkBar, CRawNote* chord, int head)
{
    // A chord needs two heads at least, since taking the only one would leave a note without
    // heads.
    const THeadPart* part = chord != nullptr ? chord->GetPart (head) : nullptr;
    if (part == nullptr || chord->m_numParts < 2)
        return nullptr;
    std::vector<std::uint8_t> bytes (CRawNote::FIXED_SIZE + CRawNote::PART_SIZE, 0);
    // The fixed part and the head are copied before DeleteHeadPart, because part points into the
    // chord and is no longer valid afterwards; its position is saved for the same reason.
    std::memcpy (bytes.data(), chord, CRawNote::FIXED_SIZE);
    std::memcpy (bytes.data() + CRawNote::FIXED_SIZE, part, sizeof (THeadPart));
    CRawNote& grace = WriterNoteOf (bytes);
    grace.m_length = static_cast<std::int16_t> (bytes.size());
    grace.m_numParts = 1;
    // Clears the value, dots and marks taken from the chord before the eighth is set.
    grace.m_valueFlags = 0;
    grace.SetValueIndex (EIGHTH_NOTE_INDEX);
    grace.SetNumDots (0);
    grace.SetRhythmFlag (CRawHead::GRACE, true);
    grace.SetRhythmFlag (CRawHead::HAS_BEAM, false);
    grace.m_scalePct = 60;
    grace.m_flags = static_cast<std::uint8_t> (grace.m_flags & ~BAR_ITEM_SELECTED);
    const int pos = part->m_sPos;

    chord->DeleteHeadPart (head);
    chord->SetNeedsUpdate (true);

    // The grace note takes the voice of the note at its clock whose head lies nearest.
    int bestVoice = chord->GetVoice(), bestDistance = 1000;
    CBarItem* cursor = nullptr;
    while (trkBar.GetNextNote (cursor, TItemSV { gNotation.staff, -1 }))
    {
        if (cursor->m_clock != grace.m_clock || AsRawHead (static_cast<const CBarItem&> (*cursor)).HasFlag (CRawHead::GRACE))
            continue;
        const auto& note = static_cast<const CRawNote&> (*cursor);
        for (int k = 0; k < note.m_numParts; ++k)
            if (const THeadPart* other = note.GetPart (k); other != nullptr && std::abs (other->m_sPos - pos) < bestDistance)
            {
                bestDistance = std::abs (other->m_sPos - pos);
                bestVoice = note.GetVoice();
            }
    }
    // The voice lies above the five lowest flag bits, which are kept.
    grace.m_flags = static_cast<std::uint8_t> ((grace.m_flags & 0x1F) | (bestVoice << BAR_ITEM_VOICE_SHIFT));
    CBarItem* inserted = trkBar.InsertItem (*reinterpret_cast<CBarItem*> (bytes.data()), false);
    if (inserted != nullptr)
        inserted->SetNeedsUpdate (true);
    return inserted;
}

// Notates the treated raw notes of the current staff and voice.
bool CNoteWriter::NotateVoice (CTrkBar& trkBar)
{
    trkBar.LinkChain();
    // Merging comes first so that a chord is split as one note. All raw notes are then collected
    // before any piece is written, because each needs the start of the next as its limit and the
    // new notes must not be met by that scan.
    if (! MergeSameClocks (trkBar))
        return false;
    std::vector<TCollected> list;
    if (! CollectRawNotes (trkBar, list))
        return false;
    auto meterOf = [&trkBar] (int offset) { return MeterOf (trkBar, offset); };
    for (TCollected& entry : list)
    {
        // No room was found for this note, so nothing is written for it.
        if (entry.limit <= 0)
            continue;
        CRawNote& note = WriterNoteOf (entry.bytes);
        // Must come before the clock is read, since it can move the note back and shift its
        // offsets.
        MoveEarlyStart (trkBar, note, entry.end);
        const int clock = note.m_clock;
        const int latest = clock + LatestEndOffset (note);
        // If the next note starts before the longest head ends, the mean end is used. Heads ending
        // at 480 and 960 with a limit of 720 give an end of 720, while a limit of 960 keeps 960.
        const int end = entry.limit < latest ? clock + MeanEndOffset (note) : latest;
        std::vector<TSegment> pieces;
        const int count = SplitDuration (clock, entry.limit, clock + MeanStartOffset (note), end, pieces, meterOf);
        if (! CreateNotatedNotes (trkBar, entry.bytes, pieces, count))
            return false;
    }
    trkBar.LinkChain();
    if (! MakeGraceNotes (trkBar))
        return false;
    // Runs last, when the merged, split and grace notes are all in place, since accidentals depend
    // on the notes around them.
    CTrkBarKeys (trkBar).RedoAccidentals();
    return true;
}

// Each note or raw note absorbs or is absorbed by the next one at its clock.
bool CNoteWriter::MergeSameClocks (CTrkBar& trkBar)
{
    CBarItem* cursor = nullptr;
    while (trkBar.GetNextNoteOrRaw (cursor, WriterFilter()))
    {
        // Looks ahead among the notes on the cursor's clock and merges one pair per step. The
        // cursor then moves to the merged chord, so a third note on that clock is added to it in
        // the next round.
        CBarItem* other = cursor;
        while (trkBar.GetNextNoteOrRaw (other, WriterFilter()) && other->m_clock == cursor->m_clock)
        {
            const bool treated = ! other->IsRawNote() || gNotation.IsTreated (static_cast<CRawNote&> (*other));
            if (! treated || (cursor->IsRawNote() && ! gNotation.IsTreated (static_cast<CRawNote&> (*cursor))))
                continue;
            // A written note absorbs a raw note; of two raw notes the later absorbs the earlier.
            auto* target = static_cast<CRawNote*> (cursor->IsNote() ? cursor : other);
            auto* source = static_cast<CRawNote*> (target == cursor ? other : cursor);
            // Two written notes on one clock stay separate.
            if (source->IsNote())
                break;
            CRawNote* merged = MergeChord (trkBar, target, source);
            if (merged == nullptr)
                return false;
            cursor = merged;
            break;
        }
    }
    return true;
}

// Copies the treated raw notes aside (deleting them in the bar) with their limits.
bool CNoteWriter::CollectRawNotes (CTrkBar& trkBar, std::vector<TCollected>& list)
{
    const int barLength = trkBar.GetBarLength();
    CBarItem* cursor = nullptr;
    while (trkBar.GetNextAnyNoteOrRaw (cursor))
    {
        // This first pass takes no staff or voice filter, so the voices of the whole track-bar are
        // recorded. The mask keeps the index within 0 to 7.
        gNotation.usedVoices[cursor->GetVoice() & 7] = true;
        auto& note = static_cast<CRawNote&> (*cursor);
        // A first head whose length reaches LENGTH_CUT is set to one clock less than the bar, so
        // 1919 in a bar of 1920.
        if (THeadPart* first = note.GetPart (0); first != nullptr && first->m_clocks >= LENGTH_CUT)
            first->m_clocks = static_cast<std::uint16_t> (std::max (barLength - 1, 1));
    }

    TCollected* open = nullptr;   // the last collected note still without a limit
    cursor = nullptr;
    while (trkBar.GetNextNoteOrRaw (cursor, WriterFilter()))
    {
        cursor->SetMarked (false);
        auto& note = static_cast<CRawNote&> (*cursor);
        if (cursor->IsNote())
        {
            cursor->m_flags = static_cast<std::uint8_t> (cursor->m_flags & ~BAR_ITEM_SELECTED);
            if (open != nullptr)
            {
                // A written note ends the space of the raw note before it and is not collected
                // itself.
                open->limit = cursor->m_clock;
                open = nullptr;
            }
            continue;
        }
        // An untreated raw note is neither collected nor does it limit the note before it.
        if (! gNotation.IsTreated (note))
            continue;
        // Must happen before push_back, which can move the list's storage and leave open pointing
        // at the old place.
        if (open != nullptr)
            open->limit = cursor->m_clock;
        TCollected entry;
        entry.bytes = WriterCopyOf (*cursor);
        CRawNote& copy = WriterNoteOf (entry.bytes);
        copy.m_flags = static_cast<std::uint8_t> (copy.m_flags & ~(BAR_ITEM_DELETED | BAR_ITEM_SELECTED));
        entry.limit = -1;
        entry.end = copy.m_clock + LatestEndOffset (copy);
        list.push_back (std::move (entry));
        open = &list.back();
        // The original is only flagged, so the cursor can go on from it; the copy in the list is
        // what gets written.
        cursor->m_flags = static_cast<std::uint8_t> ((cursor->m_flags | BAR_ITEM_DELETED) & ~BAR_ITEM_SELECTED);
    }
    // No later note in this bar closed the last entry, so its limit is looked for in the following
    // bars.
    if (open != nullptr)
        open->limit = FindLimitAfterBar (trkBar, open->end);
    return true;
}

// The limit of a bar's last raw note: the next note in a later bar, or the end of the bars it sounds into.
int CNoteWriter::FindLimitAfterBar (CTrkBar& trkBar, int end)
{
    // Clocks from the start of the note's bar. With bars of 1920, an offset of 30 and an end at
    // 2500, a first note at 240 in the next bar gives 2160; if that bar has no notes the result is
    // 3840, as the sound does not reach further.
    int passed = trkBar.GetBarLength();
    CTrkBar* current = &trkBar;
    while (end > passed + gNotation.offset && ! current->IsLastBar())
    {
        CTrkBar* next = current->GetSibling (current->GetBarIndex() + 1);
        if (next == nullptr)
            break;
        CBarItem* cursor = nullptr;
        if (next->GetNextNoteOrRaw (cursor, WriterFilter()))
        {
            // A raw note's start is rounded, as it will be written on the grid; a written note's
            // clock already stands.
            const int start = cursor->IsRawNote() ? std::max (gNotation.Round (cursor->m_clock), 0) : cursor->m_clock;
            return passed + start;
        }
        passed += next->GetBarLength();
        current = next;
    }
    return passed;
}

// A note one grid after the bar's first beat that started well before it moves back one grid.
void CNoteWriter::MoveEarlyStart (CTrkBar& trkBar, CRawNote& note, int end)
{
    const CBar* bar = trkBar.GetBar();
    const int start = bar != nullptr ? bar->GetPickupGap() : 0;
    const int grid = gNotation.grid;
    const THeadPart* first = note.GetPart (0);
    const int beat = std::max (trkBar.GetBeatLength(), 1);
    if (first == nullptr || note.m_clock != start + grid || note.m_clock % beat == 0)
        return;
    // With a grid of 120 and a note at 120, an offset of -90 means it sounded at 30, before the
    // halfway point of 60, so it belongs to the beat. The mean end must also lie at least two
    // grids after its clock.
    const bool startedEarly = note.m_clock + first->m_offsetTime < note.m_clock - grid / 2;
    const bool longEnough = note.m_clock + MeanEndOffset (note) >= note.m_clock + 2 * grid;
    (void) end;
    if (! startedEarly || ! longEnough)
        return;
    note.m_clock = static_cast<std::int16_t> (note.m_clock - grid);
    for (int k = 0; k < note.m_numParts; ++k)
        if (THeadPart* part = note.GetPart (k))
            part->m_offsetTime = static_cast<std::int16_t> (part->m_offsetTime + grid);
}

// Very short untied chord tones beside a long tone become grace notes.
bool CNoteWriter::MakeGraceNotes (CTrkBar& trkBar)
{
    const int grid = gNotation.grid;
    // Taking a head out changes the chord and inserts a record, so cursor and note cannot be used
    // further and the scan starts again. It ends because each round removes a head from a chord
    // and grace notes are skipped.
    for (bool changed = true; changed;)
    {
        changed = false;
        CBarItem* cursor = nullptr;
        while (! changed && trkBar.GetNextNote (cursor, WriterFilter()))
        {
            auto& note = static_cast<CRawNote&> (*cursor);
            if (note.HasFlag (CRawHead::GRACE) || note.m_numParts < 2)
                continue;
            int longest = 0;
            for (int k = 0; k < note.m_numParts; ++k)
                longest = std::max<int> (longest, note.GetPart (k)->m_clocks);
            bool longNeighbour = false;
            CBarItem* other = nullptr;
            while (trkBar.GetNextNote (other, WriterFilter()))
                if (other != cursor && other->m_clock == cursor->m_clock
                    && MeanEndOffset (static_cast<CRawNote&> (*other)) - MeanStartOffset (static_cast<CRawNote&> (*other)) >= grid)
                    longNeighbour = true;
            for (int k = 0; k < note.m_numParts; ++k)
            {
                const THeadPart* part = note.GetPart (k);
                const bool tied = (part->m_links & (THeadPart::TIE_IN | THeadPart::TIE_OUT)) != 0;
                // Very short means less than a quarter of the grid: with a grid of 120, 29 clocks
                // qualify and 30 do not. Tied heads stay, since their sound goes on in another
                // note.
                if (tied || part->m_clocks * 4 >= grid)
                    continue;
                // The long tone may be in the same chord, longer than one grid, or in another note
                // at this clock whose mean length is at least one grid. Without either, the short
                // head stays in the chord.
                if (longest > grid || longNeighbour)
                {
                    if (MakeGraceFromShortHead (trkBar, &note, k) == nullptr)
                        return false;
                    changed = true;
                    break;
                }
            }
        }
    }
    return true;
}
