#pragma once

// The words, tempo marks and jump signs of an imported score kept from
// printing over each other. A file often writes two of them at one point
// ("Fast swing" with its metronome mark and a plain "Swing", a rehearsal
// letter and a tempo, a segno and a coda), each at the height its own
// program gave it; on our page they then lie on one baseline. Once the
// pages are laid out, each system's marks are placed in turn, measure by
// measure: the tempo marks first, the rehearsal marks and system texts
// next, then the staves' texts in the file's order, then the measure's
// segno, coda and jump instructions. One that covers a mark placed before it on its side
// of the staff, or that the file writes at the same point as one but not
// further from the staff, is set further out, step by step, until it stands
// a line beyond it. A mark that meets nothing keeps its place.

#include "interchange/CMusicXmlImport.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

class CScore;
struct CLine;
struct CBarItem;
struct CTrkBar;

class CImportedWords
{
public:
    // The most steps one mark is moved away from the staff.
    static constexpr int MAX_STEPS = 400;
    // One step, in the marks' vertical offset unit (sixteenths of a point).
    static constexpr int STEP = 16;

    explicit CImportedWords (CScore& score) : m_score (score) {}

    // Every system of the score; the current records are kept for the caller.
    void KeepApart();

    // Words an offset moved into a note (the third beat of a whole note)
    // stand after that note in the measure's order, at the bar line: each is
    // shifted back to its beat as the measure is laid out. Words at a clock
    // where a note begins stand there already and are left.
    void PlaceAtTheirBeats (const std::vector<TOffsetWords>& words);

private:
    // One mark of a system: the item and a track-bar of its measure (its
    // own for a staff's text, the first track's for a mark of the measure).
    struct TMark
    {
        CBarItem* item;
        CTrkBar* trkBar;
    };

    // A mark placed: its box, measure and clock.
    struct TPlaced
    {
        juce::Rectangle<int> box;
        int bar;
        int clock;
    };

    // The system's tempo marks and texts in the order they are placed.
    std::vector<TMark> MarksOf (const CLine& line) const;
    // The mark's box on the page with its measure current; empty when it
    // draws nothing.
    static juce::Rectangle<int> BoxOf (const TMark& mark);
    // Whether the mark stands above its staff row (else below it).
    static bool StandsAbove (const TMark& mark, const juce::Rectangle<int>& box);
    // The change of the mark's vertical offset that moves it one step away
    // from the staff on its side.
    static int StepOf (const TMark& mark, bool above);

    CScore& m_score;
};
