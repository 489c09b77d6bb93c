// A plug-in instrument's program loaded shortly after its track took a patch.

#include "devices/CPluginLoadTimer.h"

#include "devices/DevicePatchLookups.h"
#include "devices/DevicePortLinks.h"
#include "model/score/CScore.h"

#include <algorithm>

// The loads not fired yet, owned here.
std::vector<std::unique_ptr<CPluginLoadTimer>>& CPluginLoadTimer::Pending()
{
    static std::vector<std::unique_ptr<CPluginLoadTimer>> pending;
    return pending;
}

// What voice 0 names now is what the load uses later.
void CPluginLoadTimer::Start (CTrack& track, const juce::String& patchName, const juce::String& programName)
{
    if (track.m_pScore == nullptr)
        return;

    std::unique_ptr<CPluginLoadTimer> load (new CPluginLoadTimer());
    load->m_score = track.m_pScore;
    load->m_trackId = track.m_uniqueId;
    load->m_pluginIndex = track.m_voices[0].pluginIndex;
    load->m_deviceId = track.m_voices[0].deviceId;
    load->m_libraryIndex = track.GetVoiceLibrary (0);
    load->m_patchName = patchName;
    load->m_programName = programName;
    load->startTimer (DELAY_MS);
    Pending().push_back (std::move (load));
}

// Loads of the score stay pending but find no score when they fire.
void CPluginLoadTimer::ForgetScore (const CScore& score)
{
    for (auto& load : Pending())
        if (load->m_score == &score)
            load->m_score = nullptr;
}

// Stops and deletes every pending load.
void CPluginLoadTimer::CancelAll()
{
    Pending().clear();
}

// The loads not fired yet.
int CPluginLoadTimer::GetPendingCount()
{
    return static_cast<int> (Pending().size());
}

// Fires once: the track is looked up by its id, then the load removes itself.
void CPluginLoadTimer::timerCallback()
{
    stopTimer();

    if (m_score != nullptr)
        for (int t = 0; t < m_score->GetNumTracks(); ++t)
            if (CTrack* track = m_score->GetTrack (t); track->m_uniqueId == m_trackId)
            {
                Load (*track);
                break;
            }

    auto& pending = Pending();
    const auto self = std::find_if (pending.begin(), pending.end(), [this] (const auto& load) { return load.get() == this; });
    if (self != pending.end())
        pending.erase (self);   // deletes this: nothing may follow
}

// The sample player's multi-channel host answers no channel query here, so
// its voices keep their channels; other players get the preset file.
void CPluginLoadTimer::Load (CTrack&) const
{
    const auto portName = GetPortName (m_deviceId, false);
    const auto libraryName = GetPortDeviceName (m_deviceId, m_libraryIndex);

    if (portName.startsWith ("ARIA Player") || m_pluginIndex == -1)
        return;

    ApplyAriaInstrumentFile (m_pluginIndex, portName, libraryName, m_programName, m_patchName);
}
