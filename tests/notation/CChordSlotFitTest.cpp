#include "model/items/EntryFixture.h"

#include "model/items/CurrentChain.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CStaff.h"
#include "model/score/TSlotEntry.h"
#include "notation/CChordSlotFit.h"
#include "notation/CTrkBarLayout.h"
#include "prefs/TEngraverSettings.h"

#include <map>
#include <vector>

using TrkBarFixture::Note;

namespace
{
    // A chord symbol's reach from its slot (view units) and its text row.
    struct TSymbolCase
    {
        int clock;
        int left;
        int right;
        int row = 0;
    };

    // The reaches the installed link answers, by the symbol's clock.
    std::map<int, TSymbolCase> gReaches;

    class ChordSlotFitTest : public EntryFixture::Test
    {
    protected:
        // The room before the measure's first entry, spacing value.
        static constexpr int NOTES_OFFSET = 100;

        void SetUp() override
        {
            EntryFixture::Test::SetUp();
            TrkBar (0, 0).GetBar()->GetLine()->m_maxSpacing = 100;
            TrkBar (0, 0).GetBar()->m_notesOffset = NOTES_OFFSET;
            gChordFrameLinks.reachFromSlot = [] (const CBarItem& frame, int& left, int& right) {
                const auto found = gReaches.find (frame.m_clock);
                if (found == gReaches.end())
                    return false;
                left = found->second.left;
                right = found->second.right;
                return true;
            };
        }

        void TearDown() override
        {
            ResetChordFrameLinks();
            gReaches.clear();
            EntryFixture::Test::TearDown();
        }

        // The table of a measure of four quarter notes and the symbols,
        // with an entry of each symbol's clock.
        std::vector<TSlotEntry> Measure (const std::vector<TSymbolCase>& symbols)
        {
            std::vector<RawItems::TBytes> records;
            std::vector<int> clocks = { 0, 480, 960, 1440 };
            gReaches.clear();
            for (const TSymbolCase& symbol : symbols)
            {
                RawItems::TBytes frame = RawItems::Record (GUITARFRAME_OBJ, GuitarFrameField::RECORD_LENGTH, symbol.clock, symbol.clock / 2);
                frame[GuitarFrameField::ROW] = static_cast<std::uint8_t> (symbol.row);
                records.push_back (frame);
                gReaches[symbol.clock] = symbol;
                if (std::find (clocks.begin(), clocks.end(), symbol.clock) == clocks.end())
                    clocks.push_back (symbol.clock);
            }
            for (const int clock : { 0, 480, 960, 1440 })
                records.push_back (Note (clock, clock / 2, 3, 0, { { 0 } }));
            std::sort (clocks.begin(), clocks.end());
            std::stable_sort (records.begin(), records.end(), [] (const RawItems::TBytes& a, const RawItems::TBytes& b) {
                return RawItems::Item (const_cast<RawItems::TBytes&> (a)).m_clock < RawItems::Item (const_cast<RawItems::TBytes&> (b)).m_clock;
            });
            Fill (TrkBar (0, 0), records);
            std::vector<TSlotEntry> table (clocks.size());
            for (std::size_t i = 0; i < clocks.size(); ++i)
            {
                table[i].index = static_cast<std::int16_t> (i);
                table[i].clock = static_cast<std::int16_t> (clocks[i]);
            }
            CTrkBarLayout (TrkBar (0, 0)).MeasureSlots (table.data(), static_cast<int> (table.size()));
            return table;
        }

        // A view length in spacing values, away from 0, as the staff takes it.
        int Spacing (int length)
        {
            TrkBar (0, 0).LinkChain();
            const int magnitude = gCurStaff->UnscaleSixteenths (std::abs (length));
            const int value = (magnitude * 100 + 99) / 100;
            return length < 0 ? -value : value;
        }

        // The room from entry a's x to entry b's.
        static int Room (const std::vector<TSlotEntry>& table, std::size_t a, std::size_t b)
        {
            int room = 0;
            for (std::size_t k = a; k < b; ++k)
                room += table[k].space + table[k + 1].gap;
            return room;
        }

        static std::size_t EntryOf (const std::vector<TSlotEntry>& table, int clock)
        {
            for (std::size_t k = 0; k < table.size(); ++k)
                if (table[k].clock == clock)
                    return k;
            return table.size();
        }
    };
}

// Neighbouring symbols of a row stand a gap apart, the room between them
// grown to just that where it was short; the last of a row keeps half the
// gap before the measure's end. Where nothing is short, and between symbols
// on two rows, the table is what the notes alone make of it. A symbol at a
// clock with no note of its own (240, inside the first quarter) counts at
// its clock's entry.
TEST_F (ChordSlotFitTest, NeighboursStandAGapApart)
{
    const int wide = 2000;    // view units: far more than a quarter's room
    const struct
    {
        const char* what;
        std::vector<TSymbolCase> symbols;
        bool grows;
    } cases[] = {
        { "narrow symbols on every beat", { { 0, -4, 4 }, { 480, -4, 4 }, { 960, -4, 4 }, { 1440, -4, 4 } }, false },
        { "a wide symbol before its neighbour", { { 0, -4, wide }, { 480, -4, 4 } }, true },
        { "a neighbour reaching far left", { { 0, -4, 4 }, { 960, -wide, 4 } }, true },
        { "wide symbols on two rows", { { 0, -4, wide, 0 }, { 480, -4, 4, 1 }, { 1440, -4, 4, 0 } }, true },
        { "a symbol between two notes", { { 0, -4, wide }, { 240, -4, wide }, { 480, -4, 4 } }, true },
        { "the last symbol reaching past the bar line", { { 1440, -4, wide } }, true },
        { "the first symbol reaching back over the bar line", { { 0, -wide, 4 }, { 960, -4, 4 } }, true },
        { "the first symbol reaching back over the notes before it", { { 480, -wide, 4 } }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<int> clocks;
        for (const TSymbolCase& symbol : c.symbols)
            clocks.push_back (symbol.clock);
        // The same measure with no symbol reaching anywhere.
        std::vector<TSymbolCase> bareSymbols = c.symbols;
        for (TSymbolCase& symbol : bareSymbols)
            symbol.left = symbol.right = 0;
        const auto bare = Measure (bareSymbols);
        const auto table = Measure (c.symbols);
        ASSERT_EQ (table.size(), bare.size());

        bool grew = false;
        for (std::size_t k = 0; k < table.size(); ++k)
        {
            EXPECT_GE (table[k].space, bare[k].space) << "entry " << k;
            if (k == 0)
            {
                EXPECT_GE (table[k].gap, bare[k].gap);
            }
            else
            {
                EXPECT_EQ (table[k].gap, bare[k].gap) << "entry " << k;
            }
            grew = grew || table[k].space != bare[k].space || table[k].gap != bare[k].gap;
        }
        EXPECT_EQ (grew, c.grows);

        for (std::size_t i = 0; i < c.symbols.size(); ++i)
        {
            const TSymbolCase& symbol = c.symbols[i];
            const std::size_t at = EntryOf (table, symbol.clock);
            bool first = true;
            for (std::size_t k = 0; k < i; ++k)
                first = first && c.symbols[k].row != symbol.row;
            if (first)
            {
                EXPECT_GE (NOTES_OFFSET + table[0].gap + Room (table, 0, at), -Spacing (symbol.left) + CChordSlotFit::SYMBOL_GAP / 2)
                    << "before " << symbol.clock;
            }
            std::size_t next = i + 1;
            while (next < c.symbols.size() && c.symbols[next].row != symbol.row)
                ++next;
            if (next == c.symbols.size())
            {
                const int end = Room (table, at, table.size() - 1) + table.back().space;
                EXPECT_GE (end, Spacing (symbol.right) + CChordSlotFit::SYMBOL_GAP / 2) << "after " << symbol.clock;
                continue;
            }
            const TSymbolCase& after = c.symbols[next];
            const std::size_t to = EntryOf (table, after.clock);
            const int need = Spacing (symbol.right) + CChordSlotFit::SYMBOL_GAP - Spacing (after.left);
            const int room = Room (table, at, to);
            EXPECT_GE (room, need) << symbol.clock << " to " << after.clock;
            // Grown, the room is no more than asked for.
            if (Room (bare, at, to) < need)
            {
                EXPECT_EQ (room, need) << symbol.clock << " to " << after.clock;
            }
        }
    }
}

// What is short between two symbols two beats apart widens both beats'
// entries by their share of the room they had: equal quarters stay equal.
TEST_F (ChordSlotFitTest, ShortRoomSpreadsOverTheEntriesBetween)
{
    const auto bare = Measure ({ { 0, 0, 0 }, { 960, 0, 0 } });
    const auto table = Measure ({ { 0, -4, 3000 }, { 960, -4, 4 } });
    ASSERT_EQ (bare[0].space, bare[1].space);
    EXPECT_GT (table[0].space, bare[0].space);
    EXPECT_LE (std::abs (table[0].space - table[1].space), 1);
    EXPECT_EQ (table[2].space, bare[2].space);
}
