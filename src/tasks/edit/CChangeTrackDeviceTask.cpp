#include "tasks/edit/CChangeTrackDeviceTask.h"

#include "model/items/AlertLinks.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "tasks/edit/TInstrumentChoice.h"
#include "tasks/edit/TrackEditLinks.h"

#include <algorithm>

namespace
{
    // Plug-in instrument types: a new instance is made for the track.
    constexpr int PLUGIN_TYPE_FIRST = 2000;
    constexpr int PLUGIN_TYPE_LAST = 2999;
}

// -1 stands for the score's current track.
int CChangeTrackDeviceTask::TrackIndex() const
{
    if (m_pScore == nullptr)
        return -1;
    return m_track == -1 ? m_pScore->GetContext().m_track : m_track;
}

// Null outside the score.
CTrack* CChangeTrackDeviceTask::FindTrack() const
{
    return m_pScore != nullptr ? m_pScore->GetTrack (TrackIndex()) : nullptr;
}

// A new plug-in instance is remembered, so that it goes when no track uses
// it once the task is freed.
void CChangeTrackDeviceTask::SetUpInstrument (CTrack& track, const TInstrumentChoice& choice)
{
    if (choice.m_changeDevice != 0)
    {
        track.SetupPlayer (choice.m_device, choice.m_libraryIndex, choice.m_channel, choice.m_voice);
        const int instance = track.m_voices[0].pluginIndex;
        if (instance != -1 && choice.m_device >= PLUGIN_TYPE_FIRST && choice.m_device <= PLUGIN_TYPE_LAST)
            ReleaseNodeLater (instance);
    }
    else
        track.SetVoiceLibrary (choice.m_voice, choice.m_libraryIndex);
    if (gTrackEditLinks.loadInstrument)
        gTrackEditLinks.loadInstrument (track, choice.m_device, choice.m_voice, choice.m_instrument, choice.m_loadFlags != 0,
                                        choice.m_changed != 0);
}

// The snapshots are checked before the task is filed: a partial one would
// corrupt the score on undo.
bool CChangeTrackDeviceTask::ApplyChoice (const TInstrumentChoice& choice)
{
    if (m_pScore == nullptr)
        return false;
    CScore& score = *m_pScore;
    m_track = choice.m_track;
    const int index = TrackIndex();
    if (score.GetTrack (index) == nullptr)
        return false;
    if (! SaveAll() || ! SaveTrackRange (index, index) || ! m_bUndoValid)
    {
        ShowAlert ("Memory Error!");
        return false;
    }
    m_bRepaintAll = true;
    m_bUndoValid = true;
    score.AddUndoTask (this);

    // Shown transposed, the track is re-spelled for the new instrument's
    // transposition: concert pitch during the change.
    const bool transposed = score.m_settings.transposed;
    if (transposed)
        score.SetTrackNotation (index, false);
    if (CTrack* track = score.GetTrack (index))
    {
        SetUpInstrument (*track, choice);
        track->SetDefaultTuning();
    }
    if (transposed)
        score.SetTrackNotation (index, true);
    FinishChange();
    return true;
}

// The thru target follows the track's first voice and the current voice.
void CChangeTrackDeviceTask::FinishChange()
{
    CTrack* track = FindTrack();
    if (track == nullptr || m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    const int index = TrackIndex();
    if (gTrackEditLinks.setThruTarget)
    {
        const int device = track->m_voices[0].deviceId >= PLUGIN_TYPE_FIRST ? track->GetDeviceId() : track->m_voices[0].deviceId;
        const int voice = std::max (0, score.GetContext().m_voice);
        gTrackEditLinks.setThruTarget (device, track->GetVoicePort (0), track->GetVoiceChannel (voice), track->GetVoicePatch (voice));
    }
    score.RespaceLines();
    score.RecalcBars();
    score.ChangeInstrument (index, true, this);
    track = score.GetTrack (index);
    if (track != nullptr)
        score.m_settings.leftEdge = score.GetNumTracks() > 1 || track->m_trackType == 1 || track->m_trackType == 2;
    score.Paginate (true, false, nullptr);
    ShowPartAgain();
    if (gScore != nullptr && gTrackEditLinks.refreshCursor)
        gTrackEditLinks.refreshCursor();
    FinishTask();
}

// A track without a plug-in instance gets its restored bank, program and
// controllers sent at once.
void CChangeTrackDeviceTask::SwapUndoState()
{
    CScoreTask::SwapUndoState();
    if (CTrack* track = FindTrack())
        if (track->m_voices[0].pluginIndex == -1 && gTrackEditLinks.sendVoiceSetup)
            gTrackEditLinks.sendVoiceSetup (*track);
    if (gMainScore != nullptr && gTrackEditLinks.updateTrackDevices)
        gTrackEditLinks.updateTrackDevices();
    ShowPartAgain();
    if (gTrackEditLinks.refreshTrackPanels)
        gTrackEditLinks.refreshTrackPanels();
}

// A part score copies its tracks when it is built, so it is built again.
void CChangeTrackDeviceTask::ShowPartAgain()
{
    if (m_pScore != nullptr && m_pScore == gMainScore && m_pScore->m_curPart >= 0 && gScore != m_pScore)
        m_pScore->ShowPart (m_pScore->m_curPart, false);
}
