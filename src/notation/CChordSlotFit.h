#pragma once

// The room the chord symbols of one staff and voice of a track-bar ask of
// a measure's slot table, so that neighbours never print over each other:
// each symbol's drawing, measured as the page draws it, reaches from its
// slot to the next symbol of its row, whose own reach left of its slot
// counts too, with a gap between the two. The last symbol of a row reaches
// to the measure's end and the first from the measure's start, each with
// half the gap, so that symbols on both sides of a bar line stand apart
// without one measure reading the other. What is short widens the entries
// between, in proportion to the room they have. A symbol at a beat with no
// note of its own stands on its clock's entry like any other. A step of
// CTrkBarLayout::MeasureSlots, run on a voice pass's own copy of the table
// before it is merged.
//
// Spaces and gaps are spacing values (hundredths of the system's spacing
// unit); reaches are measured in view units and taken into that unit.

#include <array>

struct CTrkBar;
struct TSlotEntry;

class CChordSlotFit
{
public:
    // Symbols of one staff and voice taken from a track-bar; later ones are not.
    static constexpr int MAX_SYMBOLS = 64;
    // The room left between the drawings of two neighbouring symbols: the
    // spacing unit, a staff space.
    static constexpr int SYMBOL_GAP = 100;

    explicit CChordSlotFit (CTrkBar& trkBar) : m_trkBar (trkBar) {}

    // Widens the copy's count entries for the chord symbols of the staff and voice.
    void FitSymbols (TSlotEntry* copy, int count, int staff, int voice);

private:
    struct TSymbol
    {
        int entry = 0;
        int row = 0;
        int left = 0;      // from the entry's x, spacing value; negative left of it
        int right = 0;
    };

    // The symbols of the staff and voice that stand on an entry of the copy,
    // measured, in the order of their clocks; their number.
    int CollectSymbols (const TSlotEntry* copy, int count, int staff, int voice, std::array<TSymbol, MAX_SYMBOLS>& symbols);
    // A view length as a spacing value, rounded away from 0.
    int ToSpacing (int length) const;
    // The room from entry a's x to entry b's (a below b).
    static int RoomBetween (const TSlotEntry* copy, int a, int b);
    // Adds an amount to the spaces of entries from to to - 1, in proportion
    // to their spaces (all of it to the first when none has any).
    void Widen (TSlotEntry* copy, int from, int to, int amount);

    CTrkBar& m_trkBar;
};
