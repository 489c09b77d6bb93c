#include "model/score/ScoreLinks.h"

TScoreLinks gScoreLinks;

// The measure at an index through the installed look-up.
CBar* GetScoreBar (CScore* score, int index)
{
    return (score != nullptr && gScoreLinks.getBar != nullptr) ? gScoreLinks.getBar (score, index) : nullptr;
}

// The measure count through the installed look-up.
int GetScoreNumBars (CScore* score)
{
    return (score != nullptr && gScoreLinks.getNumBars != nullptr) ? gScoreLinks.getNumBars (score) : 0;
}

// The track at an index through the installed look-up.
CTrack* GetScoreTrack (CScore* score, int index)
{
    return (score != nullptr && gScoreLinks.getTrack != nullptr) ? gScoreLinks.getTrack (score, index) : nullptr;
}

// The track count through the installed look-up.
int GetScoreNumTracks (CScore* score)
{
    return (score != nullptr && gScoreLinks.getNumTracks != nullptr) ? gScoreLinks.getNumTracks (score) : 0;
}

// The system's page through the installed look-up.
CPage* GetScorePage (CScore* score, int number)
{
    return (score != nullptr && gScoreLinks.getPage != nullptr) ? gScoreLinks.getPage (score, number) : nullptr;
}

// The current position through the installed look-up.
const TScoreContext* GetScoreContext (CScore* score)
{
    return (score != nullptr && gScoreLinks.getContext != nullptr) ? gScoreLinks.getContext (score) : nullptr;
}

// The score's next track-colour turn through the installed look-up.
int TakeScoreTrackColourTurn (CScore* score)
{
    return (score != nullptr && gScoreLinks.takeTrackColourTurn != nullptr) ? gScoreLinks.takeTrackColourTurn (score) : -1;
}

// Runs the score's jump linking through the installed hook.
void LinkScoreJumps (CScore* score)
{
    if (score != nullptr && gScoreLinks.linkJumps != nullptr)
        gScoreLinks.linkJumps (score);
}

// Forgets the installed look-ups.
void ResetScoreLinks()
{
    gScoreLinks = TScoreLinks {};
}
