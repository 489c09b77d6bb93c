#include "app/ImportLinks.h"

#include "app/CProgressBar.h"
#include "app/CTransport.h"
#include "audio/CAudioEngine.h"
#include "audio/CInsert.h"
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

    // An imported part's sounds go out to its device once its track is laid out.
    void SendImportedVoiceSetup (CTrack& track)
    {
        track.SendVoiceSetup();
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

// Both imports share the progress bar.
void InstallImportLinks()
{
    gMidiImportLinks.openProgress = OpenImportProgress;
    gMidiImportLinks.updateProgress = UpdateImportProgress;
    gMidiImportLinks.closeProgress = CloseImportProgress;
    gMidiImportLinks.setBusVolume = SetImportedBusVolume;

    gMusicXmlLinks.openProgress = OpenImportProgress;
    gMusicXmlLinks.updateProgress = UpdateImportProgress;
    gMusicXmlLinks.closeProgress = CloseImportProgress;
    gMusicXmlLinks.sendVoiceSetup = SendImportedVoiceSetup;
}
