#pragma once

// Octave lines and pedal marks kept clear of the notes they run over. Each
// stands outside its staff on its side (an 8va or a 15ma over it; an 8vb, a
// 15mb and a pedal mark under it, or over it when it was put there), and on
// every system it crosses its ink stands a gap beyond the staff's outer line
// and beyond the ink of the notes of its staff row under it: heads with
// their ledger lines, stems, beams and the notes' marks. A line that stands
// further out already keeps its place; one that reaches into the notes goes
// out as far as the furthest of them needs.
//
// An octave line keeps one vertical offset a system (its first system's,
// then the continuation segments'); a pedal mark one for all of its
// systems, the furthest any of them needs. Offsets are measured from the
// staff row's reference line as each item stores them: an ottava's in
// hundredths of the staff's font size, a pedal's in sixteenths of a scaled
// unit.

#include <juce_graphics/juce_graphics.h>

#include <vector>

class CScore;
struct CBarItem;
struct COttava;
struct CPedal;
struct CStaff;
struct CTrkBar;

class CLineClearance
{
public:
    // The room kept between a line's ink and the notes' or the staff's, in
    // hundredths of a space.
    static constexpr int GAP = 50;

    // The track-bar that holds the line.
    explicit CLineClearance (CTrkBar& trkBar) : m_trkBar (trkBar) {}

    // Each system's segment moved off the notes under it. The current
    // records are kept for the caller.
    void PlaceOttava (COttava& ottava);
    // The mark moved off the notes under it on each of its systems.
    void PlacePedal (CPedal& pedal);

    // Every octave line and pedal mark of every track of a laid-out score.
    static void PlaceAll (CScore& score);

private:
    // A line's stretch on one system: the notes of its row in the
    // measures it crosses there, the first of those track-bars, and the
    // page x it runs between (from its slot or the system's first measure
    // to its end slot or the system's last measure).
    struct TSystemSpan
    {
        std::vector<std::pair<CBarItem*, CTrkBar*>> heads;
        CTrkBar* first = nullptr;
        int left = 0;
        int right = 0;
    };
    // The measures from the line's own to its end, grouped by system.
    std::vector<TSystemSpan> SystemsUnder (const CBarItem& line, int row);
    // The furthest ink on a side of the staff among the notes whose ink
    // lies between the span's left and reach (page x), as a distance from
    // the row's reference line (down positive), never nearer the staff
    // than its outer line on that side.
    static int OuterInk (const TSystemSpan& span, int row, bool below, int reach);

    CTrkBar& m_trkBar;
};
