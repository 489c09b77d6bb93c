#pragma once

// Where a bar item goes when it is moved, dropped or synchronised, unless
// its class answers differently: into another track-bar's buffer or into a
// measure's bar-level list, with a tempo mark or an expression turned
// bar-wide or track-bound by the track it is dropped on. It keeps nothing
// of its own; CBarItem's operations call it.

#include <juce_graphics/juce_graphics.h>

class CScore;
struct CBarItem;
struct CTrkBar;
struct TScoreContext;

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

// What a drop asks of the program above the model: whether a page of a
// score is locked against drops (page index; 0 in the linear view).
// No page carries a lock, so start-up installs an answer of "not locked"
// for every page; a page-lock flag kept by the page would answer it.
struct TPlacementLinks
{
    bool (*isPageLocked) (const CScore& score, int page) = nullptr;
};

extern TPlacementLinks gPlacementLinks;

// Removes the installed entries.
void ResetPlacementLinks();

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
    // Places the item where its corners now stand on the page (PlaceAt from
    // the chain score's context, started at the track-bar dropped on). The
    // context is restored afterwards unless a handle other than the whole
    // item was dragged. Nothing happens without a pending drop, for a
    // page-anchored item, on a locked page, or for an item that may be
    // neither moved nor (while copying) copied. In a part score nothing
    // moves: the main score's item takes this one's part adjustments
    // (SyncToMainScore).
    void DropAt (TDropState& drop);
    // Moves or re-creates the item at the place two page points name (their
    // m_point, view units): the start gives measure, track, staff, slot,
    // clock and offsets, the end the item's end measure, slot and offsets
    // (measures past the start's system are walked by their widths as if in
    // one row). A tempo mark or an expression becomes bar-wide in track 0
    // and track-bound elsewhere, and the tempo map is rebuilt. Answers the
    // item (or its copy in another track-bar); null when the move there
    // was refused, the item then unchanged in place. The start's voice is
    // kept; the placed item's track-bar is left current.
    CBarItem* PlaceAt (TScoreContext& start, TScoreContext& end, const TDropState& drop);
    // The track whose track-bar holds the item's record in the chain score;
    // 0 for a bar-wide item of a measure's list (those belong to the first
    // track), -1 for a track item the score holds nowhere. A placement
    // asks it before the item moves, to learn whether it changes track.
    int HoldingTrack() const;
    // The item of the main score that this item of a part score stands for
    // (same track by its unique id, same measure, type, staff, voice and
    // alteration), brought up to date from this one; null when there is none.
    CBarItem* SyncToMainScore();

private:
    // Sets or clears the bar-wide option of a tempo mark or expression.
    void SetBarWide (bool barWide);
    // Whether the page of the drop's measure is locked.
    bool IsPageLocked (const TDropState& drop) const;
    // The system index of the drop's measure; -1 without one.
    int DropSystem (const TDropState& drop) const;
    // The start and end of a bend, barre, pedal or group dropped in place.
    void PlaceBendType (TScoreContext& start, TScoreContext& end, const TDropState& drop);
    // The end staff and its offset of an item that uses one.
    void PlaceEndStaff (CBarItem& placed, const TScoreContext& start, juce::Point<int> endPoint);
    // Whether the item's record lies in the track-bar's buffer.
    bool Holds (CTrkBar& trkBar) const;

    CBarItem& m_item;
};
