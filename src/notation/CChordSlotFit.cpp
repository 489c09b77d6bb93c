#include "notation/CChordSlotFit.h"

#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CStaff.h"
#include "model/score/ScoreSpacing.h"
#include "model/score/TSlotEntry.h"
#include "notation/CTrkBarLayout.h"
#include "music/PitchTables.h"
#include "prefs/TEngraverSettings.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Adds to a 16-bit table value, held to its range.
    void AddHeld (std::int16_t& field, int amount)
    {
        field = static_cast<std::int16_t> (std::clamp (field + amount, -32768, 32767));
    }
}

// Each symbol against the next one of its row; the first and last of a
// row against the measure's ends.
void CChordSlotFit::FitSymbols (TSlotEntry* copy, int count, int staff, int voice)
{
    if (copy == nullptr || count <= 0 || gChordFrameLinks.reachFromSlot == nullptr)
        return;
    std::array<TSymbol, MAX_SYMBOLS> symbols {};
    const int n = CollectSymbols (copy, count, staff, voice, symbols);
    const CBar* bar = m_trkBar.GetBar();
    const int notesOffset = bar != nullptr ? bar->m_notesOffset : 0;
    for (int i = 0; i < n; ++i)
    {
        const TSymbol& symbol = symbols[static_cast<std::size_t> (i)];
        bool first = true;
        for (int k = 0; k < i && first; ++k)
            first = symbols[static_cast<std::size_t> (k)].row != symbol.row;
        if (first)
        {
            // From the measure's start: the notes' offset, then the entries before.
            const int room = notesOffset + copy[0].gap + RoomBetween (copy, 0, symbol.entry);
            const int short_ = -symbol.left + SYMBOL_GAP / 2 - room;
            if (short_ > 0 && symbol.entry == 0)
                AddHeld (copy[0].gap, short_);
            else if (short_ > 0)
                Widen (copy, 0, symbol.entry, short_);
        }

        int next = i + 1;
        while (next < n && symbols[static_cast<std::size_t> (next)].row != symbol.row)
            ++next;
        if (next < n)
        {
            const TSymbol& after = symbols[static_cast<std::size_t> (next)];
            const int short_ = symbol.right + SYMBOL_GAP - after.left - RoomBetween (copy, symbol.entry, after.entry);
            if (short_ > 0 && after.entry > symbol.entry)
                Widen (copy, symbol.entry, after.entry, short_);
            continue;
        }
        // To the measure's end: a last entry that holds no note gives the
        // end-of-bar space back to the bar line.
        int room = RoomBetween (copy, symbol.entry, count - 1) + copy[count - 1].space;
        if ((copy[count - 1].endFlag & 0xFF) == 0)
            room -= gEngraver.endOfBarSpace;
        const int short_ = symbol.right + SYMBOL_GAP / 2 - room;
        if (short_ > 0)
            Widen (copy, symbol.entry, count, short_);
    }
}

// Symbols in buffer order are sorted by clock (stable: the buffer's order
// stays among symbols of one clock).
int CChordSlotFit::CollectSymbols (const TSlotEntry* copy, int count, int staff, int voice,
                                   std::array<TSymbol, MAX_SYMBOLS>& symbols)
{
    std::array<int, MAX_SYMBOLS> clocks {};
    int n = 0;
    CBarItem* cursor = nullptr;
    while (n < MAX_SYMBOLS && m_trkBar.GetNextItemOfType (cursor, GUITARFRAME_OBJ, TItemSV { staff, voice }))
    {
        int left = 0;
        int right = 0;
        if (cursor->m_length < GuitarFrameField::RECORD_LENGTH || ! gChordFrameLinks.reachFromSlot (*cursor, left, right))
            continue;
        int e = -1;
        for (int k = 0; k < count && e < 0; ++k)
            if (copy[k].clock == cursor->m_clock)
                e = k;
        if (e < 0)
            continue;
        int at = n++;
        while (at > 0 && clocks[static_cast<std::size_t> (at - 1)] > cursor->m_clock)
        {
            symbols[static_cast<std::size_t> (at)] = symbols[static_cast<std::size_t> (at - 1)];
            clocks[static_cast<std::size_t> (at)] = clocks[static_cast<std::size_t> (at - 1)];
            --at;
        }
        clocks[static_cast<std::size_t> (at)] = cursor->m_clock;
        TSymbol& symbol = symbols[static_cast<std::size_t> (at)];
        symbol.entry = e;
        symbol.row = cursor->GetRecordByte (GuitarFrameField::ROW);
        symbol.left = ToSpacing (left);
        symbol.right = ToSpacing (right);
    }
    return n;
}

// Hundredths of the system's spacing unit, as the lyrics' widths are taken.
int CChordSlotFit::ToSpacing (int length) const
{
    const CStaff* row = gCurStaff;
    const int magnitude = row != nullptr ? row->UnscaleSixteenths (std::abs (length)) : std::abs (length);
    const CBar* bar = m_trkBar.GetBar();
    const CLine* line = bar != nullptr ? bar->GetLine() : nullptr;
    const int unit = line != nullptr ? line->m_maxSpacing : 0;
    const int value = unit > 0 ? static_cast<int> (std::ceil (static_cast<double> (magnitude) * 100.0 / unit)) : magnitude;
    return length < 0 ? -value : value;
}

// The spaces of a to b - 1 and the gaps of a + 1 to b.
int CChordSlotFit::RoomBetween (const TSlotEntry* copy, int a, int b)
{
    int room = 0;
    for (int k = a; k < b; ++k)
        room += std::max<int> (copy[k].space, 0) + std::max<int> (copy[k + 1].gap, 0);
    return room;
}

// The last entry takes what rounding leaves.
void CChordSlotFit::Widen (TSlotEntry* copy, int from, int to, int amount)
{
    std::int64_t total = 0;
    for (int k = from; k < to; ++k)
        total += std::max<int> (copy[k].space, 0);
    if (total <= 0)
    {
        // An entry no head of this voice measured keeps at least the room
        // the measure gives such an entry.
        const int unmeasured = GetScoreNoteSpacing (m_trkBar.GetScore(), QUARTER_NOTE_INDEX, false, false);
        copy[from].space = static_cast<std::int16_t> (std::clamp (std::max (amount, unmeasured), 0, 32767));
        return;
    }
    int given = 0;
    for (int k = from; k < to; ++k)
    {
        const int share = k == to - 1 ? amount - given : static_cast<int> (amount * std::max<int> (copy[k].space, 0) / total);
        AddHeld (copy[k].space, share);
        given += share;
    }
}
