#pragma once

// The vertical layout of a CPage: its systems placed one below the other
// between the top margin and the room the footers and the copyright block
// leave, a lone system pressed together when it does not fit, the fitting
// after edits, the vertical justification that spreads staves and systems
// over the page, and the chord-frame legend's area. It keeps nothing of its
// own; the page's methods of the same names call it.
//
// Units: page units (score units at the page scale) from the top margin,
// unless a view unit is named.

#include "render/CRect.h"

struct CLine;
struct CPage;

class CPageLayout
{
public:
    explicit CPageLayout (CPage& page) : m_page (page) {}

    // Places the systems; the bottom of the last one placed (0 when none).
    int Relayout();
    // The height left for systems: the inner height less the larger of the
    // footers' and the copyright block's room, and never less than the room
    // they take as drawn (GetDrawnFooterRoom).
    int GetUsableHeight() const;
    // Page units from the inner area's bottom up to the top of the footers
    // and the copyright block as the page draws them: their fonts' real
    // heights, every line, the copyright stacked over a centred footer.
    // 0 for a blank page, or when no artist can measure.
    int GetDrawnFooterRoom() const;
    // 150 and its yOffset for each footer with a text (score units).
    int GetFooterHeight() const;
    // 150 per line of the copyright block on page 0 (or every page with
    // allPages), and its yOffset when any (score units).
    int GetCopyrightHeight() const;
    // A page of exactly one system overflow units too tall presses the
    // system's staff distances together (vScale); 0 clears the factor.
    void SetSystemScale (int overflow);
    // The staff distances of every system from the engraver's spaces again.
    void LayoutLines();
    // Text-row spacing of every staff measured again, a lone overflowing
    // system pressed together, the page placed again.
    void FitSystems();
    // Spreads the free room over the system gaps and the staff distances.
    void JustifyVertically();
    // The shown staves of the page's systems.
    int CountShownStaves() const;
    // The legend's area in view units; answers the frame height (page units).
    int GetLegendRect (CRect& out) const;

private:
    // The linear view: the score's own system, its first measure at 277.
    int RelayoutLinear();
    // The page's system i (0-based on the page), or null.
    CLine* GetSystem (int i) const;
    // The lowest reach of the page's last system, page units.
    int GetLastContentBottom() const;
    // Whether a system's first shown staff keeps its place (bLocked).
    static bool IsFirstStaffLocked (const CLine& line);

    CPage& m_page;
};
