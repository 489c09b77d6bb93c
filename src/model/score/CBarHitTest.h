#pragma once

// What lies under a point (view units) at the level of a CBar (a measure):
// its own elements (loop markers, barline tops, system-break handles,
// beat-chart handles, bar-level texts, the bar number, film hit points,
// jump items and the start-repeat barline), the item of any of its tracks,
// and the areas of its opening clef, key and meter. Answers go to the hit globals (gHitBar,
// gHitItem, gHitIndex, gHitPart, gFoundTrkBar). It keeps nothing of its
// own; the measure's methods of the same names call it.

#include "render/CRect.h"

#include <juce_graphics/juce_graphics.h>

struct CBar;
struct CBarItem;
struct CScoreItem;
struct CStaff;
struct TScoreContext;

class CBarHitTest
{
public:
    // The kinds of measure elements (gHitIndex).
    static constexpr int KIND_BARLINE_TOP = 0;
    static constexpr int KIND_BEAT_CHART = 1;
    static constexpr int KIND_JUMP = 2;
    static constexpr int KIND_BAR_NUMBER = 3;
    static constexpr int KIND_ENDING = 4;
    static constexpr int KIND_TEXT = 5;
    static constexpr int KIND_BREAK_HANDLE = 6;
    static constexpr int KIND_LOOP_MARKER = 7;
    static constexpr int KIND_START_REPEAT = 8;
    static constexpr int KIND_HIT_POINT = 9;

    explicit CBarHitTest (CBar& bar) : m_bar (bar) {}

    // The measure's own elements, in their order; the first hit sets the
    // hit globals and answers true. Without a hit the measure becomes
    // current and the answer is false.
    bool HitTest (juce::Point<int> point);
    // The item of any track, or a bar-level tempo, expression or ending,
    // under the point; its track, staff, track-bar, measure and system go
    // into the context. Null when nothing is hit.
    CScoreItem* HitItem (juce::Point<int> point, TScoreContext& context);
    // The system-break handle above the measure's right end.
    CRect GetHandleRect();
    // The areas beside staff s of the measure's system: the opening clef,
    // the meter, the opening key signature.
    bool HitClef (juce::Point<int> point, int s);
    bool HitMeter (juce::Point<int> point, int s);
    bool HitKeySig (juce::Point<int> point, int s);

private:
    // Sets the hit globals for an element of a kind and answers true.
    bool Hit (int kind, int part, CScoreItem* item);
    // The loop's start or end marker.
    bool HitLoopMarkers (juce::Point<int> point);
    // The top end of the right barline on each shown staff.
    bool HitBarlineTops (juce::Point<int> point);
    // A square handle of the beat chart's slots.
    bool HitBeatChart (juce::Point<int> point);
    // A bar-level text (29 or 12).
    bool HitTexts (juce::Point<int> point);
    // The measure's own or governing bar-number item.
    bool HitBarNumber (juce::Point<int> point);
    // A film hit point of the main score in the measure; its bounds go to
    // gHitRect.
    bool HitHitPoints (juce::Point<int> point);
    // The jump items of a measure (not endings): their own test, and the
    // band at the right end for an end repeat.
    bool HitJumps (CBar& holder, juce::Point<int> point);
    // The band of a repeat's width at x across the first shown staff.
    juce::Rectangle<int> GetRepeatBand (int x) const;
    // A repeat barline's width: the view scale at the staff's size.
    int GetRepeatWidth() const;
    // Whether the item is asked in this hit test (hidden ones only while
    // invisibles are shown and nothing prints).
    bool TakesPart (const CBarItem& item) const;
    // Whether an item of this measure takes part for the context's page and
    // system (see the source).
    bool ReachesContext (CBarItem& item, juce::Point<int> point, const TScoreContext& context) const;
    // Whether notes and rests of track t count for the context's system: of
    // a neighbouring system only the staff that borders it.
    bool IsNeighbourStaff (int t, const TScoreContext& context) const;
    // The bar-level tempo, expression and ending items.
    CScoreItem* HitBarLevelItems (juce::Point<int> point);
    // The items of the track-bars of a multi-measure rest.
    CScoreItem* HitMultiRest (juce::Point<int> point);
    // The mark of a controller item of track t (the shown controller).
    bool HitControllerMark (const CBarItem& item, int t, juce::Point<int> point);
    // Fills the context for a hit in track t.
    void FillContext (TScoreContext& context, int t);

    CBar& m_bar;
};
