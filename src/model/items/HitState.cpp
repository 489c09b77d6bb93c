#include "model/items/HitState.h"

int gHitPart = 0;
int gHitIndex = 0;
int gHitIndex2 = 0;

// Nothing hit.
void ResetHitState()
{
    gHitPart = 0;
    gHitIndex = 0;
    gHitIndex2 = 0;
}
