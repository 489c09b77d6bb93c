#pragma once

// The ends of the octave lines, hairpins and pedal lines a MusicXML import
// makes, kept as the clocks the file gives them. While the file is read a
// clock becomes a slot by an even division of the measure; the import's
// final layout spaces the notes anew and moves them, but not the ends of
// these lines, which would then fall between other notes than their stops
// did (a note left out of its octave line sounds an octave off). Once the
// layout is through, Settle gives each end the slot of its clock among the
// notes as they now stand.

#include "model/items/ItemTypes.h"

#include <cstdint>
#include <vector>

class CScore;
struct CBarItem;
struct CTrkBar;

class CMusicXmlSpanEnds
{
public:
    // Forgets every line (a new import begins).
    void Clear() { m_ends.clear(); }

    // A line of a type made in a track's measure at a clock on a staff,
    // ending in a measure at a clock.
    void Add (TItemType type, int track, int startMeasure, int startClock, int staff, int endMeasure, int endClock);
    // The end of the latest pedal line of a track's staff moved to a stop.
    void SetPedalEnd (int track, int staff, int endMeasure, int endClock);
    // A change point added to the latest pedal line of a track's staff.
    void AddPedalChange (int track, int staff, int measure, int clock);

    // Every kept end (and pedal change point) placed at its clock's slot
    // in the score as now laid out.
    void Settle (CScore& score);

private:
    struct TClockAt
    {
        int measure = 0;
        int clock = 0;
    };

    struct TEnd
    {
        TItemType type = OTTAVA_OBJ;
        int track = 0;
        int startMeasure = 0;
        int startClock = 0;
        int staff = 0;
        TClockAt end;
        std::vector<TClockAt> changes;   // a pedal's, in the file's order
    };

    // The latest pedal line of a track's staff; null when none.
    TEnd* LatestPedal (int track, int staff);
    // The item a kept line became; null when none is left.
    static CBarItem* FindItem (CScore& score, const TEnd& end, const std::vector<CBarItem*>& taken);
    // The slot of a clock of a measure among its notes as laid out: the
    // slot of a note or rest of the staff that starts there, else the
    // clock's own slot; the measure's last slot at its end.
    static int SlotOfClock (CScore& score, int track, int staff, TClockAt at);
    // An octave line's end: past the last note before its stop and before
    // the first note at or after it (the player counts the end's slot in).
    static int OctaveEndSlot (CScore& score, int track, int staff, TClockAt& at);

    std::vector<TEnd> m_ends;
};
