#include "commands/CTapeDeck.h"

#include "audio/CMidi.h"
#include "audio/CQueue.h"
#include "audio/CScorePlayer.h"
#include "audio/Metronome.h"
#include "audio/RecordFilter.h"
#include "audio/TapeDeckSeams.h"
#include "commands/ScoreAccessors.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/BarEditLinks.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "notation/CNotationEngine.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarServices.h"
#include "notation/TNotationSettings.h"
#include "prefs/TPrefs.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CNotateAsTask.h"
#include "tasks/edit/CNoteToRawTask.h"

#include <algorithm>

CTapeDeck* gTapeDeck = nullptr;
int gRecordStartBar = 0;
bool gRangeFromSelection = false;
bool gPlayIgnoresSelection = false;
TTapeDeckLinks gTapeDeckLinks;

namespace
{
    constexpr int CLOCK_STEP = 120;
    constexpr int OPEN_END = 0x7FFF;

    // Whether the score can be played: it has tracks and measures.
    bool IsPlayable (CScore& score)
    {
        return score.GetNumTracks() > 0 && score.GetNumBars() > 0;
    }

    // The clocks missing from a pickup measure (0 for others or none).
    int PickupGapOf (CScore& score, int measure)
    {
        CBar* bar = score.GetBar (measure);
        return bar != nullptr ? bar->GetPickupGap() : 0;
    }
}

// A deck that goes while its timer runs stops it first.
CTapeDeck::~CTapeDeck()
{
    stopTimer();
}

// Any command stops a run; rewind, play from start, play and record start
// from the cursor, which first leaves a pickup gap.
void CTapeDeck::HandleTransportCommand (int command)
{
    if (gScore == nullptr)
        return;
    CScore& score = *gScore;
    if (gPlayState != 0)
    {
        Stop();
        gPlayState = 0;
        if (gTapeDeckLinks.refreshTransport != nullptr)
            gTapeDeckLinks.refreshTransport();
        return;
    }

    if (command < CMD_REWIND || command > CMD_RECORD || command == CMD_STOP || ! IsPlayable (score))
        return;
    switch (command)
    {
        case CMD_REWIND:
            MoveCursor (0, PickupGapOf (score, 0));
            gPlayState = 0;
            if (gTaskLinks.scrollToPosition != nullptr)
                gTaskLinks.scrollToPosition (score, false);
            if (gTaskLinks.repaintScoreView != nullptr)
                gTaskLinks.repaintScoreView();
            return;
        case CMD_PLAY_FROM_START:
            MoveCursor (0, PickupGapOf (score, 0));
            gPlayState = 1;
            break;
        case CMD_RECORD:
            gPlayState = 2;
            gRecordStartBar = score.GetContext().m_measure;
            score.GetContext().m_clock = 0;
            break;
        default:
            gPlayState = 1;
            break;
    }
    TScoreContext& context = score.GetContext();
    const int gap = PickupGapOf (score, context.m_measure);
    if (context.m_clock < gap)
        context.m_clock = gap;
    Prepare();
    Start();
    // The transport's tick quickens for the play line, whichever command
    // started the run.
    if (gTapeDeckLinks.refreshTransport != nullptr)
        gTapeDeckLinks.refreshTransport();
}

// The run's settings, in the order the interpreter and clock need them.
void CTapeDeck::Prepare()
{
    CScore& score = *gScore;
    m_runState = gPlayState;
    m_pUndoTask = nullptr;
    m_drumReplace = false;
    m_replacePitches.clear();
    gErrorCode = ERROR_NONE;
    m_context = score.GetContext();
    m_track = m_context.m_track;
    m_voice = m_context.m_voice;
    m_staff = m_context.m_staff;
    m_splitPitch = gPrefs.m_splitEnabled ? gPrefs.m_splitPitch : -1;
    m_nextBar = 0;

    const int countIn = ChooseCountIn();
    ChooseStartPosition();
    const CBar* startBar = score.GetBar (m_startBar);
    const int nominal = startBar != nullptr ? static_cast<int> (startBar->m_meter.m_barClocks) : 1920;
    m_countInTicks = countIn * nominal;
    SeekVideo();
    if (m_runState == 2)
        BeginRecording();

    const TPlayerRange range = ChoosePlayRange();
    CScore& mainScore = *score.GetMainScore();
    mainScore.UpdateTrackFlags();
    const int leadIn = m_startBar == 0 && m_startTick == 0 ? LeadIn() : 0;

    if (m_runState == 2)
        ChooseDrumReplacement();
    gScorePlayer.drumPitches.assign (m_replacePitches.begin(), m_replacePitches.end());
    gScorePlayer.recordAllStaves = gRecordBothHands;
    gScorePlayer.StartAt (&mainScore, range, m_startBar, m_startTick, leadIn, true, true);
    if (gMidi != nullptr)
        gMidi->SetCountIn (m_countInTicks);

    // The start may have moved to a selection since the count-in was measured.
    SilenceMetronome();
    if (const CBar* playBar = score.GetBar (m_startBar))
        SetMetronome (playBar->GetLength(), playBar->m_meter.m_beatClocks, m_startTick);
}

// The run begins with an empty input queue. Commits begin at the measure
// playback starts in: counting from measure 0 would let a take replace the
// recorded voice in every measure before its start.
void CTapeDeck::Start()
{
    m_nextBar = m_startBar;
    if (gMidi != nullptr)
        gMidi->ClearInputAndStart();
    startTimer (TIMER_MS);
}

// The cursor is placed from the play position before the clock is stopped
// and the interpreter forgets it.
void CTapeDeck::Stop()
{
    const TBarPosition played = gScorePlayer.GetPlayPosition();
    gRangeFromSelection = false;
    stopTimer();
    if (gMidi != nullptr)
        gMidi->StopAndLocate();
    gScorePlayer.drumPitches.clear();
    gScorePlayer.recordAllStaves = true;
    if (gScore == nullptr)
    {
        m_runState = 0;
        return;
    }
    CScore& score = *gScore;
    const int playBar = std::clamp (played.bar, 0, std::max (0, score.GetNumBars() - 1));
    MoveCursor (playBar, std::max (0, played.tick));
    if (m_runState != 2)
    {
        m_runState = 0;
        return;
    }

    if (CTrack* track = score.GetTrack (m_track))
        track->m_flags = static_cast<std::uint8_t> (track->m_flags & ~CTrack::RECORD_ARMED);
    m_stopBar = played.bar;
    m_stopTick = std::max (0, played.tick);
    const bool committed = gErrorCode == ERROR_NONE && CommitBars (played.bar);
    m_stopBar = -1;
    if (! committed)
    {
        TakeBackRecording();
        m_runState = 0;
        return;
    }
    const int lastBar = std::min (m_nextBar, score.GetNumBars()) - 1;
    if (m_splitPitch >= 0 && gRecordBothHands && m_voice == 0)
        SplitCommittedStaves (lastBar);
    if (gPrefs.m_transcribe && AreRecordedNotesWanted() && ! NotateTake (lastBar))
    {
        TakeBackRecording();
        m_runState = 0;
        return;
    }
    ClearCommittedMarks (lastBar);
    m_pUndoTask = nullptr;
    m_runState = 0;
}

// Each measure from the next bar: appended when missing, its replaced
// items deleted, then the queued input taken into it.
bool CTapeDeck::CommitBars (int upToBar)
{
    if (m_pUndoTask == nullptr || gScore == nullptr)
        return true;
    CScore& score = *gScore;
    for (; m_nextBar <= upToBar; ++m_nextBar)
    {
        const int b = m_nextBar;
        try
        {
            while (score.GetNumBars() <= b)
                if (score.AppendBar() == nullptr)
                    return false;
        }
        catch (const TError&)
        {
            return false;
        }
        score.SetCurPosition (m_track, -1, b, -1);
        if (b == m_playRange[4] + 1)
            m_pUndoTask->SaveTrkBar (m_track, b);
        if (IsInRange (b))
        {
            m_pUndoTask->SaveTrkBar (m_track, b);
            ClearReplacedItems (b);
        }
        if (! m_take.TakeInput (b))
            return false;
        m_pUndoTask->AddUpdateTrkBar (m_track, b);
    }
    return true;
}

// All six values.
void CTapeDeck::SetRange (const int range[6])
{
    std::copy (range, range + 6, m_playRange);
}

// Between the range's start and end measure, both included.
bool CTapeDeck::IsInRange (int measure) const
{
    return m_playRange[1] <= measure && measure <= m_playRange[4];
}

// Commits up to the measure before the one playing once the count-in has
// ended, unless an error arose; the record button follows the range.
void CTapeDeck::timerCallback()
{
    if (m_runState != 2)
        return;
    const TBarPosition position = gScorePlayer.GetPlayPosition();
    const bool countingIn = gMidi != nullptr && gMidi->GetCountIn() > 0;
    if (gErrorCode == ERROR_NONE && ! countingIn)
        CommitBars (position.bar - 1);
    if (gLoopOn && gTapeDeckLinks.showRecordLit != nullptr)
    {
        const auto before = [] (int b1, int t1, int b2, int t2) { return b1 < b2 || (b1 == b2 && t1 < t2); };
        if (! before (position.bar, position.tick, m_playRange[1], m_playRange[2]))
            gTapeDeckLinks.showRecordLit (before (position.bar, position.tick, m_playRange[4], m_playRange[5]));
    }
}

// A recording with the range flag counts one measure in after a pre-roll of
// "CountBars" measures (or counts in the measures the pre-roll lacks before
// the score's start); otherwise "CountBars" when a click is wanted.
int CTapeDeck::ChooseCountIn()
{
    if (m_runState != 2)
        return 0;
    if (! gLoopOn)
        return gPrefs.m_clickInRecord || gPrefs.m_clickInCountoff ? gPrefs.m_countBars : 0;
    int countIn = 1;
    if (gPrefs.m_countBars > 0)
    {
        int start = m_context.m_measure - gPrefs.m_countBars;
        if (start < 0)
        {
            countIn = -start;
            start = 0;
        }
        MoveCursor (start, 0);
        m_context = gScore->GetContext();
    }
    return countIn;
}

// A clock at or past a measure's length goes on to the next measure's
// start (the measure's last clock in a covered measure or the score's
// last); a pickup gap is taken off a positive clock.
void CTapeDeck::ChooseStartPosition()
{
    CScore& score = *gScore;
    m_startBar = std::clamp (static_cast<int> (m_context.m_measure), 0, score.GetNumBars() - 1);
    int clock = std::max (0, static_cast<int> (m_context.m_clock));
    CBar* bar = score.GetBar (m_startBar);
    if (bar != nullptr && ! bar->IsPickup())
    {
        const int length = bar->GetLength();
        if (clock >= length)
        {
            if ((bar->m_flags & CBar::HIDDEN) != 0 || m_startBar + 1 >= score.GetNumBars())
                clock = length - 1;
            else
            {
                ++m_startBar;
                clock = 0;
            }
        }
        if (clock > 0)
            clock = std::max (0, clock - PickupGapOf (score, m_startBar));
    }
    m_startTick = clock / CLOCK_STEP * CLOCK_STEP;
}

// The clock's resync replaces this request moments later; it shows the
// right picture while the run gets going.
void CTapeDeck::SeekVideo()
{
    CScore& score = *gScore;
    const double at = score.GetClockTime (m_startBar, m_startTick) - score.m_settings.timeCode.videoAtTime;
    gVideoSeekSeconds = std::max (0.0, at) / 1000.0;
}

// The whole score saved under "Record", the track armed so the old take is
// muted in the range, and the take bound to the start measure.
void CTapeDeck::BeginRecording()
{
    m_pUndoTask = CreateUndoTask ("Record", 0, -1, 0, 0);
    if (CTrack* track = gScore->GetTrack (m_track))
        track->m_flags = static_cast<std::uint8_t> (track->m_flags | CTrack::RECORD_ARMED);
    const TPlayerRange range { m_playRange[0], m_playRange[1], m_playRange[2],
                               m_playRange[3], m_playRange[4], m_playRange[5] };
    m_take.Init (range, m_track, m_voice, m_startBar, m_splitPitch);
}

// A selection of measures sets the range (not for an export's run); a recording without the range
// flag then starts one measure before it, committing from there.
TPlayerRange CTapeDeck::ChoosePlayRange()
{
    TPlayerRange range { m_playRange[0], m_playRange[1], m_playRange[2],
                         m_playRange[3], m_playRange[4], m_playRange[5] };
    int firstBar = 0, lastBar = 0;
    if (! gPlayIgnoresSelection && CSelect::Of (*gScore).GetMarkedBarRange (firstBar, lastBar))
    {
        range.startBar = firstBar;
        range.endBar = lastBar;
        m_startBar = firstBar;
        if (m_runState == 2 && ! gLoopOn)
        {
            m_startBar = std::max (0, firstBar - 1);
            m_startTick = 0;
            m_nextBar = m_startBar;
            m_playRange[1] = firstBar;
            m_playRange[4] = lastBar;
            gRangeFromSelection = true;
            const TPlayerRange takeRange { m_playRange[0], m_playRange[1], m_playRange[2],
                                           m_playRange[3], m_playRange[4], m_playRange[5] };
            m_take.Init (takeRange, m_track, m_voice, m_startBar, m_splitPitch);
        }
    }
    else if (range.endBar != 0 && range.endBar < OPEN_END)
        --range.endBar;
    return range;
}

// The most negative start among the items at the start of the tracks'
// first track-bars: grace notes and other items played before the bar line.
int CTapeDeck::LeadIn() const
{
    return PlayLeadIn (*gScore);
}

// A drum track recorded with the replay flag and the drum flag replaces
// only the drum sounds whose heads are selected.
void CTapeDeck::ChooseDrumReplacement()
{
    CTrack* track = gScore->GetTrack (m_track);
    const bool replay = gTapeDeckLinks.isReplayOn != nullptr && gTapeDeckLinks.isReplayOn();
    if (track == nullptr || track->m_trackType != DRUM_TRACK || ! replay || m_context.m_drumVoicePending == 0)
        return;
    m_drumReplace = true;
    for (int b = 0; b < gScore->GetNumBars(); ++b)
    {
        CTrkBar* trkBar = gScore->GetTrkBar (m_track, b);
        CBarItem* item = nullptr;
        while (trkBar != nullptr && trkBar->GetNextItem (item, TItemSV {}))
        {
            if (item->m_type != NOTE_OBJ && item->m_type != RAWNOTE_OBJ)
                continue;
            const auto& note = static_cast<const CRawNote&> (*item);
            for (int j = 0; j < note.m_numParts; ++j)
            {
                const THeadPart& head = *note.GetPart (j);
                const bool selected = item->IsSelected() && head.IsSelected();
                if (selected && std::find (m_replacePitches.begin(), m_replacePitches.end(), head.m_pitch)
                                    == m_replacePitches.end())
                    m_replacePitches.push_back (head.m_pitch);
            }
        }
    }
}

// The range's span of the measure, up to the stop in the measure playing
// at the stop: items the filter takes, in the recorded voice unless both
// hands are recorded; only the replaced drum heads with drum replacement.
void CTapeDeck::ClearReplacedItems (int bar)
{
    CTrkBar* trkBar = gScore->GetTrkBar (m_track, bar);
    if (trkBar == nullptr)
        return;
    const int from = bar == m_playRange[1] ? m_playRange[2] : 0;
    int to = bar == m_playRange[4] ? m_playRange[5] : 0x7FFFFFFF;
    // What follows the stop in the measure playing at the stop was not
    // played over, so the take does not replace it.
    if (bar == m_stopBar)
        to = std::min (to, m_stopTick);
    CBarItem* item = nullptr;
    while (trkBar->GetNextItem (item, TItemSV {}))
    {
        if (item->m_clock < from || item->m_clock >= to)
            continue;
        if (m_drumReplace)
        {
            if (item->m_type != RAWNOTE_OBJ)
                continue;
            auto& note = static_cast<CRawNote&> (*item);
            for (int j = note.m_numParts - 1; j >= 0; --j)
                if (std::find (m_replacePitches.begin(), m_replacePitches.end(), note.GetPart (j)->m_pitch)
                    != m_replacePitches.end())
                    note.DeleteHeadPart (j);
            if (note.m_numParts == 0)
                item->MarkDeleted();
            continue;
        }
        if (! IsRecordedKindWanted (*item) || (! gRecordBothHands && item->GetVoice() != m_voice))
            continue;
        item->MarkDeleted();
    }
}

// Per committed measure: low notes to the lower staff, items re-sorted.
void CTapeDeck::SplitCommittedStaves (int lastBar)
{
    for (int b = m_startBar; b <= lastBar; ++b)
        if (CTrkBar* trkBar = gScore->GetTrkBar (m_track, b))
        {
            CTrkBarServices (*trkBar).SplitStaves (m_track, gPrefs.m_quantizeIndex, m_splitPitch);
            trkBar->SortItems();
        }
}

// The recording's notation settings, then the drum path (notes of the
// committed measures made raw again and all eight voices notated, rests
// reduced) or one notation of the recorded staves and voice. The engine
// lays the measures it notates out again. False when it ran out of memory.
bool CTapeDeck::NotateTake (int lastBar)
{
    CScore& score = *gScore;
    if (lastBar < m_startBar)
        return true;
    InitNotationForRecording (&score);
    CTrack* track = score.GetTrack (m_track);
    const bool replay = gTapeDeckLinks.isReplayOn != nullptr && gTapeDeckLinks.isReplayOn();
    const bool drumPath = track != nullptr && track->m_trackType == DRUM_TRACK && replay && m_context.m_drumVoicePending != 0;
    CScoreTask* running = score.GetCurrentTask();
    const auto selectCommitted = [&]
    {
        CSelect& selection = CSelect::Of (score);
        selection.Reset();
        for (int b = m_startBar; b <= lastBar; ++b)
            selection.SelectTrkBar (m_track, CSelect::ALL_STAVES, b);
    };
    bool notated = true;
    if (drumPath)
    {
        selectCommitted();
        {
            CNoteToRawTask toRaw;
            toRaw.CommandTask (&score, "", CNoteToRawTask::CMD_NOTES_TO_RAW, 0);
            toRaw.DoIt();
        }
        for (int voice = 0; voice < CTrack::NUM_VOICES && notated; ++voice)
            notated = NotateBars (m_track, m_startBar, lastBar, 0, 0, voice) == CNotationEngine::NOTATE_OK;
        selectCommitted();
        {
            CNotateAsTask reduce;
            reduce.CommandTask (&score, "", CNotateAsTask::CMD_REDUCED_RESTS, 0);
            reduce.DoIt();
        }
    }
    else
    {
        const int firstStaff = gRecordBothHands ? 0 : m_staff;
        const int lastStaff = gRecordBothHands && track != nullptr ? std::max (0, track->GetNumStaves() - 1) : m_staff;
        notated = NotateBars (m_track, m_startBar, lastBar, firstStaff, lastStaff, m_voice) == CNotationEngine::NOTATE_OK;
    }
    score.SetCurrentTask (running);
    return notated;
}

// Every live item of the committed track-bars loses its transient mark.
void CTapeDeck::ClearCommittedMarks (int lastBar)
{
    for (int b = m_startBar; b <= lastBar; ++b)
    {
        CTrkBar* trkBar = gScore->GetTrkBar (m_track, b);
        CBarItem* item = nullptr;
        while (trkBar != nullptr && trkBar->GetNextItem (item, TItemSV {}))
            item->SetMarked (false);
    }
}

// The snapshot swapped back and the task dropped: the score and the undo
// list are as they were before the recording.
void CTapeDeck::TakeBackRecording()
{
    if (m_pUndoTask == nullptr || gScore == nullptr)
        return;
    m_pUndoTask->SwapUndoState();
    gScore->DropLastTask();
    m_pUndoTask = nullptr;
}

// The current track's measure, clock and the clock's horizontal position.
void CTapeDeck::MoveCursor (int measure, int clock)
{
    gScore->SetCurClock (measure, clock);
}

// The recorded track's measures from the recording's start through the
// cursor's measure that lie in the deck's range, while recording.
bool IsTrkBarBeingRecorded (int track, int measure)
{
    if (gPlayState != 2 || gTapeDeck == nullptr || gScore == nullptr || track != gTapeDeck->m_track)
        return false;
    return measure >= gRecordStartBar && measure <= gScore->GetContext().m_measure && gTapeDeck->IsInRange (measure);
}

// To the deck when there is one.
void HandleDeckCommand (int command)
{
    if (gTapeDeck != nullptr)
        gTapeDeck->HandleTransportCommand (command);
}

// See the header.
void ResetTapeDeckState()
{
    gRecordStartBar = 0;
    gRangeFromSelection = false;
    gPlayIgnoresSelection = false;
    gTapeDeckLinks = {};
}
