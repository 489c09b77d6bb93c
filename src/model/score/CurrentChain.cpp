/*
 * Defines the shared chain pointers, all null at start, and the one reset, which nulls them
 * without deleting what they pointed to.
 */
#include "model/score/CurrentChain.h"

CScore* gChainScore = nullptr;
CPage* gCurPage = nullptr;
CLine* gCurLine = nullptr;
CStaff* gCurStaff = nullptr;
CTrack* gCurTrack = nullptr;
CBar* gCurBar = nullptr;
CTrkBar* gCurTrkBar = nullptr;

// Forgets every current object.
void ResetCurrentChain()
{
    gChainScore = nullptr;
    gCurPage = nullptr;
    gCurLine = nullptr;
    gCurStaff = nullptr;
    gCurTrack = nullptr;
    gCurBar = nullptr;
    gCurTrkBar = nullptr;
}
