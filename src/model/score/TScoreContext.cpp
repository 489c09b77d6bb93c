#include "model/score/TScoreContext.h"

#include "model/score/CScore.h"

// Every field 0 or null, then the defaults of a new score.
void TScoreContext::Reset()
{
    *this = TScoreContext {};
    m_flags[FLAG_ALL_VOICES] = 1;
    m_noteEntryValue = 60;
    m_entryValues[10] = 100;
    m_entryValues[11] = 100;
}

// The score's measure at the index; none in an empty score.
CBar* TScoreContext::GetBar (CScore& score) const
{
    return (score.IsEmpty() || m_measure < 0) ? nullptr : score.GetBar (m_measure);
}

// The score's system at the index; none in an empty score.
CLine* TScoreContext::GetLine (CScore& score) const
{
    return (score.IsEmpty() || m_system < 0) ? nullptr : score.GetLine (m_system);
}

// The score's page at the index, in an empty score too.
CPage* TScoreContext::GetPage (CScore& score) const
{
    return m_page < 0 ? nullptr : score.GetPage (m_page);
}

// Staff m_track of the current system.
CStaff* TScoreContext::GetStaff (CScore& score) const
{
    const CLine* line = GetLine (score);
    return line != nullptr ? line->GetStaff (m_track) : nullptr;
}

// The score's track at the index; none in an empty score.
CTrack* TScoreContext::GetTrack (CScore& score) const
{
    return (score.IsEmpty() || m_track < 0) ? nullptr : score.GetTrack (m_track);
}

// The track-bar at the track and measure indexes; none in an empty score.
CTrkBar* TScoreContext::GetTrkBar (CScore& score) const
{
    return (score.IsEmpty() || m_track < 0 || m_measure < 0) ? nullptr : score.GetTrkBar (m_track, m_measure);
}
