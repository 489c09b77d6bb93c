#pragma once

// "Explode Track" (Tracks menu, 8963): the marked measures of one track
// (the source) are spread over several one-staff tracks. Every target
// receives a copy of the marked measures and keeps only its share of each
// chord, counted from the top or from the bottom; surplus heads go to the
// top or bottom target or are dropped. The targets are new tracks made
// above or below the source, or existing tracks from a chosen one on. The
// options are program-wide and kept from one use to the next (Cancel in
// the dialog keeps what was changed). Undo and redo are the track
// insertion's.

#include "tasks/edit/CInsertTrackTask.h"

#include <juce_core/juce_core.h>

#include <cstdint>

struct CRawNote;

// Target staves, 2-8.
extern std::int32_t gExplodeStaves;
// The clef digit of each target staff from the top (-1 none); digit 3 is
// the percussion clef.
extern std::int32_t gExplodeClefs[8];
// "One note per staff": no target takes surplus heads.
extern bool gExplodeOnePerStaff;
// 0 "Top to bottom", 1 "Bottom to top".
extern std::int32_t gExplodeDirection;
// Surplus heads: 0 "In top staff", 1 "In bottom Staff", 2 "Discard".
extern std::int32_t gExplodeExtras;
// 0 "Newly added staves above", 1 "Newly added staves below", 2 "Existing
// staves starting at".
extern std::int32_t gExplodePlacement;
// The first existing target track (index); -1 while there is none.
extern std::int32_t gExplodeFirstExisting;

// Every explode setting back to its start value.
void ResetExplodeSettings();

class CExplodeTask : public CInsertTrackTask
{
public:
    static constexpr int COMMAND = 0x2303;
    static constexpr int MIN_STAVES = 2;
    static constexpr int MAX_STAVES = 8;
    // A tie chain longer than this is taken as damaged and not followed on.
    static constexpr int MAX_TIE_CHAIN = 4096;
    static constexpr int PLACE_ABOVE = 0;
    static constexpr int PLACE_BELOW = 1;
    static constexpr int PLACE_EXISTING = 2;
    static constexpr int EXTRAS_TOP = 0;
    static constexpr int EXTRAS_BOTTOM = 1;
    static constexpr int EXTRAS_DISCARD = 2;

    CExplodeTask();

    // The source (the last track holding a marked measure, else the current
    // track), then the dialog. Refused: a part score with new staves, an
    // existing start that is no track, or no room for a new track.
    bool PrepareTask() override;
    // Saves everything, makes or clears the targets, distributes, lays out.
    void DoIt() override;

    // The clef of a clef digit (0 treble, 1 bass, 2 alto, 3 percussion,
    // 4 tenor); -1 for other digits.
    static int ClefOfDigit (int digit);
    // The dialog's clef text on "Done": each digit 0-4 into the next slot of
    // gExplodeClefs (at most eight), other characters skipped.
    static void SetClefsFromText (const juce::String& text);
    // The start value the dialog gives "Existing staves starting at": the
    // track after the current one while two tracks follow it, else the one
    // before; -1 when that is no track.
    static int FirstExistingFor (int currentTrack, int numTracks);

    // Whether head m of w heads stays on the staff of processing index i of
    // n staves (surplus: this staff takes the heads left over).
    static bool KeepsHead (int m, int w, int i, int n, bool surplus);

    std::int32_t m_source = 0;
    std::int32_t m_firstTarget = 0;
    std::int32_t m_numTargets = 0;

private:
    // New one-staff tracks above or below the source, like it; false when
    // a track could not be made.
    bool InsertStaves();
    // The marked measures of the existing targets other than the source
    // emptied.
    void ClearExistingTargets();
    // Copies and filters the marked measures into each target.
    void Distribute();
    // The head rule on the notes of one track-bar; the staff and voice
    // pairs that kept a head are remembered in keptPairs.
    void FilterTrkBar (CTrkBar& trkBar, int index, bool surplus, bool fillRests);
    // Removes the head that the tie from head `head` of the note reaches in
    // each following note of its chain (the note's own head stays).
    void RemoveTiedHeads (CTrkBar& trkBar, CRawNote& note, int head);
    // Whether the source's track-bar of a measure is marked.
    bool IsMarked (int bar);

    std::uint8_t m_keptPairs[8][8] = {};
};
