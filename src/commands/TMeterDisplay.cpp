#include "commands/TMeterDisplay.h"

#include "model/items/CTrack.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"

#include <algorithm>
#include <utility>

namespace
{
    // The active font set's alternate meter font of a score.
    TFontInfo& ScoreAltMeterFont (CScore& score)
    {
        return score.m_fontSets[std::clamp<int> (score.m_fontType, 0, CScore::NUM_FONT_SETS - 1)].m_fonts[TFontSet::ALT_METER];
    }
}

// Tracks up to the block's size; the bar's six values in their order.
void TMeterDisplay::Fill (CScore& score, const CBar& bar)
{
    m_score = &score;
    m_numTracks = std::min (score.GetNumTracks(), MAX_TRACKS);
    for (int t = 0; t < m_numTracks; ++t)
        m_trackShow[t] = (score.GetTrack (t)->m_staffFlags & DRAW_METERS) != 0 ? 1 : 0;
    m_altMeterFont = ScoreAltMeterFont (score);
    m_hollywood[0] = bar.m_hollywoodWidth;
    m_hollywood[1] = bar.m_hollywoodXOffset;
    m_hollywood[2] = bar.m_hollywoodYOffset;
    m_hollywood[3] = bar.m_topGapOffset;
    m_hollywood[4] = bar.m_bottomGapOffset;
    m_hollywood[5] = bar.m_centerHPos;
}

// The six values back into the measure.
void TMeterDisplay::StoreInBar (CBar& bar) const
{
    bar.m_hollywoodWidth = m_hollywood[0];
    bar.m_hollywoodXOffset = m_hollywood[1];
    bar.m_hollywoodYOffset = m_hollywood[2];
    bar.m_topGapOffset = m_hollywood[3];
    bar.m_bottomGapOffset = m_hollywood[4];
    bar.m_centerHPos = m_hollywood[5];
}

// One flag bit per track.
void TMeterDisplay::StoreInTracks (CScore& score, bool skipTablature) const
{
    const int count = std::min (score.GetNumTracks(), static_cast<int> (m_numTracks));
    for (int t = 0; t < count; ++t)
    {
        CTrack& track = *score.GetTrack (t);
        if (skipTablature && track.IsTablature())
            continue;
        track.m_staffFlags = static_cast<std::uint8_t> (m_trackShow[t] != 0 ? (track.m_staffFlags | DRAW_METERS)
                                                                             : (track.m_staffFlags & ~DRAW_METERS));
    }
}

// The five stored values; the sixth is not part of the score's settings.
void TMeterDisplay::SwapWithScoreLines (CScore& score)
{
    std::swap (m_hollywood[0], score.m_hollywood.lineWidth);
    std::swap (m_hollywood[1], score.m_hollywood.lineXOffset);
    std::swap (m_hollywood[2], score.m_hollywood.lineYOffset);
    std::swap (m_hollywood[3], score.m_hollywood.topGap);
    std::swap (m_hollywood[4], score.m_hollywood.bottomGap);
    std::swap (m_hollywood[5], score.m_hollywood.centerHPos);
}

// The font of the active set.
void TMeterDisplay::SwapWithScoreFont (CScore& score)
{
    std::swap (m_altMeterFont, ScoreAltMeterFont (score));
}
