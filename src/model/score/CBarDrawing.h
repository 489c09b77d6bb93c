#pragma once

// The drawing of one measure (CBar) through gArtist, in view units of its
// page: the meter, the barlines at both ends with their repeat dots, the
// break, lock and handle marks of the editing view, and the track-bars of the
// drawn staves. It keeps nothing of its own; the measure's methods of the
// same names call it.

struct CBar;
struct CBarItem;
struct CLine;
struct CStaff;
struct TBarMeter;
struct TMeter;

class CBarDrawing
{
public:
    explicit CBarDrawing (CBar& bar) : m_bar (bar) {}

    // Everything the measure draws, in its order.
    void Draw();
    // The barline at the measure's start (after an opening key or meter).
    void DrawLeftBarline();
    // The barline at the measure's end, its break and lock markers and handle.
    void DrawRightBarline();
    // One barline of a code (0-10, 255) at page x across every group of
    // joined staves of the system; side 0 at the measure's start, 2 at its end.
    void DrawBarline (int x, int code, int side);
    // The measure's meter on every drawn staff that shows meters.
    void DrawMeter();
    // The track-bars of the drawn staves.
    void DrawTrackBars();
    // Fills the chain table of measures that notes and rests read, from
    // this measure on, as the measures lie now.
    void FillChainBars();
    // The beat chart the measure keeps (the last live one of its list).
    CBarItem* FindBeatChart();

    // The bar-level items and the governing bar number.
    void DrawBarItems();
    // The next measure's courtesy key signatures and meter at this end.
    void DrawWarnings();
    // An item of the current (earlier) measure drawn on system n of its span.
    void DrawSpanningItem (CBarItem& item, int n);
    // Page view, measure outside the repainted area: its items that reach in.
    void DrawReachingItems();
    // Linear view, measure outside the repainted area: its ending, when it
    // reaches in.
    void DrawEndingSpan();

private:
    // The items of earlier measures that span onto this system, and the
    // ties reaching its first measure from the system before.
    void DrawCrossSystem();
    // The meter record at x on every drawn staff that shows meters.
    void DrawMeterAt (int x, const TMeter& meter, TBarMeter& record);
    // The governing bar number of a measure without its own.
    void DrawGoverningBarNumber();
    // Whether a bar-number item is drawn in this measure.
    bool ShowsBarNumber (const CBarItem& item) const;
    // The barline thickness of the measure (wider for the Raziro set).
    float GetThickness() const;
    // The barline thickness and music-font size of one staff.
    float GetStaffThickness (const CStaff& staff) const;
    // Draws the barline (and its dots) of one group of staves, first .. last.
    void DrawGroup (const CLine& line, int first, int last, float x, int code, int side, float thickness);
    // The repeat dots of a code on every shown staff of a group at dx.
    void DrawRepeatDots (const CLine& line, int first, int last, float dx);
    // A selection handle on the barline at x (screen only).
    void DrawBarlineHandle (int x);
    // Whether the measure is the last of its system.
    bool IsLastOfSystem() const;
    // Whether the measure is the first of its system.
    bool IsFirstOfSystem() const;

    CBar& m_bar;
};
