#include "support/CFakeScore.h"

#include "model/score/ScoreLinks.h"

namespace
{
    // The fake behind a score pointer.
    CFakeScore& Fake (CScore* score)
    {
        return *reinterpret_cast<CFakeScore*> (score);
    }
}

// Installs look-ups that answer from the fake's arrays.
CFakeScore::CFakeScore()
    : m_savedLinks (gScoreLinks)
{
    gScoreLinks.getBar = [] (CScore* s, int i) -> CBar* {
        auto& bars = Fake (s).m_bars;
        return (i >= 0 && i < bars.GetCount()) ? &bars[i] : nullptr;
    };
    gScoreLinks.getNumBars = [] (CScore* s) { return Fake (s).m_bars.GetCount(); };
    gScoreLinks.getTrack = [] (CScore* s, int i) -> CTrack* {
        auto& tracks = Fake (s).m_tracks;
        return (i >= 0 && i < tracks.GetCount()) ? &tracks[i] : nullptr;
    };
    gScoreLinks.getNumTracks = [] (CScore* s) { return Fake (s).m_tracks.GetCount(); };
    gScoreLinks.linkJumps = [] (CScore* s) { ++Fake (s).m_jumpLinks; };
    // A fake has no linear view.
    gScoreLinks.getLinearLine = nullptr;
}

// Puts back the look-ups that were installed before.
CFakeScore::~CFakeScore()
{
    gScoreLinks = m_savedLinks;
}

// Measures and tracks with their track-bars.
void CFakeScore::Build (int numBars, int numTracks)
{
    for (int b = 0; b < numBars; ++b)
    {
        // The fake has no note-spacing table: its measures start as
        // measures of no score (plain pulse widths) and then join it.
        CBar& bar = m_bars.Add (CBar());
        bar.Init (nullptr);
        bar.m_pScore = Score();
        bar.m_number = static_cast<std::int16_t> (b);
    }
    for (int t = 0; t < numTracks; ++t)
    {
        CTrack& track = m_tracks.Add (CTrack());
        track.Initialize (Score(), t);
        for (int b = 0; b < numBars; ++b)
            track.InsertTrkBar (b, Score());
    }
}
