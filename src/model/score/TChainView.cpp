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

// Spreads the measure's clocks evenly over its note area.
int ChainClockToX (int clock)
{
    if (gChainView.bars.empty())
        return 0;
    const auto& bar = gChainView.bars.front();
    if (bar.length <= 0)
        return bar.noteLeft;
    return bar.noteLeft + static_cast<int> (static_cast<std::int64_t> (clock) * bar.width / bar.length);
}
