#pragma once

// What measures and track-bars ask of the score that owns them: its measures
// and tracks by index, the page of a system and the current position. The
// score module installs the look-ups (gScoreLinks); until it does, and for
// records that belong to no score, every look-up answers "none" and callers
// fall back to the current measure (gCurBar).

struct CBar;
struct CLine;
struct CPage;
class CScore;
struct CTrack;
struct TScoreContext;

struct TScoreLinks
{
    CBar* (*getBar) (CScore* score, int index) = nullptr;      // null outside 0 .. count - 1
    int (*getNumBars) (CScore* score) = nullptr;
    CTrack* (*getTrack) (CScore* score, int index) = nullptr;  // null outside 0 .. count - 1
    int (*getNumTracks) (CScore* score) = nullptr;
    void (*linkJumps) (CScore* score) = nullptr;               // resolves the score's jumps
    CPage* (*getPage) (CScore* score, int number) = nullptr;   // a system's page; the linear view's own page in that view
    const TScoreContext* (*getContext) (CScore* score) = nullptr; // the current position
    int (*takeTrackColourTurn) (CScore* score) = nullptr;      // the score's next track-colour turn
    CLine* (*getLinearLine) (CScore* score) = nullptr;         // the score's own system in the linear view, else null
    // Deletes a main score's sound graph as the score goes (installed with
    // the audio engine's links; a score without a graph has nothing to do).
    void (*releaseGraph) (CScore& score) = nullptr;
    // A score is deleted: a task of a mouse press still held on it (the
    // button not yet released) is deleted first, so it never outlives it.
    void (*dropPressTask) (const CScore& score) = nullptr;
};

extern TScoreLinks gScoreLinks;

// The score's measure at an index; null without a score, a look-up or such a measure.
CBar* GetScoreBar (CScore* score, int index);
// The number of the score's measures; 0 without a score or a look-up.
int GetScoreNumBars (CScore* score);
// The score's track at an index; null without a score, a look-up or such a track.
CTrack* GetScoreTrack (CScore* score, int index);
// The number of the score's tracks; 0 without a score or a look-up.
int GetScoreNumTracks (CScore* score);

// The page a system numbered to a page lies on (the linear view's own page
// in the linear view); null without a score or a look-up.
CPage* GetScorePage (CScore* score, int number);
// The score's current position; null without a score or a look-up.
const TScoreContext* GetScoreContext (CScore* score);

// The score's next turn in the track colours (each score counts its own);
// -1 without a score or a look-up.
int TakeScoreTrackColourTurn (CScore* score);

// Lets the score resolve its jumps again; nothing without a score or a hook.
void LinkScoreJumps (CScore* score);

// Removes the installed look-ups.
void ResetScoreLinks();
