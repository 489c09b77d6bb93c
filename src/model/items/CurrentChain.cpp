#include "model/items/CurrentChain.h"

CTrkBar* gCurTrkBar = nullptr;
CTrack* gCurTrack = nullptr;
CBar* gCurBar = nullptr;
CLine* gCurLine = nullptr;
CStaff* gCurStaff = nullptr;
CPage* gCurPage = nullptr;
CScore* gChainScore = nullptr;
TSystemChainHook gSystemChainHook = nullptr;

// Clears every link of the chain.
void ResetCurrentChain()
{
    gCurTrkBar = nullptr;
    gCurTrack = nullptr;
    gCurBar = nullptr;
    gCurLine = nullptr;
    gCurStaff = nullptr;
    gCurPage = nullptr;
    gChainScore = nullptr;
}

// No system part of the chain.
void ResetSystemChainHook()
{
    gSystemChainHook = nullptr;
}
