#pragma once

// The description of a tuplet group that the tuplet tasks, note entry and
// the notation engine fill and a new tuplet item is made from, and what
// note entry asks of the tuplet item class (installed from above).

struct CBarItem;
struct CTrkBar;

struct TTupletInfo
{
    // Bracket kinds.
    static constexpr int NUMBER_ONLY = 0;
    static constexpr int CURVE = 1;
    static constexpr int BROKEN_CURVE = 2;
    static constexpr int BRACKET = 3;
    static constexpr int BROKEN_BRACKET = 4;

    bool changePlayback = true;  // "Change playback durations": scale the members' playback lengths
    int unit = 0;                // note value index of the tuplet unit, set by the tuplet task
    int style = 4;               // tuplet style of the tuplet dialog (kept in the preference "Grid")
    int kind = BRACKET;
    bool showSecond = false;     // the colon and the second number
    bool stemUp = true;          // the first note's stem is up, or the group starts with a rest
    int valueIndex = 0;          // note value index of the mean member duration
    int height = 100;
    int top = 0;                 // notes played in the tuplet's time
    int bottom = 0;              // notes whose time they take
    int voice = 0;
    int clock = 0;               // of the first member
    int slot = 0;
    int startSPos = 0;
    int staff = 0;               // of the first member
    int endSlot = 0;             // slot of the last member
    int endSPos = 0;
    int endStaff = 0;            // staff of the last note
};

// Describes the group items[0 .. count-1] (null entries are skipped but
// count in the mean) and marks its members in-tuplet with the info's
// numbers. With no items the description is left as it was.
void CalcTupletInfo (CBarItem* const* items, int count, TTupletInfo& info);

// What note entry asks of the tuplet item class; an empty entry is skipped.
struct TTupletLinks
{
    // Fills a new tuplet record from a description.
    void (*initFromInfo) (CBarItem& tuplet, const TTupletInfo& info) = nullptr;
    // Applies a tuplet to the notes and rests it spans (in-tuplet flags,
    // numbers, then their clocks).
    void (*updateMembers) (CTrkBar& trkBar, CBarItem& tuplet) = nullptr;
    // Fits the tuplet to its members with a side mode (-1 keep, 0
    // automatic, 1 against the stems, 2 above, 3 below).
    void (*fitToNotes) (CTrkBar& trkBar, CBarItem& tuplet, int mode) = nullptr;
    // Whether the tuplet keeps no note or rest once the given note is gone.
    bool (*isEmptyWithout) (CTrkBar& trkBar, CBarItem& tuplet, const CBarItem& note) = nullptr;
};

extern TTupletLinks gTupletLinks;
