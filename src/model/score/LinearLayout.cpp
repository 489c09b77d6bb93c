#include "model/score/LinearLayout.h"

#include "model/score/CBar.h"
#include "model/score/CScore.h"

#include <algorithm>

TLinearLayoutLinks gLinearLayoutLinks;

// The score-follow condition the editors and the layout share.
bool IsScoreFollowMode()
{
    return gScore != nullptr && gScore->IsLinearView()
        && gLinearLayoutLinks.scoreViewShown && gLinearLayoutLinks.scoreViewShown();
}

// Walks the measures, storing each one's x and width; x and total truncate per measure.
int LayoutBarPositions (float zoom)
{
    if (gScore == nullptr)
        return 0;
    int position = 2;
    int total = 0;
    const int count = gScore->GetNumBars();
    for (int b = 0; b < count; ++b)
    {
        CBar* bar = gScore->GetBar (b);
        const float width = bar->GetLinearWidth (zoom);
        bar->m_linearWidth = width;
        bar->m_linearX = static_cast<float> (position);
        total = static_cast<int> (static_cast<float> (total) + width);
        position = static_cast<int> (static_cast<float> (position) + width);
    }
    return total;
}

namespace
{
    // Splits a clock of a measure into beat and clock within the beat.
    TLinearPos LinearPosInBar (int barIndex, const CBar& bar, int barClock)
    {
        const int beatLength = std::max (1, static_cast<int> (bar.m_meter.m_beatClocks));
        TLinearPos pos;
        pos.bar = barIndex;
        pos.barClock = barClock;
        pos.beat = barClock / beatLength;
        pos.beatClock = barClock % beatLength;
        return pos;
    }
}

// Finds the measure under x, then the clock the x shows within it.
TLinearPos LinearXToPosition (int x, float zoom)
{
    if (gScore == nullptr || gScore->GetNumBars() <= 0)
        return {};
    const int count = gScore->GetNumBars();
    int start = 2;
    for (int b = 0; b < count; ++b)
    {
        CBar* bar = gScore->GetBar (b);
        const float width = bar->GetLinearWidth (zoom);
        if (static_cast<float> (x) < static_cast<float> (start) + width)
        {
            const float clock = static_cast<float> (std::max (x - start, 0)) * static_cast<float> (bar->GetLinearLength()) / width
                + static_cast<float> (bar->GetPickupGap());
            return LinearPosInBar (b, *bar, static_cast<int> (clock));
        }
        start = static_cast<int> (static_cast<float> (start) + width);
    }
    CBar* last = gScore->GetBar (count - 1);
    return LinearPosInBar (count - 1, *last, std::max (0, last->GetLength() - 1));
}

// Empties the link.
void ResetLinearLayoutLinks()
{
    gLinearLayoutLinks = {};
}
