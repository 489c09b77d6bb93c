#pragma once

// The link flags of a track-bar's notes and rests against the items they
// name: flags whose item is gone are cleared, and the items linked to a
// head are gathered. The items are found through the note-link search
// (gNoteLinkFinder); while none is installed nothing can be checked, and
// every flag is kept. Hairpins are found by the spanner searches.

#include <vector>

struct CBarItem;
struct CTrkBar;

class CTrkBarLinks
{
public:
    // What CollectLinkedItems gathers.
    // bends (no pitch bends) and slurs that end at the head, and hairpins
    // ending there when the head is beamed
    static constexpr int ENDING_HERE = 0;
    static constexpr int STARTING_HERE = 1;    // bends, slurs and hairpins that start there
    static constexpr int SLURS_ENDING = 2;
    static constexpr int SLURS_STARTING = 3;
    static constexpr int BENDS_ENDING = 4;     // no pitch bends
    static constexpr int BENDS_STARTING = 5;
    static constexpr int TUPLETS = 8;
    static constexpr int BEAMS = 9;

    explicit CTrkBarLinks (CTrkBar& trkBar) : m_trkBar (trkBar) {}

    // Clears the flags of a note (bends and slurs in and out) or of any
    // head (beam, tuplet) whose linked item cannot be found.
    void RepairNoteLinks (CBarItem& head);

    // Appends every item of a kind (above) linked to a head to the list,
    // none twice; answers the number appended. Items found are marked
    // deleted while the search goes on, so that it passes them, and
    // unmarked before the answer.
    int CollectLinkedItems (CBarItem& head, std::vector<CBarItem*>& list, int kind);

private:
    CTrkBar& m_trkBar;
};
