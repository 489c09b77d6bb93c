#include "audio/CScorePlayer.h"

#include "audio/CGraceTiming.h"
#include "audio/CMidi.h"
#include "audio/CScorePlayerItems.h"
#include "audio/CScorePlayerOutput.h"
#include "audio/CScorePlayerWalk.h"
#include "audio/RecordFilter.h"
#include "model/items/CBarItem.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/items/TPlaybackRequest.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TTempoMap.h"
#include "notation/CRawNote.h"

#include <algorithm>

CScorePlayer gScorePlayer;

// The larger of the two, so a bar longer than its meter (an overfull one)
// keeps its whole length.
int CScorePlayer::PlayedBarLength (const CBar& bar)
{
    return std::max (static_cast<int> (bar.m_meter.m_barClocks), static_cast<int> (bar.m_actualLength));
}
// The pool made once; nothing is allocated while playing.
CScorePlayer::CScorePlayer()
    : m_pool (POOL_SIZE)
{
    InitEventList();
}

// Every record in the pool, the list empty and the cursor at the head.
void CScorePlayer::InitEventList()
{
    const juce::SpinLock::ScopedLockType lock (m_listLock);
    m_free = nullptr;
    for (auto it = m_pool.rbegin(); it != m_pool.rend(); ++it)
    {
        it->next = m_free;
        m_free = &*it;
    }
    m_head = TPlayEvent {};
    m_cursor = &m_head;
    m_eventCount = 0;
    lyricTexts.clear();
    m_controllerRamps.Clear();
}

// Linked in after every event of an equal or earlier tick, so that events
// of one tick keep their packing order.
TPlayEvent* CScorePlayer::AddEvent (int tick)
{
    const juce::SpinLock::ScopedLockType lock (m_listLock);
    if (m_free == nullptr)
        return nullptr;
    TPlayEvent* event = m_free;
    m_free = event->next;
    *event = TPlayEvent {};
    event->tick = tick;
    TPlayEvent* before = &m_head;
    while (before->next != nullptr && before->next->tick <= tick)
        before = before->next;
    event->next = before->next;
    before->next = event;
    m_eventCount = m_eventCount.load() + 1;
    return event;
}

// The cursor back before the first event.
void CScorePlayer::RewindEvents()
{
    const juce::SpinLock::ScopedLockType lock (m_listLock);
    m_cursor = &m_head;
}

// The event after the cursor, or null at the end.
TPlayEvent* CScorePlayer::CurrentEvent()
{
    const juce::SpinLock::ScopedLockType lock (m_listLock);
    return m_cursor->next;
}

// Steps past the current event.
TPlayEvent* CScorePlayer::NextEvent()
{
    const juce::SpinLock::ScopedLockType lock (m_listLock);
    if (m_cursor->next != nullptr)
        m_cursor = m_cursor->next;
    return m_cursor->next;
}

// The current event unlinked and back in the pool.
void CScorePlayer::RemoveEvent()
{
    const juce::SpinLock::ScopedLockType lock (m_listLock);
    TPlayEvent* event = m_cursor->next;
    if (event == nullptr)
        return;
    m_cursor->next = event->next;
    event->next = m_free;
    m_free = event;
    m_eventCount = m_eventCount.load() - 1;
}

// Room for n more events below the pool's size.
bool CScorePlayer::HasRoom (int n) const
{
    return m_eventCount.load() + n < POOL_SIZE;
}

// (bar, tick) at the write index, and the entry after it preset to the next
// bar's start so that the position stays defined until it is written.
void CScorePlayer::PushBarStart (int bar, int tick)
{
    const int index = ringIndex.load();
    m_ring[static_cast<size_t> (index)].bar = bar;
    m_ring[static_cast<size_t> (index)].tick = tick;
    const int nextIndex = (index + 1) % RING_SIZE;
    m_ring[static_cast<size_t> (nextIndex)].bar = bar + 1;
    m_ring[static_cast<size_t> (nextIndex)].tick = tick + barLength.load();
    ringIndex = nextIndex;
}

// The ring entry whose span holds now; past every entry, the last bar.
TBarPosition CScorePlayer::GetPlayPosition() const
{
    const int current = now.load();
    int largestBar = 0, largestTick = 0;
    for (int i = 0; i < RING_SIZE; ++i)
    {
        const int tick = m_ring[static_cast<size_t> (i)].tick.load();
        const int nextTick = m_ring[static_cast<size_t> ((i + 1) % RING_SIZE)].tick.load();
        const int bar = m_ring[static_cast<size_t> (i)].bar.load();
        if (tick <= current && current < nextTick)
            return { bar, current - tick };
        largestBar = std::max (largestBar, bar);
        largestTick = std::max (largestTick, tick);
    }
    return { largestBar, current - largestTick };
}

// Prepares a run: the main score, the song position, the start tempo, the
// tracks' states, an empty event list, the set-up and the first bar.
void CScorePlayer::StartAt (CScore* playScore, const TPlayerRange& playRange, int startBar, int startTick, int leadIn,
                            bool chase, bool sendSetup)
{
    score = playScore != nullptr ? playScore->GetMainScore() : nullptr;
    if (score == nullptr)
        return;
    const bool startGiven = startBar != 0;
    if (startBar < 0)
        startBar = score->m_context.m_measure;
    startBar = std::clamp (startBar, 0, std::max (0, score->GetNumBars() - 1));
    CBar* bar = score->GetBar (startBar);
    if (bar == nullptr)
        return;

    const int inBar = std::max (0, startTick) / 120 * 120;
    const int absoluteStart = (bar->m_scoreTime + inBar) / 120 * 120;
    clockCount = absoluteStart;
    gMidi->SendSongPosition (gSyncPort, 0, absoluteStart / 120);

    codaArmed = 0;
    fineArmed = 0;
    ended = false;
    tempoDotted = false;
    bendPending = false;
    tempoUnit = 3;
    range = playRange;
    playBar = startBar;
    runStartBar = startBar;
    m_barPlayCounts.assign (static_cast<size_t> (std::max (0, score->GetNumBars())), 0);
    // Every run begins with the jumps unplayed: a run that ended between an
    // ending and its repeat, or a walk of the bars before it (the MIDI
    // file's conductor track), would otherwise leave a pass counter that
    // sends this run past its first ending. Chase counts from here.
    score->ResetJumps();
    tickInBar = inBar;
    recordStaff = recordAllStaves ? -1 : score->m_context.m_staff;
    now = inBar - leadIn;
    pauseMs = 0;
    ticksPlayed = inBar;

    tempoDotted = bar->m_tempoNoteDot != 0;
    tempoUnit = bar->m_tempoNoteHead;
    const int startTempo = TempoToQuarterBpm (bar->m_tempo, bar->m_tempoNoteHead, tempoDotted);
    gMidi->SetTempo (startTempo, bar->m_meter.m_topNum, bar->m_meter.m_botNum);
    barLength = PlayedBarLength (*bar);

    for (auto& state : m_tracks)
        state = TTrackPlayState {};
    const int numTracks = std::min (score->GetNumTracks(), STATE_COUNT - 1);
    for (int t = 0; t < numTracks; ++t)
    {
        CTrack* track = score->GetTrack (t);
        TTrackPlayState& state = m_tracks[static_cast<size_t> (t)];
        state.index = static_cast<std::uint8_t> (t);
        state.track = track;
        state.voiceCount = track->m_numVoices;
        state.packs = track->m_trackType != CTrack::TYPE_TABLATURE;
        state.sounds = (track->m_flags & CTrack::PLAY) != 0 && state.packs;
        state.recordArmed = (track->m_flags & CTrack::RECORD_ARMED) != 0;
        std::copy (std::begin (HARP_STRINGS), std::end (HARP_STRINGS), state.harpStrings.begin());
        for (int v = 0; v < 8; ++v)
        {
            const TTrackVoice& voice = track->m_voices[v];
            state.channelByStaff[static_cast<size_t> (v)] = track->m_channels[v];
            state.deviceId[static_cast<size_t> (v)] = track->m_voices[0].deviceId;
            state.deviceIndex[static_cast<size_t> (v)] = track->GetVoiceLibrary (v);
            state.defaultChannel[static_cast<size_t> (v)] = voice.channel & 15;
            state.channel[static_cast<size_t> (v)] = voice.channel & 15;
            state.port[static_cast<size_t> (v)] = voice.deviceId;
            // A voice's port field is the bus of its device (a plug-in's MIDI input).
            state.bus[static_cast<size_t> (v)] = std::clamp (voice.port, 0, 255);
            state.patch[static_cast<size_t> (v)] = voice.patchId;
            state.voicePlays[static_cast<size_t> (v)] = voice.playFlag;
            int offset = voice.pitch;
            if ((track->m_flags & CTrack::TRANSPOSED) != 0 && track->m_trackType != CTrack::TYPE_DRUM
                && track->m_trackType != CTrack::TYPE_TABLATURE)
                offset -= track->m_transposeSteps;
            state.pitchOffset[static_cast<size_t> (v)] = offset;
            state.switchOff[static_cast<size_t> (v)] = track->GetSustainController (v);
        }
    }

    InitEventList();
    if (sendSetup)
        CScorePlayerOutput (*this).SendInitialSetup (range.firstTrack, range.lastTrack);
    if (chase && (startGiven || inBar != 0))
        CScorePlayerWalk (*this).Chase (false);

    endPacked = false;
    packBar = startBar;
    packBarStart = 0;
    packTrack = 0;
    resume.fill (0);
    ringIndex = 0;
    PushBarStart (startBar, 0);
    packing = false;
    barsAhead = 0;
    missedMarker = -2;
    m_repeatResume.fill ({});
    m_repeatDepth = 0;
    m_pendingRollCount = 0;
    if (sendSetup)
        Pack (1920);
    gMidi->SendRealtime (gSyncPort, 0, absoluteStart == 0 ? 0xFA : 0xFB);
}

// The run forgotten: every track silenced with its channels reset.
void CScorePlayer::Reset()
{
    running = false;
    SilenceTracks (-1, false);
    CScorePlayerWalk (*this).Chase (true);
    InitEventList();
    if (score != nullptr)
        score->LinkBarItems();
}

// One tick of the audio thread; CScorePlayerOutput sends.
void CScorePlayer::PlayDueEvents() { CScorePlayerOutput (*this).PlayDueEvents(); }

// Notes off and switches back on the outputs; CScorePlayerOutput sends them.
void CScorePlayer::SilenceTracks (int track, bool keepChannels)
{
    CScorePlayerOutput (*this).SilenceTracks (track, keepChannels);
}

// One bar of the walk in playing order; CScorePlayerWalk collects it.
void CScorePlayer::Pack (int ticks) { CScorePlayerWalk (*this).Pack (ticks); }

// The next step of the playing order; CScorePlayerWalk decides it.
int CScorePlayer::GetNextBar (int bar) { return CScorePlayerWalk (*this).GetNextBar (bar); }

// A pause of a mark or record; CScorePlayerItems adds it.
void CScorePlayer::AddPause (int tick, int value) { CScorePlayerItems (*this).AddPause (tick, value); }

// A channel change of an item's record; CScorePlayerItems makes it.
void CScorePlayer::SwitchChannel (TTrackPlayState& state, int n, int voice, bool allVoices)
{
    CScorePlayerItems (*this).SwitchChannel (state, n, voice, allVoices);
}

// Zero for a bar not packed yet, or outside the score.
int CScorePlayer::GetBarPlayCount (int bar) const
{
    return bar >= 0 && bar < static_cast<int> (m_barPlayCounts.size()) ? m_barPlayCounts[static_cast<size_t> (bar)] : 0;
}

// Item events leave the last records to the bar markers.
TPlayEvent* CScorePlayer::AddItemEvent (int tick)
{
    if (! HasRoom (MARKER_RESERVE))
        return nullptr;
    return AddEvent (tick);
}

// Filled with the voice's output and the track being packed.
TPlayEvent* CScorePlayer::AddVoiceEvent (int tick, int kind, int voice, int channel)
{
    TPlayEvent* event = AddItemEvent (tick);
    if (event == nullptr)
        return nullptr;
    const TTrackPlayState& state = m_tracks[static_cast<size_t> (packTrack)];
    const auto sv = static_cast<size_t> (std::clamp (voice, 0, 7));
    event->kind = static_cast<std::uint8_t> (kind);
    event->track = static_cast<std::uint8_t> (packTrack);
    event->voice = static_cast<std::uint8_t> (sv);
    event->port = state.port[sv];
    event->bus = state.bus[sv];
    event->channel = static_cast<std::uint8_t> (channel & 15);
    return event;
}

// The control change as AddControlEvent makes it.
bool CScorePlayer::AddControlChange (int tick, int voice, int channel, int controller, int value)
{
    return AddControlEvent (tick, voice, channel, controller, value) != nullptr;
}

// A short message of status 0xB0 on the voice's output; a controller ramp's
// steps are made here too and marked afterwards.
TPlayEvent* CScorePlayer::AddControlEvent (int tick, int voice, int channel, int controller, int value)
{
    TPlayEvent* event = AddVoiceEvent (tick, TPlayEvent::SHORT_MESSAGE, voice, channel);
    if (event == nullptr)
        return nullptr;
    event->d1 = 0xB0;
    event->d2 = static_cast<std::uint8_t> (controller & 0x7F);
    event->d3 = static_cast<std::uint8_t> (std::clamp (value, 0, 127));
    return event;
}

// The steps stay in the list as events of no kind, which the player passes
// over: an event the audio thread may be looking at is never unlinked here.
// Steps already due are left alone; the ramp's record no longer counts the
// ones cut as reached.
void CScorePlayer::CutRampSteps (std::int32_t ramp, int fromTick)
{
    m_controllerRamps.CutSteps (ramp, fromTick);
    const juce::SpinLock::ScopedLockType lock (m_listLock);
    const int due = now.load();
    for (TPlayEvent* event = m_head.next; event != nullptr; event = event->next)
        if (event->kind == TPlayEvent::SHORT_MESSAGE && event->aux == ramp && event->tick >= fromTick && event->tick > due)
            event->kind = 0;
}

// An accent's first value sounds only on its own slot; its second goes on.
int CScorePlayer::DynamicLevel (const TPlayRamp& dynamic, int bar, int slot)
{
    if (dynamic.mode != ACCENT_LEVEL || (bar == dynamic.startBar && slot == dynamic.startSlot))
        return dynamic.values[0];
    return dynamic.values[1];
}

// Seven values spread evenly over the span: the one at the position, or
// between two of them in proportion (64-bit arithmetic).
int CScorePlayer::RampValue (const TPlayRamp& ramp, int bar, int position)
{
    if (ramp.startBar == -1)
        return -1;
    const std::int64_t s = static_cast<std::int64_t> (ramp.startBar) * 1024 + ramp.startSlot;
    const std::int64_t e = static_cast<std::int64_t> (ramp.endBar) * 1024 + ramp.endSlot;
    const std::int64_t segment = (e - s + 1) / 7;
    if (segment <= 0)
        return 0;
    const std::int64_t p = std::clamp (static_cast<std::int64_t> (bar) * 1024 + position, s, std::max (s, e));
    const std::int64_t k = (p - s) / segment;
    if (k > 5)
        return ramp.values[6];
    const std::int64_t from = ramp.values[static_cast<size_t> (k)];
    const std::int64_t to = ramp.values[static_cast<size_t> (k + 1)];
    return static_cast<int> (from + ((p - s - k * segment) * (to - from) + segment / 2 - 1) / segment);
}

// Override, dynamic, hairpin, then the articulation value by its mode
// (add, set, percent), clamped to 1..127.
int CScorePlayer::NoteVelocity (const TTrackPlayState& state, int bar, int slot, int voice, int clock, int velocity,
                                int mode, int value)
{
    const auto sv = static_cast<size_t> (std::clamp (voice, 0, 7));
    const auto atOrAfter = [] (int b, int p, int startBar, int startPos) {
        return b > startBar || (b == startBar && p >= startPos);
    };
    const TPlayRamp& override = state.velocityOverride[sv];
    if (override.startBar != -1 && atOrAfter (bar, clock, override.startBar, override.startSlot)
        && atOrAfter (override.endBar, override.endSlot, bar, clock))
    {
        mode = override.mode;
        value = override.values[0];
    }
    const TPlayRamp& dynamic = state.dynamic[sv];
    if (dynamic.startBar != -1 && (dynamic.voice == voice || dynamic.voice == -1)
        && atOrAfter (bar, slot, dynamic.startBar, dynamic.startSlot))
        if (const int level = DynamicLevel (dynamic, bar, slot); level >= 0)
            velocity = level;
    // An accent's own note keeps the accent, a hairpin beginning there or not.
    const bool accentNote = dynamic.startBar != -1 && dynamic.mode == ACCENT_LEVEL && bar == dynamic.startBar
                         && slot == dynamic.startSlot;
    const TPlayRamp& hairpin = state.hairpin[sv];
    if (! accentNote && hairpin.startBar != -1 && (hairpin.voice == voice || hairpin.voice == -1)
        && atOrAfter (bar, slot, hairpin.startBar, hairpin.startSlot))
        velocity = RampValue (hairpin, bar, slot);
    return std::clamp (ApplyMarkValue (velocity, mode, value), 1, 127);
}

// Add, set or percent (rounded); another mode, or a value of 0, leaves the
// velocity as it is. Not clamped.
int CScorePlayer::ApplyMarkValue (int velocity, int mode, int value)
{
    if (value == 0)
        return velocity;
    if (mode == 0)
        return velocity + value;
    if (mode == 1)
        return value;
    if (mode == 2)
        return (velocity * value + 49) / 100;
    return velocity;
}

// Voices that share a channel get the item's controller messages once.
bool CScorePlayer::ForEachItemChannel (const TTrackPlayState& state, bool all, int voice, int staff,
                                       const std::function<bool (int, int)>& fn)
{
    std::array<bool, 16> done {};
    for (int v = 0; v < 8; ++v)
    {
        if (! all && v != voice)
            continue;
        const int channel = ItemChannel (state, v, staff);
        if (done[static_cast<size_t> (channel)])
            continue;
        done[static_cast<size_t> (channel)] = true;
        if (! fn (v, channel))
            return false;
    }
    return true;
}

// The voice's current channel; 0 there takes the staff's channel when set.
int CScorePlayer::ItemChannel (const TTrackPlayState& state, int voice, int staff)
{
    const int channel = state.channel[static_cast<size_t> (std::clamp (voice, 0, 7))];
    const int byStaff = state.channelByStaff[static_cast<size_t> (std::clamp (staff, 0, 7))];
    if (channel == 0 && byStaff > 0)
        return byStaff - 1;
    return channel & 15;
}

// Only an armed track records; nothing arms one until recording takes
// over, so this answers false for every track until then.
bool CScorePlayer::IsRecordMuted (int bar, int clock, int staff) const
{
    const TTrackPlayState& state = m_tracks[static_cast<size_t> (std::clamp (packTrack, 0, STATE_COUNT - 1))];
    if (state.recordArmed == 0)
        return false;
    const auto before = [] (int b1, int c1, int b2, int c2) { return b1 < b2 || (b1 == b2 && c1 < c2); };
    if (before (bar, clock, range.startBar, range.startTick) || ! before (bar, clock, range.endBar, range.endTick))
        return false;
    return recordAllStaves || staff == recordStaff;
}

// Notes, rests and MIDI data of the old take are muted where the recording
// lies, when the recorder takes their kind and they are in the recorded
// voice (every voice while drum voices come from the drum map).
bool CScorePlayer::IsReplacedByRecording (const CBarItem& item) const
{
    if (score == nullptr || ! IsRecordMuted (packBar, item.m_clock, item.GetStaff()) || ! IsRecordedKindWanted (item))
        return false;
    const TScoreContext& context = score->m_context;
    return context.m_drumVoicePending != 0 || item.GetVoice() == context.m_voice;
}

// A spanning item is left out when a replacing recording mutes its start or its end.
bool CScorePlayer::IsSpanRecordMuted (const TPlaybackRequest& made, int staff) const
{
    return IsRecordMuted (packBar, made.startClock, staff) || IsRecordMuted (made.endBar, made.endClock, staff);
}

// Each voice's play flag again, and whether the track sounds.
void CScorePlayer::RefreshTrackPlayFlags()
{
    for (auto& state : m_tracks)
    {
        if (! state.packs || state.track == nullptr)
            continue;
        bool some = false;
        for (int v = 0; v < 8; ++v)
        {
            state.voicePlays[static_cast<size_t> (v)] = state.track->m_voices[v].playFlag;
            some = some || state.track->m_voices[v].playFlag != 0;
        }
        state.sounds = some;
    }
}

// Idle, no score, an empty list and a cleared ring.
void CScorePlayer::ResetAll()
{
    InitEventList();
    for (auto& state : m_tracks)
        state = TTrackPlayState {};
    for (auto& entry : m_ring)
    {
        entry.bar = 0;
        entry.tick = 0;
    }
    ended = false;
    endPacked = false;
    packing = false;
    tempoDotted = false;
    bendPending = false;
    codaArmed = fineArmed = 0;
    tempoUnit = 3;
    ringIndex = 0;
    running = false;
    chasing = false;
    score = nullptr;
    packBar = packBarStart = packTrack = 0;
    resume.fill (0);
    clockCount = 0;
    now = 0;
    ticksPlayed = 0;
    tempo = 12000;
    recordStaff = -1;
    playBar = 0;
    tickInBar = 0;
    barLength = 1920;
    barsAhead = 0;
    pauseMs = 0;
    range = TPlayerRange {};
    drumPitches.clear();
    loopPlayback = false;
    rangeOff = false;
    missedMarker = -2;
    missedMarkerTick = 0;
    recordAllStaves = true;
    runStartBar = 0;
    m_barPlayCounts.clear();
    m_repeatResume.fill ({});
    m_repeatDepth = 0;
    m_pendingRollCount = 0;
}

// The one interpreter as a new program has it.
void ResetScorePlayer()
{
    gScorePlayer.ResetAll();
}

// The most negative start among the items at the start of the tracks'
// first track-bars, of every staff and voice: notes played before beat one
// in a second voice need their time as much as the first voice's. Grace
// notes sound on their main note's beat and need none.
int PlayLeadIn (CScore& score)
{
    int earliest = 0;
    for (int t = 0; t < score.GetNumTracks(); ++t)
    {
        CTrkBar* trkBar = score.GetTrkBar (t, 0);
        CBarItem* item = nullptr;
        while (trkBar != nullptr && trkBar->GetNextItem (item, TItemSV { -1, -1 }))
        {
            if (item->m_clock != 0)
                continue;
            earliest = std::min (earliest, item->GetOffsetClock());
            if (item->m_type == NOTE_OBJ || item->m_type == RAWNOTE_OBJ)
            {
                const auto& note = static_cast<const CRawNote&> (*item);
                // A grace with its main note after it sounds on that note's beat.
                if (note.IsGrace() && CGraceTiming (*trkBar).ForGrace (note).found)
                    continue;
                for (int j = 0; j < note.m_numParts; ++j)
                    earliest = std::min (earliest, static_cast<int> (note.GetPart (j)->m_offsetTime));
            }
        }
    }
    return -earliest;
}
