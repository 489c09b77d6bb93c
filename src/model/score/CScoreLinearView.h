#pragma once

// The switch between the page view and the linear view. In the linear view
// the score's own page and system (m_linePage, m_line) stand for the pages
// and systems: one page, one system holding every measure, as wide as the
// measures need. The score keeps the calls (SetLinearView,
// PrepareLinearView, SyncEmbeddedPage, LinearWidth); this class does the
// work and keeps nothing of its own.

class CScore;

class CScoreLinearView
{
public:
    explicit CScoreLinearView (CScore& score) : m_score (score) {}

    // Switches the view; nothing when it already is so. Answers the state
    // before the call. Page items stay on their pages either way.
    bool SetLinearView (bool on, bool redraw);
    // The own page and system filled from the first page and system: the
    // page not blank with one system, the system with every staff shown
    // and every measure.
    void PrepareLinearView();
    // The own page and system copied from the first page and system (the
    // system deep, with its staves), the system holding every measure.
    void SyncEmbeddedPage();
    // The linear view's paper width: 4800 plus the first measure's offset
    // in its system and every measure's width at the first system's spacing
    // percent (a multi-measure rest 300 a measure, at most ten).
    int LinearWidth();

private:
    // Whether the score has a page and a system to copy.
    bool HasFirstPageAndSystem() const;
    // The own system's staves give the first system's staves back what the
    // linear view may have changed: opening clefs, slash row, lyric,
    // dynamics, chord and time-code offsets.
    void GiveBackStaffSettings();

    CScore& m_score;
};
