#pragma once

// The score's edits across tracks and measures: appending another open
// score, emptying measures, the concert/transposed switch of every track,
// removing a bracket slot, the title page, and the re-layout wrappers that
// panels and tasks call. The score keeps the calls
// (CScore::AppendScore, ...); this class does the work and keeps nothing of
// its own. What needs the notation modules comes through gDocumentEditLinks.

class CScore;

class CScoreDocumentEdits
{
public:
    explicit CScoreDocumentEdits (CScore& score) : m_score (score) {}

    bool AppendScore (int sourceIndex, int firstTrack, int afterBar);
    void ClearBars (int firstTrack, int firstBar);
    void ToggleTransposed();
    void SetBracketSpan (int slot, int staff);
    bool InsertTitlePage (int page, bool after);

    void Relayout();
    void RelayoutPages();
    void RelayoutNoPaginate();
    void RespaceLines();
    bool UpdateBarAttributes();
    void RebuildBeatCharts();
    bool RespaceBar (int bar);
    void ToggleBeatChartDisplay (bool allBars);

private:
    // Switches a score shown transposed to concert pitch (or back).
    static void ShowAtConcertPitch (CScore& score, bool transposed);
    // The view takes the score's current zoom.
    void ApplyCurrentZoom();

    CScore& m_score;
};
