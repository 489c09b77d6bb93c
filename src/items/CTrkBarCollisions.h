#pragma once

// Collision avoidance: an item placed above or below a staff (dynamics,
// expressions, texts, hairpins and the other collision-aware items) pushed
// vertically, a step at a time, until it no longer covers the notes and
// rests of its track-bar and of the measures it spans, nor their beams.
//
// Page units; a step is 25 (downward) or -25 (upward) added to the item's
// collision offset (Repel).
//
// After the notes, the item also keeps clear of the beams and slurs of the
// measures it spans on its own row: a mark below a stems-down group goes
// under the beam, a dynamic under a slur goes under the curve (the slur
// hugs the notes; the marks stand outside it), a quarter space apart.
//
// A dynamic is first moved right, off the dynamics of its own row that
// stand before it in its system, and then pushed only by the notes and rests
// of its own row (the rows of a grand staff are kept apart from each other's
// marks by the row spacing of the system); marks side by side at one spot
// keep one baseline.

#include <juce_graphics/juce_graphics.h>

#include <vector>

struct CBarItem;
struct CStaff;
struct CTrkBar;

class CTrkBarCollisions
{
public:
    // One step of the push, page units.
    static constexpr int STEP = 25;
    // The most steps against a beam line, and against one note or rest.
    static constexpr int MAX_BEAM_STEPS = 256;
    static constexpr int MAX_HEAD_STEPS = 16;
    // The most notes and rests gathered as obstacles.
    static constexpr int MAX_OBSTACLES = 512;
    // The clearance above a beam, music-font units scaled for its staff.
    static constexpr int BEAM_CLEARANCE = 32;
    // The most steps a dynamic makes to the right, off the marks before it.
    static constexpr int MAX_SIDE_STEPS = 64;

    // The most steps off one beam or slur.
    static constexpr int MAX_MARK_STEPS = 32;
    // The clearance kept from a beam or slur, sixteenths of a scaled unit.
    static constexpr int MARK_CLEARANCE = 50;

    // The track-bar that holds the item.
    explicit CTrkBarCollisions (CTrkBar& trkBar) : m_trkBar (trkBar) {}

    // Moves the item clear of the notes, rests and beams; nothing while the
    // "Collisions" preference is off, for an item that is not
    // collision-aware, and for tuplets. The current track-bar is the same
    // afterwards.
    void AvoidCollisions (CBarItem& item);

    // The notes and rests of this track-bar and of the next ones up to the
    // item's bar span, with their track-bars; at most MAX_OBSTACLES.
    struct TObstacle
    {
        CBarItem* head;
        CTrkBar* trkBar;
    };
    std::vector<TObstacle> GatherObstacles (const CBarItem& item);
    // The live beams and slurs of the same track-bars, on the item's row.
    std::vector<TObstacle> GatherLines (const CBarItem& item);
    // This track-bar and the following ones the item spans.
    std::vector<CTrkBar*> SpannedTrkBars (const CBarItem& item);

    // The page boxes a note or rest inks: its bounds, and its heads' boxes
    // (with their ledger lines) and its marks' boxes grown by a quarter
    // space; with the head's track-bar current.
    struct TInkBoxes
    {
        std::vector<juce::Rectangle<int>> boxes;
        int marks = 0;   // how many of the boxes are marks'
    };
    static TInkBoxes InkBoxesOf (CBarItem& head, CTrkBar& trkBar);

private:
    // The item's rectangle with its track-bar current; texts grow by half
    // the staff's font unit above and below.
    juce::Rectangle<int> MeasureItem (const CBarItem& item);
    // Steps the item until its top lies below the beam line, one step more
    // (down), or its bottom lies above the line plus the clearance (up).
    void ClearBeam (CBarItem& item, CTrkBar& trkBar, CBarItem& head, int step);
    // Steps a dynamic right until it leaves a word's gap after every
    // dynamic of its track and row that stands left of it on its system.
    void ClearDynamicsBefore (CBarItem& item);
    // The boxes of those dynamics, each measured with its track-bar current.
    std::vector<juce::Rectangle<int>> DynamicsBefore (const CBarItem& item, const juce::Rectangle<int>& box);
    // The dynamics and the hairpins that begin at the item's clock on its
    // row and side of the staff (marks side by side at one spot, a hairpin
    // after its dynamic) brought onto one baseline: each takes the largest
    // push among them.
    void AlignMarksAtSpot (CBarItem& item);
    // Steps the item while its box, grown by the clearance, meets the
    // beam's box or the slur's curve (at most MAX_MARK_STEPS).
    void ClearLine (CBarItem& item, const TObstacle& line, int step);
    // Steps the item while it still covers the head, its marks or the
    // clearance around them (at most MAX_HEAD_STEPS for the note and as
    // many for each of its marks).
    void ClearHead (CBarItem& item, CTrkBar& trkBar, CBarItem& head, int step);
    // Whether two outlines (convex corner lists) share any point.
    static bool OutlinesMeet (const std::vector<juce::Point<int>>& a, const std::vector<juce::Point<int>>& b);
    // The outline of an item with its own track-bar current.
    std::vector<juce::Point<int>> OutlineOf (const CBarItem& item, CTrkBar& trkBar);

    CTrkBar& m_trkBar;
};
