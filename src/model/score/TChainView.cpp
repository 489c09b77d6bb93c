#include "model/score/TChainView.h"

#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"

#include <algorithm>

namespace
{
    // The measure current for drawing when it stands on a system of a
    // score: positions are then its own to convert.
    const CBar* LinkedBar()
    {
        const CBar* bar = gCurBar;
        return bar != nullptr && bar->GetScore() != nullptr && bar->GetLine() != nullptr ? bar : nullptr;
    }
}

TChainView gChainView;
bool gEditMidiData = false;

// Forgets the score being drawn.
void ResetChainView()
{
    gChainView = TChainView();
    gEditMidiData = false;
}

// The current measure's own conversion; without a measure on a system, the
// slots spread evenly over the chain view's note area.
int ChainSlotToX (int slot)
{
    if (const CBar* bar = LinkedBar())
        return bar->PosToX (slot);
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

// The measure's conversion across measures and systems; without a measure
// on a system, the chain view's measures as if the systems ran on in one
// row, and past the measures it carries the right edge of the last one.
int ChainBarSlotToX (int barOffset, int slot)
{
    if (const CBar* bar = LinkedBar())
    {
        const int numBars = bar->GetScore()->GetNumBars();
        const int target = bar->m_number + barOffset;
        if (target >= numBars)
            return bar->PosToXAbs (numBars - 1 - bar->m_number, 1024, 0);
        return bar->PosToXAbs (std::max (0, barOffset), slot, 0);
    }
    const auto& bars = gChainView.bars;
    if (bars.empty())
        return 0;
    const int index = std::clamp (barOffset, 0, static_cast<int> (bars.size()) - 1);
    int extra = 0;
    for (int i = 0; i < index; ++i)
        if (bars[static_cast<std::size_t> (i)].lastOfSystem)
            extra += bars[static_cast<std::size_t> (i)].gapToNext;
    const auto& entry = bars[static_cast<std::size_t> (index)];
    if (barOffset >= static_cast<int> (bars.size()))
        return entry.noteLeft + entry.width + extra;
    return entry.noteLeft + extra + (slot * entry.width + 511) / 1024;
}
