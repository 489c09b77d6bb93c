#include "app/ImportLinks.h"

#include "app/CProgressBar.h"
#include "app/CTransport.h"
#include "audio/CAudioEngine.h"
#include "audio/CInsert.h"
#include "audio/ScoreGraphs.h"
#include "interchange/CMusicXmlImport.h"
#include "interchange/MidiFileImport.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"

#include <algorithm>

namespace
{
    // Whether the score's own graph is the engine's current one.
    bool ImportGraphIsCurrent (CScore& score)
    {
        if (gAudioEngine == nullptr || gAudioEngine->GetCurrentGraph() == nullptr)
            return false;
        return gAudioEngine->GetScoreGraph (score.GetMainScore()->m_graphIndex) == gAudioEngine->GetCurrentGraph();
    }

    // The bar starts empty; only a transport pane has one to show.
    void OpenImportProgress (const juce::String&)
    {
        StepProgressIfReady (0.0f);
    }

    // The bar grows to the fraction (it never shrinks within one import);
    // the bar has no cancel button, so the answer is always "go on".
    bool UpdateImportProgress (const juce::String&, double fraction)
    {
        const double step = std::min (fraction, 1.0) - gProgressFraction;
        if (gTransport != nullptr && step > 0.0)
            StepProgress (static_cast<float> (step));
        return false;
    }

    // Hides the bar again.
    void CloseImportProgress()
    {
        StepProgressIfReady (0.0f);
    }
}

// The same graph an opened score file reads its set-up into.
void AttachImportedScore (CScore& score)
{
    const bool fresh = score.GetMainScore()->m_graphIndex < 0;
    ShowScoreGraph (score);
    if (! ImportGraphIsCurrent (score))
        return;

    // A new graph has no bus of the tracks yet, whatever index their
    // records hold. A device the import named (a player or a MIDI port) is
    // kept; a plug-in id names a node of no graph yet, so such a track
    // plays on player 0 like one without a device.
    for (int t = 0; t < score.GetNumTracks(); ++t)
        if (CTrack* track = score.GetTrack (t); track != nullptr && (fresh || track->GetInsert() == nullptr))
        {
            if (fresh)
                track->AllocateInstance();
            const int device = track->m_voices[0].deviceId;
            track->SetupPlayer (device >= 0 && device < 2000 ? device : 0, -1, -1, -1);
        }
}

// The fader's controller value, as the mixer's MIDI display shows it.
void SetImportedBusVolume (CScore& score, int track, int volume)
{
    if (! ImportGraphIsCurrent (score))
        return;
    const CTrack* owner = score.GetTrack (track);
    if (CInsert* bus = owner != nullptr ? owner->GetInsert() : nullptr; bus != nullptr)
        bus->m_controllerValues[0] = std::clamp (volume, 0, 127);
}

// Both imports share the progress bar and the graph.
void InstallImportLinks()
{
    gMidiImportLinks.openProgress = OpenImportProgress;
    gMidiImportLinks.updateProgress = UpdateImportProgress;
    gMidiImportLinks.closeProgress = CloseImportProgress;
    gMidiImportLinks.setBusVolume = SetImportedBusVolume;
    gMidiImportLinks.attachScore = AttachImportedScore;

    gMusicXmlLinks.openProgress = OpenImportProgress;
    gMusicXmlLinks.updateProgress = UpdateImportProgress;
    gMusicXmlLinks.closeProgress = CloseImportProgress;
    gMusicXmlLinks.attachScore = AttachImportedScore;
}
