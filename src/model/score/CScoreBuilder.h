#pragma once

// A new score's structure and its opening settings: the pages, measures,
// tracks with their track-bars and systems for a count of tracks and
// measures (BuildStructure), one meter for every measure, one key for every
// track, and the opening tempo mark. The score keeps the calls
// (CScore::BuildStructure, ...); this class does the work and keeps nothing
// of its own.

class CScore;
struct CBarItem;

class CScoreBuilder
{
public:
    explicit CScoreBuilder (CScore& score) : m_score (score) {}

    bool BuildStructure (int tracks, int bars, int reflowStart);
    void SetAllMeters (int meterKind, bool pickup);
    void SetAllKeySigs (int key, bool noKey);
    void SetOpeningTempo (const CBarItem& tempo);

private:
    // The pages, perPage systems each, the last one taking the rest.
    void BuildPages (int numPages, int numLines, int perPage);
    // The measures, each in 4/4.
    void BuildBars (int bars);
    // The tracks, each with a new id and a track-bar per measure.
    void BuildTracks (int tracks, int bars);
    // The systems at the text width, perLine measures each.
    void BuildSystems (int numLines, int perPage, int perLine, int tracks, int bars);

    CScore& m_score;
};
