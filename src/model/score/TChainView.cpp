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
    return ChainBarSlotToX (0, slot);
}

// Spreads the slots evenly over the note area of a following measure.
int ChainBarSlotToX (int barOffset, int slot)
{
    if (gChainView.bars.empty())
        return 0;
    const bool reached = barOffset >= 0 && barOffset < static_cast<int> (gChainView.bars.size());
    const auto& bar = gChainView.bars[reached ? static_cast<std::size_t> (barOffset) : 0];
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

// The inverse of ChainSlotToX, as the measure's own x to slot conversion rounds.
int ChainXToSlot (int x)
{
    if (gChainView.bars.empty() || gChainView.bars.front().width <= 0)
        return 0;
    const auto& bar = gChainView.bars.front();
    return ((x - bar.noteLeft) * 1024 + bar.width / 2 - 1) / bar.width;
}
