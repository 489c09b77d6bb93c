#pragma once

// What the time-signature and Hollywood-lines dialogs edit besides the
// meter: which tracks draw the Hollywood meter, the alternate meter font
// and the six Hollywood-line values (line thickness, x and y offset, top
// and bottom gap in 1/4 points, and the measure's centerHPos, which is
// carried along unchanged).

#include "render/TFontInfo.h"

#include <cstdint>

class CScore;
struct CBar;

struct TMeterDisplay
{
    static constexpr int MAX_TRACKS = 128;
    static constexpr int NUM_HOLLYWOOD = 6;
    // A track's staff flag that draws the meter ("drawMeters").
    static constexpr std::uint8_t DRAW_METERS = 0x04;

    std::uint8_t m_trackShow[MAX_TRACKS] = {};     // per track: the Hollywood meter is drawn on it
    std::int32_t m_numTracks = 0;
    CScore* m_score = nullptr;                      // whose tracks these are; not owned
    TFontInfo m_altMeterFont {};
    std::int16_t m_hollywood[NUM_HOLLYWOOD] = {};

    // The tracks' flags, the score's alternate meter font and a measure's
    // Hollywood values.
    void Fill (CScore& score, const CBar& bar);
    // The measure's Hollywood values from the block (centerHPos too).
    void StoreInBar (CBar& bar) const;
    // Each track's "drawMeters" from the block (tablature tracks excepted
    // when skipTablature).
    void StoreInTracks (CScore& score, bool skipTablature) const;
    // Exchanges the six values with the score's "HollywoodLines" (the
    // sixth, centerHPos, is the score's unsaved one).
    void SwapWithScoreLines (CScore& score);
    // Exchanges the font with the score's active alternate meter font.
    void SwapWithScoreFont (CScore& score);
};
