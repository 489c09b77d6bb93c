#include "model/items/HitState.h"

int gHitPart = 0;
int gHitIndex = 0;
int gHitIndex2 = 0;
CBar* gHitBar = nullptr;
CScoreItem* gHitItem = nullptr;
CRect gHitRect;
int gLoopStartOffset = 0;
int gLoopEndOffset = 0;

// Nothing hit, no loop drag.
void ResetHitState()
{
    gHitPart = 0;
    gHitIndex = 0;
    gHitIndex2 = 0;
    gHitBar = nullptr;
    gHitItem = nullptr;
    gHitRect = CRect();
    gLoopStartOffset = 0;
    gLoopEndOffset = 0;
}
