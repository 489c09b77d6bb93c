#pragma once

// What the score's document-wide edits ask of modules built above the
// score: the list of open scores, and the track edits that rewrite notes
// (transposition, staff removal, ottavas, instrument defaults) and the
// alignment of jump marks. Each module
// installs its entries at start-up (InstallProgramLinks); an empty entry
// skips its step.

class CScore;
class CScoreTask;
struct CBarItem;

struct TDocumentEditLinks
{
    // The open score at an index of the open-score list, or null.
    CScore* (*openScore) (int index) = nullptr;
    // Shows one track at written (transposed) or at concert pitch: clefs,
    // key signatures and notes rewritten, the systems justified.
    void (*setTrackNotation) (CScore& score, int track, bool transposed) = nullptr;
    // Removes a staff of a multi-staff track from the track's items.
    void (*removeStaffItems) (CScore& score, int track, int staff) = nullptr;
    // Applies a track's articulation, technique and controller defaults to
    // its items; whether they were applied.
    bool (*changeInstrument) (CScore& score, int track, bool ask, CScoreTask* task) = nullptr;
    // Builds an ottava in a track-bar from its start and end (the
    // arguments of CScore::AddOttava); the record, or null.
    CBarItem* (*addOttava) (CScore& score, int startBar, int startSlot, int endBar, int endSlot, int track,
                            int value, int kind, int flags, int staff) = nullptr;
    // Lines up endings and jump texts after an import.
    void (*alignJumpMarks) (CScore& score) = nullptr;
};

extern TDocumentEditLinks gDocumentEditLinks;

// Empties every entry.
void ResetDocumentEditLinks();
