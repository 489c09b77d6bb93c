#include "audio/ScoreGraphs.h"

#include "audio/CAudioEngine.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"

// Selecting the current graph again would prepare it again for nothing.
void ShowScoreGraph (CScore& score)
{
    if (gAudioEngine == nullptr)
        return;

    CScore& main = *score.GetMainScore();
    auto* graph = gAudioEngine->GetScoreGraph (main.m_graphIndex);

    if (graph == nullptr)
        main.m_graphIndex = gAudioEngine->CreateScoreGraph();
    else if (graph != gAudioEngine->GetCurrentGraph())
        gAudioEngine->SelectScoreGraph (main.m_graphIndex);
}

// The slot is emptied and forgotten.
void ReleaseScoreGraph (CScore& score)
{
    if (score.IsPartScore() || score.m_graphIndex < 0)
        return;

    if (gAudioEngine != nullptr)
        gAudioEngine->DeleteScoreGraph (score.m_graphIndex);

    score.m_graphIndex = -1;
}

// Nothing without an engine or a free slot: the tracks then keep no insert.
void AttachImportedScore (CScore& score)
{
    ShowScoreGraph (score);

    if (gAudioEngine == nullptr || gAudioEngine->GetCurrentGraph() == nullptr
        || gAudioEngine->GetScoreGraph (score.GetMainScore()->m_graphIndex) != gAudioEngine->GetCurrentGraph())
        return;

    // Rebuilt once for all the tracks' buses, not after each wire of each.
    const CAudioProcessorGraph::CRebuildHold hold (gAudioEngine->GetCurrentGraph());
    for (int t = 0; t < score.GetNumTracks(); ++t)
    {
        CTrack* track = score.GetTrack (t);
        track->AllocateInstance();
        track->SetVoiceDevices (0);
    }
}
