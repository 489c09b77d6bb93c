#include "app/ImportLinks.h"

#include "audio/CAudioEngine.h"
#include "audio/CInsert.h"
#include "interchange/CMusicXmlImport.h"
#include "interchange/MidiFileImport.h"
#include "model/items/CTrack.h"
#include "model/items/TemplatePreview.h"
#include "model/score/CScore.h"
#include "ui/controls/CModalFocus.h"
#include "ui/dialogs/CProgressDlg.h"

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

    // An import's window, with the keyboard focus given back to where it
    // was once the window has gone.
    struct TImportProgress
    {
        explicit TImportProgress (const juce::String& title) : window (title) {}
        CModalFocus focus;
        CProgressDlg window;
    };

    std::unique_ptr<TImportProgress> gImportProgress;

    // A window of its own for each import; none for a template's preview.
    void OpenImportProgress (const juce::String& title)
    {
        if (gPreviewOpen || gImportProgress != nullptr)
            return;
        gImportProgress = std::make_unique<TImportProgress> (title);
        gImportProgress->window.Open();
    }

    // The window shows the step (at most every tenth of a second: the
    // imports report every track and bar); true once the user has cancelled.
    bool UpdateImportProgress (const juce::String& text, double fraction)
    {
        if (gImportProgress == nullptr)
            return false;
        return ! gImportProgress->window.Update (text, fraction);
    }

    // The window shows the last step, then goes.
    void CloseImportProgress()
    {
        if (gImportProgress != nullptr)
            gImportProgress->window.Finish();
        gImportProgress = nullptr;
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

// The running import's window.
CProgressDlg* GetImportProgressWindow()
{
    return gImportProgress != nullptr ? &gImportProgress->window : nullptr;
}

// Gone, if one was left.
void ResetImportProgress()
{
    gImportProgress = nullptr;
}

// Both imports show the progress window.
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
