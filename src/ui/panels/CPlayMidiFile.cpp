#include "ui/panels/CPlayMidiFile.h"

#include "commands/TOpenScoreList.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "platform/ScopedCMessages.h"
#include "ui/panels/CTrackInfoPanel.h"

CPlayMidiFile* gMidiPreview = nullptr;

// Stopped first.
CPlayMidiFile::~CPlayMidiFile()
{
    Stop();
}

// The framework's reader; a file without tracks is cleared again.
bool CPlayMidiFile::Load (const juce::File& file)
{
    m_file.clear();
    const ScopedCMessages cMessages;
    juce::FileInputStream stream (file);
    if (! stream.openedOk() || ! m_file.readFrom (stream, false) || m_file.getNumTracks() == 0)
    {
        m_file.clear();
        return false;
    }
    return true;
}

// Clock at 0, tempo 110, the shown score's current track.
bool CPlayMidiFile::Start()
{
    m_pSequence = m_file.getNumTracks() > 0 ? m_file.getTrack (0) : nullptr;
    m_eventIndex = 0;
    m_tick = 0;
    m_acc = 0;
    m_tempo = START_TEMPO;
    m_pScore = gScore;
    m_trackIndex = CTrackInfoPanel::CurrentTrackIndex();
    m_trackCount = gScore != nullptr ? gScore->GetNumTracks() : 0;
    const CTrack* track = gScore != nullptr ? gScore->GetTrack (m_trackIndex) : nullptr;
    if (m_pSequence == nullptr || track == nullptr)
    {
        m_pSequence = nullptr;
        m_pScore = nullptr;
        return false;
    }
    m_trackId = track->m_uniqueId;
    startTimer (PERIOD_MS);
    return true;
}

// All Notes Off only through a track that still resolves.
void CPlayMidiFile::Stop()
{
    if (isTimerRunning())
    {
        stopTimer();
        if (CTrack* track = FindTrack (true))
            track->SendShortMessage (0xb0, ALL_NOTES_OFF, 0);
    }
    m_file.clear();
    m_pSequence = nullptr;
    m_pScore = nullptr;
}

// See the header.
void CPlayMidiFile::timerCallback()
{
    CTrack* track = FindTrack (false);
    if (track == nullptr || m_pSequence == nullptr || m_eventIndex >= m_pSequence->getNumEvents())
    {
        Stop();
        return;
    }
    m_acc += m_tempo * PERIOD_MS;
    while (m_acc >= TICK_UNITS)
    {
        ++m_tick;
        m_acc -= TICK_UNITS;
        const int count = m_pSequence->getNumEvents();
        while (m_eventIndex < count && m_pSequence->getEventPointer (m_eventIndex)->message.getTimeStamp() < m_tick)
        {
            SendEvent (*track, m_pSequence->getEventPointer (m_eventIndex)->message);
            ++m_eventIndex;
        }
        if (m_eventIndex >= count)
        {
            Stop();
            return;
        }
    }
}

// The score is only read once it is known to be alive: the shown one, or
// with stillOpen one of the open documents. A track is found by its unique
// id wherever it moved; one without an id (-1) at its index.
CTrack* CPlayMidiFile::FindTrack (bool stillOpen) const
{
    if (m_pScore == nullptr)
        return nullptr;
    if (m_pScore != gScore && ! (stillOpen && gOpenScores.m_scores.contains (m_pScore)))
        return nullptr;
    if (m_trackId < 0)
    {
        // A track without an id of its own is only itself while the
        // score's tracks neither came nor went.
        CTrack* track = m_pScore->GetNumTracks() == m_trackCount ? m_pScore->GetTrack (m_trackIndex) : nullptr;
        return track != nullptr && track->m_uniqueId == m_trackId ? track : nullptr;
    }
    for (int i = 0; i < m_pScore->GetNumTracks(); ++i)
        if (CTrack* track = m_pScore->GetTrack (i); track != nullptr && track->m_uniqueId == m_trackId)
            return track;
    return nullptr;
}

// Note-on with a velocity as 0x90, note-off or note-on of velocity 0 as 0x80.
void CPlayMidiFile::SendEvent (CTrack& track, const juce::MidiMessage& message)
{
    if (message.isNoteOn (false))
        track.SendShortMessage (0x90, message.getNoteNumber(), message.getVelocity());
    else if (message.isNoteOff (true))
        track.SendShortMessage (0x80, message.getNoteNumber(), message.getVelocity());
}
