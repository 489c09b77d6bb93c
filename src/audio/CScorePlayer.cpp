#include "audio/CScorePlayer.h"
#include "audio/CEndingGroup.h"

#include "audio/CMidi.h"
#include "audio/CMidiFileWriter.h"
#include "audio/Metronome.h"
#include "audio/PlaybackLinks.h"
#include "audio/RecordFilter.h"
#include "devices/DeviceLookups.h"
#include "items/CDynamic.h"
#include "items/CExpression.h"
#include "items/CHarpPed.h"
#include "items/CLyric.h"
#include "items/COttava.h"
#include "items/CPedal.h"
#include "items/CHairpin.h"
#include "items/CBend.h"
#include "items/CData.h"
#include "items/CGlissando.h"
#include "items/CGraphic.h"
#include "items/CGuitarFrame.h"
#include "items/CSlur.h"
#include "items/CSymbol.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/TPlaybackRequest.h"
#include "notation/CTrkBarKeys.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "model/items/CBarItem.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "notation/CBeam.h"
#include "notation/CKeySig.h"
#include "notation/CRawNote.h"
#include "notation/TNoteMark.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TTempoMap.h"

#include <algorithm>
#include <cstring>

CScorePlayer gScorePlayer;

// Whether a playback record asks for anything beyond its offsets.
static bool RecordSetsAnything (const TPlayback& record)
{
    return record.m_flags != 0 || record.m_channel > 0 || record.m_keySwitch[0] > 0 || record.m_ctrlNum[0] > 0
        || record.m_prgSwitch[0] > 0;
}

namespace
{
    constexpr std::uint8_t kHarpStrings[7] = { 2, 0, 11, 4, 5, 7, 9 };

    // A bar's length for the position: the larger of its nominal and actual length.
    int PlayedBarLength (const CBar& bar)
    {
        return std::max (static_cast<int> (bar.m_meter.m_barClocks), static_cast<int> (bar.m_actualLength));
    }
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
        std::copy (std::begin (kHarpStrings), std::end (kHarpStrings), state.harpStrings.begin());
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
        SendInitialSetup (range.firstTrack, range.lastTrack);
    if (chase && (startGiven || inBar != 0))
        Chase (false);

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
    Chase (true);
    InitEventList();
    if (score != nullptr)
        score->LinkBarItems();
}

// Zero for a bar not packed yet, or outside the score.
int CScorePlayer::GetBarPlayCount (int bar) const
{
    return bar >= 0 && bar < static_cast<int> (m_barPlayCounts.size()) ? m_barPlayCounts[static_cast<size_t> (bar)] : 0;
}

// One tick: the MIDI clock, the due events, then the position moves on. A
// refused send returns without moving, so the next tick retries the same
// events; the clock is counted only once the events went out.
void CScorePlayer::PlayDueEvents()
{
    running = true;
    if (ended.load())
    {
        if (tickInBar.load() == barLength.load())
        {
            playBar = playBar.load() + 1;
            tickInBar = 0;
            PushBarStart (playBar.load(), now.load());
        }
        now = now.load() + 1;
        tickInBar = tickInBar.load() + 1;
        ticksPlayed = ticksPlayed.load() + 1;
        return;
    }
    if (! PlayEventsOfTick())
        return;
    if (clockCount.load() % 20 == 0)
        gMidi->SendMidiClock (gSyncPort, 0);
    clockCount = clockCount.load() + 1;
    now = now.load() + 1;
    tickInBar = tickInBar.load() + 1;
    ticksPlayed = ticksPlayed.load() + 1;
}

// Each due event by its kind; notes stay in the list until they end.
bool CScorePlayer::PlayEventsOfTick()
{
    const int tickNow = now.load();
    RewindEvents();
    while (TPlayEvent* event = CurrentEvent())
    {
        if (event->tick > tickNow)
            break;
        TTrackPlayState& state = m_tracks[event->track];
        const int channel = event->channel & 15;
        bool keep = false;
        switch (event->kind)
        {
            case TPlayEvent::NOTE:
            case TPlayEvent::SWITCH_NOTE:
            {
                const bool muted = ! state.sounds || ! state.voicePlays[event->voice & 7];
                const bool switchNote = event->kind == TPlayEvent::SWITCH_NOTE;
                if ((tickNow < event->value || switchNote) && (! event->sounding || ! muted))
                {
                    if (! muted && ! event->sounding)
                    {
                        if (switchNote)
                        {
                            event->kind = TPlayEvent::NOTE;
                            TSwitchRecord& held = state.channelKeySwitch[static_cast<size_t> (channel)];
                            if (event->d3 == 0)
                                held.onValue = 0;
                            else if (held.IsActive() && held.onValue == event->d1 && held.port == event->port
                                     && held.bus == event->bus && held.channel == channel)
                            {
                                RemoveEvent();
                                continue;
                            }
                            else
                            {
                                held = TSwitchRecord {};
                                held.port = event->port;
                                held.bus = event->bus;
                                held.channel = static_cast<std::uint8_t> (channel);
                                held.onValue = event->d1;
                                held.offValue = event->d3;
                            }
                        }
                        if (! SendEventShort (*event, 0x90 | channel, event->d1, event->d2))
                            return false;
                        event->sounding = 1;
                    }
                    keep = true;
                }
                else
                {
                    if (event->sounding && event->d3 != 0)
                    {
                        if (! SendEventShort (*event, 0x80 | channel, event->d1, event->d3))
                            return false;
                    }
                    event->sounding = 0;
                    keep = tickNow < event->value;
                }
                break;
            }
            case TPlayEvent::SHORT_MESSAGE:
                if (state.sounds && ! SendEventShort (*event, (event->d1 & 0xF0) | channel, event->d2, event->d3))
                    return false;
                break;
            case TPlayEvent::PROGRAM:
                if (state.sounds && ! gMidi->SendPackedPatch (event->port, event->bus, channel, event->value))
                    return false;
                break;
            case TPlayEvent::KEY_SIGNATURE:
                if (state.sounds)
                    gMidi->KeySignature (0, 0, static_cast<std::int8_t> (event->d1));
                break;
            case TPlayEvent::LYRIC:
                if (state.sounds && event->value >= 0 && event->value < static_cast<int> (lyricTexts.size()))
                    gMidi->Lyric (lyricTexts[static_cast<size_t> (event->value)], event->d1 != 0, event->d2 != 0);
                break;
            case TPlayEvent::TEMPO:
                if (! gMidi->SetTempo (event->value, event->d2, event->d3))
                    return false;
                break;
            case TPlayEvent::OUTPUT_SWITCH:
                state.secondOutput[event->voice & 7] = event->sounding;
                break;
            case TPlayEvent::PAUSE:
                pauseMs = event->value;
                break;
            case TPlayEvent::BAR_MARKER:
                barsAhead = std::max (0, barsAhead.load() - 1);
                if (event->value == -1)
                {
                    ended = true;
                    tickInBar = 0;
                    playBar = score != nullptr ? score->GetNumBars() : playBar.load() + 1;
                    PushBarStart (playBar.load(), tickNow);
                }
                else if (CBar* bar = score != nullptr ? score->GetBar (event->value) : nullptr)
                {
                    playBar = event->value;
                    const int nominal = bar->m_meter.m_barClocks;
                    const int pickup = bar->IsPickup() && bar->m_actualLength < nominal ? nominal - bar->m_actualLength : 0;
                    tickInBar = pickup;
                    barLength = PlayedBarLength (*bar);
                    now = now.load() + pickup;
                    SetMetronome (nominal, bar->m_meter.m_beatClocks, pickup);
                }
                break;
            default:
                break;
        }
        if (keep)
            NextEvent();
        else
            RemoveEvent();
    }
    return true;
}

// Status and data bytes of an event as one message, sent on.
bool CScorePlayer::SendEventShort (const TPlayEvent& event, int status, int data1, int data2)
{
    const auto b0 = static_cast<juce::uint8> (status);
    const int high = status & 0xF0;
    if (high == 0xC0 || high == 0xD0)
        return SendEvent (event, juce::MidiMessage (b0, static_cast<juce::uint8> (data1 & 0x7F), 0.0));
    return SendEvent (event, juce::MidiMessage (b0, static_cast<juce::uint8> (data1 & 0x7F),
                                                static_cast<juce::uint8> (data2 & 0x7F), 0.0));
}

// To the event's port and bus, the meter told, and to the voice's second
// output (the next voice's port and default channel) when it is switched on.
bool CScorePlayer::SendEvent (const TPlayEvent& event, const juce::MidiMessage& message)
{
    if (! gMidi->SendMessage (event.port, event.bus, message))
        return false;
    if (message.isNoteOn())
        SetMidiMeterLevel (event.track, message.getVelocity());
    else if (message.isNoteOff())
        SetMidiMeterLevel (event.track, 0);

    const TTrackPlayState& state = m_tracks[event.track];
    const int voice = event.voice & 7;
    if (! state.secondOutput[static_cast<size_t> (voice)] || voice > 6)
        return true;
    juce::MidiMessage copy (message);
    const int next = voice + 1;
    if (copy.getRawDataSize() > 0 && copy.getRawData()[0] < 0xF0)
        copy.setChannel ((state.defaultChannel[static_cast<size_t> (next)] & 15) + 1);
    return gMidi->SendMessage (state.port[static_cast<size_t> (next)], state.bus[static_cast<size_t> (next)], copy);
}

// Ends the sounding notes, takes back every switch in force and (unless
// keepChannels) resets each channel used, once per device and channel.
void CScorePlayer::SilenceTracks (int track, bool keepChannels)
{
    RewindEvents();
    while (TPlayEvent* event = CurrentEvent())
    {
        if (event->kind == TPlayEvent::NOTE && event->sounding && (track < 0 || event->track == track))
        {
            event->sounding = 0;
            SendEventShort (*event, 0x80 | (event->channel & 15), event->d1, 0);
        }
        NextEvent();
    }

    const int numTracks = score != nullptr ? std::min (score->GetNumTracks(), STATE_COUNT - 1) : 0;
    const int first = track < 0 ? 0 : track;
    const int last = track < 0 ? numTracks - 1 : std::min (track, numTracks - 1);
    for (int t = first; t <= last; ++t)
    {
        TTrackPlayState& state = m_tracks[static_cast<size_t> (t)];
        for (int c = 0; c < 16; ++c)
        {
            TSwitchRecord& key = state.channelKeySwitch[static_cast<size_t> (c)];
            if (key.IsActive())
                gMidi->SendShortMessage (key.port, key.bus, 0x80 | c, key.offValue, 0);
            TSwitchRecord& control = state.channelControlSwitch[static_cast<size_t> (c)];
            if (control.IsActive())
                gMidi->SendShortMessage (control.port, control.bus, 0xB0 | c, control.onValue, control.offValue);
            TSwitchRecord& program = state.channelProgramSwitch[static_cast<size_t> (c)];
            if (program.IsActive())
                gMidi->SendShortMessage (program.port, program.bus, 0xC0 | c, program.offValue, 0);
        }

        std::array<bool, 16> channelDone {};
        std::vector<std::pair<int, int>> resetDone;
        resetDone.reserve (8);
        for (int v = 0; v < 8; ++v)
        {
            const auto sv = static_cast<size_t> (v);
            const int channel = state.defaultChannel[sv] & 15;
            if (channelDone[static_cast<size_t> (channel)])
                continue;
            channelDone[static_cast<size_t> (channel)] = true;
            for (int c = 0; c < 16; ++c)
            {
                TSwitchRecord& key = state.channelKeySwitch[static_cast<size_t> (c)];
                if (key.IsActive())
                {
                    gMidi->SendShortMessage (key.port, key.bus, 0x90 | c, key.offValue, 1);
                    gMidi->SendShortMessage (key.port, key.bus, 0x80 | c, key.offValue, 1);
                }
            }
            const TSwitchRecord& latchedKey = state.latchedKeySwitch[sv];
            if (latchedKey.IsActive())
            {
                gMidi->SendShortMessage (latchedKey.port, latchedKey.bus, 0x90 | latchedKey.channel, latchedKey.offValue, 1);
                gMidi->SendShortMessage (latchedKey.port, latchedKey.bus, 0x80 | latchedKey.channel, latchedKey.offValue, 1);
            }
            const TSwitchRecord& latchedProgram = state.latchedProgramSwitch[sv];
            if (latchedProgram.IsActive())
                gMidi->SendShortMessage (latchedKey.port, latchedKey.bus, 0xC0 | latchedProgram.channel,
                                         latchedProgram.offValue, 0);
            if (! keepChannels)
            {
                const std::pair<int, int> pair { state.deviceId[sv], channel };
                if (std::find (resetDone.begin(), resetDone.end(), pair) == resetDone.end())
                {
                    resetDone.push_back (pair);
                    gMidi->ResetChannel (state.port[sv], state.bus[sv], state.deviceIndex[sv], channel);
                }
            }
        }
        for (int c = 0; c < 16; ++c)
        {
            state.channelKeySwitch[static_cast<size_t> (c)].onValue = 0;
            state.channelControlSwitch[static_cast<size_t> (c)].onValue = 0;
            state.channelProgramSwitch[static_cast<size_t> (c)].onValue = 0;
        }
        for (int v = 0; v < 8; ++v)
        {
            state.latchedKeySwitch[static_cast<size_t> (v)].onValue = 0;
            state.latchedProgramSwitch[static_cast<size_t> (v)].onValue = 0;
            state.latchedControlSwitch[static_cast<size_t> (v)].onValue = 0;
        }
    }
}

// One bar a call: the rest of packBar for every track, then the bar closed
// with its marker and the next bar chosen. A marker that found no record is
// added before anything else on the next call.
void CScorePlayer::Pack (int)
{
    if (score == nullptr || endPacked.load() || barsAhead.load() >= 2 || packing.exchange (true))
        return;
    if (missedMarker != -2)
    {
        if (! AddBarMarker (missedMarkerTick, missedMarker))
        {
            packing = false;
            return;
        }
        missedMarker = -2;
        if (endPacked.load())
        {
            packing = false;
            return;
        }
    }

    CBar* bar = score->GetBar (packBar);
    if (bar == nullptr)
    {
        AddBarMarker (packBarStart, -1);
        packing = false;
        return;
    }
    const int numTracks = std::min (score->GetNumTracks(), STATE_COUNT - 1);
    for (packTrack = 0; packTrack < std::max (numTracks, 1); ++packTrack)
        if (! PackTrackBar())
        {
            packing = false;
            return;
        }

    resume.fill (0);
    const int packed = packBar;
    if (packed >= 0 && packed < static_cast<int> (m_barPlayCounts.size()))
        ++m_barPlayCounts[static_cast<size_t> (packed)];
    barsAhead = barsAhead.load() + 1;
    packTrack = 0;
    packBarStart += PlayedBarLength (*bar);
    const int next = GetNextBar (packed);
    if (next >= 0)
    {
        packBar = next;
        if (AddBarMarker (packBarStart, next))
            PushBarStart (next, packBarStart);
    }
    else
    {
        AddBarMarker (packBarStart, -1);
        endPacked = true;
    }
    packing = false;
}

// The marker takes any free record, the reserved ones included; without one
// it waits for the next call.
bool CScorePlayer::AddBarMarker (int tick, int bar)
{
    TPlayEvent* marker = AddEvent (tick);
    if (marker == nullptr)
    {
        missedMarker = bar;
        missedMarkerTick = tick;
        return false;
    }
    marker->kind = TPlayEvent::BAR_MARKER;
    marker->value = bar;
    if (bar == -1)
        endPacked = true;
    return true;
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

// Controller and value kept within 0-127.
bool CScorePlayer::AddControlChange (int tick, int voice, int channel, int controller, int value)
{
    TPlayEvent* event = AddVoiceEvent (tick, TPlayEvent::SHORT_MESSAGE, voice, channel);
    if (event == nullptr)
        return false;
    event->d1 = 0xB0;
    event->d2 = static_cast<std::uint8_t> (controller & 0x7F);
    event->d3 = static_cast<std::uint8_t> (std::clamp (value, 0, 127));
    return true;
}

// The items of packBar for packTrack, from where the last call stopped.
// Item packers join the dispatch as their item classes land; until then
// the bar's items give no events.
bool CScorePlayer::PackTrackBar()
{
    CBar* bar = score != nullptr ? score->GetBar (packBar) : nullptr;
    if (bar == nullptr || packTrack >= STATE_COUNT - 1)
        return true;
    if (resume[static_cast<size_t> (packTrack)] == -1)
        return true;
    TTrackPlayState& state = m_tracks[static_cast<size_t> (packTrack)];
    if (packTrack == 0 && resume[STATE_COUNT - 1] != -1 && bar->GetItems() != nullptr)
    {
        int counted = 0;
        CBarItem* cursor = nullptr;
        while (bar->FindItemAt (cursor, ANY_ITEM_TYPE))
        {
            if (cursor->IsDeleted())
                continue;
            if (counted++ < resume[STATE_COUNT - 1])
                continue;
            if (cursor->IsMuted())
                continue;
            if ((cursor->m_type == TEMPO_OBJ && ! PackTempo (*cursor))
                || (cursor->m_type == EXPRESSION_OBJ && ! PackExpression (*cursor)))
            {
                resume[STATE_COUNT - 1] = counted - 1;
                return false;
            }
        }
        resume[STATE_COUNT - 1] = -1;
    }
    CTrkBar* trkBar = state.packs ? score->GetTrkBar (packTrack, packBar) : nullptr;
    CItemArray* items = trkBar != nullptr ? trkBar->GetItems() : nullptr;
    if (items != nullptr)
    {
        int position = std::max (0, resume[static_cast<size_t> (packTrack)]);
        CBarItem* item = position > 0 ? items->GetItemAt (position) : items->GetFirstRecord();
        for (; item != nullptr && item->m_type != EOB_OBJ; item = items->GetRecordAfter (item), ++position)
        {
            resume[static_cast<size_t> (packTrack)] = position;
            if (item->IsDeleted())
                continue;
            for (int v = 0; v < 8; ++v)
            {
                auto& until = state.switchUntil[static_cast<size_t> (v)];
                if (until != 0 && until <= packBarStart + item->m_clock)
                {
                    state.channel[static_cast<size_t> (v)] = state.defaultChannel[static_cast<size_t> (v)];
                    until = 0;
                }
            }
            if (item->IsMuted())
                continue;
            bool packed = true;
            switch (item->m_type)
            {
                case NOTE_OBJ:
                case RAWNOTE_OBJ: packed = PackNote (*item); break;
                case DYNAMIC_OBJ: packed = PackDynamic (*item); break;
                case HAIRPIN_OBJ: packed = PackHairpin (*item); break;
                case EXPRESSION_OBJ: packed = PackExpression (*item); break;
                case PEDAL_OBJ: PackPedal (*item); break;
                case OTTAVA_OBJ: packed = PackOttava (*item); break;
                case HARPPED_OBJ: PackHarpPedals (*item); break;
                case REST_OBJ: packed = PackRest (*item); break;
                case KEYSIG_OBJ: packed = PackKeySignature (*item); break;
                case LYRIC_OBJ: packed = PackLyric (*item); break;
                case GLISSANDO_OBJ: PackGlissando (*item); break;
                case SYMBOL_OBJ: packed = PackSymbol (*item); break;
                case SLUR_OBJ: PackSlur (*item); break;
                case BEND_OBJ: packed = PackBend (*item); break;
                case GUITARFRAME_OBJ: packed = PackGuitarFrame (*item); break;
                case GRAPHIC_OBJ:
                case GR_RECT_OBJ:
                case GR_RNDRECT_OBJ:
                case GR_OVAL_OBJ:
                case GR_LINE_OBJ:
                case GR_CURVE_OBJ:
                case GR_WEDGE_OBJ: PackGraphic (*item); break;
                case AFTERTOUCH_OBJ:
                case CONTROLLER_OBJ:
                case PATCHCHANGE_OBJ:
                case CHANNELPRESSURE_OBJ:
                case PITCHBEND_OBJ:
                case DATA_LAST_OBJ: packed = PackMidiData (*item); break;
                default: break;
            }
            if (! packed)
                return false;
        }
    }
    resume[static_cast<size_t> (packTrack)] = -1;
    return true;
}

// The range and its loop first; with repeats played in plain playback, the
// jump items of the bar just packed and then of the bar about to be played.
int CScorePlayer::GetNextBar (int barIndex)
{
    if (score == nullptr)
        return -1;
    const int numBars = score->GetNumBars();
    if (! rangeOff && barIndex >= range.endBar)
    {
        if (! loopPlayback)
            return -1;
        return range.startBar < 0 ? score->m_context.m_measure : range.startBar;
    }

    int candidate = barIndex + 1;
    // Repeats unfold while playing, and while a MIDI file is written.
    if (! score->m_settings.playRepeats || (gPlayState != 1 && gPlaybackMode != 1))
        return candidate < numBars ? candidate : -1;

    int current = barIndex;
    bool firstPass = true;
    for (int guard = 0; guard < 4 * numBars + 8; ++guard)
    {
        CBar* bar = score->GetBar (current);
        if (bar == nullptr)
            return -1;
        int jump = -1;
        bool decided = false;
        for (int n = 0; ! decided; ++n)
        {
            CBarItem* item = bar->GetJump (n);
            if (item == nullptr)
                break;
            const int kind = item->GetRecordByte (JumperField::KIND);
            const int passes = item->GetRecordByte (JumperField::NUM_PASSES);
            const int count = item->GetRecordByte (JumperField::PASS_COUNT);
            const int target = item->GetRecordInt16 (JumperField::TARGET_BAR);
            // A jump that leads to a coda or to fine is taken the first time
            // it is met and arms that ending; met again while armed, it
            // disarms and playback goes on.
            const auto armAndJump = [&] (auto& armed) {
                if (armed == 0)
                {
                    armed = 1;
                    jump = target;
                    decided = true;
                }
                else
                    armed = 0;
            };
            if (firstPass)
            {
                switch (kind)
                {
                    case CBar::JUMP_END_REPEAT:
                        if (count < passes)
                        {
                            item->SetRecordByte (JumperField::PASS_COUNT, count + 1);
                            jump = target;
                            decided = true;
                        }
                        else
                            item->SetRecordByte (JumperField::PASS_COUNT, 0);
                        break;
                    case 3: case 5:
                        armAndJump (codaArmed);
                        break;
                    case 4: case 6:
                        armAndJump (fineArmed);
                        break;
                    case 7:
                        if (fineArmed != 0)
                        {
                            fineArmed = 0;
                            return -1;
                        }
                        break;
                    case 2:
                        if (codaArmed != 0)
                        {
                            codaArmed = 0;
                            jump = target;
                            decided = true;
                        }
                        break;
                    default:
                        break;
                }
                continue;
            }
            if (kind != CBar::JUMP_ENDING_1 && kind != CBar::JUMP_ENDING_2)
                continue;
            // The bar about to be played begins an ending: its group says
            // which of its endings this pass plays.
            const int play = CEndingGroup::Covering (*score, current).Enter (*score, current);
            if (play != current)
            {
                jump = play;
                decided = true;
            }
            break;
        }

        if (decided)
        {
            if (jump < 0 || jump >= numBars)
                return -1;
            current = jump;
            candidate = jump;
            firstPass = false;
            continue;
        }
        if (! firstPass)
            return candidate;
        if (current + 1 >= numBars)
            return -1;
        current = current + 1;
        firstPass = false;
    }
    return candidate < numBars ? candidate : -1;
}

// Key switch, controller and program of each switch moment, as events.
bool CScorePlayer::AddSwitchEvents (const TSwitchRequest& request, int pairs, bool latch)
{
    TTrackPlayState& state = m_tracks[static_cast<size_t> (std::clamp (request.track, 0, STATE_COUNT - 1))];
    const auto sv = static_cast<size_t> (std::clamp (request.voice, 0, 7));
    const TPlayback& r = request.record;
    const auto add = [&] (int tick, int kind) {
        TPlayEvent* event = AddEvent (tick);
        if (event != nullptr)
        {
            event->kind = static_cast<std::uint8_t> (kind);
            event->track = static_cast<std::uint8_t> (request.track);
            event->voice = static_cast<std::uint8_t> (sv);
            event->port = request.port;
            event->bus = request.bus;
            event->channel = static_cast<std::uint8_t> (request.channel & 15);
        }
        return event;
    };
    for (int k = 0; k < std::clamp (pairs, 1, 2); ++k)
    {
        const int tick = request.ticks[static_cast<size_t> (k)];
        if (r.m_keySwitch[k] > 0)
        {
            const int pitch = r.m_keySwitch[k] - 1;
            int off = pairs == 1 && r.m_keySwitch[1] >= 2 ? r.m_keySwitch[1] - 1 : 0;
            if (off == 0)
                off = state.switchOff[sv] != -1 ? state.switchOff[sv] : pitch - pitch % 12;
            TPlayEvent* event = add (tick, TPlayEvent::SWITCH_NOTE);
            if (event == nullptr)
                return false;
            event->d1 = static_cast<std::uint8_t> (pitch);
            event->d2 = static_cast<std::uint8_t> (std::clamp (static_cast<int> (r.m_keySwitchVel[k]), 1, 127));
            event->d3 = static_cast<std::uint8_t> (std::clamp (off, 0, 127));
            event->value = tick + 10;
            if (latch)
            {
                TSwitchRecord& held = state.latchedKeySwitch[sv];
                held = TSwitchRecord {};
                held.port = request.port;
                held.bus = request.bus;
                held.channel = static_cast<std::uint8_t> (request.channel & 15);
                held.voice = static_cast<std::uint8_t> (sv);
                held.onValue = static_cast<std::uint8_t> (pitch);
                held.offValue = event->d3;
            }
        }
        if (r.m_ctrlNum[k] > 0)
        {
            TPlayEvent* event = add (tick, TPlayEvent::SHORT_MESSAGE);
            if (event == nullptr)
                return false;
            event->d1 = 0xB0;
            event->d2 = static_cast<std::uint8_t> (r.m_ctrlNum[k] - 1);
            event->d3 = static_cast<std::uint8_t> (r.m_ctrlValue[k] & 0x7F);
            if (latch)
            {
                TSwitchRecord& held = state.latchedControlSwitch[sv];
                held = TSwitchRecord {};
                held.port = request.port;
                held.bus = request.bus;
                held.channel = static_cast<std::uint8_t> (request.channel & 15);
                held.voice = static_cast<std::uint8_t> (sv);
                held.onValue = static_cast<std::uint8_t> (r.m_ctrlNum[k] - 1);
                held.offValue = static_cast<std::uint8_t> (r.m_ctrlValue[k] & 0x7F);
            }
        }
        if (r.m_prgSwitch[k] > 0)
        {
            TPlayEvent* event = add (tick, r.m_bankIndex[k] != 0 ? TPlayEvent::PROGRAM : TPlayEvent::SHORT_MESSAGE);
            if (event == nullptr)
                return false;
            const int program = r.m_prgSwitch[k] - 1;
            if (event->kind == TPlayEvent::PROGRAM)
                event->value = static_cast<std::int32_t> (0xFFFFFF00u | static_cast<unsigned> (program));
            else
            {
                event->d1 = 0xC0;
                event->d2 = static_cast<std::uint8_t> (program);
                if (latch)
                {
                    TSwitchRecord& held = state.latchedProgramSwitch[sv];
                    held = TSwitchRecord {};
                    held.port = request.port;
                    held.channel = static_cast<std::uint8_t> (request.channel & 15);
                    held.voice = static_cast<std::uint8_t> (sv);
                    held.onValue = static_cast<std::uint8_t> (program);
                }
            }
        }
    }
    return true;
}

// The start-up sounds of the range's tracks: one table entry per output and
// channel (the later voice's values win where set), then sent in order. The
// entry key holds the port above bit 16, the bus in bits 8-15 and the
// channel in bits 0-7, and is read back the same way.
void CScorePlayer::SendInitialSetup (int firstTrack, int lastTrack)
{
    struct TSetup
    {
        std::int64_t key = 0;
        std::int32_t program = -1;
        std::int16_t volume = -1, pan = -1, controller = 7;
    };
    std::array<TSetup, 256> table {};
    int used = 0;
    int previousBank = -1;
    if (score == nullptr)
        return;
    const int numTracks = std::min (score->GetNumTracks(), STATE_COUNT - 1);
    for (int t = std::max (0, firstTrack); t <= std::min (lastTrack, numTracks - 1); ++t)
    {
        CTrack* track = score->GetTrack (t);
        // The device look-ups read the track's voice names from the table.
        for (int v = 0; v < CTrack::NUM_VOICES && v < CTrackNames::NUM_VOICE_NAME_ROWS; ++v)
            std::memcpy (gVoiceNames[v], track->m_voiceNames[v], std::min<size_t> (CTrack::NAME_SIZE, CTrackNames::VOICE_NAME_ROW_SIZE));
        const int voices = std::clamp (static_cast<int> (track->m_numVoices), 1, 8);
        for (int v = 0; v < voices; ++v)
        {
            const TTrackVoice& voice = track->m_voices[v];
            const int channel = voice.channel & 15;
            int volume = voice.volume;
            const int pan = voice.pan;
            // The set-up key holds the bus in bits 8-15.
            const int bus = std::clamp (voice.port, 0, 255);
            const int deviceIndex = track->GetVoiceLibrary (v);
            int controller = track->m_volumeController;
            if (controller == -1)
                controller = GetVolumeController (voice.deviceId, deviceIndex);
            if (controller < 0)
                controller = 7;   // no definition: the standard volume controller
            if (controller == 1 && volume == -1)
                volume = 96;
            std::int32_t program = voice.patchId;
            if ((voice.deviceId == 0 || voice.deviceId == 1) && program != -1)
                program = static_cast<std::int32_t> (0xFFFFFF00u | (static_cast<unsigned> (program) & 0xFF));
            const int bank = program == -1 ? -1 : (program >> 8);
            if (! ((program & 0xFF) == 0xFF && bank == previousBank))
            {
                const std::int64_t key = (static_cast<std::int64_t> (voice.deviceId) * 256 + bus) * 256 + channel;
                int i = 0;
                while (i < used && table[static_cast<size_t> (i)].key != key)
                    ++i;
                if (i == used && used < 256)
                {
                    table[static_cast<size_t> (used)] = TSetup {};
                    table[static_cast<size_t> (used)].key = key;
                    ++used;
                }
                if (i < used)
                {
                    TSetup& entry = table[static_cast<size_t> (i)];
                    if (program != -1)
                        entry.program = program;
                    if (volume != -1)
                    {
                        entry.volume = static_cast<std::int16_t> (volume);
                        entry.controller = static_cast<std::int16_t> (controller);
                    }
                    if (pan != -1)
                        entry.pan = static_cast<std::int16_t> (pan);
                }
            }
            previousBank = bank;
            const TTrackVoice& first = track->m_voices[0];
            for (int number : { 91, 93, 1, 11 })
            {
                const int value = track->GetVoiceController (0, number);
                if (value >= 0 && value <= 127)
                    gMidi->SendShortMessage (first.deviceId, 0, 0xB0 | (first.channel & 15), number, value);
            }
        }
    }
    for (int i = 0; i < used; ++i)
    {
        const TSetup& entry = table[static_cast<size_t> (i)];
        const int port = static_cast<int> (entry.key >> 16);
        const int bus = static_cast<int> ((entry.key >> 8) & 0xFF);
        const int channel = static_cast<int> (entry.key & 0xFF) & 15;
        if (entry.program != -1)
            gMidi->SendPackedPatch (port, bus, channel, entry.program);
        if (entry.pan != -1)
            gMidi->SendShortMessage (port, bus, 0xB0 | channel, 10, entry.pan);
        if (entry.volume != -1 && entry.controller >= 0)
            gMidi->SendShortMessage (port, bus, 0xB0 | channel, entry.controller, entry.volume);
    }
}

// The item's tempo in quarters, with the bar's meter, at its clock.
bool CScorePlayer::PackTempo (CBarItem& item)
{
    CBar* bar = score != nullptr ? score->GetBar (packBar) : nullptr;
    if (bar == nullptr)
        return true;
    const int flags = item.GetRecordByte (TempoField::FLAGS);
    const int noteValue = std::min (flags >> 4, TempoField::MAX_NOTE_HEAD);
    const bool dotted = (flags & 0x04) != 0;
    const int quarters = TempoToQuarterBpm (static_cast<std::uint16_t> (item.GetRecordInt16 (TempoField::VALUE)),
                                            noteValue, dotted);
    const int tick = packBarStart + item.m_clock;
    TPlayEvent* event = AddItemEvent (tick);
    if (event == nullptr)
        return false;
    event->kind = TPlayEvent::TEMPO;
    event->value = quarters;
    event->d2 = bar->m_meter.m_topNum;
    event->d3 = bar->m_meter.m_botNum;
    tempoUnit = noteValue;
    tempoDotted = dotted;
    if (tick < 1)
    {
        tempo = static_cast<unsigned> (std::max (quarters, 1));
        gMidi->SetTempo (quarters, bar->m_meter.m_topNum, bar->m_meter.m_botNum);
    }
    return true;
}

// Every bar up to the start (the whole score when walking only): the jump
// items counted as if played straight through, and the last controller-like
// items before the start point recorded (a later one of the same track,
// voice and controller replacing an earlier; expressions always added) and
// packed again so that their events are due at once.
void CScorePlayer::Chase (bool walkOnly)
{
    if (score == nullptr)
        return;
    chasing = true;
    struct TChased
    {
        std::uint32_t key = 0;
        int bar = 0;
        int track = 0;
        CBarItem* item = nullptr;
    };
    std::vector<TChased> table;
    if (! walkOnly)
        table.reserve (4000);
    const auto record = [&] (std::uint32_t key, int bar, int track, CBarItem* item, bool append) {
        if (! append)
            for (TChased& entry : table)
                if (entry.key == key && entry.item->m_type != TEMPO_OBJ)
                {
                    entry = { key, bar, track, item };
                    return;
                }
        if (table.size() < 4000)
            table.push_back ({ key, bar, track, item });
    };

    const int numBars = score->GetNumBars();
    const int lastBar = walkOnly ? numBars - 1 : std::min (playBar.load(), numBars - 1);
    const bool jumps = ! walkOnly && score->m_settings.playRepeats && gPlayState == 1;
    const int numTracks = std::min (score->GetNumTracks(), STATE_COUNT - 1);
    CBarItem* lastTempo = nullptr;
    int lastTempoBar = 0;
    // A start inside an ending plays on from the pass that ending is for.
    if (jumps)
        CEndingGroup::Covering (*score, lastBar).StartIn (*score, lastBar);
    for (int b = 0; b <= lastBar; ++b)
    {
        CBar* bar = score->GetBar (b);
        if (bar == nullptr)
            break;
        for (int n = 0; jumps && b < lastBar; ++n)
        {
            CBarItem* item = bar->GetJump (n);
            if (item == nullptr)
                break;
            const int kind = item->GetRecordByte (JumperField::KIND);
            const int target = item->GetRecordInt16 (JumperField::TARGET_BAR);
            if (kind == CBar::JUMP_END_REPEAT && target > playBar.load())
                item->SetRecordByte (JumperField::PASS_COUNT, 1);
            else if (kind == 3 || kind == 5)
                codaArmed = 1;
            else if (kind == 4 || kind == 6)
                fineArmed = 1;
        }
        if (walkOnly)
            continue;
        const bool startBar = b == lastBar;
        CBarItem* cursor = nullptr;
        while (bar->GetItems() != nullptr && bar->FindItemAt (cursor, TEMPO_OBJ))
        {
            if (cursor->IsMuted() || (startBar && cursor->m_clock >= tickInBar.load()))
                continue;
            lastTempo = cursor;
            lastTempoBar = b;
        }
        for (int t = 0; t < numTracks; ++t)
        {
            if (! m_tracks[static_cast<size_t> (t)].packs)
                continue;
            CTrkBar* trkBar = score->GetTrkBar (t, b);
            CItemArray* items = trkBar != nullptr ? trkBar->GetItems() : nullptr;
            for (CBarItem* item = items != nullptr ? items->GetFirstRecord() : nullptr;
                 item != nullptr && item->m_type != EOB_OBJ; item = items->GetRecordAfter (item))
            {
                if (item->IsDeleted() || item->IsMuted())
                    continue;
                if (startBar && item->m_clock + item->GetOffsetClock() >= tickInBar.load())
                    break;
                const auto key = [&] (int controller) {
                    return (static_cast<std::uint32_t> (t) << 24) | (static_cast<std::uint32_t> (item->GetVoice() & 7) << 8)
                         | static_cast<std::uint32_t> (controller & 0xFF);
                };
                if (item->m_type == DYNAMIC_OBJ)
                {
                    auto& dynamic = static_cast<CDynamic&> (*item);
                    if (dynamic.m_playType == CDynamic::PLAY_CONTROLLER)
                        record (key (dynamic.m_ctrl), b, t, item, false);
                }
                else if (item->m_type == HAIRPIN_OBJ)
                {
                    auto& hairpin = static_cast<CHairpin&> (*item);
                    if (hairpin.m_playType == CDynamic::PLAY_CONTROLLER)
                        record (key (hairpin.m_controller), b, t, item, false);
                }
                else if (item->m_type == EXPRESSION_OBJ)
                {
                    auto& expression = static_cast<CExpression&> (*item);
                    if (expression.GetExprKind() == CExpression::PLAYBACK_EVENT)
                        record (key (expression.m_playback.m_ctrlNum), b, t, item, true);
                }
                else if (item->m_type == PEDAL_OBJ)
                {
                    auto& pedal = static_cast<CPedal&> (*item);
                    const int controller = pedal.m_playback.m_ctrlNum[0] > 0 ? pedal.m_playback.m_ctrlNum[0] - 1
                                                                             : CPedal::SUSTAIN_CONTROLLER;
                    record (key (controller), b, t, item, false);
                }
                else if (item->m_type == SYMBOL_OBJ)
                {
                    auto& symbol = static_cast<CSymbol&> (*item);
                    if (symbol.m_playback.m_ctrlNum[0] > 0)
                        record (key (symbol.m_playback.m_ctrlNum[0] - 1), b, t, item, true);
                }
                else if (item->m_type == HARPPED_OBJ)
                {
                    auto& harp = static_cast<CHarpPed&> (*item);
                    for (int i = 0; i < 7; ++i)
                        if (harp.m_ctrl[i] > 0)
                        {
                            record (key (harp.m_ctrl[i]), b, t, item, false);
                            break;
                        }
                }
                else if (item->m_type >= AFTERTOUCH_OBJ && item->m_type <= PITCHBEND_OBJ)
                {
                    // Key pressure by its key and controllers by their number; a
                    // program, channel pressure or bend by its kind alone, so
                    // that only the last of each is replayed. The kind keeps
                    // apart kinds whose first bytes are equal.
                    const int data1 = static_cast<CData&> (*item).GetData1();
                    const bool byByte = item->m_type == AFTERTOUCH_OBJ || item->m_type == CONTROLLER_OBJ;
                    record (key (byByte ? data1 : 0) | (static_cast<std::uint32_t> (static_cast<int> (item->m_type) - 169) << 16), b, t, item,
                            false);
                }
            }
        }
        if (startBar)
            break;
    }
    if (! walkOnly)
    {
        const int savedBar = packBar, savedStart = packBarStart, savedTrack = packTrack;
        const auto replay = [&] (int b, int t, CBarItem& item) {
            CBar* bar = score->GetBar (b);
            packBar = b;
            packTrack = t;
            packBarStart = bar->m_scoreTime - clockCount.load() + tickInBar.load();
            switch (item.m_type)
            {
                case TEMPO_OBJ: PackTempo (item); break;
                case DYNAMIC_OBJ: PackDynamic (item); break;
                case HAIRPIN_OBJ: PackHairpin (item); break;
                case EXPRESSION_OBJ: PackExpression (item); break;
                case PEDAL_OBJ: PackPedal (item); break;
                case SYMBOL_OBJ: PackSymbol (item); break;
                case HARPPED_OBJ: PackHarpPedals (item); break;
                case AFTERTOUCH_OBJ:
                case CONTROLLER_OBJ:
                case PATCHCHANGE_OBJ:
                case CHANNELPRESSURE_OBJ:
                case PITCHBEND_OBJ: PackMidiData (item); break;
                default: break;
            }
        };
        if (lastTempo != nullptr)
            replay (lastTempoBar, 0, *lastTempo);
        for (const TChased& entry : table)
            replay (entry.bar, entry.track, *entry.item);
        packBar = savedBar;
        packBarStart = savedStart;
        packTrack = savedTrack;
    }
    RewindEvents();
    chasing = false;
}

// Velocity dynamics set the voices' level from their slot on; controller
// dynamics send their value once per channel (and return to the voice's
// volume 130 ticks later for the two accent marks).
bool CScorePlayer::PackDynamic (CBarItem& item)
{
    auto& dynamic = static_cast<CDynamic&> (item);
    TTrackPlayState& state = m_tracks[static_cast<size_t> (packTrack)];
    const int voice = std::clamp (item.GetVoice(), 0, 7);
    SwitchChannel (state, dynamic.m_channelNum, voice, false);
    const bool all = dynamic.m_allVoices != 0;
    if (dynamic.m_playType == CDynamic::PLAY_VELOCITY)
    {
        for (int v = 0; v < 8; ++v)
        {
            if (! all && v != voice)
                continue;
            TPlayRamp& ramp = state.dynamic[static_cast<size_t> (v)];
            ramp = TPlayRamp {};
            ramp.values.fill (dynamic.m_value);
            ramp.startBar = packBar;
            ramp.startSlot = item.m_slot;
            ramp.endBar = 0x7fff;
            ramp.endSlot = 0x7fff;
            ramp.voice = v;
        }
        return true;
    }
    const int tick = packBarStart + item.m_clock + item.GetOffsetClock();
    return ForEachItemChannel (state, all, voice, item.GetStaff(), [&] (int v, int channel) {
        const auto add = [&] (int at, int value) { return AddControlChange (at, v, channel, dynamic.m_ctrl, value); };
        if (! add (tick, dynamic.m_value))
            return false;
        const auto sv = static_cast<size_t> (v);
        const CControllerRamps::TKey key { state.port[sv], state.bus[sv], channel & 15, dynamic.m_ctrl & 0x7F };
        m_controllerRamps.SetLevel (key, tick, std::clamp (static_cast<int> (dynamic.m_value), 0, 127));
        // A hairpin on this tick packed before the dynamic begins again, from its value.
        CControllerRamps::TWritten begun;
        if (m_controllerRamps.BeganAt (key, tick, begun))
        {
            CutRampSteps (begun.id, tick);
            PackControllerRamp (begun.values, begun.start, begun.end, begun.voice, channel, key.controller);
        }
        const int volume = state.track != nullptr ? state.track->m_voices[v].volume : -1;
        if (CDynamic::FallsBackToSoft (dynamic.m_index) && volume >= 0)
            add (tick + 130, volume);
        return true;
    });
}

// Velocity hairpins give the voices a seven-point ramp; controller hairpins
// step over their span (every f / 120 ticks when longer than 480, else f / 4)
// and send the values that change. A span too short to step (under 4 ticks,
// or under 6, which has no sixth) sends its end value only. A hairpin that
// begins while an earlier one of its voice (velocity) or its controller and
// channel still runs takes over from the value the earlier one has reached.
bool CScorePlayer::PackHairpin (CBarItem& item)
{
    auto& hairpin = static_cast<CHairpin&> (item);
    TTrackPlayState& state = m_tracks[static_cast<size_t> (packTrack)];
    const int voice = std::clamp (item.GetVoice(), 0, 7);
    SwitchChannel (state, hairpin.m_channelNum, voice, false);
    const bool all = hairpin.m_allVoices != 0;
    const int endBarIndex = std::min (packBar + std::max (0, static_cast<int> (hairpin.m_endBar)), score->GetNumBars() - 1);
    const int endSlot = std::clamp (static_cast<int> (hairpin.m_endSlot), 0, 1023);
    std::array<int, 7> values {};
    for (size_t k = 0; k < 7; ++k)
        values[k] = hairpin.m_values[k];
    if (hairpin.m_playType == CDynamic::PLAY_VELOCITY)
    {
        const int start = packBar * 1024 + item.m_slot;
        for (int v = 0; v < 8; ++v)
        {
            if (! all && v != voice)
                continue;
            TPlayRamp& ramp = state.hairpin[static_cast<size_t> (v)];
            const bool running = ramp.startBar >= 0 && ramp.startBar * 1024 + ramp.startSlot <= start
                              && ramp.endBar * 1024 + ramp.endSlot > start;
            const int reached = running ? RampValue (ramp, packBar, item.m_slot) : -1;
            const std::array<int, 7> from = CControllerRamps::FromReached (values, reached);
            ramp = TPlayRamp {};
            for (size_t k = 0; k < 7; ++k)
                ramp.values[k] = from[k];
            ramp.startBar = packBar;
            ramp.startSlot = item.m_slot;
            ramp.endBar = endBarIndex;
            ramp.endSlot = endSlot;
            ramp.voice = v;
        }
        return true;
    }

    int endTick = packBarStart;
    for (int b = packBar; b < endBarIndex; ++b)
        endTick += PlayedBarLength (*score->GetBar (b));
    // The last slot is the barline: a hairpin drawn to it ramps to the bar's
    // end, not to the last note's beat that the slot lies near.
    if (CBar* endBar = score->GetBar (endBarIndex))
        endTick += endSlot >= 1023 ? PlayedBarLength (*endBar) : endBar->PosToClock (endSlot);
    const int startTick = packBarStart + item.m_clock + item.GetOffsetClock();
    const int controller = hairpin.m_controller & 0x7F;
    return ForEachItemChannel (state, all, voice, item.GetStaff(), [&] (int v, int channel) {
        return PackControllerRamp (values, startTick, endTick, v, channel, controller);
    });
}

// The steps of PackHairpin on one channel. The ramp is recorded with its
// controller and channel first; a ramp it takes over loses its steps from
// here on, and this one begins from the value that one has reached.
bool CScorePlayer::PackControllerRamp (const std::array<int, 7>& written, int startTick, int endTick, int voice,
                                       int channel, int controller)
{
    const int f = endTick - startTick;
    const double step = f > 480 ? f / 120.0 : static_cast<double> (f / 4);
    const int sixth = f / 6;
    const bool stepped = step >= 1.0 && sixth >= 1;
    if (! HasRoom ((stepped ? static_cast<int> (f / step) + 2 : 1) + MARKER_RESERVE))
        return false;
    const TTrackPlayState& state = m_tracks[static_cast<size_t> (packTrack)];
    const auto sv = static_cast<size_t> (std::clamp (voice, 0, 7));
    CControllerRamps::TTakeOver takeOver;
    const std::int32_t ramp = m_controllerRamps.Begin ({ state.port[sv], state.bus[sv], channel & 15, controller },
                                                       std::min (startTick, endTick), std::max (startTick, endTick), takeOver);
    if (takeOver.cutRamp != 0)
        CutRampSteps (takeOver.cutRamp, std::min (startTick, endTick));
    m_controllerRamps.SetWritten (ramp, voice, startTick, endTick, written);
    const std::array<int, 7> values = CControllerRamps::FromReached (written, takeOver.reached);
    const auto add = [&] (int at, int value) { return AddRampStep (ramp, at, voice, channel, controller, value); };
    if (! stepped)
        return add (std::max (endTick, startTick), values[6]);
    int previous = -1, segment = -1, segmentStart = 0;
    for (double t = startTick; t < endTick; t += step)
    {
        const int at = static_cast<int> (t);
        const int k = std::min ((at - startTick) / sixth, 5);
        int value;
        if (k != segment)
        {
            segment = k;
            segmentStart = at;
            value = values[static_cast<size_t> (k)];
        }
        else
            value = values[static_cast<size_t> (k)]
                  + (values[static_cast<size_t> (k + 1)] - values[static_cast<size_t> (k)]) * (at - segmentStart) / sixth;
        if (value != previous)
            add (at, value);
        previous = value;
    }
    if (values[6] != previous)
        add (endTick, values[6]);
    return true;
}

// A control change marked with its ramp, and the step kept for a ramp
// that may take over from it.
bool CScorePlayer::AddRampStep (std::int32_t ramp, int tick, int voice, int channel, int controller, int value)
{
    TPlayEvent* event = AddVoiceEvent (tick, TPlayEvent::SHORT_MESSAGE, voice, channel);
    if (event == nullptr)
        return false;
    event->d1 = 0xB0;
    event->d2 = static_cast<std::uint8_t> (controller & 0x7F);
    event->d3 = static_cast<std::uint8_t> (std::clamp (value, 0, 127));
    event->aux = ramp;
    m_controllerRamps.Step (ramp, tick, event->d3);
    return true;
}

// The steps stay in the list as events of no kind, which the player passes
// over: an event the audio thread may be looking at is never unlinked here.
// Steps already due are left alone.
void CScorePlayer::CutRampSteps (std::int32_t ramp, int fromTick)
{
    const juce::SpinLock::ScopedLockType lock (m_listLock);
    const int due = now.load();
    for (TPlayEvent* event = m_head.next; event != nullptr; event = event->next)
        if (event->kind == TPlayEvent::SHORT_MESSAGE && event->aux == ramp && event->tick >= fromTick && event->tick > due)
            event->kind = 0;
}

// Tempo family: one tempo, or a ramp of a step per 120 ticks with an event
// wherever the tempo changes. Controller family: the voices' channel,
// pitch, velocity and duration from here on, then the program, key switch
// and controller events at its clock, in that order.
bool CScorePlayer::PackExpression (CBarItem& item)
{
    auto& expression = static_cast<CExpression&> (item);
    CBar* bar = score->GetBar (packBar);
    if (bar == nullptr)
        return true;
    const int family = expression.GetExprKind();
    const int clock = item.m_clock + item.GetOffsetClock();
    if (family == CExpression::TEMPO_CHANGE)
    {
        const int startTempo = expression.m_startTempo, endTempo = expression.m_endTempo;
        const auto addTempo = [&] (int tick, int value) {
            TPlayEvent* event = AddItemEvent (tick);
            if (event == nullptr)
                return false;
            event->kind = TPlayEvent::TEMPO;
            event->value = TempoToQuarterBpm (value, tempoUnit, tempoDotted);
            event->d2 = bar->m_meter.m_topNum;
            event->d3 = bar->m_meter.m_botNum;
            return true;
        };
        if (expression.m_endBar <= 0 && expression.m_endSlot <= item.m_slot && startTempo == endTempo)
            return addTempo (packBarStart + item.m_clock, startTempo);
        int end;
        if (expression.m_endBar <= 0)
            end = PlayedBarLength (*bar);
        else
        {
            const int endIndex = std::min (packBar + static_cast<int> (expression.m_endBar), score->GetNumBars() - 1);
            end = 0;
            for (int b = packBar; b < endIndex; ++b)
                end += PlayedBarLength (*score->GetBar (b));
            end += score->GetBar (endIndex)->PosToClock (std::clamp (static_cast<int> (expression.m_endSlot), 0, 1023)) - 1;
        }
        const int span = end - clock;
        const int count = span / 120;
        if (count <= 0)
            return true;
        if (! HasRoom (count + 1 + MARKER_RESERVE))
            return false;
        const int u = span / 240 - 1;
        int previous = 0;
        for (int i = 0; i <= count; ++i)
        {
            const int tick = clock + (span * i + u) / count;
            const int value = static_cast<int> (startTempo + (static_cast<std::int64_t> (endTempo - startTempo) * i + u) / count);
            if (i == 0 || value != previous)
                addTempo (packBarStart + tick, value);
            previous = value;
        }
        return true;
    }
    if (family != CExpression::PLAYBACK_EVENT)
        return true;

    TTrackPlayState& state = m_tracks[static_cast<size_t> (packTrack)];
    const int voice = std::clamp (item.GetVoice(), 0, 7);
    const bool all = expression.HasFlag (CExpression::PLAY_ALL_VOICES);
    const TExprPlayback& r = expression.m_playback;
    SwitchChannel (state, r.m_channelNum, voice, true);
    for (int v = 0; v < 8; ++v)
    {
        if (! all && v != voice)
            continue;
        const auto sv = static_cast<size_t> (v);
        state.exprPitch[sv] = r.m_pitchOffset;
        // A setting opens a range from here on; without one a range in force ends here.
        const auto openOrEnd = [&] (TPlayRamp& ramp, int type, int value) {
            if (type != 0)
            {
                ramp = TPlayRamp {};
                ramp.values.fill (value);
                ramp.mode = type - 1;
                ramp.startBar = packBar;
                ramp.startSlot = clock;
                ramp.endBar = ramp.endSlot = 0x7fff;
                ramp.voice = v;
                ramp.staff = item.GetStaff();
            }
            else if (ramp.startBar != -1)
            {
                ramp.endBar = packBar;
                ramp.endSlot = clock;
            }
        };
        openOrEnd (state.velocityOverride[sv], r.m_velType, r.m_velValue);
        openOrEnd (state.durationPercent[sv], r.m_durType, r.m_durValue);
    }
    const auto sv = static_cast<size_t> (voice);
    const int channel = ItemChannel (state, voice, item.GetStaff());
    const int tick = packBarStart + clock;
    const auto add = [&] (int kind) { return AddVoiceEvent (tick, kind, voice, channel); };
    if (r.m_bank >= 1)
    {
        TPlayEvent* event = add (TPlayEvent::PROGRAM);
        if (event == nullptr)
            return false;
        event->value = static_cast<std::int32_t> (0xFFFFFF00u | static_cast<unsigned> (std::max (r.m_prgChg - 1, 0)));
    }
    else if (r.m_prgChg >= 1)
    {
        TPlayEvent* event = add (TPlayEvent::SHORT_MESSAGE);
        if (event == nullptr)
            return false;
        event->d1 = 0xC0;
        event->d2 = static_cast<std::uint8_t> (r.m_prgChg - 1);
    }
    if (r.m_ksPitch == 127)
    {
        for (int v = 0; v < 7; ++v)
        {
            const auto a = static_cast<size_t> (v), b = static_cast<size_t> (v + 1);
            if (state.port[a] == state.port[b] && state.defaultChannel[a] == state.defaultChannel[b])
                continue;
            if (TPlayEvent* event = AddItemEvent (tick))
            {
                event->kind = TPlayEvent::OUTPUT_SWITCH;
                event->track = static_cast<std::uint8_t> (packTrack);
                event->voice = static_cast<std::uint8_t> (v);
                event->sounding = 1;
            }
        }
    }
    else if (r.m_ksPitch >= 1)
    {
        TPlayEvent* event = add (TPlayEvent::SWITCH_NOTE);
        if (event == nullptr)
            return false;
        const int pitch = r.m_ksPitch - 1;
        const int off = r.m_latch != 0 ? 0 : (state.switchOff[sv] != -1 ? state.switchOff[sv] : pitch - pitch % 12);
        event->d1 = static_cast<std::uint8_t> (pitch);
        event->d2 = static_cast<std::uint8_t> (std::clamp (static_cast<int> (r.m_ksVelocity), 1, 127));
        event->d3 = static_cast<std::uint8_t> (std::clamp (off, 0, 127));
        event->value = tick + 10;
        TSwitchRecord& held = state.latchedKeySwitch[sv];
        held = TSwitchRecord {};
        held.port = state.port[sv];
        held.bus = state.bus[sv];
        held.channel = static_cast<std::uint8_t> (channel);
        held.voice = static_cast<std::uint8_t> (voice);
        held.onValue = static_cast<std::uint8_t> (pitch);
        held.offValue = event->d3;
        if (state.noteKeySwitch[sv].onValue == pitch + 1)
            state.noteKeySwitch[sv].onValue = 0;
    }
    if (r.m_ctrlNum >= 1)
    {
        TPlayEvent* event = add (TPlayEvent::SHORT_MESSAGE);
        if (event == nullptr)
            return false;
        event->d1 = 0xB0;
        event->d2 = static_cast<std::uint8_t> ((r.m_ctrlNum - 1) & 0x7F);
        event->d3 = static_cast<std::uint8_t> (r.m_ctrlValue & 0x7F);
    }
    return true;
}

// Skipped when its bar began less than a bar before the run's first tick.
bool CScorePlayer::PackPedal (CBarItem& item)
{
    auto& pedal = static_cast<CPedal&> (item);
    CBar* bar = score->GetBar (packBar);
    CTrkBar* trkBar = score->GetTrkBar (packTrack, packBar);
    if (bar == nullptr || trkBar == nullptr)
        return true;
    if (packBarStart < 0 && -packBarStart < PlayedBarLength (*bar))
        return true;
    int controller = CPedal::SUSTAIN_CONTROLLER;
    int press = CPedal::MAX_CONTROLLER_VALUE;
    if (pedal.m_playback.m_ctrlNum[0] > 0)
    {
        controller = pedal.m_playback.m_ctrlNum[0] - 1;
        if (pedal.m_playback.m_ctrlValue[0] != 0)
            press = pedal.m_playback.m_ctrlValue[0];
    }
    TTrackPlayState& state = m_tracks[static_cast<size_t> (packTrack)];
    const int voice = std::clamp (item.GetVoice(), 0, 7);
    const int channel = ItemChannel (state, voice, item.GetStaff());
    const auto add = [&] (int tick, int value) { AddControlChange (std::max (tick, 0), voice, channel, controller, value); };
    const int points = pedal.GetPointCount();
    for (int i = 0; i < points; ++i)
    {
        int clock = 0, value = 0;
        if (! pedal.GetPointClock (*trkBar, i, clock, value))
            continue;
        const int tick = packBarStart + clock;
        add (tick - 10, value);
        if (i > 0 && i < points - 1)
            add (tick + 10, press);
    }
    // Its other switches hold for every voice from its start to its end.
    TPlayback others = pedal.m_playback;
    others.m_ctrlNum[0] = others.m_ctrlNum[1] = 0;
    if (! RecordSetsAnything (others))
        return true;
    TPlaybackRequest made;
    item.GetPlaybackEvent (*trkBar, made);
    if (IsSpanRecordMuted (made, item.GetStaff()))
        return true;
    for (int v = 0; v < std::clamp (state.voiceCount, 1, 8); ++v)
    {
        TSwitchRequest request = ItemRequest (others, v, packBarStart + made.startClock + others.m_offsetClock[0]);
        request.staff = item.GetStaff();
        request.ticks[1] = packBarStart + made.endClockAcross + others.m_offsetClock[1];
        request.startBar = packBar;
        request.startPosition = made.startClock;
        request.endBar = made.endBar;
        request.endPosition = made.endClock;
        SetMarkRamps (request);
        if (! AddSwitchEvents (request, 2, true))
            break;
    }
    return true;
}

// The notes of its staff move by its semitones from its slot to its end.
bool CScorePlayer::PackOttava (CBarItem& item)
{
    auto& ottava = static_cast<COttava&> (item);
    TTrackPlayState& state = m_tracks[static_cast<size_t> (packTrack)];
    TPlayRamp& ramp = state.ottava[static_cast<size_t> (std::clamp (item.GetStaff(), 0, 7))];
    ramp = TPlayRamp {};
    ramp.values.fill (ottava.m_pitchOffset);
    ramp.startBar = packBar;
    ramp.startSlot = item.m_slot;
    ramp.endBar = packBar + std::max (0, static_cast<int> (ottava.m_endBar));
    ramp.endSlot = ottava.m_endSlot;
    ramp.staff = item.GetStaff();
    return true;
}

// Strings in pedal order D, C, B, E, F, G, A: each base pitch class moved
// by its pedal (-1 flat, 0 natural, +1 sharp).
bool CScorePlayer::PackHarpPedals (CBarItem& item)
{
    auto& pedals = static_cast<CHarpPed&> (item);
    TTrackPlayState& state = m_tracks[static_cast<size_t> (packTrack)];
    const int voice = std::clamp (item.GetVoice(), 0, 7);
    for (size_t i = 0; i < 7; ++i)
    {
        state.harpStrings[i] = static_cast<std::uint8_t> ((kHarpStrings[i] + std::clamp<int> (pedals.m_data[i], -1, 1) + 12) % 12);
        if (pedals.m_ctrl[i] == 0)
            continue;
        AddControlChange (packBarStart + item.m_clock + item.GetOffsetClock(), voice, ItemChannel (state, voice, item.GetStaff()),
                          pedals.m_ctrl[i] - 1, pedals.m_ctrlValue[i] & 0x7F);
    }
    return true;
}

// Each active mark with its pause flag holds the clock.
bool CScorePlayer::PackRest (CBarItem& item)
{
    auto& rest = static_cast<CRawHead&> (item);
    if (IsReplacedByRecording (item))
        return true;
    for (int m = 0; m < rest.GetNumMarks(); ++m)
    {
        const TNoteMark* mark = rest.GetMark (m);
        if (mark == nullptr || (mark->m_flags & TNoteMark::DELETED) != 0)
            continue;
        const TPlayback& record = mark->m_playback;
        if ((record.m_flags & TPlayback::PAUSE_FLAG) != 0)
        {
            if (! HasRoom (1 + MARKER_RESERVE))
                return false;
            AddPause (packBarStart + item.m_clock + record.m_offsetClock[0], record.m_pauseValue);
        }
    }
    const TPlayback& bend = m_tracks[static_cast<size_t> (packTrack)].nextMark[static_cast<size_t> (std::clamp (item.GetVoice(), 0, 7))];
    if (bendPending && (bend.m_flags & TPlayback::PAUSE_FLAG) != 0)
        AddPause (packBarStart + item.m_clock + bend.m_offsetClock[0], bend.m_pauseValue);
    return true;
}

// Its key code at its clock.
bool CScorePlayer::PackKeySignature (CBarItem& item)
{
    TPlayEvent* event = AddVoiceEvent (packBarStart + item.m_clock, TPlayEvent::KEY_SIGNATURE, item.GetVoice(), 0);
    if (event == nullptr)
        return false;
    event->d1 = static_cast<std::uint8_t> (static_cast<CKeySig&> (item).m_key);
    return true;
}

// Only the file writer takes lyrics; the text stays beside the event.
bool CScorePlayer::PackLyric (CBarItem& item)
{
    auto& lyric = static_cast<CLyric&> (item);
    if (gPlaybackMode != 1 || chasing || lyric.m_verse != 0)
        return true;
    TPlayEvent* event = AddVoiceEvent (packBarStart + item.m_clock, TPlayEvent::LYRIC, item.GetVoice(), 0);
    if (event == nullptr)
        return false;
    event->value = static_cast<std::int32_t> (lyricTexts.size());
    event->d1 = lyric.HasFlag (CLyric::IS_DASH) ? 1 : 0;
    event->d2 = lyric.HasFlag (CLyric::HAS_UNDERLINE) ? 1 : 0;
    lyricTexts.push_back (lyric.GetText());
    return true;
}

// A pause of value tenths of a second, unless chasing.
void CScorePlayer::AddPause (int tick, int value)
{
    if (value == 0 || chasing)
        return;
    if (TPlayEvent* event = AddItemEvent (tick))
    {
        event->kind = TPlayEvent::PAUSE;
        event->track = static_cast<std::uint8_t> (packTrack);
        event->value = value * 100;
    }
}

// The voices on the voice's port take channel n - 1, or their own default
// channels when n is the voice's default channel + 1.
void CScorePlayer::SwitchChannel (TTrackPlayState& state, int n, int voice, bool allVoices)
{
    if (n <= 0 || voice < 0 || voice > 7)
        return;
    const auto sv = static_cast<size_t> (voice);
    const bool back = n == state.defaultChannel[sv] + 1;
    for (int i = 0; i < 8; ++i)
    {
        const auto si = static_cast<size_t> (i);
        if ((! allVoices && i != voice) || state.port[si] != state.port[sv])
            continue;
        state.channel[si] = back ? state.defaultChannel[si] : n - 1;
    }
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
        velocity = dynamic.values[0];
    const TPlayRamp& hairpin = state.hairpin[sv];
    if (hairpin.startBar != -1 && (hairpin.voice == voice || hairpin.voice == -1)
        && atOrAfter (bar, slot, hairpin.startBar, hairpin.startSlot))
        velocity = RampValue (hairpin, bar, slot);
    if (value != 0)
    {
        if (mode == 0)
            velocity += value;
        else if (mode == 1)
            velocity = value;
        else if (mode == 2)
            velocity = (velocity * value + 49) / 100;
        velocity = std::clamp (velocity, 1, 127);
    }
    return std::clamp (velocity, 1, 127);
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

// A note's heads as timed note events: plainly, or as a tremolo or trill.
// Sub-note spacings below one tick and pitches outside 0-127 are refused
// (the note plays plainly; the head is not sent), so no mark can stop the
// packer or spoil a status byte.
bool CScorePlayer::PackNote (CBarItem& item)
{
    auto& note = static_cast<CRawNote&> (item);
    if (note.IsMuted() || score == nullptr)
        return true;
    // A drum recording that replaces chosen sounds mutes only their heads
    // (below), on the armed track inside the range; other recordings mute
    // whole notes.
    const bool replacingDrums = ! drumPitches.empty() && IsRecordMuted (packBar, note.m_clock, note.GetStaff());
    if (drumPitches.empty() && IsReplacedByRecording (item))
        return true;
    TTrackPlayState& state = m_tracks[static_cast<size_t> (packTrack)];
    CBar* bar = score->GetBar (packBar);
    if (bar == nullptr)
        return true;
    const int voice = std::clamp (note.GetVoice(), 0, 7);
    const auto sv = static_cast<size_t> (voice);
    const int heads = note.m_numParts;
    if (heads <= 0)
        return true;
    const int style = score->m_settings.playStyle;
    const int start = note.m_clock + packBarStart;
    const int written = static_cast<int> (note.GetDuration());
    const int written90 = written * 9 / 10;
    const int barClocks = PlayedBarLength (*bar);

    int channel = ItemChannel (state, voice, note.GetStaff());
    bool staffChannels = true;
    int attackFrom = 0, attackTo = 0, durationPercent = 0, markValue = 0, markMode = 0, tremolo = 0;
    bool trill = false, trillPlayed = false, auxFirst = false;
    bool setKeySwitch = false, setControlSwitch = false, setProgramSwitch = false;
    int trillSpacing = 0, trillInterval = 0, accelSteps = 0;
    int ornament = 0, ornamentKind = 0, alteration = 99;
    bool ornamentSwap = false;
    // The note on the next staff that an arpeggio above reaches rolls with it.
    int rollOffset = 0;
    for (int i = 0; i < m_pendingRollCount; ++i)
    {
        const TPendingRoll& roll = m_pendingRolls[static_cast<size_t> (i)];
        if (roll.track == packTrack && roll.bar == packBar && roll.clock == note.m_clock && roll.voice == voice)
        {
            attackFrom = roll.from;
            attackTo = roll.to;
            m_pendingRolls[static_cast<size_t> (i)] = m_pendingRolls[static_cast<size_t> (--m_pendingRollCount)];
            break;
        }
    }

    // The marks, and after them a pending bend's record as one more.
    const int numMarks = note.GetNumMarks();
    for (int m = 0; m <= numMarks; ++m)
    {
        const TNoteMark* mark = m < numMarks ? note.GetMark (m) : nullptr;
        if (m == numMarks ? ! bendPending : (mark == nullptr || (mark->m_flags & TNoteMark::DELETED) != 0))
            continue;
        const TPlayback& record = mark != nullptr ? mark->m_playback : state.nextMark[sv];
        if (record.m_channel > 0)
        {
            channel = (record.m_channel - 1) & 15;
            staffChannels = false;
        }
        if ((record.m_flags & 0x01) != 0)
        {
            attackFrom = record.m_attackFromValue;
            attackTo = record.m_attackToValue;
            if (mark != nullptr && mark->IsArpeggio() && (mark->m_flags & 0x30) == 0x10)
                std::swap (attackFrom, attackTo);
            if (start + attackFrom < 0)
            {
                attackTo -= attackFrom;
                attackFrom = 0;
            }
            else if (start + attackTo < 0)
            {
                attackFrom -= attackTo;
                attackTo = 0;
            }
        }
        // An arpeggio down to the next staff: this note's heads roll after
        // those of the note there, which takes the same attack range.
        if (mark != nullptr && mark->IsArpeggio() && mark->m_arpeggio.endStaff == 1)
        {
            CTrkBar* here = score->GetTrkBar (packTrack, packBar);
            CBarItem* cursor = &item;
            while (here != nullptr && here->GetNextNote (cursor, { -1, -1 }) && cursor->m_clock <= item.m_clock)
                if (cursor->m_clock == item.m_clock)
                {
                    rollOffset = static_cast<CRawNote&> (*cursor).m_numParts;
                    if (m_pendingRollCount < static_cast<int> (m_pendingRolls.size()))
                        m_pendingRolls[static_cast<size_t> (m_pendingRollCount++)]
                            = { packTrack, packBar, item.m_clock, voice, attackFrom, attackTo };
                    break;
                }
        }
        if ((record.m_flags & TPlayback::DURATION_FLAG) != 0)
            durationPercent = record.m_durValue;
        if ((record.m_flags & TPlayback::VELOCITY_FLAG) != 0)
        {
            markValue = record.m_velValue;
            markMode = record.m_velocityType;
        }
        if ((record.m_flags & TPlayback::PAUSE_FLAG) != 0)
            AddPause (std::max (start + note.GetPart (0)->m_offsetTime, 0) + record.m_offsetClock[0], record.m_pauseValue);
        if (record.m_keySwitch[0] > 0 || record.m_ctrlNum[0] > 0 || record.m_prgSwitch[0] > 0)
        {
            const int headStart = std::max (start + note.GetPart (0)->m_offsetTime, 0);
            TSwitchRequest request;
            request.record = record;
            request.track = packTrack;
            request.port = state.port[sv];
            request.bus = state.bus[sv];
            request.channel = channel;
            request.voice = voice;
            request.ticks = { headStart + record.m_offsetClock[0], headStart + record.m_offsetClock[1] };
            const auto fill = [&] (TSwitchRecord& target, int on, int off) {
                if (target.IsActive() && target.voice == voice && target.port == request.port
                    && target.channel == channel && target.onValue == on)
                    return false;
                target = TSwitchRecord {};
                target.port = request.port;
                target.bus = request.bus;
                target.channel = static_cast<std::uint8_t> (channel);
                target.voice = static_cast<std::uint8_t> (voice);
                target.onValue = static_cast<std::uint8_t> (on);
                target.offValue = static_cast<std::uint8_t> (off);
                target.onVelocity = static_cast<std::uint8_t> (std::max (1, static_cast<int> (record.m_keySwitchVel[0])));
                target.offVelocity = static_cast<std::uint8_t> (std::max (1, static_cast<int> (record.m_keySwitchVel[1])));
                return true;
            };
            if (record.m_keySwitch[0] > 0)
            {
                const int pitch = record.m_keySwitch[0] - 1;
                int off;
                if (record.m_keySwitch[1] != 0)
                    off = record.m_keySwitch[1] - 1;
                else if (state.latchedKeySwitch[sv].IsActive())
                    off = state.latchedKeySwitch[sv].offValue;
                else if (state.switchOff[sv] != -1)
                    off = state.switchOff[sv];
                else
                    off = pitch - pitch % 12;
                setKeySwitch = true;
                if (! fill (state.noteKeySwitch[sv], record.m_keySwitch[0], off))
                    request.record.m_keySwitch[0] = 0;
            }
            if (record.m_ctrlNum[0] > 0)
            {
                setControlSwitch = true;
                const int off = state.latchedControlSwitch[sv].IsActive() ? state.latchedControlSwitch[sv].offValue
                                                                           : record.m_ctrlValue[1];
                if (! fill (state.noteControlSwitch[sv], record.m_ctrlNum[0] - 1, off))
                    request.record.m_ctrlNum[0] = 0;
                else
                    state.channelControlSwitch[static_cast<size_t> (channel)] = state.noteControlSwitch[sv];
            }
            if (record.m_prgSwitch[0] > 0)
            {
                setProgramSwitch = true;
                int off = state.patch[sv] == -1 ? 0 : (state.patch[sv] & 0xFF);
                if (state.latchedProgramSwitch[sv].IsActive())
                    off = state.latchedProgramSwitch[sv].offValue;
                else if (record.m_prgSwitch[1] == 1)
                    off = 0;
                if (! fill (state.noteProgramSwitch[sv], record.m_prgSwitch[0], off))
                    request.record.m_prgSwitch[0] = 0;
                else
                {
                    state.noteProgramSwitch[sv].aux = record.m_bankIndex[0];
                    state.channelProgramSwitch[static_cast<size_t> (channel)] = state.noteProgramSwitch[sv];
                }
            }
            AddSwitchEvents (request, 1, false);
        }
        if (mark != nullptr && mark->m_code >= 3 && mark->m_code <= 6 && heads == 1
            && (mark->m_flags & TNoteMark::ARROW_UP) == 0)
        {
            ornament = mark->m_code;
            ornamentKind = mark->GetPlayType();
            ornamentSwap = (mark->m_flags & TNoteMark::PLAY_LOWER) != 0;
        }
        if (mark != nullptr && mark->m_code >= 13 && mark->m_code <= 15)
            alteration = mark->m_code == 13 ? -1 : (mark->m_code == 14 ? 1 : 0);
        if (record.m_tremolo != 0)
            tremolo = record.m_tremolo;
        else if (mark != nullptr && mark->IsTrill() && mark->m_code <= TNoteMark::CODE_MINOR_TRILL)
        {
            trill = true;
            if ((mark->m_trill.style >> 4) != 0)
            {
                trillPlayed = true;
                trillSpacing = mark->m_trill.clocks;
                auxFirst = mark->m_trill.auxFirst != 0;
                trillInterval = mark->m_trill.interval;
                accelSteps = (mark->m_trill.style & 15) != 0 ? (mark->m_trill.style & 15) + 2 : 0;
            }
        }
    }
    bendPending = false;

    // Ties: a head tied on to a note that plays lasts to the chain's end
    // (written lengths in play style 2); a head tied from a note that plays
    // is that note's sound and adds nothing.
    CTrkBar* trkBar = score->GetTrkBar (packTrack, packBar);
    std::array<int, 32> tiedEnd {};
    std::array<bool, 32> tiedFromPlaying {};
    int tiedLength = 0;
    const int numHeads = std::min (heads, 32);
    for (int j = 0; trkBar != nullptr && j < numHeads; ++j)
    {
        const THeadPart& head = *note.GetPart (j);
        CTrkBarSearch search (*trkBar);
        int h = j;
        if ((head.m_links & THeadPart::TIE_OUT) != 0)
            if (CBarItem* next = search.FindNextTiedNote (item, h); next != nullptr && ! next->IsMuted())
            {
                tiedEnd[static_cast<size_t> (j)] = CTrkBarSearch (*trkBar).GetTiedEndClock (item, j, style != 2);
                tiedLength = std::max (tiedLength, tiedEnd[static_cast<size_t> (j)]);
            }
        h = j;
        if ((head.m_links & THeadPart::TIE_IN) != 0)
        {
            CBarItem* previous = CTrkBarSearch (*trkBar).FindPrevTiedNote (item, h);
            tiedFromPlaying[static_cast<size_t> (j)] = previous == nullptr || ! previous->IsMuted();
        }
    }
    gFoundTrkBar = nullptr;

    // A range of an expression, slur or mark that holds at a place of the
    // note's staff (a range made on one staff of a piano track leaves the
    // other staff's notes alone).
    const auto holds = [&note] (const TPlayRamp& ramp, int barIndex, int position) {
        const std::int64_t at = static_cast<std::int64_t> (barIndex) * 1024 + position;
        return ramp.startBar != -1 && ramp.staff == note.GetStaff()
            && at >= static_cast<std::int64_t> (ramp.startBar) * 1024 + ramp.startSlot
            && at <= static_cast<std::int64_t> (ramp.endBar) * 1024 + ramp.endSlot;
    };
    int legatoPercent = 0;
    if (item.m_type == NOTE_OBJ)
    {
        if (durationPercent == 0 && holds (state.durationPercent[sv], packBar, note.m_clock))
            durationPercent = state.durationPercent[sv].values[0];
        if (holds (state.legato[sv], packBar, note.m_slot))
            legatoPercent = state.legato[sv].values[0];
    }

    // Switches of earlier notes go back 15 ticks before this one.
    int averageStart = 0, averageLength = 0;
    for (int j = 0; j < note.m_numParts; ++j)
    {
        averageStart += note.GetPart (j)->m_offsetTime;
        averageLength += note.GetPart (j)->m_clocks;
    }
    averageStart = note.m_clock + averageStart / std::max (1, static_cast<int> (note.m_numParts)) + packBarStart - 15;
    averageLength /= std::max (1, static_cast<int> (note.m_numParts));
    const int backTick = tremolo != 0 ? averageStart + averageLength : std::max (averageStart, 0);
    // An event on the output and channel of the switch it takes back.
    const auto switchBack = [&] (const TSwitchRecord& record, int tick, int kind) {
        TPlayEvent* event = AddItemEvent (tick);
        if (event != nullptr)
        {
            event->kind = static_cast<std::uint8_t> (kind);
            event->track = static_cast<std::uint8_t> (packTrack);
            event->voice = static_cast<std::uint8_t> (voice);
            event->port = record.port;
            event->bus = record.bus;
            event->channel = record.channel;
        }
        return event;
    };
    TSwitchRecord& keyBack = state.noteKeySwitch[sv];
    if (keyBack.IsActive() && (! setKeySwitch || tremolo != 0))
    {
        for (int k = 0; k < 2; ++k)
            if (TPlayEvent* event = switchBack (keyBack, backTick + k, TPlayEvent::SWITCH_NOTE))
            {
                event->d1 = keyBack.offValue;
                event->d2 = k == 0 ? keyBack.offVelocity : 0;
                event->value = backTick + k + 10;
            }
        state.channelKeySwitch[keyBack.channel & 15].onValue = 0;
        keyBack.onValue = 0;
    }
    TSwitchRecord& programBack = state.noteProgramSwitch[sv];
    if (programBack.IsActive() && (! setProgramSwitch || tremolo != 0))
    {
        if (TPlayEvent* event = switchBack (programBack, backTick, TPlayEvent::SHORT_MESSAGE))
        {
            event->d1 = 0xC0;
            event->d2 = programBack.offValue;
        }
        state.channelProgramSwitch[programBack.channel & 15].onValue = 0;
        programBack.onValue = 0;
    }
    TSwitchRecord& controlBack = state.noteControlSwitch[sv];
    if (controlBack.IsActive() && (! setControlSwitch || tremolo != 0))
    {
        const int controlTick = tremolo == 0 && tiedLength > 0 ? std::max (averageStart + tiedLength, 0) : backTick;
        if (TPlayEvent* event = switchBack (controlBack, controlTick, TPlayEvent::SHORT_MESSAGE))
        {
            event->d1 = 0xB0;
            event->d2 = controlBack.onValue;
            event->d3 = controlBack.offValue;
        }
        state.channelControlSwitch[controlBack.channel & 15].onValue = 0;
        controlBack.onValue = 0;
    }

    const auto pitchOf = [&] (int headPitch, int staff) {
        const TPlayRamp& ottava = state.ottava[static_cast<size_t> (std::clamp (staff, 0, 7))];
        const std::int64_t at = static_cast<std::int64_t> (packBar) * 1024 + note.m_slot;
        const bool inside = ottava.startBar != -1 && at >= static_cast<std::int64_t> (ottava.startBar) * 1024 + ottava.startSlot
                         && at <= static_cast<std::int64_t> (ottava.endBar) * 1024 + ottava.endSlot;
        const int shift = inside ? ottava.values[0] : 0;
        return shift + headPitch + state.pitchOffset[sv] + state.exprPitch[sv];
    };
    const auto headChannel = [&] (const THeadPart& head) {
        int c = channel;
        const int staff = head.m_slide >> THeadPart::STAFF_SHIFT;
        if (staffChannels && state.channelByStaff[static_cast<size_t> (staff)] > 0)
            c = state.channelByStaff[static_cast<size_t> (staff)] - 1;
        if (head.m_channel > 0)
            c = head.m_channel - 1;
        return c & 15;
    };
    const auto addNote = [&] (int tick, int end, int pitch, int velocity, int offVelocity, int ch) {
        if (pitch < 0 || pitch > 127)
            return;
        if (TPlayEvent* event = AddItemEvent (tick))
        {
            event->kind = TPlayEvent::NOTE;
            event->track = static_cast<std::uint8_t> (packTrack);
            event->voice = static_cast<std::uint8_t> (voice);
            event->port = state.port[sv];
            event->bus = state.bus[sv];
            event->channel = static_cast<std::uint8_t> (ch);
            event->d1 = static_cast<std::uint8_t> (pitch);
            event->d2 = static_cast<std::uint8_t> (std::clamp (velocity, 1, 127));
            event->d3 = static_cast<std::uint8_t> (offVelocity > 0 ? std::min (offVelocity, 127) : 64);
            event->value = end;
        }
    };
    const auto slotOf = [&] (int tick) { return ((tick - packBarStart) * 1024 + barClocks / 2 - 1) / std::max (barClocks, 1); };

    // Ornaments: a pattern of the main note and the steps above and below
    // it in the key, over the note's length.
    if (ornament != 0 && item.m_type == NOTE_OBJ && trkBar != nullptr)
    {
        struct TPattern
        {
            int count, divisions;
            int pitch[5];    // 0 main, 1 upper, 2 lower
            int length[5];
        };
        static constexpr TPattern kMordent = { 3, 8, { 0, 1, 0 }, { 1, 1, 6 } };
        static constexpr TPattern kLongMordent = { 5, 8, { 0, 1, 0, 1, 0 }, { 1, 1, 1, 1, 4 } };
        static constexpr TPattern kTurns[4] = {
            { 4, 4, { 1, 0, 2, 0 }, { 1, 1, 1, 1 } },
            { 5, 8, { 0, 1, 0, 2, 0 }, { 4, 1, 1, 1, 1 } },
            { 4, 6, { 0, 1, 0, 2 }, { 3, 1, 1, 1 } },
            { 4, 8, { 1, 0, 2, 0 }, { 1, 1, 1, 5 } },
        };
        const TPattern& pattern = ornament == 6 ? kTurns[ornamentKind & 3] : (ornamentKind == 0 ? kMordent : kLongMordent);
        const THeadPart& head = *note.GetPart (0);
        int clef = 0, key = 0;
        CTrkBarKeys (*trkBar).GetClefAndKey (note.m_slot, head.GetStaff(), clef, key, nullptr);
        int upper = alteration == 99 ? ScalePosToPitch (head.m_sPos + 1, clef, key)
                                     : HeadPitch (head.m_sPos + 1, ACC_NATURAL, clef, key) + alteration;
        int lower = ScalePosToPitch (head.m_sPos - 1, clef, key);
        if (ornamentSwap)
            std::swap (upper, lower);
        const int pitches[3] = { head.m_pitch, upper, lower };
        const bool mainFirst = ornament != 6;
        const int length = tiedLength > 0 ? tiedLength : (! mainFirst && style != 2 ? static_cast<int> (head.m_clocks) : written90);
        if (GetEventCount() + pattern.count > 9999 - MARKER_RESERVE)
            return false;
        const int velocity = NoteVelocity (state, packBar, note.m_slot, voice, note.m_clock, head.m_onVelocity, markMode,
                                           markValue);
        int t = start + head.m_offsetTime;
        for (int k = 0; k < pattern.count; ++k)
        {
            const int part = length * pattern.length[k] / pattern.divisions;
            addNote (t, t + part - 1, pitchOf (pitches[pattern.pitch[k]], head.GetStaff()), velocity, head.m_offVelocity,
                     headChannel (head));
            t += part;
        }
        return true;
    }

    // Tremolo and trill: sub-notes at a fixed spacing.
    int longest = 0;
    for (int j = 0; j < heads; ++j)
        longest = std::max (longest, static_cast<int> (note.GetPart (j)->m_clocks));
    const int untied = style == 2 ? written90 : longest;
    int total = std::max (untied, tiedLength);
    int spacing = 0, count = 0x7fffffff;
    if (tremolo >= 1)
    {
        const int e = 480 >> std::min (tremolo, 5);
        count = total / e;
        if (untied % e != 0)
        {
            count = total / e + 1;
            total = std::max (total, count * e);
        }
        spacing = e - 1;
    }
    else if (tremolo < 0)
    {
        const int e = untied / -tremolo;
        count = e > 0 ? total / e : 0;
        spacing = e - 1;
    }
    else if (trillPlayed)
        spacing = trillSpacing;
    // A two-note tremolo: the beam's strokes set the spacing, and the note
    // alternates with the next like note (which the beaming muted). A beam
    // without strokes, or with a count that leaves no tick, plays plainly.
    const CRawNote* partner = nullptr;
    if (tremolo == 0 && ! trillPlayed && note.HasTremoloBeam() && trkBar != nullptr)
    {
        gFoundTrkBar = nullptr;
        const CBarItem* beam = CTrkBarSearch (*trkBar).FindBeam (item);
        const int beamBar = gFoundTrkBar != nullptr ? gFoundTrkBar->GetResolvedBarIndex() : packBar;
        const int strokes = beam != nullptr ? static_cast<const CBeam&> (*beam).m_tremoloNotes : 0;
        int measure = packBar;
        const CBarItem* next = strokes >= 1 && strokes < 9 ? CTrkBarSearch (*trkBar).FindNextLikeItem (item, measure) : nullptr;
        gFoundTrkBar = nullptr;
        // Only the other note of the same beam is a partner: the last note of
        // a pair would otherwise alternate with whatever follows it.
        if (next != nullptr && (next->m_type == NOTE_OBJ || next->m_type == RAWNOTE_OBJ)
            && static_cast<const CBeam&> (*beam).IsMember (*next, measure - beamBar))
        {
            partner = static_cast<const CRawNote*> (next);
            spacing = 480 >> strokes;
        }
    }
    if ((tremolo != 0 || trillPlayed || partner != nullptr) && spacing >= 1)
    {
        if (GetEventCount() + static_cast<std::int64_t> (heads) * total / spacing > 9999 - MARKER_RESERVE)
            return false;
        for (int j = 0; j < heads; ++j)
        {
            const THeadPart& head = *note.GetPart (j);
            if (heads > 1 && (head.m_flags & 0x01) != 0)
                continue;
            int t = start + head.m_offsetTime;
            int left = total;
            int extra = accelSteps > 0 ? spacing / accelSteps : 0;
            int velocity = head.m_onVelocity;
            const int mainPitch = pitchOf (head.m_pitch, head.m_slide >> THeadPart::STAFF_SHIFT);
            // A trill's alternate: the half or whole step it asks for, else
            // the step above in the key.
            int alternatePitch = mainPitch + trillInterval;
            if (trillPlayed && trillInterval == 0)
            {
                int clef = 0, key = 0;
                if (trkBar != nullptr)
                    CTrkBarKeys (*trkBar).GetClefAndKey (note.m_slot, head.GetStaff(), clef, key, nullptr);
                alternatePitch = pitchOf (ScalePosToPitch (head.m_sPos + 1, clef, key), head.GetStaff());
            }
            for (int n = 0; left - spacing > 0 && n < count; ++n)
            {
                int pitch = mainPitch;
                if (trillPlayed && ((n % 2 == 0) != auxFirst))
                    pitch = alternatePitch;
                else if (partner != nullptr && n % 2 == 1)
                {
                    const THeadPart& other = *partner->GetPart (std::min (j, partner->m_numParts - 1));
                    pitch = pitchOf (other.m_pitch, other.GetStaff());
                }
                velocity = NoteVelocity (state, packBar, slotOf (t), voice, t - packBarStart, velocity, markMode, markValue);
                addNote (t, t + spacing + extra - 8, pitch, velocity, head.m_offVelocity, headChannel (head));
                t += spacing + extra;
                left -= spacing + extra;
                extra = std::max (extra - accelSteps, 0);
            }
        }
        return true;
    }

    // Plain notes.
    if (GetEventCount() + heads > 9999 - MARKER_RESERVE)
        return false;
    const TMeter& meter = bar->m_meter;
    int swingShift = 0;
    if (style == 1 && ! note.IsGrace() && note.GetValueIndex() == 4 && note.m_tupletTop == 0 && note.GetNumDots() == 0
        && (meter.m_botNum == 4 || meter.IsCutTime()))
    {
        const int beat = meter.IsCutTime() ? 480 : std::max (1, static_cast<int> (meter.m_beatClocks));
        const int position = note.m_clock % beat;
        if (position != 0)
            swingShift = 302 - position;
    }
    const bool stemUp = (note.m_stem & CRawNote::STEM_UP) != 0;
    const int nominal = bar->m_meter.m_barClocks;
    const int pickupGap = bar->IsPickup() && bar->m_actualLength < nominal ? nominal - bar->m_actualLength : 0;
    for (int j = 0; j < heads; ++j)
    {
        const THeadPart& head = *note.GetPart (j);
        if (replacingDrums && std::find (drumPitches.begin(), drumPitches.end(), head.m_pitch) != drumPitches.end())
            continue;
        if (item.m_type == NOTE_OBJ && j < numHeads && tiedFromPlaying[static_cast<size_t> (j)] && ! trill
            && ! (packBar == runStartBar && note.m_clock == 0))
            continue;
        const bool recorded = style == 0 || (head.m_flags & 0x01) != 0;
        int t = recorded ? start + head.m_offsetTime : start + swingShift;
        // A grace before the first note of a pickup bar sounds its offset
        // before the bar's start.
        if (pickupGap > 0 && note.IsGrace() && note.m_clock == pickupGap && head.m_offsetTime < 0)
            t = packBarStart + head.m_offsetTime;
        if (heads == 1)
            t += attackFrom;
        else if (attackFrom != 0 || attackTo != 0)
        {
            const int spread = stemUp ? attackTo - attackFrom : attackFrom - attackTo;
            // Shares over the heads of both staves, so that a roll that
            // starts on the staff below still ends within its range.
            const int rolled = heads + rollOffset;
            t += attackFrom + (spread * (rollOffset + j + 1) + rolled / 2 - 1) / rolled;
        }
        int velocity = NoteVelocity (state, packBar, note.m_slot, voice, t - packBarStart, head.m_onVelocity, markMode,
                                     markValue);
        if (markValue != 0)
        {
            if (markMode == 0)
                velocity += markValue;
            else if (markMode == 1)
                velocity = markValue;
            else if (markMode == 2)
                velocity = (velocity * markValue + 49) / 100;
        }
        const int tied = j < numHeads ? tiedEnd[static_cast<size_t> (j)] : 0;
        int length;
        if (durationPercent >= 1)
            length = (durationPercent * (style == 2 ? written90 : static_cast<int> (head.m_clocks)) + 49) / 100;
        else if (legatoPercent >= 1 && tied == 0 && trkBar != nullptr)
        {
            const int toNext = CTrkBarSearch (*trkBar).GetTimeToNextHead (item, j);
            length = toNext > 0 ? std::max ((legatoPercent * toNext + 49) / 100, static_cast<int> (head.m_clocks))
                                : head.m_clocks;
        }
        else
            length = style == 2 ? written90 : head.m_clocks;
        if (tied > 0 && ! trill)
            length = tied;
        const int end = std::max (length, 1) + (recorded ? t : start);
        addNote (t, end, pitchOf (head.m_pitch, head.m_slide >> THeadPart::STAFF_SHIFT), velocity, head.m_offVelocity,
                 headChannel (head));
    }
    return true;
}

// Clocks from packBarStart to a slot of the bar barsOn bars after packBar,
// over the bars between in score order.
int CScorePlayer::TickAt (int barsOn, int slot) const
{
    const int numBars = score != nullptr ? score->GetNumBars() : 0;
    if (numBars <= 0)
        return packBarStart;
    const int endIndex = std::clamp (packBar + std::max (barsOn, 0), 0, numBars - 1);
    int tick = packBarStart;
    for (int b = packBar; b < endIndex; ++b)
        tick += PlayedBarLength (*score->GetBar (b));
    return tick + score->GetBar (endIndex)->PosToClock (std::clamp (slot, 0, 1023));
}

// The voice's output and current channel, the record and its first switch.
TSwitchRequest CScorePlayer::ItemRequest (const TPlayback& record, int voice, int tick) const
{
    const TTrackPlayState& state = m_tracks[static_cast<size_t> (packTrack)];
    const auto sv = static_cast<size_t> (std::clamp (voice, 0, 7));
    TSwitchRequest request;
    request.record = record;
    request.track = packTrack;
    request.port = state.port[sv];
    request.bus = state.bus[sv];
    request.channel = state.channel[sv];
    request.voice = static_cast<int> (sv);
    request.ticks = { tick, tick };
    return request;
}


// Velocity and duration ranges over the request's span (clocks), and its pause.
void CScorePlayer::SetMarkRamps (const TSwitchRequest& request)
{
    TTrackPlayState& state = m_tracks[static_cast<size_t> (std::clamp (request.track, 0, STATE_COUNT - 1))];
    const auto sv = static_cast<size_t> (std::clamp (request.voice, 0, 7));
    const TPlayback& r = request.record;
    const auto span = [&] (TPlayRamp& ramp, int value, int mode, int endTrim) {
        ramp = TPlayRamp {};
        ramp.values.fill (value);
        ramp.mode = mode;
        ramp.voice = request.voice;
        ramp.staff = request.staff;
        ramp.startBar = request.startBar == -1 ? request.endBar : request.startBar;
        ramp.startSlot = request.startBar == -1 ? 0 : request.startPosition;
        ramp.endBar = request.endBar;
        ramp.endSlot = request.endPosition - endTrim;
    };
    if ((r.m_flags & TPlayback::VELOCITY_FLAG) != 0 && (r.m_velValue != 0 || r.m_velocityType == 0))
        span (state.velocityOverride[sv], r.m_velValue, r.m_velocityType, 0);
    if ((r.m_flags & TPlayback::DURATION_FLAG) != 0)
        span (state.durationPercent[sv], r.m_durValue, 0, 1);
    if ((r.m_flags & TPlayback::PAUSE_FLAG) != 0)
        AddPause (request.ticks[0], r.m_pauseValue);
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

// The slur's channel holds until just after its end; its switches go on at
// its start and off at its end (a controller's off waits for the end
// note's length); a legato percent gives the voice a legato range.
bool CScorePlayer::PackSlur (CBarItem& item)
{
    auto& slur = static_cast<CSlur&> (item);
    CTrkBar* trkBar = score->GetTrkBar (packTrack, packBar);
    if (trkBar == nullptr)
        return true;
    TPlaybackRequest made;
    slur.GetPlaybackEvent (*trkBar, made);
    if (IsSpanRecordMuted (made, item.GetStaff()))
        return true;
    TTrackPlayState& state = m_tracks[static_cast<size_t> (packTrack)];
    const int voice = std::clamp (item.GetVoice(), 0, 7);
    const auto sv = static_cast<size_t> (voice);
    const TPlayback& r = made.playback;
    const int endTick = packBarStart + made.endClockAcross;
    if (r.m_channel > 0)
    {
        SwitchChannel (state, r.m_channel, voice, false);
        state.switchUntil[sv] = std::max (state.switchUntil[sv], endTick + 1);
    }
    if (RecordSetsAnything (r))
    {
        TSwitchRequest request = ItemRequest (r, voice, packBarStart + made.startClock + r.m_offsetClock[0]);
        request.staff = item.GetStaff();
        request.ticks[1] = endTick + r.m_offsetClock[1];
        request.startBar = packBar;
        request.startPosition = made.startClock;
        request.endBar = made.endBar;
        request.endPosition = made.endClock;
        if (r.m_keySwitch[0] > 0 && r.m_keySwitch[1] == 0)
            request.record.m_keySwitch[1] = static_cast<std::int8_t> (state.switchOff[sv] + 1);
        SetMarkRamps (request);
        if (r.m_ctrlNum[0] > 0)
            if (CBarItem* end = CTrkBarSearch (*trkBar).FindEndNote (item))
                if (end->m_type == NOTE_OBJ || end->m_type == RAWNOTE_OBJ)
                    request.ticks[1] = endTick + static_cast<const CRawNote&> (*end).GetPart (0)->m_clocks;
        AddSwitchEvents (request, 2, false);
    }
    if (slur.m_notePct > 0)
    {
        TPlayRamp& legato = state.legato[sv];
        const std::int64_t at = static_cast<std::int64_t> (packBar) * 1024 + item.m_slot;
        const bool inside = legato.startBar != -1 && at >= static_cast<std::int64_t> (legato.startBar) * 1024 + legato.startSlot
                         && at <= static_cast<std::int64_t> (legato.endBar) * 1024 + legato.endSlot;
        if (! inside)
        {
            legato = TPlayRamp {};
            legato.values.fill (slur.m_notePct);
            legato.voice = voice;
            legato.staff = item.GetStaff();
            legato.startBar = packBar;
            legato.startSlot = item.m_slot;
            legato.endBar = packBar + std::max (0, static_cast<int> (slur.m_endBar));
            legato.endSlot = slur.m_endSlot - 1;
        }
    }
    return true;
}

// The symbol's switches stay latched; a one-bar repeat sign plays the bar
// before at this bar's start, a two-bar sign the two bars before.
bool CScorePlayer::PackSymbol (CBarItem& item)
{
    auto& symbol = static_cast<CSymbol&> (item);
    TTrackPlayState& state = m_tracks[static_cast<size_t> (packTrack)];
    const int voice = std::clamp (item.GetVoice(), 0, 7);
    const int depth = m_repeatDepth;
    // A replay that filled the pool goes on where it stopped: the symbol's
    // own switches went out the first time.
    if (depth >= MAX_REPEAT_DEPTH || m_repeatResume[static_cast<size_t> (depth)].stage == -1)
    {
        const TPlayback& r = symbol.m_playback;
        if (RecordSetsAnything (r))
        {
            SwitchChannel (state, r.m_channel, voice, symbol.HasFlag (CSymbol::ALL_VOICES));
            const int tick = packBarStart + item.m_clock + item.GetOffsetClock();
            for (int v = 0; v < 8; ++v)
            {
                if (! symbol.HasFlag (CSymbol::ALL_VOICES) && v != voice)
                    continue;
                TSwitchRequest request = ItemRequest (r, v, tick);
                request.staff = item.GetStaff();
                request.startBar = packBar;
                request.startPosition = item.m_clock + item.GetOffsetClock();
                request.endBar = request.endPosition = 0x7fff;
                SetMarkRamps (request);
                if (! AddSwitchEvents (request, 1, true))
                    return false;
            }
        }
    }
    // A chase replays only the symbol's controller, never the bars before it.
    if (chasing || ! symbol.HasFlag (CSymbol::MUSIC_CHAR) || (symbol.m_data != 0xE500 && symbol.m_data != 0xE501))
        return true;
    // Signs replaying signs nest one level per bar of the chain; a chain
    // deeper than the resume places plays its deepest bars no more.
    if (depth >= MAX_REPEAT_DEPTH)
        return true;
    TRepeatResume& here = m_repeatResume[static_cast<size_t> (depth)];
    const int bars = symbol.m_data == 0xE500 ? 1 : 2;
    int at = packBarStart;
    for (int stage = 0; stage < bars; ++stage)
    {
        const int source = packBar - bars + stage;
        if (source < 0)
            continue;
        if (here.stage > stage)
        {
            at += PlayedBarLength (*score->GetBar (source));
            continue;
        }
        if (! PackBarAgain (source, at, stage))
            return false;
        at += PlayedBarLength (*score->GetBar (source));
    }
    here = TRepeatResume {};
    return true;
}

// The track's items of an earlier bar at a tick, with the bar's own resume
// place; packBar, packBarStart and the track's place come back afterwards.
bool CScorePlayer::PackBarAgain (int barIndex, int atTick, int stage)
{
    const int savedBar = packBar, savedStart = packBarStart;
    const auto slot = static_cast<size_t> (packTrack);
    const int savedResume = resume[slot];
    const int savedLevel = resume[STATE_COUNT - 1];
    TRepeatResume& here = m_repeatResume[static_cast<size_t> (m_repeatDepth)];
    packBar = barIndex;
    packBarStart = atTick;
    resume[slot] = here.stage == stage ? here.position : 0;
    resume[STATE_COUNT - 1] = -1;
    // A sign met in the replayed bar keeps its own place one level deeper.
    ++m_repeatDepth;
    const bool done = PackTrackBar();
    --m_repeatDepth;
    const int reached = resume[slot];
    packBar = savedBar;
    packBarStart = savedStart;
    resume[slot] = savedResume;
    resume[STATE_COUNT - 1] = savedLevel;
    here = done ? TRepeatResume {} : TRepeatResume { stage, reached };
    return done;
}

// A graphic with a playback record: latched switches and ramps from its start.
bool CScorePlayer::PackGraphic (CBarItem& item)
{
    auto& graphic = static_cast<CGraphic&> (item);
    const TPlayback& r = graphic.m_playback;
    if (! RecordSetsAnything (r))
        return true;
    CTrkBar* trkBar = score->GetTrkBar (packTrack, packBar);
    if (trkBar == nullptr)
        return true;
    TPlaybackRequest made;
    graphic.FillPlaybackSpan (*trkBar, made);
    if (IsSpanRecordMuted (made, item.GetStaff()))
        return true;
    TTrackPlayState& state = m_tracks[static_cast<size_t> (packTrack)];
    const int voice = std::clamp (item.GetVoice(), 0, 7);
    const bool all = item.GetOptionFlag();
    SwitchChannel (state, r.m_channel, voice, all);
    for (int v = 0; v < 8; ++v)
    {
        if (! all && v != voice)
            continue;
        TSwitchRequest request = ItemRequest (r, v, packBarStart + made.startClock);
        request.staff = item.GetStaff();
        request.startBar = packBar;
        request.startPosition = made.startClock;
        request.endBar = request.endPosition = 0x7fff;
        SetMarkRamps (request);
        if (! AddSwitchEvents (request, 1, true))
            return false;
    }
    return true;
}

// The voice's next note applies the bend's record at the bend's offset.
bool CScorePlayer::PackBend (CBarItem& item)
{
    auto& bend = static_cast<CBend&> (item);
    TTrackPlayState& state = m_tracks[static_cast<size_t> (packTrack)];
    TPlayback& next = state.nextMark[static_cast<size_t> (std::clamp (item.GetVoice(), 0, 7))];
    next = bend.m_playback;
    next.m_offsetClock[0] = next.m_offsetClock[1] = item.m_offsetClock;
    bendPending = true;
    return true;
}

// The first note of a voice on a staff at or after a slot of a bar, looked
// for up to two bars further on; its head at the staff position, else its
// first head.
static CRawNote* FindGlissandoEnd (CScore& score, int track, int barIndex, int slot, int voice, int staff, int sPos,
                                   int& foundBar, int& head)
{
    for (int b = barIndex; b <= barIndex + 2 && b < score.GetNumBars(); ++b)
    {
        CTrkBar* trkBar = score.GetTrkBar (track, b);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        CBarItem* cursor = nullptr;
        while (trkBar->GetNextNoteOrRaw (cursor, { -1, voice }))
        {
            if (b == barIndex && cursor->m_slot < slot)
                continue;
            auto& note = static_cast<CRawNote&> (*cursor);
            head = -1;
            for (int j = 0; j < note.m_numParts; ++j)
                if (note.GetPart (j)->GetStaff() == staff && (head == -1 || note.GetPart (j)->m_sPos == sPos))
                    head = j;
            if (head == -1)
                continue;
            foundBar = b;
            return &note;
        }
    }
    return nullptr;
}

// A run of equal notes from the start note toward the end note: every
// semitone (chromatic), the harp's strings, or the steps of the key (in C
// for white keys). A glissando that ends where its end note is written
// leaves that note to play itself; one that ends before it runs through
// the note's length and includes its pitch. No note in the run: nothing.
bool CScorePlayer::PackGlissando (CBarItem& item)
{
    auto& glissando = static_cast<CGlissando&> (item);
    CTrkBar* trkBar = score->GetTrkBar (packTrack, packBar);
    if (trkBar == nullptr)
        return true;
    int startHead = 0;
    CBarItem* startItem = CTrkBarSearch (*trkBar).FindTiedHead (item, startHead, true);
    if (startItem == nullptr || (startItem->m_type != NOTE_OBJ && startItem->m_type != RAWNOTE_OBJ))
        return true;
    const auto& startNote = static_cast<const CRawNote&> (*startItem);
    const int startBar = gFoundTrkBar != nullptr ? gFoundTrkBar->GetResolvedBarIndex() : packBar;
    const int endIndex = packBar + std::max (0, static_cast<int> (glissando.m_endBar));
    int endBar = endIndex, endHead = 0;
    CRawNote* endNote = FindGlissandoEnd (*score, packTrack, endIndex, glissando.m_endSlot, item.GetVoice(),
                                          glissando.GetEndStaffBits(), glissando.m_endSPos, endBar, endHead);
    if (endNote == nullptr || startBar > packBar)
        return true;

    int startTick = packBarStart + startNote.m_clock;
    for (int b = startBar; b < packBar; ++b)
        startTick -= PlayedBarLength (*score->GetBar (b));
    int endTick = packBarStart + endNote->m_clock;
    for (int b = packBar; b < endBar; ++b)
        endTick += PlayedBarLength (*score->GetBar (b));
    int run = endTick - startTick;
    const bool exact = endBar == endIndex && endNote->m_slot == glissando.m_endSlot;
    if (! exact)
        run += static_cast<int> (endNote->GetDuration());

    TTrackPlayState& state = m_tracks[static_cast<size_t> (packTrack)];
    const int from = startNote.GetPart (startHead)->m_pitch;
    const int to = endNote->GetPart (endHead)->m_pitch;
    const int direction = from < to ? 1 : -1;
    // The scale's pitch classes: all twelve, the harp's strings, or the key's.
    std::array<bool, 12> inScale {};
    if (glissando.m_scaleType == 1)
        inScale.fill (true);
    else if (glissando.m_scaleType == 3)
        for (std::uint8_t pc : state.harpStrings)
            inScale[pc % 12] = true;
    else
    {
        int clef = 0, key = 0;
        CTrkBarKeys (*trkBar).GetClefAndKey (item.m_slot, glissando.GetStartStaffBits(), clef, key, nullptr);
        if (glissando.m_scaleType == 2)
            key = 0;
        for (int step = 0; step < 7; ++step)
            inScale[static_cast<size_t> (ScalePosToPitch (step, clef, key) % 12)] = true;
    }
    std::array<int, 128> pitches {};
    int count = 0;
    const int steps = (to - from) * direction - (exact ? 1 : 0);
    for (int i = 0; i <= steps; ++i)
    {
        const int p = from + i * direction;
        if (inScale[static_cast<size_t> (p % 12)])
            pitches[static_cast<size_t> (count++)] = p;
    }
    if (count == 0 || run <= 0)
        return true;

    const int voice = std::clamp (item.GetVoice(), 0, 7);
    const auto sv = static_cast<size_t> (voice);
    const THeadPart& head = *startNote.GetPart (startHead);
    const int channel = head.m_channel > 0 ? (head.m_channel - 1) & 15 : ItemChannel (state, voice, item.GetStaff());
    const TPlayRamp& ottava = state.ottava[static_cast<size_t> (std::clamp (item.GetStaff(), 0, 7))];
    const int barClocks = PlayedBarLength (*score->GetBar (packBar));
    for (int k = 0; k < count; ++k)
    {
        const int tick = startTick + (count / 2 - 1 + k * run) / count;
        const int slot = std::clamp (((tick - packBarStart) * 1024 + barClocks / 2 - 1) / std::max (barClocks, 1), 0, 1023);
        const std::int64_t at = static_cast<std::int64_t> (packBar) * 1024 + slot;
        const bool octave = ottava.startBar != -1 && at >= static_cast<std::int64_t> (ottava.startBar) * 1024 + ottava.startSlot
                         && at <= static_cast<std::int64_t> (ottava.endBar) * 1024 + ottava.endSlot;
        const int pitch = pitches[static_cast<size_t> (k)] + (octave ? ottava.values[0] : 0) + state.pitchOffset[sv]
                        + state.exprPitch[sv];
        if (pitch < 0 || pitch > 127)
            continue;
        int velocity = head.m_onVelocity;
        const TPlayRamp& dynamic = state.dynamic[sv];
        const auto reached = [&] (const TPlayRamp& ramp) {
            return ramp.startBar != -1 && (ramp.voice == voice || ramp.voice == -1)
                && at >= static_cast<std::int64_t> (ramp.startBar) * 1024 + ramp.startSlot;
        };
        if (reached (dynamic))
            velocity = dynamic.values[0];
        if (reached (state.hairpin[sv]))
            velocity = RampValue (state.hairpin[sv], packBar, slot);
        TPlayEvent* event = AddVoiceEvent (tick, TPlayEvent::NOTE, voice, channel);
        if (event == nullptr)
            return false;
        event->d1 = static_cast<std::uint8_t> (pitch);
        event->d2 = static_cast<std::uint8_t> (std::clamp (velocity, 1, 127));
        event->d3 = static_cast<std::uint8_t> (head.m_offVelocity > 0 ? std::min<int> (head.m_offVelocity, 127) : 64);
        event->value = tick + std::max (run / count - 1, 1);
    }
    return true;
}

// The frame's chord strummed over its roll: string k of n at the roll's
// start plus its share of the roll, held for the frame's duration.
bool CScorePlayer::PackGuitarFrame (CBarItem& item)
{
    auto& frame = static_cast<CGuitarFrame&> (item);
    if (IsRecordMuted (packBar, item.m_clock, item.GetStaff()))
        return true;
    const std::vector<int> chord = frame.GetChordPitches();
    const int n = static_cast<int> (chord.size());
    if (n == 0)
        return true;
    if (! HasRoom (n + MARKER_RESERVE))
        return false;
    TTrackPlayState& state = m_tracks[static_cast<size_t> (packTrack)];
    const int voice = std::clamp (item.GetVoice(), 0, 7);
    const auto sv = static_cast<size_t> (voice);
    const int channel = ItemChannel (state, voice, item.GetStaff());
    const int base = packBarStart + item.m_clock + item.GetOffsetClock() + frame.m_rollStartClock;
    const int roll = frame.m_rollEndClock - frame.m_rollStartClock;
    for (int k = 0; k < n; ++k)
    {
        const int pitch = state.exprPitch[sv] + chord[static_cast<size_t> (k)] - (state.pitchOffset[sv] == 0 ? 12 : 0);
        if (pitch < 0 || pitch > 127)
            continue;
        const int tick = base + (n / 2 - 1 + k * roll) / n;
        TPlayEvent* event = AddVoiceEvent (tick, TPlayEvent::NOTE, voice, channel);
        if (event == nullptr)
            return false;
        event->d1 = static_cast<std::uint8_t> (pitch);
        event->d2 = static_cast<std::uint8_t> (std::clamp (static_cast<int> (frame.m_velocity), 1, 127));
        event->d3 = 80;
        event->value = tick + std::max (static_cast<int> (frame.m_duration), 1);
    }
    return true;
}

// Status from the kind (0xA0 key pressure ... 0xE0 pitch bend) and the two
// bytes of the data word. The last kind would make a system status followed
// by two data bytes, which no receiver reads as a message: it sends nothing.
bool CScorePlayer::PackMidiData (CBarItem& item)
{
    auto& data = static_cast<CData&> (item);
    if (item.m_type == DATA_LAST_OBJ || IsReplacedByRecording (item))
        return true;
    const TTrackPlayState& state = m_tracks[static_cast<size_t> (packTrack)];
    const int voice = std::clamp (item.GetVoice(), 0, 7);
    TPlayEvent* event = AddVoiceEvent (packBarStart + item.m_clock + item.GetOffsetClock(), TPlayEvent::SHORT_MESSAGE,
                                       voice, ItemChannel (state, voice, item.GetStaff()));
    if (event == nullptr)
        return false;
    event->d1 = static_cast<std::uint8_t> ((static_cast<int> (item.m_type) * 16) & 0xFF);
    event->d2 = static_cast<std::uint8_t> (data.GetData1() & 0x7F);
    event->d3 = static_cast<std::uint8_t> (data.GetData2Byte() & 0x7F);
    return true;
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
// first track-bars, of every staff and voice: grace notes of a second voice
// before beat one need their time as much as the first voice's.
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
                for (int j = 0; j < note.m_numParts; ++j)
                    earliest = std::min (earliest, static_cast<int> (note.GetPart (j)->m_offsetTime));
            }
        }
    }
    return -earliest;
}
