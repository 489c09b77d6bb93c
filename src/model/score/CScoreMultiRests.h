#pragma once

// Runs of empty measures gathered into multi-measure rests: the first
// measure of a run counts the run's measures (multiBarAmount) and holds a
// multi-measure rest item (type 39) on every staff of every track; the
// other measures are hidden. The score keeps the calls (MakeMultiRests,
// MakeMultiRest); this class does the work and keeps nothing of its own.

#include <cstdint>

class CScore;
struct CBar;
struct CBarItem;

class CScoreMultiRests
{
public:
    // The default rest a run gets: type 39, 26 bytes, flags 0.
    static constexpr int REST_LENGTH = 26;
    // pctWidth of the rest record: the bar's width in percent (0 the score's).
    static constexpr int REST_PCT_WIDTH = 21;
    // The longest run when the score holds no visible note.
    static constexpr int UNLIMITED_RUN = 0x7fff;

    explicit CScoreMultiRests (CScore& score) : m_score (score) {}

    // Dissolves and gathers again the runs of count measures from start
    // (-1: the current measure): a run needs at least minRun measures (and
    // two), at most maxRun; rest is the record placed (null: the default).
    // Then re-flows. False when a rest cannot be placed.
    bool MakeMultiRests (int start, int count, int minRun, int maxRun, const CBarItem* rest);
    // One run of the measures first .. end - 1; runs shorter than minRun
    // are left alone (true). False when a rest cannot be placed.
    bool MakeMultiRest (int first, int end, int minRun, const CBarItem* rest);

private:
    // What a measure asks of the run it might continue.
    struct TBarTest
    {
        bool wantsBreak = false;
        bool empty = true;
    };
    TBarTest TestBar (int bar, int runStart, int lastOfRange);
    // Whether any track-bar holds a visible note.
    bool HasVisibleNotes();
    // The shown measures of the system a measure lies in.
    int ShownBarsOfSystem (const CBar& bar);

    CScore& m_score;
};
