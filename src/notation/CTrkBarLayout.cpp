#include "notation/CTrkBarLayout.h"

#include "notation/CChordSlotFit.h"
#include "notation/CLyricSlotFit.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/TSlotRemap.h"
#include "model/score/CBar.h"
#include "model/score/CStaff.h"
#include "model/score/ScoreLinks.h"
#include "model/score/ScoreSpacing.h"
#include "model/score/TSlotEntry.h"
#include "notation/CBeam.h"
#include "notation/CLyricSlotFit.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/NoteLinks.h"
#include "music/PitchTables.h"
#include "prefs/TEngraverSettings.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <vector>


TChordFrameLinks gChordFrameLinks;

// No frame class: names take no room.
void ResetChordFrameLinks() { gChordFrameLinks = TChordFrameLinks {}; }

namespace
{
    constexpr int NUM_VALUE_ROWS = 8;

    // The side bits of a head part's second byte: set left of the stem, or
    // (the partner bit alone) right of it.
    constexpr std::uint8_t PART_SIDE = 0x20;
    constexpr std::uint8_t PART_PARTNER = 0x10;
    constexpr std::uint8_t PART_SIDE_BITS = 0x30;
    // The dot bits of a head part's accidental byte.
    constexpr std::uint8_t PART_DOT_BITS = 0x03;
    // A note's displaced flag (byte 22) and the temporary marks of the pair
    // pass (top three bits of byte 26).
    constexpr std::uint8_t NOTE_DISPLACED = 0x20;
    constexpr std::uint8_t TEMP_MARKS = 0xE0;
    constexpr std::uint8_t TEMP_MARK_SET = 0x20;
    // The reaching-out test: heads outside these staff positions stand off the staff.
    constexpr int STAFF_INSIDE = 5;
    // Clocks between two chart entries from which a clef at the bar's end needs less room.
    constexpr int WIDE_LAST_STEP = 240;

    // The value index of a head.
    int ValueIndex (const CBarItem& head)
    {
        return static_cast<const CRawHead&> (head).GetValueIndex();
    }

    // The value index of a head, limited to the note-spacing rows.
    int ValueRow (const CBarItem& head)
    {
        return std::clamp (ValueIndex (head), 0, NUM_VALUE_ROWS - 1);
    }

    // Whether a head carries at least one dot.
    bool IsDotted (const CBarItem& head)
    {
        return static_cast<const CRawHead&> (head).GetNumDots() > 0;
    }

    // Whether a head carries the rhythm flag bit (byte 22).
    bool HasFlag22 (const CBarItem& head, std::uint8_t bit)
    {
        return static_cast<const CRawHead&> (head).HasFlag (bit);
    }

    // Whether a head part lies left of the stem.
    bool IsLeftOfStem (const THeadPart& part)
    {
        return (part.m_links & PART_SIDE) != 0;
    }

    // Whether a head part lies right of the stem (the partner bit alone).
    bool IsRightOfStem (const THeadPart& part)
    {
        return (part.m_links & PART_SIDE_BITS) == PART_PARTNER;
    }

    // A note is held (kept where it is by the pair pass) when it carries the
    // pair-offset flag, or its first head lies right of a stem pointing down.
    bool IsHeld (const CRawNote& note)
    {
        if (note.HasNoteFlag (CRawNote::SHIFT_RIGHT))
            return true;
        const THeadPart* part = note.GetPart (0);
        return part != nullptr && IsRightOfStem (*part) && ! note.StemIsUp();
    }

    // Whether a note reaches out of the staff: the first of its head parts
    // set right of the stem lies outside the staff (slash notes never). Only
    // the note's own parts are looked at.
    bool ReachesOut (const CBarItem& head)
    {
        if (! head.IsNote() || HasFlag22 (head, CRawHead::RHYTHMIC))
            return false;
        const auto& note = static_cast<const CRawNote&> (head);
        for (int i = 0; i < note.m_numParts; ++i)
            if (const THeadPart* part = note.GetPart (i); part != nullptr && IsRightOfStem (*part))
                return std::abs (static_cast<int> (part->m_sPos)) > STAFF_INSIDE;
        return false;
    }

    // The index of the entry an item of a clock belongs to: the first whose
    // successor lies after the clock, else the last.
    int EntryOfClock (const TSlotEntry* table, int count, int clock)
    {
        for (int i = 0; i + 1 < count; ++i)
            if (table[i + 1].clock > clock)
                return i;
        return count - 1;
    }

    // Raises the field to the value when that is larger; answers the field.
    int RaiseTo (std::int16_t& field, int value)
    {
        field = static_cast<std::int16_t> (std::max (static_cast<int> (field), value));
        return field;
    }

    // The end slot of a tuplet record.
    int TupletEndSlot (const CBarItem& tuplet)
    {
        return tuplet.GetRecordInt16 (TieTypeField::END_SLOT);
    }
}

// What one staff's voice passes share and what each pass keeps.
struct CTrkBarLayout::TPassState
{
    std::array<bool, 8> voiceUsed {};
    std::array<bool, CLyricSlotFit::NUM_VERSES> verseUsed {};
    std::array<CBarItem*, MAX_PENDING_GRACES> pending {};
    int numPending = 0;
    int pendingAccidentals = 0;     // a: pending grace notes showing an accidental
    int mostLeftPending = 0;        // g: most grace notes left pending after a pass
    const CBarItem* lastHead = nullptr;
};

// The note-spacing value of a head (see the header).
int CTrkBarLayout::GetHeadSpacing (const CBarItem& head) const
{
    return GetScoreNoteSpacing (m_trkBar.GetScore(), ValueRow (head), IsDotted (head), GetTupletTop (head) != 0);
}

// The room of one note or rest at its entry.
void CTrkBarLayout::MeasureHead (CBarItem& head, const CBarItem* previous, TSlotEntry& entry)
{
    const int previousRoom = PreviousHeadRoom (previous, entry.index == 0);
    if (head.IsRest())
    {
        MeasureRest (head, entry);
        return;
    }
    // Grace notes claim their room through their main note.
    if (! head.IsNote() || IsGraceHead (head))
        return;
    MeasureNote (head, previous, previousRoom, entry);
}

// The room the previous head takes for itself: its spacing less what a flag
// or a head right of the stem and the standard overlap leave free; the bar's
// opening room for the first entry.
int CTrkBarLayout::PreviousHeadRoom (const CBarItem* previous, bool firstEntry) const
{
    int n = gEngraver.barToOther * 3 / 4;
    if (previous != nullptr && ! firstEntry)
    {
        n = GetHeadSpacing (*previous);
        if (previous->IsNote())
        {
            const auto& p = static_cast<const CRawNote&> (*previous);
            if (p.StemIsUp() && ! p.HasFlag (CRawHead::HAS_BEAM) && p.GetValueIndex() >= EIGHTH_NOTE_INDEX)
                n -= 100;
            for (int i = 0; i < p.m_numParts; ++i)
                if (const THeadPart* part = p.GetPart (i); part != nullptr && IsRightOfStem (*part))
                {
                    n -= 100;
                    break;
                }
        }
        n -= 108;
    }
    return n;
}

// A rest's space: a bar-long rest the whole-bar spacing, an eighth or
// shorter at least 200.
void CTrkBarLayout::MeasureRest (const CBarItem& head, TSlotEntry& entry) const
{
    const int row = ValueRow (head);
    const CScore* score = m_trkBar.GetScore();
    if (GetHeadDuration (head) >= m_trkBar.GetBarLength())
        RaiseTo (entry.space, GetScoreNoteSpacing (score, row, false, false));
    else
    {
        int space = GetHeadSpacing (head);
        if (ValueIndex (head) >= EIGHTH_NOTE_INDEX)
            space = std::max (space, 200);
        RaiseTo (entry.space, space);
    }
}

// A note's space after its head (held notes, ties, heads right of the stem)
// and its room before it (arpeggios, heads left of the stem, accidentals,
// clearance from a previous head reaching out of the staff).
void CTrkBarLayout::MeasureNote (CBarItem& head, const CBarItem* previous, int n, TSlotEntry& entry) const
{
    const bool previousOut = previous != nullptr && ReachesOut (*previous);
    auto& note = static_cast<CRawNote&> (head);
    const int value = note.GetValueIndex();
    int d = GetHeadSpacing (head);
    if (IsHeld (note))
        d += 100;
    int f = 0;
    for (int i = 0; i < note.GetNumMarks(); ++i)
        if (const TNoteMark* mark = note.GetMark (i); mark != nullptr && mark->m_code == TNoteMark::CODE_ARPEGGIO)
            f = std::max (f, -static_cast<int> (mark->m_hOffset));
    entry.endFlag = 1;

    const bool slash = note.HasFlag (CRawHead::RHYTHMIC);
    const auto* previousNote = previous != nullptr && previous->IsNote() ? static_cast<const CRawNote*> (previous) : nullptr;
    int g = 0;
    int h = 0;
    bool tieOut = false;
    bool leftOfStem = false;
    for (int i = 0; i < note.m_numParts; ++i)
    {
        const THeadPart* part = note.GetPart (i);
        if (part == nullptr)
            break;
        if ((part->m_links & THeadPart::TIE_OUT) != 0)
            tieOut = true;
        if (IsLeftOfStem (*part))
        {
            leftOfStem = true;
            if (part->m_accOffset == 0)
                g = std::max (g, 100 + (value <= WHOLE_NOTE_INDEX ? 50 : 0));
        }
        else if (IsRightOfStem (*part) && value >= SIXTEENTH_NOTE_INDEX)
            h = 50;

        if (! slash && part->ShowsAccidental() && part->GetAccidental() != 0)
        {
            bool close = false;
            if (previousNote != nullptr)
                for (int k = 0; k < previousNote->m_numParts && ! close; ++k)
                    if (const THeadPart* other = previousNote->GetPart (k))
                        close = std::abs (other->m_sPos - part->m_sPos) <= 3;
            if (close || (previous == nullptr && note.m_clock == 0))
                g = std::max (g, note.GetAccidentalWidth (i));
            else if (part->IsCourtesy())
                g = std::max (g, part->GetAccidental() == 5 ? 225 : 200);
        }
        if (previousOut && std::abs (static_cast<int> (part->m_sPos)) > STAFF_INSIDE && d + g < 200)
            g = 200 - d;
    }

    f += g;
    if (value >= EIGHTH_NOTE_INDEX)
    {
        if (tieOut)
            h += 100;
        if (leftOfStem)
            f += 100;
    }
    RaiseTo (entry.space, d + h);
    if (f != 0)
        RaiseTo (entry.gap, n < 1 ? f : f - std::max (n - 50, 0));
}

// Hands an entry's space out over the clocks its head covers.
void CTrkBarLayout::SpreadSlotSpace (TSlotEntry* entry, int count, int duration, int space)
{
    if (duration <= 0)
        return;
    const int endClock = entry[0].clock + duration;
    for (int k = 0; k + 1 < count; ++k)
    {
        entry[k].space = static_cast<std::int16_t> ((entry[k + 1].clock - entry[k].clock) * space / duration);
        if (entry[k + 1].clock >= endClock)
            break;
    }
}

// Merges a pass's copy into the table.
void CTrkBarLayout::MergeSlotTables (TSlotEntry* target, const TSlotEntry* source, int count)
{
    for (int i = 0; i < count; ++i)
    {
        RaiseTo (target[i].space, source[i].space);
        RaiseTo (target[i].gap, source[i].gap);
        if ((source[i].endFlag & 0xFF) != 0)
            target[i].endFlag = source[i].endFlag;
        target[i].index = source[i].index;
    }
}

// Measures the staves and voices of the track-bar into the table.
void CTrkBarLayout::MeasureSlots (TSlotEntry* table, int count)
{
    if (table == nullptr || count <= 0 || m_trkBar.GetItems() == nullptr)
        return;
    m_trkBar.LinkChain();
    const int staves = (m_trkBar.m_ossiaAbove > 0 || m_trkBar.m_ossiaBelow > 0) ? 8 : m_trkBar.GetTrackStaffCount();

    for (int staff = 0; staff < staves; ++staff)
    {
        TPassState state;
        state.voiceUsed[0] = true;
        state.verseUsed[0] = true;
        for (int voice = 0; voice < 8; ++voice)
        {
            if (! state.voiceUsed[static_cast<std::size_t> (voice)])
                continue;
            // Only the entries the table has are cleared and used.
            std::array<TSlotEntry, MAX_PASS_ENTRIES> copy;
            const int n = std::min (count, MAX_PASS_ENTRIES);
            for (int i = 0; i < n; ++i)
            {
                copy[static_cast<std::size_t> (i)] = TSlotEntry {};
                copy[static_cast<std::size_t> (i)].index = static_cast<std::int16_t> (i);
                copy[static_cast<std::size_t> (i)].clock = table[i].clock;
            }
            if (! MeasureVoice (table, copy.data(), n, staff, voice, state))
                continue;

            // Each head's space is handed out over the clocks it covers.
            for (int i = 0; i < n; ++i)
            {
                const int duration = copy[static_cast<std::size_t> (i)].arranger;
                if (duration > 0)
                    SpreadSlotSpace (&copy[static_cast<std::size_t> (i)], n - i, duration, copy[static_cast<std::size_t> (i)].space);
            }
            CLyricSlotFit (m_trkBar).FitVerses (copy.data(), n, staff, voice, state.verseUsed);
            CChordSlotFit (m_trkBar).FitSymbols (copy.data(), n, staff, voice);
            MergeSlotTables (table, copy.data(), n);
        }

        // Grace notes with no main note after them take room at the bar's end.
        const int g = state.mostLeftPending;
        if (g >= 1)
            RaiseTo (table[count - 1].space, 100 * g + 200 + (g == 1 ? 100 : 0) + 50 * state.pendingAccidentals);
    }
}

// One voice pass over a staff: the room of each head in the copy.
bool CTrkBarLayout::MeasureVoice (TSlotEntry* table, TSlotEntry* copy, int count, int staff, int voice,
                                  TPassState& state)
{
    const CScore* score = m_trkBar.GetScore();
    const TGraceGaps graceGaps = GetScoreGraceGaps (score);
    std::array<const CBarItem*, MAX_OPEN_TUPLETS> tuplets {};
    int depth = 0;
    const CBarItem* previous = nullptr;
    bool placed = false;
    bool measuredClef = false;

    CBarItem* item = nullptr;
    while (m_trkBar.GetNextItem (item, TItemSV { -1, -1 }))
    {
        state.voiceUsed[static_cast<std::size_t> (item->GetVoice() & 7)] = true;
        if (item->IsNoteOrRest() && item->GetStaff() == staff)
            state.lastHead = item;
        if (item->GetStaff() != staff || item->GetVoice() != voice)
            continue;
        const int e = EntryOfClock (copy, count, item->m_clock);
        TSlotEntry& entry = copy[e];

        if (item->IsGuitarFrame())
        {
            // The frame stands on its slot and asks for the room of its name.
            item->SetHOffset (0);
            const int width = gChordFrameLinks.nameWidth != nullptr ? gChordFrameLinks.nameWidth (*item) : 0;
            const int h = (width + 100) / 2;
            RaiseTo (entry.gap, e == 0 ? h - 50 : h);
            RaiseTo (entry.space, h);
            continue;
        }
        if (item->IsClef())
        {
            MeasureClef (*item, table, copy, e, state.lastHead);
            // The clef's room counts even when the voice it is kept in (0)
            // has no heads on the staff, as in a piano part's lower staff
            // whose notes are in a voice of their own.
            measuredClef = true;
            continue;
        }
        if (item->IsLyric())
        {
            if (item->m_length >= LyricField::RECORD_LENGTH)
                state.verseUsed[static_cast<std::size_t> (CLyricSlotFit::VerseOf (*item))] = true;
            continue;
        }
        if (item->IsData() || item->IsRawNote() || (item->IsTempo() && item->IsHidden()))
            continue;
        if (item->IsTuplet())
        {
            if (depth < MAX_OPEN_TUPLETS)
                tuplets[static_cast<std::size_t> (depth++)] = item;
            continue;
        }
        if (! item->IsNoteOrRest())
        {
            while (depth > 0 && TupletEndSlot (*tuplets[static_cast<std::size_t> (depth - 1)]) <= item->m_slot)
                --depth;
            continue;
        }
        if (item->IsNote() && IsGraceHead (*item))
        {
            if (state.numPending < MAX_PENDING_GRACES)
            {
                state.pending[static_cast<std::size_t> (state.numPending++)] = item;
                const THeadPart* part = static_cast<CRawNote*> (item)->GetPart (0);
                if (part != nullptr && part->ShowsAccidental() && part->GetAccidental() != 0)
                    ++state.pendingAccidentals;
            }
            continue;
        }

        // A note or rest: its duration, then its room and that of the grace notes before it.
        placed = true;
        state.pendingAccidentals = 0;
        double x = GetHeadDuration (*item);
        if (GetTupletTop (*item) != 0)
        {
            if (depth >= 2)
            {
                const CBarItem& outer = *tuplets[static_cast<std::size_t> (depth - 2)];
                if (GetTupletTop (outer) != 0)
                    x = x * GetTupletBot (outer) / GetTupletTop (outer);
            }
            x += 0.0001;
        }
        if (depth > 0 && item->m_slot >= TupletEndSlot (*tuplets[static_cast<std::size_t> (depth - 1)]))
            --depth;
        entry.arranger = static_cast<std::int16_t> (std::clamp (x, 0.0, 32767.0));
        MeasureHead (*item, previous, entry);

        if (state.numPending > 0)
            MeasurePendingGraces (*item, previous, copy, e, graceGaps.between, graceGaps.beforeMain, state);
        previous = item;
    }

    state.mostLeftPending = std::max (state.mostLeftPending, state.numPending);
    return placed || measuredClef;
}

// The remap table and the attached items of one ArrangeItems call.
struct CTrkBarLayout::TArrangeWork
{
    std::vector<TSlotRemap> remap;
    TAttachedItems attached;
};

// A clef's room: one at the bar's end sets the measure's trailing space
// (narrower after a wide last step), one at the start a gap, one after a
// head of its staff a gap and space after the entry before.
void CTrkBarLayout::MeasureClef (CBarItem& clef, TSlotEntry* table, TSlotEntry* copy, int e, const CBarItem* lastHead)
{
    TSlotEntry& entry = copy[e];
    if (clef.m_slot >= 1024)
        clef.m_slot = 1023;
    if (clef.m_clock >= m_trkBar.GetBarLength())
    {
        // The trailing space belongs to the measure's table, entry 0.
        const bool wide = e > 0 && entry.clock - copy[e - 1].clock >= WIDE_LAST_STEP;
        table[0].trailingSpace = static_cast<std::int16_t> (wide ? 150 : 200);
    }
    else if (e == 0)
        RaiseTo (entry.gap, 150);
    else if (lastHead != nullptr && lastHead->GetStaff() == clef.GetStaff())
    {
        RaiseTo (entry.gap, 150);
        RaiseTo (copy[e - 1].space, 400);
    }
}

// The room of the grace notes pending before a main note or rest at entry
// e: their widths (flags, slur starts, accidentals, gaps) plus what the
// main note's left heads and accidentals need, as space after the entry
// before or, at the first entry, as its gap. The pending list empties.
void CTrkBarLayout::MeasurePendingGraces (const CBarItem& main, const CBarItem* previous, TSlotEntry* copy, int e,
                                          int between, int beforeMain, TPassState& state)
{
    TSlotEntry& entry = copy[e];
    int r = 0;
    if (main.IsNote())
    {
        const auto& note = static_cast<const CRawNote&> (main);
        for (int i = 0; i < note.m_numParts; ++i)
            if (const THeadPart* part = note.GetPart (i))
            {
                if (IsLeftOfStem (*part))
                    r = std::max (r, 100);
                if (part->ShowsAccidental() && part->GetAccidental() != 0)
                    r = std::max (r, 4 * part->m_accOffset + 100);
            }
    }
    if (r != 0)
        entry.gap = static_cast<std::int16_t> (entry.gap + 25);
    int c = r + (main.m_clock != 0 ? between : 0);
    const bool slurStarts = main.IsNote() && static_cast<const CRawNote&> (main).HasLink (CRawNote::SLUR_OUT);
    for (int k = 0; k < state.numPending; ++k)
    {
        const auto& grace = static_cast<const CRawNote&> (*state.pending[static_cast<std::size_t> (k)]);
        const int scale = grace.m_scalePct != 0 ? grace.m_scalePct : 100;
        const int w = (scale * 125 + 49) / 100;
        c += w;
        if (! grace.HasFlag (CRawHead::HAS_BEAM) && grace.StemIsUp() && grace.GetValueIndex() >= EIGHTH_NOTE_INDEX)
            c += w;
        if (slurStarts)
            c += w / 2;
        int widest = 0;
        for (int i = 0; i < grace.m_numParts; ++i)
            widest = std::max (widest, grace.GetAccidentalWidth (i));
        c += widest + between;
        if (k == state.numPending - 1)
            c += beforeMain;
    }
    if (previous != nullptr && e != 0)
        RaiseTo (copy[e - 1].space, c + 100);
    else if (e == 0)
        RaiseTo (entry.gap, c + 50 - gEngraver.barToOther);
    state.numPending = 0;
}

// Moves the items onto the measure's current beat chart.
void CTrkBarLayout::ArrangeItems (int fromClock)
{
    if (m_trkBar.GetItems() == nullptr)
        return;
    m_trkBar.LinkChain();
    CBar* bar = m_trkBar.GetBar();
    if (bar == nullptr)
        return;
    auto work = std::make_unique<TArrangeWork>();

    // Slurs that start or end at notes, with their notes.
    struct TSlurEnd
    {
        CBarItem* slur;
        const CBarItem* note;
        bool start;
    };
    std::vector<TSlurEnd> slurs;
    {
        CBarItem* note = nullptr;
        while (m_trkBar.GetNextAnyNote (note))
        {
            const auto& raw = static_cast<const CRawNote&> (*note);
            if (raw.HasLink (CRawNote::SLUR_OUT))
                if (CBarItem* slur = FindLinkedItem (*note, TNoteLink::SLUR_OUT))
                    slurs.push_back ({ slur, note, true });
            if (raw.HasLink (CRawNote::SLUR_IN))
                if (CBarItem* slur = FindLinkedItem (*note, TNoteLink::SLUR_IN))
                    slurs.push_back ({ slur, note, false });
        }
    }

    const int staves = (m_trkBar.m_ossiaAbove > 0 || m_trkBar.m_ossiaBelow > 0) ? 8 : m_trkBar.GetTrackStaffCount();
    for (int staff = 0; staff < staves; ++staff)
    {
        std::vector<CBarItem*> notes;
        int headsPlaced = 0;

        // Every voice of the staff that holds items, voice 0 first.
        std::array<bool, 8> used {};
        used[0] = true;
        {
            CBarItem* r = nullptr;
            while (m_trkBar.GetNextItem (r, TItemSV { staff, -1 }))
                used[static_cast<std::size_t> (r->GetVoice() & 7)] = true;
        }
        for (int voice = 0; voice < 8; ++voice)
            if (used[static_cast<std::size_t> (voice)])
                headsPlaced += ArrangeVoice (*bar, staff, voice, fromClock, notes, *work);

        // Guitar frames on their clock's slot; a lone whole rest centred.
        CBarItem* item = nullptr;
        while (m_trkBar.GetNextItem (item, TItemSV { staff, -1 }))
        {
            if (item->IsGuitarFrame())
                item->m_slot = static_cast<std::int16_t> (bar->ClockToPos (item->m_clock, true));
            else if (headsPlaced == 1 && item->IsRest() && ValueIndex (*item) <= WHOLE_NOTE_INDEX)
                item->m_slot = CENTRED_REST_SLOT;
        }

        // Notes of two voices on one slot stand beside each other.
        DisplaceVoicePairs (notes.data(), static_cast<int> (notes.size()));
    }

    // The items attached to the heads moved take the new slots.
    RemapAttachedItems (*work);

    // Slurs follow their notes.
    for (const TSlurEnd& end : slurs)
    {
        if (end.start)
            end.slur->m_slot = end.note->m_slot;
        else
            end.slur->SetRecordInt16 (TieTypeField::END_SLOT, end.note->m_slot);
    }

    m_trkBar.SortItems();
}

// Any grace note, second staff, ossia, or note or head link.
bool CTrkBarLayout::ReadsBeyondItself()
{
    if (m_trkBar.m_ossiaAbove > 0 || m_trkBar.m_ossiaBelow > 0 || m_trkBar.GetTrackStaffCount() > 1)
        return true;
    constexpr std::uint8_t NOTE_LINKS = CRawNote::SLUR_IN | CRawNote::SLUR_OUT | CRawNote::BEND_IN | CRawNote::BEND_OUT;
    constexpr std::uint8_t PART_LINKS = THeadPart::TIE_IN | THeadPart::TIE_OUT | THeadPart::GLISS_IN | THeadPart::GLISS_OUT;
    constexpr std::uint8_t PART_SLIDES = THeadPart::SLIDE_IN | THeadPart::SLIDE_OUT;
    CBarItem* item = nullptr;
    while (m_trkBar.GetNextAnyNote (item))
    {
        const auto& note = static_cast<const CRawNote&> (*item);
        if (IsGraceHead (note) || (note.m_links & NOTE_LINKS) != 0)
            return true;
        for (int i = 0; i < note.m_numParts; ++i)
            if (const THeadPart* part = note.GetPart (i);
                part != nullptr && ((part->m_links & PART_LINKS) != 0 || (part->m_slide & PART_SLIDES) != 0))
                return true;
    }
    return false;
}

// Gives the items of one voice of a staff at or after fromClock their slots
// on the beat chart (voice 0 also places the staff's clefs after the start);
// notes met are unmarked and collected. Answers the heads placed.
int CTrkBarLayout::ArrangeVoice (CBar& bar, int staff, int voice, int fromClock, std::vector<CBarItem*>& notes,
                                 TArrangeWork& work)
{
    const int barLength = m_trkBar.GetBarLength();
    int placed = 0;
    std::vector<CBarItem*> pendingGraces;
    bool headMet = false;
    CBarItem* item = nullptr;
    while (m_trkBar.GetNextItem (item, TItemSV { -1, -1 }))
    {
        if (item->m_clock < fromClock)
            continue;
        const bool clef = item->IsClef() && item->GetStaff() == staff;
        if (! clef && (item->GetStaff() != staff || item->GetVoice() != voice))
            continue;

        if (clef)
        {
            if (voice != 0)
                continue;
            if (headMet || item->m_clock != 0)
            {
                if (item->m_clock >= barLength)
                    item->m_slot = 1023;
                else if (item->m_slot < 1024)
                    item->m_slot = static_cast<std::int16_t> (bar.ClockToPos (item->m_clock, true));
                if (item->m_clock < barLength)
                    item->SetHOffset (-100);
            }
            continue;
        }
        if (item->IsNote() && IsGraceHead (*item))
        {
            if (pendingGraces.size() < 32)
                pendingGraces.push_back (item);
            continue;
        }
        const int position = bar.ClockToPos (item->m_clock, true);
        if (item->IsNoteOrRest())
        {
            headMet = true;
            ++placed;
            if (item->IsNote())
            {
                item->SetMarked (false);
                notes.push_back (item);
            }
            MoveHead (*item, ShiftAcrossBeam (bar, *item, position), false, work);
            if (item->IsNote())
                PlaceGraceNotes (bar, *item, pendingGraces, work);
            pendingGraces.clear();
        }
        // A MIDI data item keeps its message in the slot field.
        else if (! item->IsGuitarFrame() && item->m_type != TIE_OBJ && ! item->IsTuplet() && ! CTrkBar::IsMidiDataItem (*item))
            item->m_slot = static_cast<std::int16_t> (std::min (position, 1023));
        // A tie moves with the head it starts on (MoveHead), which comes later
        // in the buffer and finds it by its slot; a tuplet moves both its ends
        // with its members the same way.
    }
    // Grace notes left at the end stand 64 slots apart from the first.
    for (std::size_t k = 1; k < pendingGraces.size(); ++k)
        pendingGraces[k]->m_slot = static_cast<std::int16_t> (pendingGraces[0]->m_slot + 64 * static_cast<int> (k));
    return placed;
}

// A beamed note whose head stands on a lower staff than the beam's start
// moves one music-font size left, one on a higher staff as much right.
int CTrkBarLayout::ShiftAcrossBeam (const CBar& bar, CBarItem& head, int position)
{
    if (! head.IsNote() || ! static_cast<const CRawHead&> (head).HasFlag (CRawHead::HAS_BEAM))
        return position;
    const CBarItem* beam = FindLinkedItem (head, TNoteLink::BEAM);
    const THeadPart* part = static_cast<const CRawNote&> (head).GetPart (0);
    if (beam == nullptr || part == nullptr)
        return position;
    // The beam's start staff: a signed three-bit field.
    int beamStaff = beam->GetRecordByte (BeamField::STAVES) & 0x07;
    if (beamStaff >= 4)
        beamStaff -= 8;
    const CStaff* staff = m_trkBar.GetStaff();
    const int shift = staff != nullptr ? static_cast<int> (staff->GetFontSize (0)) : 0;
    if (shift == 0 || part->GetStaff() == beamStaff)
        return position;
    const int x = bar.PosToX (position) + (part->GetStaff() > beamStaff ? -shift : shift);
    return bar.XToPos (x, true);
}

// An item linked to a note through the installed search; null without one.
CBarItem* CTrkBarLayout::FindLinkedItem (const CBarItem& note, TNoteLink link)
{
    if (gNoteLinkFinder == nullptr || ! note.IsNoteOrRawNote())
        return nullptr;
    CTrkBar* foundIn = nullptr;
    return gNoteLinkFinder (m_trkBar, static_cast<const CRawNote&> (note), link, 0, foundIn);
}

// Sets the grace notes before a main note to its left, last first, each
// taking its own width (more for a flagged grace note, half again before a
// slur), its accidental's and the gap between grace notes, and the grace gap
// before the main note; no slot below -129.
void CTrkBarLayout::PlaceGraceNotes (const CBar& bar, const CBarItem& main, std::vector<CBarItem*>& graces,
                                     TArrangeWork& work)
{
    if (graces.empty())
        return;
    const auto& note = static_cast<const CRawNote&> (main);
    const TGraceGaps gaps = GetScoreGraceGaps (m_trkBar.GetScore());
    const int s = bar.GetSpacingView();
    auto scaled = [s] (int value) { return (value * s + 49) / 100; };

    int leftOfStem = 0;
    int widest = 0;
    for (int i = 0; i < note.m_numParts; ++i)
        if (const THeadPart* part = note.GetPart (i))
        {
            if (IsLeftOfStem (*part))
                leftOfStem = 100;
            widest = std::max (widest, note.GetAccidentalWidth (i));
        }
    const bool slurStarts = note.HasLink (CRawNote::SLUR_OUT);
    const int noteSlot = main.m_slot;
    const int noteX = bar.PosToX (noteSlot);
    int x = noteX - scaled (leftOfStem + widest);

    for (int k = static_cast<int> (graces.size()) - 1; k >= 0; --k)
    {
        auto& grace = static_cast<CRawNote&> (*graces[static_cast<std::size_t> (k)]);
        const int scale = grace.m_scalePct != 0 ? grace.m_scalePct : 100;
        int m = (scale * 125 + 49) / 100;
        if (! grace.HasFlag (CRawHead::HAS_BEAM) && grace.StemIsUp() && grace.GetValueIndex() >= EIGHTH_NOTE_INDEX)
            m = static_cast<int> (m * 1.75);
        if (slurStarts)
            m += m / 2;
        if (k == static_cast<int> (graces.size()) - 1)
            m += std::max (gaps.between, gaps.beforeMain);
        x -= scaled (m);

        int slot = noteSlot;
        if (noteX > x)
        {
            slot = noteSlot;
            while (slot >= LOWEST_GRACE_SLOT + 1 && bar.PosToX (slot) > x)
                --slot;
            slot = slot < LOWEST_GRACE_SLOT + 1 ? LOWEST_GRACE_SLOT : std::max (LOWEST_GRACE_SLOT, slot - 1);
        }
        MoveHead (grace, slot, true, work);

        // The grace note before this one ends the gap and this one's
        // accidental further left (as the slot measuring claimed room) of
        // where this one was set, its slot's x at or left of the aim.
        x = std::min (x, bar.PosToX (slot));
        int graceWidest = 0;
        for (int i = 0; i < grace.m_numParts; ++i)
            graceWidest = std::max (graceWidest, grace.GetAccidentalWidth (i));
        x -= scaled (gaps.between + graceWidest);
    }
}

// Collects before the move, so that the searches still find the items at
// the head's old slot.
void CTrkBarLayout::MoveHead (CBarItem& head, int slot, bool grace, TArrangeWork& work)
{
    if (head.IsNote())
        static_cast<CNote&> (head).CollectAttachedItems (work.attached, WHOLE_ITEM_PART);
    CollectTupletsOverHead (head, work.attached);
    if (work.remap.size() < static_cast<std::size_t> (TAttachedItems::CAPACITY))
        work.remap.push_back ({ static_cast<std::uint8_t> (grace ? 1 : 0), head.m_slot, static_cast<std::int16_t> (slot),
                                head.GetVoice() });
    head.m_slot = static_cast<std::int16_t> (slot);
}

// The tuplets are found by the head's slot among those of its staff and
// voice, its own slot included: the end slot is the last member's, so a
// tuplet over one tremolo note, which a note's own links do not reach, and
// a tuplet over rests move with their heads too.
void CTrkBarLayout::CollectTupletsOverHead (CBarItem& head, TAttachedItems& list)
{
    if (! static_cast<const CRawHead&> (head).HasFlag (CRawHead::HAS_TUPLET))
        return;
    CRawNote* note = head.IsNote() ? &static_cast<CRawNote&> (head) : nullptr;
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetNextItemOfType (cursor, TUPLET_OBJ, head.GetItemSV()))
        if (cursor->m_slot <= head.m_slot && (cursor->GetEndSlot() >= head.m_slot || cursor->GetBarSpan() != 0))
            list.Add (0, cursor, note, &m_trkBar);
}

// Each item once; only the ends that lie in this measure move.
void CTrkBarLayout::RemapAttachedItems (const TArrangeWork& work)
{
    const int here = m_trkBar.GetResolvedBarIndex();
    const std::span<const TSlotRemap> table (work.remap);
    for (int i = 0; i < work.attached.count; ++i)
    {
        const TAttachedItem& entry = work.attached.entries[static_cast<std::size_t> (i)];
        CBarItem& item = *entry.item;
        const int itemBar = entry.trkBar != nullptr ? entry.trkBar->GetResolvedBarIndex() : here;
        const bool startsHere = itemBar == here;
        const bool grace = entry.note != nullptr && IsGraceHead (*entry.note);
        const auto remap = [&] (int slot) { return static_cast<std::int16_t> (RemapSlot (table, item, slot, grace)); };

        if (item.IsBeam())
        {
            auto& beam = static_cast<CBeam&> (item);
            const bool graceBeam = beam.Has (CBeam::GRACE);
            const auto remapStem = [&] (int slot) { return static_cast<std::int16_t> (RemapSlot (table, item, slot, graceBeam)); };
            for (int n = 0; n < beam.GetLevelCount(); ++n)
            {
                TBeamLevel& level = *beam.GetLevel (n);
                if (itemBar + level.m_startBar == here)
                    level.m_startSlot = remapStem (level.m_startSlot);
                if (itemBar + level.m_endBar == here)
                    level.m_endSlot = remapStem (level.m_endSlot);
            }
            if (startsHere)
                beam.m_slot = remapStem (beam.m_slot);
        }
        else if (item.IsTieType() && ! item.IsSlur())
        {
            // A tie from a grace note to its main note has one end of each
            // kind: an end that no head of the collecting note's kind left
            // follows the head of the other kind that did.
            const auto remapEnd = [&] (int slot) {
                const TSlotRemap* own = FindSlotRemap (table, item, slot, grace);
                const TSlotRemap* other = own == nullptr ? FindSlotRemap (table, item, slot, ! grace) : nullptr;
                return static_cast<std::int16_t> (own != nullptr ? own->newSlot : other != nullptr ? other->newSlot : slot);
            };
            if (startsHere)
                item.m_slot = remapEnd (item.m_slot);
            if (itemBar + item.GetBarSpan() == here)
                item.SetEndSlot (remapEnd (item.GetEndSlot()));
        }
        else if (item.IsHairpin() && ! grace)
        {
            if (startsHere)
                item.m_slot = remap (item.m_slot);
            if (itemBar + item.GetRecordInt16 (HairpinField::BAR_SPAN) == here)
                item.SetRecordInt16 (HairpinField::END_SLOT, remap (item.GetRecordInt16 (HairpinField::END_SLOT)));
        }
        else if ((item.IsDynamic() || item.IsLyric()) && startsHere)
            item.m_slot = remap (item.m_slot);
    }
}

// The two-voice pass over a staff's notes (p before q in the list).
void CTrkBarLayout::DisplaceVoicePairs (CBarItem** notes, int count)
{
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
        {
            auto& p = static_cast<CRawNote&> (*notes[i]);
            auto& q = static_cast<CRawNote&> (*notes[j]);
            THeadPart* p0 = p.GetPart (0);
            THeadPart* q0 = q.GetPart (0);
            if (p0 == nullptr || q0 == nullptr || p.m_slot != q.m_slot || p0->GetStaff() != q0->GetStaff())
                continue;

            // a.
            const bool longP = p.GetValueIndex() <= HALF_NOTE_INDEX;
            const bool longQ = q.GetValueIndex() <= HALF_NOTE_INDEX;
            const bool oneLong = longP != longQ;
            // b.
            if (p.StemIsUp() || q.StemIsUp())
                for (CRawNote* x : { &p, &q })
                    if ((x->m_links & TEMP_MARKS) != 0)
                        x->UpdateForNotes();
            // c.
            const int posP = p.GetStaffPos();
            const int posQ = q.GetStaffPos();
            const bool upP = p.StemIsUp() || (p.GetValueIndex() <= WHOLE_NOTE_INDEX && posP >= posQ);
            const bool upQ = q.StemIsUp() || (q.GetValueIndex() <= WHOLE_NOTE_INDEX && posQ >= posP);
            if (upP == upQ)
                continue;

            // d.
            bool paired = false;
            if (std::abs (posP - posQ) == 1 || (posP == posQ && oneLong))
            {
                paired = true;
                CRawNote& u = upP ? p : q;
                CRawNote& d = upP ? q : p;
                THeadPart* u0 = u.GetPart (0);
                THeadPart* d0 = d.GetPart (0);
                if (d0->ShowsAccidental() && d0->GetAccidental() != 0)
                    d0->m_accOffset = (u0->ShowsAccidental() && u0->GetAccidental() != 0) ? 49 : 25;
                if (&u == &p && u.GetNumDots() > 0 && d.GetNumDots() == 0)
                    u.SetNoteFlag (CRawNote::SHIFT_RIGHT, true);
                else
                {
                    u.SetRhythmFlag (NOTE_DISPLACED, true);
                    d0->m_links = static_cast<std::uint8_t> ((d0->m_links & ~PART_SIDE) | PART_PARTNER);
                    const int pos = d0->m_sPos;
                    if (pos % 2 == 0 && (&u != &p || (pos >= -4 && pos <= 4)))
                        d0->m_accFlags = static_cast<std::uint8_t> (d0->m_accFlags | PART_DOT_BITS);
                }
            }

            // e.
            if (p.HasFlag (NOTE_DISPLACED) || q.HasFlag (NOTE_DISPLACED))
            {
                p.m_links = static_cast<std::uint8_t> ((p.m_links & ~TEMP_MARKS) | TEMP_MARK_SET);
                q.m_links = static_cast<std::uint8_t> ((q.m_links & ~TEMP_MARKS) | TEMP_MARK_SET);
                if (! IsHeld (p))
                    p.SetRhythmFlag (NOTE_DISPLACED, true);
                if ((p.GetNumDots() > 0 || paired) && ! IsHeld (q))
                    q.SetRhythmFlag (NOTE_DISPLACED, true);
            }
        }

    for (int i = 0; i < count; ++i)
    {
        auto& note = static_cast<CRawNote&> (*notes[i]);
        note.m_links = static_cast<std::uint8_t> (note.m_links & ~TEMP_MARKS);
    }
}
