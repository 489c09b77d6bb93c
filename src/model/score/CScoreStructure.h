#pragma once

// The structure edits of a CScore: measures, systems, pages and tracks
// inserted, deleted and moved with the counts, links, brackets and
// staff-group names that follow them, and the renumbering of the layout
// (UpdateLayout). It keeps nothing of its own.

#include <array>
#include <cstdint>
#include <vector>

class CScore;
struct CBar;
struct CLine;
struct CPage;

class CScoreStructure
{
public:
    explicit CScoreStructure (CScore& score) : m_score (score) {}

    // A 4/4 measure inserted at the index (kept to the count) with a
    // track-bar in every track; it copies its neighbour's meter, length and
    // tempo. Never null: throws TError 2 when memory runs out.
    CBar* InsertBar (int index);
    // count measures at the index, placed into systems of the engraver's bars
    // per line; then relinked, paginated (unless the caller paginates once
    // after several such edits) and recalculated. Null when a first system
    // or a new one cannot be made; running out of memory while the measures
    // are inserted throws TError 2 (from InsertBar).
    CBar* AddBars (int index, int count, bool paginate = true);
    // One measure at the index counted into a system (a first system is
    // made when there is none, the measure then going to 0); relinked: one
    // added behind the last measure of the last system only from the
    // measure before it, its jumps left to the next RelinkAll
    // (CScoreTiming::RelinkAppendedBar). Null when the system does not
    // exist or cannot be made.
    CBar* InsertBarInSystem (int index, int system);
    // Every page holds no systems.
    void ClearPageLineCounts();
    // Removes one track-bar of a track (nothing outside the score).
    void RemoveTrackBar (int track, int bar);
    // One measure at the end, placed as AddBars does.
    CBar* AppendBar();
    // An empty system at the index copying a neighbour's settings and
    // staves, counted on the page (or the neighbour's); null past the end.
    CLine* NewLine (int index, CPage* page);
    // As NewLine, for the importers: at 0 (or below) a fresh system, else a
    // copy of the system before; the page by index (-1: the current page).
    // Null past the end.
    CLine* InsertSystemAt (int index, int pageIndex);
    // A page before the given one (after it with after) holding as many
    // systems of as many empty measures as that page, at its systems'
    // offsets (a page without systems counts as one system of one measure).
    // False for a page index outside the array or when a page or system
    // cannot be made; running out of memory for a measure throws TError 2.
    bool InsertPageWithSystems (int pageIndex, bool after);
    // Removes the system at the index (nothing outside the array), and with
    // withBars its measures and their track-bars; the later systems' first
    // measures move back and its page counts one system less. Not relinked.
    void DeleteLine (int index, bool withBars);
    // Removes the page with its systems and measures (the only page, an index
    // outside the array and the linear view leave the score alone). When the
    // first page goes, the new first system keeps the old one's offsets.
    void DeletePage (int index);
    // A track at the index (after it with after; -1 appends) of a track type
    // (0-2 one to three staves, 3 drum, 4 tablature), with a staff in every
    // system and the key signatures of the other tracks. The new index, or
    // -1 when the score holds MAX_TRACKS tracks already, the index is above
    // the last allowed, or a key signature cannot be copied (the score is
    // then unchanged).
    int InsertTrack (int index, bool after, int trackType);
    // Gives the track the next unique id.
    void NewTrackId (int track);
    // Removes count measures from the index with their track-bars; the last
    // system gives up one measure each (a system left empty goes, and a page
    // left without systems); then paginates.
    void DeleteBars (int index, int count);
    // Removes a track with its track-bars and its staff in every system; with
    // no track left only the first system and page remain, without measures.
    void DeleteTrack (int index);
    // Moves a track and its staves to another index.
    void MoveTrack (int from, int to);
    // Renumbers pages and systems from their counts, drops systems past the
    // last measure, and gives left-over measures new systems. The number of
    // systems.
    int UpdateLayout();

private:
    // Makes a first system on the first page when the score has none;
    // false when it cannot be made.
    bool EnsureFirstLine();
    // An empty system at the index with the model's settings and staves (a
    // fresh one without model), counted on the page when there is one.
    CLine* PlaceNewLine (int index, const CLine* model, CPage* page);
    // Every system's brackets that reach the new track's index from a staff
    // above it span one staff more.
    void ShiftBracketsForNewTrack (int track);
    // Staff-group names follow a track inserted at an index (a group that
    // takes in the index grows, groups below it move down) or deleted from
    // one (a group that held it shrinks, one of that track alone goes,
    // groups below move up).
    void ShiftGroupNames (int track, bool inserted);
    // The page goes with its own page items and its systems and measures,
    // the later pages' items move one page back; not relinked. Answers the
    // offsets of the page's first system (all 0 without one).
    std::array<std::int32_t, 3> DropPage (int index);

    CScore& m_score;
};
