#pragma once

// What lies under a point (view units) at the level of a CLine (a system):
// its brackets, its staff-group names, the tracks' name areas and the staff
// rows. Answers go to the hit globals (gHitPart, gHitIndex, gHitIndex2) as
// well as to the out arguments. It keeps nothing of its own; the system's
// methods of the same names call it.

#include <juce_graphics/juce_graphics.h>

struct CLine;
struct TScoreContext;

class CLineHitTest
{
public:
    explicit CLineHitTest (CLine& line) : m_line (line) {}

    // A bracket slot (markers included) whose rectangle holds the point:
    // gHitPart the slot, gHitIndex and out the staff, gHitIndex2 the last
    // staff whose top line lies at or above the point (-1 without a hit).
    bool HitBracket (juce::Point<int> point, int& staff);
    // A staff-group name shown on this system under the point: out and
    // gHitPart its index.
    bool HitGroupName (juce::Point<int> point, int& index);
    // A large meter of the system's measures under the point: a stroke
    // joining it across staves that do not show it (gHitPart 1; the stroke
    // as drawn), or, for a text-font meter, the band of its height above a
    // meter staff's first middle line (2) or below its meter row's (3).
    // gCurBar becomes the measure, out the staff.
    bool HitHollywoodMeter (juce::Point<int> point, int& staff);
    // The first track whose name area holds the point.
    bool FindTrackAt (juce::Point<int> point, int& index);
    // The measure, horizontal position, clock and beat under the point's x
    // for the context's track (-1: the current one) into the context;
    // false, the context unchanged, for a system without measures.
    bool HitStaff (juce::Point<int> point, TScoreContext& context);
    // The shown staff and row whose middle line lies nearest to the point's
    // y (a distance of 0 ends the search); staff 0 and the row unchanged
    // without shown staves.
    int FindStaffRow (juce::Point<int> point, int& row);

private:
    CLine& m_line;
};
