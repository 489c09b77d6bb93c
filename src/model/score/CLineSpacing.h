#pragma once

// How far a system's staves really reach with their items, and the spacing
// that keeps the items of neighbouring staves and staff rows apart. It
// keeps nothing of its own; the system's methods of the same names call it.
//
// Measuring is done in view units on the off-screen measuring context;
// distances written back are score units (UnscaleSixteenths of the staff).

#include "render/CRect.h"

#include <vector>

struct CBarItem;
struct CLine;
struct CStaff;

class CLineSpacing
{
public:
    using TRectList = std::vector<CRect>;

    explicit CLineSpacing (CLine& line) : m_line (line) {}

    // The staff's own bounds and those of its counted items into the list;
    // the top and bottom of their reach (half a staff or system gap beyond
    // the lines at least) go out. Returns bottom.
    int GetStaffExtent (int index, TRectList& list, int& top, int& bottom);
    // The system's bounds widened to the reach of its first and last staff.
    CRect GetExtentBounds();
    // The lowest reach of the system below the top margin in score units
    // (measured), or the last shown staff's lower edge in page units.
    int GetContentBottom (bool measured);
    // The lowest point the system's last staff and its items reach below the
    // top margin, in score units, without the room a system below it would
    // keep: what must fit above the foot of a page.
    int GetInkBottom();
    // Pushes the rows of one staff, the staff itself and the staff below
    // apart where their items overlap (at most four passes for the rows;
    // locked staves keep their places). The page is placed again when
    // anything moved.
    void SpaceTextRows (int index);
    // The rows of a staff of two or three rows spaced apart (at most four
    // passes) where the notes and marks of one row reach into the next;
    // true when a row moved.
    bool SpaceRows (int index);

    // Pulls colliding items of one staff apart (part extraction): sideways
    // when they overlap at least as much vertically as horizontally, else
    // the upper one up (a rehearsal text of the system's first measure
    // left); voice-bound items and dynamics stay where they are.
    void SpreadTexts (int index);

private:
    // Whether an item's bounds count for the reach of a staff.
    static bool CountsForTrack (const CBarItem& item);
    static bool CountsForBar (const CBarItem& item);
    // The largest overlap of the grown rectangles of above over below.
    static int GetOverlap (const TRectList& above, const TRectList& below, int grow);
    // A note's head parts, united per row, into the rows' lists.
    static void AddNoteRows (const CStaff& staff, const CBarItem& note, std::vector<TRectList>& lists);

    CLine& m_line;
    // The last staff's reach ends at its items, with no room kept for a system below.
    bool m_inkOnly = false;
};
