#include "model/score/TChainView.h"

TChainView gChainView;

// Forgets the score being drawn.
void ResetChainView()
{
    gChainView = TChainView();
}

// Spreads the slots evenly over the current measure's note area.
int ChainSlotToX (int slot)
{
    if (gChainView.bars.empty())
        return 0;
    const auto& bar = gChainView.bars.front();
    return bar.noteLeft + (slot * bar.width + 511) / 1024;
}
