/*
 * Sends a player's packed events to the MIDI outputs, tick by tick. PlayDueEvents runs the tick:
 * PlayEventsOfTick walks the player's list of events in tick order and passes messages through
 * SendEventShort to SendEvent, which also feeds the meters and a voice's second output. A refused
 * send travels back up as false and holds the position still, so the list and the counters stay in
 * step. SendInitialSetup works from the score's tracks instead of the list, and SilenceTracks
 * undoes what the track states record as in force; neither of them retries a refused send.
 */
#include "audio/CScorePlayerOutput.h"

#include "audio/CMidi.h"
#include "audio/CScorePlayer.h"
#include "audio/Metronome.h"
#include "audio/PlaybackLinks.h"
#include "devices/DeviceLookups.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

// One tick: the MIDI clock, the due events, then the position moves on. A
// refused send returns without moving, so the next tick retries the same
// events; the clock is counted only once the events went out.
void CScorePlayerOutput::PlayDueEvents()
{
    m_player.running = true;
    // Once the end marker has been played nothing more is sent, yet the position counts on. No
    // marker sets barLength any more, so each empty bar gets the length of the last one played,
    // and playBar runs on past the score's last bar.
    if (m_player.ended.load())
    {
        // Tested before the count goes up: with a barLength of 96 the ticks 0 to 95 belong to the
        // bar, and the tick that finds 96 opens the next one at 0.
        if (m_player.tickInBar.load() == m_player.barLength.load())
        {
            m_player.playBar = m_player.playBar.load() + 1;
            m_player.tickInBar = 0;
            m_player.PushBarStart (m_player.playBar.load(), m_player.now.load());
        }
        m_player.now = m_player.now.load() + 1;
        m_player.tickInBar = m_player.tickInBar.load() + 1;
        m_player.ticksPlayed = m_player.ticksPlayed.load() + 1;
        return;
    }
    if (! PlayEventsOfTick())
        return;
    // The count is read before it goes up, so the clock goes out on counts 0, 20, 40 and so on.
    // Standing after the early return, it can't be sent a second time for a tick that has to be
    // retried.
    if (m_player.clockCount.load() % 20 == 0)
        gMidi->SendMidiClock (gSyncPort, 0);
    m_player.clockCount = m_player.clockCount.load() + 1;
    m_player.now = m_player.now.load() + 1;
    m_player.tickInBar = m_player.tickInBar.load() + 1;
    m_player.ticksPlayed = m_player.ticksPlayed.load() + 1;
}

// Each due event by its kind; notes stay in the list until they end.
bool CScorePlayerOutput::PlayEventsOfTick()
{
    // A local copy, because a pickup's marker moves the time forward in the middle of the walk and
    // the events after it must be judged by the new value.
    int tickNow = m_player.now.load();
    m_player.RewindEvents();
    while (TPlayEvent* event = m_player.CurrentEvent())
    {
        // The walk stops at the first later event, so it relies on the list being in tick order.
        // Notes that are held keep their start tick and so are met again on each tick until they
        // end.
        if (event->tick > tickNow)
            break;
        TTrackPlayState& state = m_player.m_tracks[event->track];
        const int channel = event->channel & 15;
        bool keep = false;
        switch (event->kind)
        {
            case TPlayEvent::NOTE:
            case TPlayEvent::SWITCH_NOTE:
            {
                // Asked afresh on each tick, so muting a track or voice acts on notes that already
                // sound, not just on new ones.
                const bool muted = ! state.sounds || ! state.voicePlays[event->voice & 7];
                const bool switchNote = event->kind == TPlayEvent::SWITCH_NOTE;
                // For a note, value is the tick it ends on. A switch note that hasn't gone out yet
                // passes even after that tick. Example: a note ending at 480 is muted at 100, so
                // the branch below ends it but keeps it listed; unmuted at 200 it is no longer
                // sounding, lands here and is started again.
                if ((tickNow < event->value || switchNote) && (! event->sounding || ! muted))
                {
                    if (! muted && ! event->sounding)
                    {
                        if (switchNote)
                        {
                            // From here on the event counts as a plain note. If the send below is
                            // refused, the retry then skips this block; as a switch note it would
                            // match the record it has just written and be dropped as a repeat.
                            event->kind = TPlayEvent::NOTE;
                            TSwitchRecord& held = state.channelKeySwitch[static_cast<size_t> (channel)];
                            // A switch note without a d3 has nothing to go back to, so the channel
                            // is left with no switch in force to take back.
                            if (event->d3 == 0)
                                held.onValue = 0;
                            else if (held.IsActive() && held.onValue == event->d1 && held.port == event->port
                                     && held.bus == event->bus && held.channel == channel)
                            {
                                // The same switch is already on for this port, bus and channel, so
                                // the event goes without being sent. The continue matters: the
                                // removal at the foot of the loop would take the following event
                                // as well.
                                m_player.RemoveEvent();
                                continue;
                            }
                            else
                            {
                                // The record is started from empty so that nothing of the previous
                                // switch lingers. offValue takes d3, the key that SilenceTracks
                                // plays to undo the switch.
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
                        // Set only after the send went through, so a refused note-on is tried
                        // again on the next tick instead of passing for sounding.
                        event->sounding = 1;
                    }
                    keep = true;
                }
                else
                {
                    // d3 is the release velocity of the note-off; with 0 no note-off is sent and
                    // the note just leaves the list at its end.
                    if (event->sounding && event->d3 != 0)
                    {
                        if (! SendEventShort (*event, 0x80 | channel, event->d1, event->d3))
                            return false;
                    }
                    event->sounding = 0;
                    // A note silenced by muting stays listed until its end tick, so that it can
                    // come back; one that has reached its end is removed.
                    keep = tickNow < event->value;
                }
                break;
            }
            case TPlayEvent::SHORT_MESSAGE:
                // The event's own channel replaces the low half of the status byte: d1 of 0xB3 on
                // channel 5 goes out as 0xB5. For a track that doesn't sound the event is used up
                // unsent, so unmuting later doesn't bring it back.
                if (state.sounds && ! SendEventShort (*event, (event->d1 & 0xF0) | channel, event->d2, event->d3))
                    return false;
                break;
            case TPlayEvent::PROGRAM:
                if (state.sounds && ! gMidi->SendPackedPatch (event->port, event->bus, channel, event->value))
                    return false;
                break;
            case TPlayEvent::KEY_SIGNATURE:
                // The byte is read as signed, so 0xFE arrives as -2.
                if (state.sounds)
                    gMidi->KeySignature (0, 0, static_cast<std::int8_t> (event->d1));
                break;
            case TPlayEvent::LYRIC:
                // value is an index into the player's lyric texts; one outside the list is passed
                // over, and the event is removed all the same.
                if (state.sounds && event->value >= 0 && event->value < static_cast<int> (m_player.lyricTexts.size()))
                    gMidi->Lyric (m_player.lyricTexts[static_cast<size_t> (event->value)], event->d1 != 0, event->d2 != 0);
                break;
            case TPlayEvent::TEMPO:
                // Sent whether or not the track sounds, since the tempo governs the whole run and
                // not just the track that carries it.
                if (! gMidi->SetTempo (event->value, event->d2, event->d3))
                    return false;
                break;
            case TPlayEvent::OUTPUT_SWITCH:
                // The sounding field is borrowed here as the on or off state. SendEvent reads it
                // for later messages of this voice, so the event's place in the list decides which
                // of them are doubled.
                state.secondOutput[event->voice & 7] = event->sounding;
                break;
            case TPlayEvent::PAUSE:
                m_player.pauseMs = event->value;
                break;
            case TPlayEvent::BAR_MARKER:
                // One read-modify-write: the packer counts up on the message
                // thread meanwhile, and a count lost between a load and a
                // store would let the render run ahead of what is packed.
                for (int ahead = m_player.barsAhead.load();
                     ! m_player.barsAhead.compare_exchange_weak (ahead, std::max (0, ahead - 1));)
                {
                }
                // A value of -1 marks the end of the run, any other the index of the bar that
                // starts here. A marker whose bar can't be found moves nothing but the count of
                // bars ahead.
                if (event->value == -1)
                {
                    m_player.ended = true;
                    m_player.tickInBar = 0;
                    // Bars count from 0, so the number of bars is the place just past the last
                    // one.
                    m_player.playBar = m_player.score != nullptr ? m_player.score->GetNumBars() : m_player.playBar.load() + 1;
                    m_player.PushBarStart (m_player.playBar.load(), tickNow);
                }
                else if (CBar* bar = m_player.score != nullptr ? m_player.score->GetBar (event->value) : nullptr)
                {
                    m_player.playBar = event->value;
                    const int nominal = bar->m_meter.m_barClocks;
                    // The beats a pickup lacks: with a nominal 96 clocks and an actual length of
                    // 24 this gives 72. The bar position then starts at 72 and the time jumps on
                    // by 72, which keeps the metronome on the right beat.
                    const int pickup = bar->IsPickup() && bar->m_actualLength < nominal ? nominal - bar->m_actualLength : 0;
                    m_player.tickInBar = pickup;
                    m_player.barLength = CScorePlayer::PlayedBarLength (*bar);
                    m_player.now = m_player.now.load() + pickup;
                    // The pickup's first note is due now, not a tick after
                    // the beats the pickup lacks.
                    tickNow = m_player.now.load();
                    SetMetronome (nominal, bar->m_meter.m_beatClocks, pickup);
                }
                break;
            default:
                break;
        }
        // Both ways move to the next event exactly once. A return of false above leaves the
        // refused event in place, and those before it are already removed or marked as sounding,
        // so the retry picks up at the refused one.
        if (keep)
            m_player.NextEvent();
        else
            m_player.RemoveEvent();
    }
    return true;
}

// Status and data bytes of an event as one message, sent on.
bool CScorePlayerOutput::SendEventShort (const TPlayEvent& event, int status, int data1, int data2)
{
    const auto b0 = static_cast<juce::uint8> (status);
    const int high = status & 0xF0;
    // Program change and channel pressure carry one data byte. The 0.0 is the time stamp, and
    // being a double it selects JUCE's two-byte constructor; an int there would be taken as a
    // second data byte.
    if (high == 0xC0 || high == 0xD0)
        return SendEvent (event, juce::MidiMessage (b0, static_cast<juce::uint8> (data1 & 0x7F), 0.0));
    return SendEvent (event, juce::MidiMessage (b0, static_cast<juce::uint8> (data1 & 0x7F),
                                                static_cast<juce::uint8> (data2 & 0x7F), 0.0));
}

// To the event's port and bus, the meter told, and to the voice's second
// output (the next voice's port and default channel) when it is switched on.
bool CScorePlayerOutput::SendEvent (const TPlayEvent& event, const juce::MidiMessage& message)
{
    if (! gMidi->SendMessage (event.port, event.bus, message))
        return false;
    // JUCE counts a note-on of velocity 0 as a note-off, so such a message drops the meter to 0
    // like a real note-off does.
    if (message.isNoteOn())
        SetMidiMeterLevel (event.track, message.getVelocity());
    else if (message.isNoteOff())
        SetMidiMeterLevel (event.track, 0);

    const TTrackPlayState& state = m_player.m_tracks[event.track];
    const int voice = event.voice & 7;
    // Voice 7 has no next voice to borrow an output from, so it goes to its own output alone.
    if (! state.secondOutput[static_cast<size_t> (voice)] || voice > 6)
        return true;
    juce::MidiMessage copy (message);
    const int next = voice + 1;
    // Only channel messages, with a status below 0xF0, have a channel to change. JUCE numbers
    // channels from 1, hence the added 1: a default channel of 9 is set as 10.
    if (copy.getRawDataSize() > 0 && copy.getRawData()[0] < 0xF0)
        copy.setChannel ((state.defaultChannel[static_cast<size_t> (next)] & 15) + 1);
    return gMidi->SendMessage (state.port[static_cast<size_t> (next)], state.bus[static_cast<size_t> (next)], copy);
}

// Ends the sounding notes, takes back every switch in force and (unless
// keepChannels) resets each channel used, once per device and channel.
void CScorePlayerOutput::SilenceTracks (int track, bool keepChannels)
{
    m_player.RewindEvents();
    while (TPlayEvent* event = m_player.CurrentEvent())
    {
        // Just the notes that really sound get a note-off. They stay in the list with the mark
        // cleared, so if ticks go on, a note whose end is still to come is started again.
        if (event->kind == TPlayEvent::NOTE && event->sounding && (track < 0 || event->track == track))
        {
            event->sounding = 0;
            SendEventShort (*event, 0x80 | (event->channel & 15), event->d1, 0);
        }
        m_player.NextEvent();
    }

    // The last state isn't a track's, so at most STATE_COUNT - 1 tracks are handled. Without a
    // score the count is 0 and the loop below doesn't run, but the notes above have been ended
    // even so.
    const int numTracks = m_player.score != nullptr ? std::min (m_player.score->GetNumTracks(), CScorePlayer::STATE_COUNT - 1) : 0;
    const int first = track < 0 ? 0 : track;
    const int last = track < 0 ? numTracks - 1 : std::min (track, numTracks - 1);
    for (int t = first; t <= last; ++t)
    {
        TTrackPlayState& state = m_player.m_tracks[static_cast<size_t> (t)];
        for (int c = 0; c < 16; ++c)
        {
            TSwitchRecord& key = state.channelKeySwitch[static_cast<size_t> (c)];
            if (key.IsActive())
                gMidi->SendShortMessage (key.port, key.bus, 0x80 | c, key.offValue, 0);
            TSwitchRecord& control = state.channelControlSwitch[static_cast<size_t> (c)];
            // A control record holds the controller number in onValue and the value to go back to
            // in offValue, unlike a key record, where both are keys.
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
                    // The key that undoes the switch is tapped, on and off at velocity 1, as an
                    // instrument reacts to the key being struck and not to a bare note-off.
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
        // Zeroed only after the messages above have read the records. With onValue at 0 a second
        // call finds no switch to take back.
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

// The start-up sounds of the range's tracks: one table entry per output and
// channel (the later voice's values win where set), then sent in order. The
// entry key holds the port above bit 16, the bus in bits 8-15 and the
// channel in bits 0-7, and is read back the same way.
void CScorePlayerOutput::SendInitialSetup (int firstTrack, int lastTrack)
{
    struct TSetup
    {
        std::int64_t key = 0;
        // -1 means not set: such a value neither overwrites an earlier voice's nor is sent.
        std::int32_t program = -1;
        std::int16_t volume = -1, pan = -1, controller = 7;
    };
    std::array<TSetup, 256> table {};
    int used = 0;
    int previousBank = -1;
    if (m_player.score == nullptr)
        return;
    const int numTracks = std::min (m_player.score->GetNumTracks(), CScorePlayer::STATE_COUNT - 1);
    for (int t = std::max (0, firstTrack); t <= std::min (lastTrack, numTracks - 1); ++t)
    {
        CTrack* track = m_player.score->GetTrack (t);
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
            // Controller 1 is modulation in the MIDI standard; where it carries the loudness and
            // no volume is set, 96 is used so that the voice isn't left without a level.
            if (controller == 1 && volume == -1)
                volume = 96;
            std::int32_t program = voice.patchId;
            // On these two devices only the low byte of the patch counts: 0x0205 becomes
            // 0xFFFFFF05, whose bank, shifted down below, reads as -1.
            if ((voice.deviceId == 0 || voice.deviceId == 1) && program != -1)
                program = static_cast<std::int32_t> (0xFFFFFF00u | (static_cast<unsigned> (program) & 0xFF));
            const int bank = program == -1 ? -1 : (program >> 8);
            if (! ((program & 0xFF) == 0xFF && bank == previousBank))
            {
                // Device 2, bus 3 and channel 9 give 0x020309, and the shifts at the end of the
                // method take out 2, 3 and 9 again. The clamp on the bus keeps it from spilling
                // into the port's bits.
                const std::int64_t key = (static_cast<std::int64_t> (voice.deviceId) * 256 + bus) * 256 + channel;
                int i = 0;
                while (i < used && table[static_cast<size_t> (i)].key != key)
                    ++i;
                // With all 256 entries taken a new output and channel is left out, while voices
                // that match an existing entry can still update it.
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
                        // The controller is stored along with the volume, so a later voice without
                        // a volume can't pair its own controller with an earlier voice's level.
                        entry.volume = static_cast<std::int16_t> (volume);
                        entry.controller = static_cast<std::int16_t> (controller);
                    }
                    if (pan != -1)
                        entry.pan = static_cast<std::int16_t> (pan);
                }
            }
            previousBank = bank;
            const TTrackVoice& first = track->m_voices[0];
            // In the MIDI standard these are reverb depth, chorus depth, modulation and
            // expression. They go out at once on the first voice's channel, ahead of the table's
            // messages; a value outside 0 to 127 counts as not set.
            for (int number : { 91, 93, 1, 11 })
            {
                const int value = track->GetVoiceController (0, number);
                if (value >= 0 && value <= 127)
                    gMidi->SendShortMessage (first.deviceId, 0, 0xB0 | (first.channel & 15), number, value);
            }
        }
    }
    // Entries go out in the order their outputs were first met, each with its program ahead of its
    // pan (controller 10) and its volume.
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
