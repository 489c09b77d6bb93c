#pragma once

// The chord symbols of an imported lead sheet kept clear of the words and
// jump signs over the staff. The file puts its marks where its own
// program's page had room; on ours the chord row stands where the score's
// settings put it, and a coda, a segno or the words of a road map written
// at one spot with a chord symbol fall on its letters. Each such mark is
// lifted, a quarter space at a time, until it keeps a quarter space from
// every chord symbol of its staff on its system and from the marks over
// the staff placed before it: the words of each measure first, then the
// measure's jump signs on the system's first staff (the staff they are
// drawn on). A mark that touches nothing keeps its place; the chord
// symbols themselves never move. Nothing moves while the "Collisions"
// preference is off.

#include <juce_graphics/juce_graphics.h>

#include <vector>

class CScore;
struct CBarItem;
struct CLine;
struct CTrkBar;

class CImportedChordRow
{
public:
    explicit CImportedChordRow (CScore& score) : m_score (score) {}

    // Every system of the score; the pages are laid out again when a mark
    // moved. The current records are kept for the caller.
    void KeepClear();

    // The most quarter-space steps one mark is lifted.
    static constexpr int MAX_LIFT_STEPS = 64;

private:
    // A mark over the staff and how it is measured and lifted.
    struct TMark
    {
        CBarItem* item;
        CTrkBar* trkBar;   // current while the mark is measured
        bool jump;         // a jump sign of the measure, else words of the track-bar
    };

    // The words of every track, then the jump signs; true when one moved.
    bool KeepSystemClear (CLine& line);
    // The chord symbols' boxes of a track on the system.
    std::vector<juce::Rectangle<int>> ChordBoxes (CLine& line, int track);
    // The words of a track-bar that stand over its staff.
    std::vector<TMark> WordsOver (CTrkBar& trkBar);
    // The mark's page box, with its track-bar (and for a jump sign the
    // first staff's chain) current.
    juce::Rectangle<int> Measure (const TMark& mark);
    // Lifts the mark while its box, grown by the clearance, meets one of
    // the boxes; its final box joins them. True when it moved.
    bool Lift (const TMark& mark, std::vector<juce::Rectangle<int>>& taken, int clearance);

    CScore& m_score;
    // A quarter space in a jump sign's height unit on the system's first staff.
    int m_jumpStep = 1;
};
