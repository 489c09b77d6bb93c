#pragma once

// Bringing a track-bar back into a consistent state after edits: notes and
// rests that run past the bar line carried into the following measures and
// split into tied notes, tuplets refitted to their members, spanners on
// slash notation set to their side, records given their natural sizes, and
// spanners attached to the notes at their slots again.
//
// Clocks 480 per quarter; slots 0-1023 across the measure's note area.

#include "model/items/TItemSV.h"

#include <cstdint>
#include <vector>

struct CBarItem;
struct CTrkBar;

class CTrkBarRepair
{
public:
    explicit CTrkBarRepair (CTrkBar& trkBar) : m_trkBar (trkBar) {}

    // Carries a note or rest of this track-bar into the measure its clock
    // lies in, then splits it at each bar line it runs past into tied notes
    // (rests into rests) of the longest values that fit. False when no
    // measure can take it (the score ends first), when its ties cannot be
    // made or a buffer cannot grow; what was moved before then stays.
    bool FitItemToBar (CBarItem* item);

    // Refits the tuplets of a staff/voice that carry the needs-update bit:
    // each takes the heads from its slot to its end slot (one measure on
    // when it spans into the next) and is applied to them; one that covers
    // no head stays deleted. Unbeamed heads outside every tuplet lose their
    // tuplet numbers. setting: the tuplet entry settings.
    void RefitTuplet (TItemSV sv, int setting);
    // The marked-item pass's entry: the tuplets of a staff/voice code
    // (staff x 8 + voice).
    static void RefitMarkedTuplets (CTrkBar& trkBar, int svCode, int setting);

    // Finds the start note of every tie, slur, glissando and bend (here or
    // in the measure before), shows the item, sets its slash-notation flag
    // from that note and turns a slash item that lies below over; a tie
    // from a slash note shows only from head part 0. Then the marked items
    // are laid out again.
    void RepairSlashNotes();

    // Gives every live record its natural length (stops at the first resize
    // that fails), deletes notes without head parts, and brings hairpins
    // that end past the last measure, or whose end is only stored as a
    // length, back to an end slot.
    void RepairItemSizes();

    // Attaches every spanner to the note or rest at its slot here and to the
    // one at its end slot in its end measure.
    void RelinkSpanners();

private:
    // A note value that fits a number of clocks, with its dots.
    struct TFitValue
    {
        int index = 0;
        int dots = 0;
    };
    // The longest value not above clocks: no dot up to 1.5 times its
    // duration, one dot while the rest is below a quarter of it, else two.
    static TFitValue LongestValueWithin (int clocks);
    // Gives a head a value and dots; a slash note of a quarter or shorter
    // takes the filled slash heads.
    static void SetFitValue (CBarItem& head, const TFitValue& value);

    // Moves an item whose clock lies past its measure into the measure that
    // holds the clock; the item where it now lies (null when no measure
    // does), with trkBar pointed at its track-bar.
    static CBarItem* CarryToMeasure (CTrkBar*& trkBar, CBarItem* item);
    // Cuts an item at the bar line and puts the rest at the start of the
    // next measure; answers the rest where it lies there, or null.
    static CBarItem* SplitAtBarLine (CTrkBar& trkBar, CTrkBar& next, CBarItem* item);
    // The ties of the item's heads that carry the tie-out bit are copied
    // aside and marked deleted; a head without its tie loses the bit.
    // Answers which heads had a tie.
    static std::vector<bool> TakeTiesAside (CTrkBar& trkBar, CBarItem& note, std::vector<std::uint8_t>& ties);
    // The ties carried to the rest of a split note start there at slot 0
    // and end where the rest ends.
    static bool PlaceCarriedTies (CTrkBar& next, std::vector<std::uint8_t>& ties, int restClocks);
    // The notes of the filter align their ties; their selected heads join
    // the score's selection.
    static void AlignNotes (CTrkBar& trkBar, TItemSV sv);

    // Whether a note's head part n is the start of the spanner (the item's
    // staff position, start staff and out bit for ties, glissandi and bends
    // of kind 32; the start staff for the others).
    static bool StartsSpanner (const CBarItem& note, const CBarItem& item);
    // The start note of a spanner in a track-bar (the notes of its filter at
    // its slot); null without one. part gets the head part it starts on.
    static CBarItem* FindStartNote (CTrkBar& trkBar, const CBarItem& item, int& part);
    // Brings a hairpin's end back into the score.
    void RepairHairpin (CBarItem& hairpin);

    CTrkBar& m_trkBar;
};
