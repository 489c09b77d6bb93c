#pragma once

// Smaller editing services of one track-bar for the edit tasks, the
// re-barring and the part alterations: whether a voice's time is free, the
// first gap of a voice, the clock span of a spanner across measures, the
// part-alteration id of an item, and two number helpers of the notation.
//
// Clocks 480 per quarter; slots 0-1023 across the measure's note area.

#include "model/items/TItemSV.h"
#include "music/TMeter.h"

#include <vector>

struct CBarItem;
struct CNote;
struct CTrkBar;
class CScoreTask;

// (a + b/2 - 1) rounded down to a multiple of b (b above 0).
int RoundToMultiple (int a, int b);

// The pitch that splits a chord between two staves: with the pitches in
// descending order, one above the first pitch that lies more than 12 below
// the one before it, or (from the fourth on) 5 or more below it; otherwise
// the fallback.
int FindSplitPitch (std::vector<int> pitches, int fallback);

// The start and end of a spanner in clocks from its own measure's start.
struct TSpanClocks
{
    int start = 0;
    int end = 0;
};

class CTrkBarEditing
{
public:
    // The most part-alteration ids (1-15) an item type has in a track-bar.
    static constexpr int MAX_ALTER_ID = 15;
    // The most head parts a placed copy of a note takes (the first ones).
    static constexpr int MAX_COPY_PARTS = 125;
    // The voices a placed copy chooses from when its own is not given.
    static constexpr int FREE_VOICES = 7;

    explicit CTrkBarEditing (CTrkBar& trkBar) : m_trkBar (trkBar) {}

    // Whether length clocks from clock are free for a note in the filter's
    // voice: a note starting at clock decides (free exactly when it ends at
    // clock + length); one that overlaps the span from elsewhere takes it.
    bool IsSpanFree (TItemSV sv, int clock, int length);
    // The first place where the filter's notes and rests leave a gap or
    // overlap: true with the clock of the gap (or of the head before an
    // overlap); otherwise the clock the heads reach, and whether that lies
    // before the end of the measure.
    bool FindFirstGap (TItemSV sv, int& clock);
    // The clocks of a spanner's ends, from the heads at its start and end
    // slots, or from the slots on the measures' lengths where no head lies.
    TSpanClocks GetSpanClocks (CBarItem& item);
    // The item's part-alteration id, or the lowest id 1-15 that no other
    // live item of its type code (any type for code 0) carries, stored in
    // the item; -1 when all 15 are taken.
    int AssignAlterId (CBarItem& item);

    // Places a copy of a note (its first MAX_COPY_PARTS heads) sounding
    // length clocks at the source's clock: into the voice of a rest that
    // holds the whole time, onto a chord of the voice that starts there and
    // lasts as long (or has the same value), or into the first voice no note
    // takes (voice -1: any voice; else only that voice is looked at). The
    // heads are spelled for the clef and key in effect and tied on when the
    // length runs past the value. The note that carries the heads, or null
    // when a buffer cannot grow.
    CNote* PlaceNoteCopy (const CNote& source, int length, int voice);
    // Deletes the notes and rests of the filter from fromClock for length
    // clocks, across the following measures, with the ties into and out of
    // them; the task saves every track-bar it touches first. The current
    // track-bar is the same afterwards.
    void DeleteHeadsInRange (CScoreTask& task, int track, int fromClock, int length, TItemSV sv);
    // Queues every live item for repaint, measured off-screen with the
    // music font; the current track-bar is the same afterwards.
    void RepaintItems();

    // --- Buffer conveniences

    // Opens room at max(clock, 0) and copies the record in; the copy, or null.
    CBarItem* InsertRecordAtClock (int clock, const CBarItem& record);
    // A copy of the item by its clock (a negative clock raised to 0 first).
    CBarItem* InsertItemAtClock (CBarItem& item);
    // A zeroed room of size bytes at max(clock, 0); null when it cannot grow.
    CBarItem* InsertSpaceAtClock (int clock, int size);
    // Grows or shrinks an item in the buffer; where it lies now, or null.
    CBarItem* ResizeItemBy (CBarItem* item, int delta);
    // Copies the item buffer into the target's (made when it has none);
    // nothing when this track-bar has none.
    void CopyItemsTo (CTrkBar& target);
    // Lets go of the buffer; with release it is freed, else the caller
    // owns it now.
    void ReleaseItems (bool release);
    // Exchanges the buffers of two track-bars.
    void SwapItemBuffers (CTrkBar& other);
    // What a pickup measure lacks of its bar length (0 otherwise).
    int GetPickupGap() const;
    // The measure's meter.
    void GetMeter (TMeter& out) const;
    // Whether the measure opens its system.
    bool IsFirstInSystem() const;

private:
    // The end of a head in its own measure's clocks, through the tie chains
    // of a note's tied heads.
    int TiedEndClock (CTrkBar& trkBar, CBarItem& head);
    // Respells a copy's heads for the clef and key at its slot on staff 0
    // (drum tracks: positions from the drum map).
    void SpellCopy (CNote& copy);
    // Walks the voices over the copy's time: the rest whose voice it takes,
    // the chord it joins, the voices notes take.
    CBarItem* FindPlace (const CNote& source, const CNote& copy, int& voice, bool taken[8]);
    // The clock where a head ends.
    static int EndClockOf (const CBarItem& head);
    // Where a spanner lies: start and end slot, measures to its end, and
    // whether it is tied to its start head.
    struct TSpanSlots
    {
        int slot = 0;
        int endSlot = 0;
        int span = 0;
        bool tieType = false;
    };
    // Walks one measure of a spanner's span; true when the span is settled.
    bool WalkSpanMeasure (CTrkBar& trkBar, const TSpanSlots& item, int measure, int sum, TSpanClocks& span);

    CTrkBar& m_trkBar;
};
