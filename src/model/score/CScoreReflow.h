#pragma once

// The re-flow of a CScore into systems and pages: measures broken into
// systems by their natural widths and the breaks asked for (ReflowBars,
// SetLineCount), systems placed on pages (Paginate, RelayoutPage, FitToPages) and pages
// added (InsertPage, AddPage). It keeps nothing of its own.

#include <vector>

class CScore;
struct CLine;
struct CPage;
struct TBarsPerSystem;

class CScoreReflow
{
public:
    explicit CScoreReflow (CScore& score) : m_score (score) {}

    // Breaks the measures into systems from a system on (the systems before
    // it keep theirs), by the widths their measures need laid out against
    // the room each system gives them, the breaks asked for, fixed
    // systems and the bars-per-system setting (those of a part entry when one
    // is given), then gives the systems their measures (SetLineCount).
    // forceBreaks takes every asked-for break even when the measure fits.
    // Always true.
    bool ReflowBars (bool redraw, bool forceBreaks, int startSystem, const TBarsPerSystem* partEntry);
    // Makes exactly as many systems as counts, gives each its measures,
    // justifies, relinks, paginates and recalculates the measures.
    void SetLineCount (bool redraw, const std::vector<int>& barCounts);
    // A width in spacing values as the system lays it out, in score units.
    static int ScaleBySpacing (int width, const CLine& line);
    // The room a system gives its measures, score units.
    static int RoomOf (const CLine& line);
    // Every system of a page (-1: the current one) fitted to its width and
    // its staves stacked again; nothing for a page outside the score or
    // one without systems.
    void RelayoutPage (int page);
    // RelayoutPage on every page; always true.
    bool RelayoutAllPages();
    // Distributes the systems over the pages by their heights, page breaks
    // and the systems-per-page setting; blank pages take no systems and those
    // at the end are kept. False when a page cannot be added.
    bool Paginate (bool redraw, bool keepCounts, const TBarsPerSystem* partEntry);
    // Lowers the page scale in steps of 5 (not below 25) until every
    // page's last system ends within the page's room, then paginates; a
    // changed scale resets the staff distances and paginates again.
    void FitToPages();
    // A page inserted at the index, bound to the score, neither blank nor
    // holding systems; null when it cannot be made.
    CPage* InsertPage (int index);
    // InsertPage, then the page's first system follows the page before.
    CPage* AddPage (int index);

private:
    // The bars-per-system settings in force: the part's, else the score's.
    TBarsPerSystem GetBarsPerSystem (const TBarsPerSystem* partEntry) const;
    // The measure counts and shown-measure counts of the systems before
    // startSystem, which keep their measures.
    void CountKeptSystems (int startSystem, std::vector<int>& barCounts, std::vector<int>& unitCounts);
    // The width the measure at b takes when measures are broken into
    // systems, in spacing values.
    int GetFlowWidth (int b);
    // Where a page item was before the systems moved: whether its page was
    // blank and which page of that kind it was (-1: on no page of the score,
    // it stays where it is).
    struct TItemPlace
    {
        bool blank = false;
        int ordinal = -1;
    };
    // The places of the page items, in list order.
    std::vector<TItemPlace> RecordItemPlaces();
    // Removes the pages from keepUntil on, keeping the trailing blank ones
    // (trailingBlank of them at most) at the end with no systems.
    void DropUnusedPages (int keepUntil, int trailingBlank, int numLines);
    // Puts each page item back on the page of its kind and ordinal.
    void RestoreItemPlaces (const std::vector<TItemPlace>& itemPlaces);
    // Stacks every page's systems again; a lone system that runs over its
    // page's usable height is pressed together.
    void PressOverfullPages();

    CScore& m_score;
};
