#pragma once

// The horizontal layout of a track-bar on its measure's beat chart: the room
// its notes, rests, accidentals, grace notes, clefs and guitar frames need at
// each slot of the chart being built (MeasureSlots), and the move of its
// items onto the finished chart (ArrangeItems), with notes of two voices on
// one slot set beside each other.
//
// Slots are positions in 1/1024 of the measure's note area; spaces and gaps
// are spacing values (hundredths of the system's spacing unit); clocks 480
// per quarter.

#include "notation/NoteLinks.h"

#include <vector>

struct CBar;
struct CBarItem;
struct CTrkBar;
struct TSlotEntry;

// The room a guitar frame's name takes, in spacing units, and how far its
// drawing reaches left and right of its slot's x (view units; false when
// it cannot be measured), from the frame class above this layer
// (InstallItemLinks). Without them a frame takes the room of an empty name
// and its drawing claims none.
struct TChordFrameLinks
{
    int (*nameWidth) (const CBarItem& frame) = nullptr;
    bool (*reachFromSlot) (const CBarItem& frame, int& left, int& right) = nullptr;
};

extern TChordFrameLinks gChordFrameLinks;

// Removes the installed entry.
void ResetChordFrameLinks();

class CTrkBarLayout
{
public:
    // Entries of a voice pass's own copy of the slot table.
    static constexpr int MAX_PASS_ENTRIES = 256;
    // Grace notes waiting for their main note in one staff.
    static constexpr int MAX_PENDING_GRACES = 33;
    // Open tuplets of a voice pass.
    static constexpr int MAX_OPEN_TUPLETS = 4;
    // The slot a lone whole rest is centred on.
    static constexpr int CENTRED_REST_SLOT = 477;
    // The lowest slot a grace note is given.
    static constexpr int LOWEST_GRACE_SLOT = -129;

    explicit CTrkBarLayout (CTrkBar& trkBar) : m_trkBar (trkBar) {}

    // Raises the space, gap, trailing space and end flag of the table's
    // count entries for this track-bar's items, staff by staff and voice by
    // voice.
    void MeasureSlots (TSlotEntry* table, int count);

    // The room one note or rest needs at its slot's entry, given the
    // previous head of its voice (null when none).
    void MeasureHead (CBarItem& head, const CBarItem* previous, TSlotEntry& entry);

    // Hands an entry's space, meant for a head of a duration, out over the
    // entry and the following ones of the table's count entries, in
    // proportion to their clock distances.
    static void SpreadSlotSpace (TSlotEntry* entry, int count, int duration, int space);

    // Takes, entry by entry, the larger space and gap of the source, its end
    // flag where set, and its index.
    static void MergeSlotTables (TSlotEntry* target, const TSlotEntry* source, int count);

    // Gives every note, rest and clef at or after fromClock the slot of its
    // clock on the measure's beat chart, sets notes of two voices that share
    // a slot beside each other, fits slurs to their notes' new slots and
    // sorts the buffer.
    void ArrangeItems (int fromClock);

    // Whether ArrangeItems reads more than this track-bar and its beat
    // chart, so that it may move items even on a chart that came out the
    // same: grace notes (placed by page x), a second staff or an ossia
    // (notes moved toward their beam's staff), and links of notes and heads
    // to slurs, bends, ties, glissandi and slides (which may lie in another
    // measure; slurs follow the notes, links whose item is gone are cleared).
    bool ReadsBeyondItself();

    // The note-spacing value of a note or rest: its value's row, the dotted
    // column when dotted, the tuplet column in a tuplet.
    int GetHeadSpacing (const CBarItem& head) const;

    // An item linked to a note of this track-bar (its beam, slur ends,
    // tuplet), through the installed note-link search; null without one.
    CBarItem* FindLinkedItem (const CBarItem& note, TNoteLink link);

private:
    // One voice pass of MeasureSlots over a staff.
    struct TPassState;
    // Runs one voice pass into the copy (a clef at the bar's end writes the
    // table's trailing space); false when it placed no head and measured no clef.
    bool MeasureVoice (TSlotEntry* table, TSlotEntry* copy, int count, int staff, int voice, TPassState& pass);
    // The room of a clef at entry e of the copy (the table takes a trailing space).
    void MeasureClef (CBarItem& clef, TSlotEntry* table, TSlotEntry* copy, int e, const CBarItem* lastHead);
    // The room of the pending grace notes before a main note or rest at entry e.
    void MeasurePendingGraces (const CBarItem& main, const CBarItem* previous, TSlotEntry* copy, int e, int between,
                               int beforeMain, TPassState& state);
    // The position of a beamed note whose head stands on another staff than
    // its beam's start: moved one music-font size toward the beam's staff side.
    int ShiftAcrossBeam (const CBar& bar, CBarItem& head, int position);
    // The slot moves of one arrangement and the items hanging on the heads moved.
    struct TArrangeWork;
    // Gives a note or rest its new slot: the items attached to it are
    // collected first and the move enters the remap table.
    void MoveHead (CBarItem& head, int slot, bool grace, TArrangeWork& work);
    // Adds the tuplets of a note's or rest's staff and voice that hold its slot.
    void CollectTupletsOverHead (CBarItem& head, TAttachedItems& list);
    // Sets the grace notes pending before a main note to its left.
    void PlaceGraceNotes (const CBar& bar, const CBarItem& main, std::vector<CBarItem*>& graces, TArrangeWork& work);
    // Carries the collected items' slots in this measure to the new slots:
    // beams (stem slots and slot), tie-type items but slurs, hairpins of
    // regular notes, dynamics and lyrics.
    void RemapAttachedItems (const TArrangeWork& work);
    // Sets the pairs of notes of two voices on one slot beside each other.
    static void DisplaceVoicePairs (CBarItem** notes, int count);
    // The spacing of a head from the room the head before it keeps for itself.
    int PreviousHeadRoom (const CBarItem* previous, bool firstEntry) const;
    // The space of a rest at its entry.
    void MeasureRest (const CBarItem& head, TSlotEntry& entry) const;
    // The space and gap of a note at its entry, after n of room kept by the head before.
    void MeasureNote (CBarItem& head, const CBarItem* previous, int n, TSlotEntry& entry) const;
    // Places the items of one voice of a staff on the beat chart; the heads placed.
    int ArrangeVoice (CBar& bar, int staff, int voice, int fromClock, std::vector<CBarItem*>& notes, TArrangeWork& work);

    CTrkBar& m_trkBar;
};
