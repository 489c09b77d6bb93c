#include "tasks/edit/CRemapSoundsTask.h"

#include "devices/DevicePortLinks.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CScore.h"
#include "tasks/edit/TrackEditLinks.h"

#include <algorithm>

CRemapSoundsTask* gRemapTask = nullptr;
bool gUseNewTrackName = true;

namespace
{
    constexpr int REMAP_PLUGIN_TYPE_FIRST = 2000;
    constexpr int REMAP_PLUGIN_TYPE_LAST = 2999;
    constexpr int REMAP_FIRST_INSTANCE = 3000;
    constexpr int REMAP_NUM_CHANNELS = 16;
}

// See the header.
void ResetRemapSounds()
{
    gRemapTask = nullptr;
    gUseNewTrackName = true;
}

// Nothing changes before "Done"; the snapshot covers whatever the rows do.
bool CRemapSoundsTask::PrepareTask()
{
    if (m_pScore == nullptr)
        return false;
    gRemapTask = this;
    SaveAll();
    m_bRepaintAll = true;
    m_bRepaintViews = true;
    const bool done = gTrackEditLinks.runRemapDialog && gTrackEditLinks.runRemapDialog (*this);
    gRemapTask = nullptr;
    if (! done)
        return false;
    CScore& score = *m_pScore;
    if (! score.IsEmpty())
        score.SetCurPosition (score.GetContext().m_track, -1, -1, -1);
    if (gTrackEditLinks.refreshTrackPanels)
        gTrackEditLinks.refreshTrackPanels();
    return true;
}

// See the header.
void CRemapSoundsTask::DoIt() {}

// The engine plays the restored devices; the cursor refreshes the views.
void CRemapSoundsTask::SwapUndoState()
{
    CScoreTask::SwapUndoState();
    if (gMainScore != nullptr && gTrackEditLinks.updateTrackDevices)
        gTrackEditLinks.updateTrackDevices();
    if (gScore != nullptr && gTrackEditLinks.refreshCursor)
        gTrackEditLinks.refreshCursor();
}

// Negative channels become 0.
void CRemapSoundsTask::ApplyChannel (CTrack& track, int channel)
{
    if (channel != -1 && channel != track.GetVoiceChannel (0))
        track.SetVoiceChannel (-1, std::max (0, channel));
}

// Only instances of plug-in types are new; an existing node stays.
void CRemapSoundsTask::RecordNode (const CTrack& track, int device)
{
    const int node = track.m_voices[0].pluginIndex;
    if (device < REMAP_PLUGIN_TYPE_FIRST || device > REMAP_PLUGIN_TYPE_LAST || node == -1)
        return;
    if (std::find (m_recordedNodes.begin(), m_recordedNodes.end(), node) != m_recordedNodes.end())
        return;
    m_recordedNodes.push_back (node);
    ReleaseNodeLater (node);
}

// By the port's name, as the device menus list it.
bool CRemapSoundsTask::IsAriaDevice (int device)
{
    return device >= 0 && device != NO_DEVICE && GetPortName (device, false).startsWith ("ARIA Player");
}

// ARIA tracks share an instance fifteen to a group: the first of a group
// keeps its own new instance, the next ones take the previous new one's
// instance on the channel after it. The instrument defaults are applied
// from the first track on only while the user agrees to them.
void CRemapSoundsTask::ApplyRows (const std::vector<TRemapRow>& rows)
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    int ariaCount = 0;
    int sharedNode = -1;
    int sharedChannel = 0;
    bool applyDefaults = false;
    const int count = std::min (static_cast<int> (rows.size()), score.GetNumTracks());
    for (int j = 0; j < count; ++j)
    {
        TRemapRow row = rows[static_cast<std::size_t> (j)];
        CTrack* track = score.GetTrack (j);
        if (row.device == -1 && row.instrument == -1)
        {
            ApplyChannel (*track, row.channel);
            continue;
        }
        SaveTrackRange (j, j);
        track = score.GetTrack (j);
        if (row.instrument == -1)
        {
            track->SetupPlayer (row.device, row.library, row.channel, -1);
            RecordNode (*track, row.device);
            continue;
        }
        const juce::String name = CTrackNames::GetName (*track, true);
        const juce::String abbr = CTrackNames::GetAbbr (*track, true);
        if (row.device == -1)
        {
            ApplyChannel (*track, row.channel);
            if (gTrackEditLinks.loadInstrument)
                gTrackEditLinks.loadInstrument (*track, track->m_voices[0].deviceId, -1, row.instrument, true, true);
        }
        else
        {
            if (IsAriaDevice (row.device) && row.device < REMAP_FIRST_INSTANCE)
            {
                const bool first = ariaCount == 0;
                ++ariaCount;
                if (ariaCount >= REMAP_NUM_CHANNELS)
                {
                    row.channel = 0;
                    ariaCount = 0;
                }
                else if (! first && sharedNode != -1)
                {
                    row.device = REMAP_FIRST_INSTANCE + sharedNode;
                    row.channel = (sharedChannel + 1) % REMAP_NUM_CHANNELS;
                }
            }
            track->SetupPlayer (row.device, row.library, row.channel, -1);
            if (gTrackEditLinks.loadInstrument)
                gTrackEditLinks.loadInstrument (*track, row.device, -1, row.instrument, true, true);
            if (row.device < REMAP_FIRST_INSTANCE)
                sharedNode = track->m_voices[0].pluginIndex;
            sharedChannel = track->GetVoiceChannel (0);
            RecordNode (*track, row.device);
            if (j == 0)
                applyDefaults = score.ChangeInstrument (j, true, this);
            else if (applyDefaults)
                applyDefaults = score.ChangeInstrument (j, false, this);
        }
        if (! gUseNewTrackName)
        {
            CTrackNames::SetName (*track, name);
            CTrackNames::SetAbbr (*track, abbr);
        }
    }
    if (gMainScore != nullptr && gTrackEditLinks.updateTrackDevices)
        gTrackEditLinks.updateTrackDevices();
}
