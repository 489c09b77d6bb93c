#include "model/score/TChainView.h"

TChainView gChainView;

// Forgets the score being drawn.
void ResetChainView()
{
    gChainView = TChainView();
}
