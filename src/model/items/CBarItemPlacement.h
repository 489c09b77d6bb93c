#pragma once

// Where a bar item goes when it is moved, dropped or synchronised, unless
// its class answers differently: into another track-bar's buffer or into a
// measure's bar-level list, with a tempo mark or an expression turned
// bar-wide or track-bound by the track it is dropped on. It keeps nothing
// of its own; CBarItem's operations call it.

struct CBarItem;
struct CTrkBar;

// A place of the score for an item: measure and track (indexes), the staff
// within the track, clock and slot in the measure, and the item's offsets.
struct TItemPlace
{
    int m_bar = 0;
    int m_track = 0;
    int m_staff = 0;
    int m_clock = 0;
    int m_slot = 0;
    int m_hOffset = 0;
    int m_vOffset = 0;
};

// The drop of a drag: pending until the item is placed; the item it placed,
// the track-bar it was dropped on, the measure, track, staff and clock of
// the drop, and whether a copy is being made.
struct TDropState
{
    bool m_pending = false;
    CBarItem* m_pItem = nullptr;
    CTrkBar* m_pTarget = nullptr;
    int m_bar = 0;
    int m_track = 0;
    int m_staff = 0;
    int m_clock = 0;
    bool m_copying = false;
};

class CBarItemPlacement
{
public:
    explicit CBarItemPlacement (CBarItem& item) : m_item (item) {}

    // Moves the item to a place of the chain score (gChainScore): a copy
    // goes into the place's track-bar (track items) or the measure's list
    // (bar-wide items) and this record is marked deleted. Answers the new
    // record; null when the copy or the room for it is refused, and the item
    // then stays where it was, not deleted.
    CBarItem* MoveToBar (const TItemPlace& place);
    // Places the item at the drop's measure, track, staff and clock; tempo
    // marks and expressions become bar-wide in track 0 and track-bound in
    // other tracks, and the tempo map is rebuilt for them. Nothing happens
    // without a pending drop, for a page-anchored item, or for one that may
    // be neither moved nor (while copying) copied.
    void DropAt (TDropState& drop);
    // The item of the main score that this item of a part score stands for
    // (same track by its unique id, same measure, type, staff, voice and
    // alteration), brought up to date from this one; null when there is none.
    CBarItem* SyncToMainScore();

private:
    // Sets or clears the bar-wide option of a tempo mark or expression.
    void SetBarWide (bool barWide);

    CBarItem& m_item;
};
