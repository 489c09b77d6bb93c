#include "model/score/CScorePosition.h"

#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CScoreHitTest.h"
#include "model/score/TTempoMap.h"

#include <algorithm>
#include <cstdint>

// Makes the position current and refreshes what depends on it.
double CScorePosition::SetCurPosition (int track, int staff, int measure, int clock)
{
    TScoreContext& c = m_score.m_context;
    if (m_score.IsEmpty())
    {
        c.m_system = 0;
        c.m_measure = 0;
        c.m_track = 0;
        return 0.0;
    }
    if (track == -1)
        track = c.m_track;
    if (measure == -1)
        measure = c.m_measure;
    if (staff != -1)
        c.m_staff = staff;

    track = ShownTrack (std::clamp (track, 0, m_score.GetNumTracks() - 1));
    CTrack* current = m_score.GetTrack (track);

    measure = std::clamp (measure, 0, m_score.GetNumBars() - 1);
    c.m_measure = measure;
    c.m_track = track;
    CTrackNames::GetVoiceNameRefreshed (*current, std::max (0, c.m_voice));

    FollowMeasure (measure);
    if (clock != -1)
        c.m_clock = clock;
    PublishOutput (*current);

    double time = GetClockTime (measure, static_cast<int> (c.m_clock)) - m_score.m_settings.timeCode.videoAtTime;
    if (time < 0.0)
        time = 0.0;
    gCurrentTime = time / 1000.0;
    if (&m_score == gScore && gScoreViewLinks.showCurrentMeasure)
        gScoreViewLinks.showCurrentMeasure (measure);
    return time;
}

// The first track that is not hidden stands in for a hidden one.
int CScorePosition::ShownTrack (int track)
{
    if (! m_score.IsTrackHidden (track))
        return track;
    for (int i = 0; i < m_score.GetNumTracks(); ++i)
        if (! m_score.IsTrackHidden (i))
            return i;
    // Every track is hidden: the asked one is shown again. This changes the
    // document, so the score counts as changed.
    m_score.GetTrack (track)->m_viewFlags &= static_cast<std::uint8_t> (~CTrack::HIDDEN);
    m_score.m_bModified = true;
    return track;
}

// In the linear view the score's own system and page stand for every index,
// so the context keeps its system and page there.
void CScorePosition::FollowMeasure (int measure)
{
    TScoreContext& c = m_score.m_context;
    const CBar* bar = m_score.GetBar (measure);
    const CLine* line = m_score.m_bLinearView ? nullptr : bar->GetLine();
    if (line == nullptr)
        return;
    c.m_system = bar->m_lineIndex;
    const int page = line->m_pageNumber == -1 ? c.m_page : line->m_pageNumber;
    if (m_score.GetPage (page) != nullptr)
        c.m_page = page;
}

// The output that step entry and MIDI thru play to. Plug-in devices are
// numbered by their engine instance, which no engine gives here: none.
void CScorePosition::PublishOutput (const CTrack& track)
{
    const TScoreContext& c = m_score.m_context;
    const TTrackVoice& voice0 = track.m_voices[0];
    const int v = c.m_voice > 0 && c.m_voice < CTrack::NUM_VOICES ? c.m_voice : 0;
    gCurrentOutput.deviceId = voice0.deviceId >= 2000 ? -1 : voice0.deviceId;
    gCurrentOutput.port = track.m_voices[v].port;
    gCurrentOutput.channel = track.m_voices[v].channel;
    gCurrentOutput.patchId = track.m_voices[v].patchId;
    gCurrentOutput.transposition = track.m_voices[v].pitch;
}

// The clock and its horizontal position, then the position.
void CScorePosition::SetCurClock (int measure, int clock)
{
    if (measure == -1)
        measure = m_score.m_context.m_measure;
    m_score.m_context.m_clock = clock;
    if (CBar* bar = m_score.GetBar (measure))
        m_score.m_context.m_hPos = bar->ClockToPos (clock, false);
    SetCurPosition (-1, -1, measure, -1);
}

// The measure's start time, then each tempo mark before the clock changes
// the tempo from its own clock on.
double CScorePosition::GetClockTime (int measure, int clock)
{
    CBar* bar = m_score.GetBar (measure);
    if (bar == nullptr)
        return 0.0;
    double time = bar->m_smpteTime;
    int tempo = TempoToQuarterBpm (bar->m_tempo, bar->m_tempoNoteHead, bar->m_tempoNoteDot != 0);
    int changeClock = 0;
    CBarItem* cursor = nullptr;
    while (bar->FindItemAt (cursor, TEMPO_OBJ))
    {
        const int itemClock = cursor->GetClock();
        if (itemClock >= clock)
            continue;
        time += static_cast<double> (itemClock - changeClock) * 12500.0 / tempo;
        changeClock = itemClock;
        const int flags = cursor->GetRecordByte (TempoField::FLAGS);
        tempo = TempoToQuarterBpm (static_cast<std::uint16_t> (cursor->GetRecordInt16 (TempoField::VALUE)),
                              std::min (flags >> 4, TempoField::MAX_NOTE_HEAD), (flags & 0x04) != 0);
    }
    return time + static_cast<double> (clock - changeClock) * 12500.0 / tempo;
}

// Finds the last measure that starts at or before the time, then the first
// clock of it whose time is not before the time, rounding onto beats.
void CScorePosition::SetPlayPos (double time, TScoreContext& target)
{
    time += m_score.m_settings.timeCode.videoAtTime;
    const int count = m_score.GetNumBars();
    if (count == 0)
        return;
    int m = 0;
    int clock = 0;
    if (time > m_score.GetBar (0)->m_smpteTime)
    {
        m = count - 1;
        for (int i = 1; i < count; ++i)
            if (m_score.GetBar (i)->m_smpteTime > time)
            {
                m = i - 1;
                break;
            }
        CBar* bar = m_score.GetBar (m);
        const int length = std::max (1, bar->GetLength());
        const int beat = std::max (1, static_cast<int> (bar->m_meter.m_beatClocks));
        int k = 0;
        double at = GetClockTime (m, 0);
        while (at < time && k < length - 1)
            at = GetClockTime (m, ++k);
        if (at < time)
            clock = length - 1;         // no clock of the measure reaches the time
        else
        {
            clock = k;
            if (time < at && k % beat == 1)
                clock = k - 1;
            if (k % beat == beat - 1)
            {
                ++clock;
                if (m < count - 1 && clock == length)
                {
                    ++m;
                    clock = 0;
                }
            }
        }
    }
    target.m_measure = m;
    target.m_clock = clock;
}
