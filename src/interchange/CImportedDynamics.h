#pragma once

// The dynamics of an imported score kept clear on its pages. The file puts
// its marks where its own program's page had room; on ours, with our widths
// of measures and our rows, a mark can fall on a notehead or on the mark
// before it. Each imported dynamic is placed by the collision avoidance
// (right of the marks before it on its row, then off the notes of its row),
// and the rows of grand staves are spaced apart where the marks and notes
// of one reach into the next. A mark that touches nothing keeps its place.
// A dynamic no mark has, written as the marks' letters in a text ("fmf"),
// is first set on the dynamics row of its side, its letters' baseline on
// the marks' baseline. Nothing moves while the "Collisions" preference is
// off.

class CScore;
struct CText;
struct CTrkBar;

class CImportedDynamics
{
public:
    explicit CImportedDynamics (CScore& score) : m_score (score) {}

    // Every track-bar of every track, then the rows of every system; the
    // pages are placed again where a row moved. The current records are
    // kept for the caller.
    void KeepClear();

    // Offsets of a dynamic from its staff's dynamics row, hundredths of a
    // space, down positive: below the staff a mark stands on the row, above
    // it as far above the top line as the row lies below the bottom line.
    static constexpr int BELOW_ROW_OFFSET = 0;
    static constexpr int ABOVE_ROW_OFFSET = -750;

    // Whether a text is a dynamic's letters only (the music font's dynamics
    // signs, spaces between words).
    static bool IsDynamicLetters (const CText& text);

private:
    // The text's first baseline moved onto the dynamics row of its side of
    // the staff, with its track-bar current.
    void PutOnDynamicsRow (CText& text, CTrkBar& trkBar);
    // The track-bar's dynamics from left to right, then its other
    // collision-aware items (hairpins ...).
    void PlaceDynamics (CTrkBar& trkBar);
    // The rows of every staff of two or three rows on every system; true
    // when one moved.
    bool SpaceRows();

    CScore& m_score;
};
