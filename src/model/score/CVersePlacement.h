#pragma once

// Where a staff's verse rows stand in one system. The rows keep their
// stored offsets; when the marks under the staff (notes, stems and beams
// below it, slurs and ties, dynamics, hairpins and the other marks there)
// reach down to a syllable, every verse row of the staff is lowered by one
// drop, so that the syllables stand a small gap below the lowest of those
// marks above them. The drop is the staff's cache (CStaff::m_verseDrop,
// percent of the staff's font unit): the page drawing works it out for each
// system before its measures are drawn, and the staff's extent before it
// measures the syllables, so the system spacing makes room for it. It is
// never written to a file.

struct CBarItem;
struct CLine;

class CVersePlacement
{
public:
    // The gap kept between a mark and the syllables below it, sixteenths of
    // a scaled unit (a quarter of a space at normal size).
    static constexpr int CLEARANCE = 50;
    // The most a verse is lowered, percent of the font unit (three staff
    // heights): a mark that reaches further is not the verse's to avoid.
    static constexpr int MAX_DROP = 1200;

    explicit CVersePlacement (CLine& line) : m_line (line) {}

    // Works out and keeps the drop of the verse rows of the staff at index;
    // returns it. The system is made current again at the end.
    int Place (int index);
    // The same for every staff of the system.
    void PlaceAll();

    // Whether an item's ink is one the verse keeps clear of.
    static bool IsMarkBelow (const CBarItem& item);

private:
    CLine& m_line;
};
