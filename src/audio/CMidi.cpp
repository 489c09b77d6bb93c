#include "audio/CMidi.h"

#include "audio/CQueue.h"
#include "audio/CScorePlayer.h"
#include "audio/Metronome.h"
#include "audio/PendingTransportInput.h"
#include "audio/PlaybackLinks.h"
#include "devices/DeviceLookups.h"
#include "audio/TapeDeckSeams.h"
#include "model/score/CScore.h"
#include "platform/CSilentAudioDevice.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace
{
    // The transport keyboard whose controls drive the transport and mixer.
    constexpr const char* TRANSPORT_KEYBOARD_NAME = "Impact LX61";

    // Made in this order before anything reads them: the queue first,
    // because the hub gives it its buffer.
    CQueue gInputQueue;
    CMidi gHub (gInputQueue);
    // Wakes the message thread for what was queued; null for none.
    std::atomic<void (*)()> gNoteInputWake { nullptr };
}

CQueue* gMidiInQueue = &gInputQueue;
CMidi* gMidi = &gHub;

std::atomic<CPackTimer*> gPackTimer { nullptr };
std::atomic<double> gSongTime { 0.0 };
std::atomic<int> gTickAccumulator { 0 };
std::atomic<double> gMidiClockCount { 0.0 };
std::atomic<int> gVideoStartAt { 0 };
std::atomic<bool> gVideoStarted { false };
std::atomic<bool> gVideoStartRequest { false };
std::atomic<bool> gVideoStopRequest { false };
std::atomic<double> gVideoSeekSeconds { -1.0 };
std::atomic<double> gVideoChaseSeconds { -1.0 };
std::atomic<int> gSyncPort { -1 };

// The queue's buffer, emptied.
CMidi::CMidi (CQueue& inputQueue)
{
    inputQueue.UseBuffer (INPUT_QUEUE_CAPACITY);
}

// The program's queue on its 16000-byte buffer, empty.
void InitMidiQueue()
{
    gMidiInQueue->UseBuffer (CMidi::INPUT_QUEUE_CAPACITY);
}

// The program's queue as step entry reads it.
int GetQueuedInputNotes (TInputNote* out)
{
    return gMidiInQueue->GetQueuedInputNotes (out);
}

// A capturing hub leaves the program's queue alone.
CMidi::CMidi() = default;

// Input stops and playback with it.
CMidi::~CMidi()
{
    m_bRun = false;
    m_bMidiInput = false;
    m_inputMuted = false;
    m_inputEnabled = false;
    if (gMidi == this || gPackTimer.load() != nullptr)
        StopPlayback();
}

// The activity display starts afresh.
void CMidi::Activate()
{
    m_inputActivity = false;
}

// Playback ends with the hub's deactivation.
void CMidi::Deactivate()
{
    StopPlayback();
}

// Input messages are dropped from now on.
void CMidi::MuteInput()
{
    m_inputMuted = true;
}

// Input messages are taken again.
void CMidi::UnmuteInput()
{
    m_inputMuted = false;
}

// See the header. Runs on the device's input thread (the on-screen
// keyboard calls from the message thread) and takes no lock of the hub.
void CMidi::HandleMidiInput (const juce::String& source, juce::MidiMessage message)
{
    if (m_inputMuted || ! m_inputEnabled)
        return;
    const int size = message.getRawDataSize();
    if (size < 1)
        return;
    const int status = message.getRawData()[0];
    if (message.isController() && source.contains (TRANSPORT_KEYBOARD_NAME)
        && TakeTransportKeyboardControl (message.getControllerNumber(), message.getControllerValue()))
        return;
    if (status == 0xF0)
    {
        TakeMachineControl (message);
        return;
    }
    if (status > 0xF0 || status < 0x80)
        return;

    message.setTimeStamp (gScorePlayer.now.load());
    if (PlayThrough (source, message))
        return;
    if (! gMidiInQueue->AddMessage (message))
        ++m_refusedInput;
    else if (auto* wake = gNoteInputWake.load())
        wake();
}

// See the header.
void SetNoteInputWake (void (*wake)())
{
    gNoteInputWake = wake;
}

// Shift and mode follow their controllers; with Shift a released 102-107
// is a control of its own; continuous controls pass every move, buttons and
// the transport buttons their release.
bool CMidi::TakeTransportKeyboardControl (int number, int value)
{
    const bool released = value == 0;
    if (number == 108)
        gLX61Shift = ! released;
    else if (number == 29)
        gLX61Mode = ! released;
    else if (gLX61Shift && number >= 102 && number <= 107)
    {
        if (released)
            PostPendingControl (number, 0);
    }
    else if ((number >= 12 && number <= 20) || (number >= 30 && number <= 37))
        PostPendingControl (number, value);
    else if ((number >= 21 && number <= 28) || number == 102 || (number >= 109 && number <= 115))
    {
        if (released)
            PostPendingControl (number, 0);
    }
    else if (number >= 103 && number <= 107)
    {
        // Rewind, fast forward, stop, play, record.
        constexpr int commands[] = { 5, 4, 1, 2, 6 };
        if (released)
            PostPendingCommand (commands[number - 103]);
    }
    else
        return false;
    return true;
}

// F0 7F <device> 06 <command> ...: a machine-control command to any device.
void CMidi::TakeMachineControl (const juce::MidiMessage& message)
{
    const juce::uint8* bytes = message.getRawData();
    if (message.getRawDataSize() > 5 && bytes[1] == 0x7F && bytes[3] == 0x06)
        PostPendingCommand (bytes[4]);
}

// A note-on takes the current track's routing and keeps it for its note-off;
// a note-off keeps the current routing as the other one and goes where its
// note-on went; anything else takes the current routing.
bool CMidi::PlayThrough (const juce::String& source, const juce::MidiMessage& message)
{
    const TThruRouting current { gCurrentOutput.deviceId, gCurrentOutput.port, gCurrentOutput.channel & 15,
                                 gCurrentOutput.transposition };
    if (! gPrefs.m_thruOn || current.port == -1)
        return false;

    TThruRouting routing = current;
    if (message.isNoteOn())
        m_noteOnRouting = current;
    else if (message.isNoteOff())
    {
        m_otherRouting = current;
        routing = m_noteOnRouting;
    }
    else
        m_otherRouting = current;
    if (routing.port == -1)
        return false;

    juce::MidiMessage copy (message, 0.0);
    copy.setChannel (routing.channel + 1);
    const bool note = message.isNoteOnOrOff();
    if (note)
        copy.setNoteNumber ((message.getNoteNumber() + routing.transposition) & 0x7F);

    // The keyboard shows a device's note and plays it back with no source,
    // which plays it through and queues it; the note it is given is the one
    // received, so that the playing back transposes it only once.
    if (note && source.isNotEmpty() && gPlaybackLinks.showInputOnKeyboard)
    {
        juce::MidiMessage shown (message, 0.0);
        shown.setChannel (routing.channel + 1);
        if (gPlaybackLinks.showInputOnKeyboard (shown))
            return true;
    }
    SendMessage (routing.port, routing.bus, copy);
    return false;
}

// A message of the standard length for its status byte; 0xF0 (a system
// exclusive start) is never sent this way.
bool CMidi::SendShortMessage (int port, int bus, int status, int data1, int data2)
{
    status &= 0xFF;
    if (status == 0xF0)
        return true;
    const auto b0 = static_cast<juce::uint8> (status);
    const auto b1 = static_cast<juce::uint8> (data1 & 0x7F);
    const auto b2 = static_cast<juce::uint8> (data2 & 0x7F);
    if (status < 0xC0 || (status >= 0xE0 && status < 0xF0) || status == 0xF2)
        return SendMessage (port, bus, juce::MidiMessage (b0, b1, b2, 0.0));
    if (status < 0xE0 || status == 0xF1 || status == 0xF3)
        return SendMessage (port, bus, juce::MidiMessage (b0, b1, 0.0));
    return SendMessage (port, bus, juce::MidiMessage (b0, 0.0));
}

// To the engine by port id; a port below 0 goes nowhere.
bool CMidi::SendMessage (int port, int bus, const juce::MidiMessage& message)
{
    if (port < 0)
        return true;
    RouteMidiEvent (port, bus, message);
    return true;
}

// All notes and sound off, bend centred, sustain and pressure released (and
// the mod wheel set where the device uses it as volume), stopping at the
// first refused send.
bool CMidi::ResetChannel (int port, int bus, int deviceIndex, int channel)
{
    const int ch = (channel & 15) + 1;
    if (! SendMessage (port, bus, juce::MidiMessage::controllerEvent (ch, 123, 0)))
        return false;
    if (! SendMessage (port, bus, juce::MidiMessage::controllerEvent (ch, 120, 0)))
        return false;
    if (! SendMessage (port, bus, juce::MidiMessage::pitchWheel (ch, 8192)))
        return false;
    if (! SendMessage (port, bus, juce::MidiMessage::controllerEvent (ch, 64, 0)))
        return false;
    if (GetVolumeController (port, deviceIndex) == 1 && gPrefs.m_resetModWheel
        && ! SendMessage (port, bus, juce::MidiMessage::controllerEvent (ch, 1, gPrefs.m_resetModWheelValue & 0x7F)))
        return false;
    return SendMessage (port, bus, juce::MidiMessage::channelPressureChange (ch, 0));
}

// Counts the clock; it goes out only when sync is on.
bool CMidi::SendMidiClock (int port, int bus)
{
    gMidiClockCount = gMidiClockCount.load() + 1.0;
    if (! gPrefs.m_sendSync || port < 0)
        return true;
    return SendMessage (port, bus, juce::MidiMessage::midiClock());
}

// Sets the clock count to the position (6 clocks a sixteenth); the pointer
// goes out only when sync is on.
bool CMidi::SendSongPosition (int port, int bus, int sixteenths)
{
    gMidiClockCount = sixteenths * 6.0;
    if (! gPrefs.m_sendSync || port < 0)
        return true;
    return SendMessage (port, bus, juce::MidiMessage::songPositionPointer (sixteenths));
}

// Start, continue or stop to the sync port when sync is on.
bool CMidi::SendRealtime (int port, int bus, int status)
{
    if (! gPrefs.m_sendSync || port < 0)
        return true;
    return SendMessage (port, bus, juce::MidiMessage (static_cast<juce::uint8> (status), 0.0));
}

// The current track's sound, as the score published it.
bool CMidi::SendCurrentPatch()
{
    return SendPackedPatch (gCurrentOutput.deviceId, gCurrentOutput.port, gCurrentOutput.channel & 15,
                            gCurrentOutput.patchId);
}

// A complete system-exclusive message, framing bytes included.
bool CMidi::SendSysEx (int port, int bus, const juce::uint8* bytes, int size)
{
    if (bytes == nullptr || size <= 0)
        return true;
    return SendMessage (port, bus, juce::MidiMessage (bytes, size, 0.0));
}

// Bank select, fine bank select and two program changes, each byte 255 skipped.
bool CMidi::SendBankProgram (int port, int bus, int channel, const juce::uint8 bytes[4])
{
    if (bytes[0] != 255 && ! SendShortMessage (port, bus, 0xB0 | (channel & 15), 0, bytes[0]))
        return false;
    if (bytes[1] != 255 && ! SendShortMessage (port, bus, 0xB0 | (channel & 15), 32, bytes[1]))
        return false;
    if (bytes[2] != 255 && ! SendShortMessage (port, bus, 0xC0 | (channel & 15), bytes[2], 0))
        return false;
    if (bytes[3] != 255 && ! SendShortMessage (port, bus, 0xC0 | (channel & 15), bytes[3], 0))
        return false;
    return true;
}

// The patch word split into its four bytes, most significant first; -1 is none.
bool CMidi::SendPackedPatch (int port, int bus, int channel, int packedPatch)
{
    if (packedPatch == -1)
        return true;
    const auto word = static_cast<std::uint32_t> (packedPatch);
    const juce::uint8 bytes[4] = { static_cast<juce::uint8> (word >> 24), static_cast<juce::uint8> (word >> 16),
                                   static_cast<juce::uint8> (word >> 8), static_cast<juce::uint8> (word) };
    return SendBankProgram (port, bus, channel, bytes);
}

// Lyrics matter only to the MIDI file writer.
bool CMidi::Lyric (const juce::String&, bool, bool)
{
    return true;
}

// Key signatures matter only to the MIDI file writer.
bool CMidi::KeySignature (int, int, int)
{
    return true;
}

// The player's tempo, and the play head told; a tempo below 1 would stop
// the song time (it divides by the tempo), so it is taken as 1.
bool CMidi::SetTempo (int tempo, int numerator, int denominator)
{
    SetClockTempo (tempo);
    const CScore* score = gScorePlayer.score != nullptr ? gScorePlayer.score : gScore;
    SetPlayHeadTempo (tempo, numerator, denominator, score != nullptr ? score->m_settings.timeCode.frames : 0);
    return true;
}

// The tempo only (at least 1).
void CMidi::SetClockTempo (int tempo)
{
    gScorePlayer.tempo = static_cast<unsigned> (std::max (tempo, 1));
}

// Stale input goes before the run begins.
void CMidi::ClearInputAndStart()
{
    gMidiInQueue->Clear();
    StartPlayback();
}

// Stops the run: timer gone, every track silent, MIDI stop, the video told
// where the score stopped and a running export ended (before the silencing
// when its score has played to the end, so its tail is kept whole). The clock is stopped
// and the interpreter reset under the hub's lock, so no tick is inside
// them at that moment and none turns playing back on.
void CMidi::StopAndLocate()
{
    // An export whose score has played to its end first renders its tail
    // (releases, an effect's decay) undisturbed: the silencing below would
    // cut it off in the file.
    if (AudioExportRunning() && gScorePlayer.ended.load())
        StopAudioExport (true);
    if (gMainScore != nullptr)
        gMainScore->m_lastAutoSave = static_cast<std::int64_t> (std::time (nullptr));
    {
        const juce::SpinLock::ScopedLockType tickDone (*this);
        StopPlayback();
        gVideoStopRequest = true;
        gScorePlayer.Reset();
    }
    SendRealtime (gSyncPort, 0, 0xFC);
    SilenceMetronome();
    const double stoppedAt = std::max (0.0, std::trunc (std::max (0.0, gSongTime.load())));
    gVideoSeekSeconds = stoppedAt / 1000.0;
    // Still running here, the export was stopped before the score's end: the
    // file ends where the stop came, as "Stop Recording" ends it.
    if (AudioExportRunning())
        StopAudioExport (true);
}

// One millisecond of audio: holds, resyncs, runs the video pre-roll and
// chase, then plays as many ticks as the tempo units gathered allow.
void CMidi::ClockTick()
{
    if (gScorePlayer.pauseMs.load() >= 1)
    {
        gScorePlayer.pauseMs = gScorePlayer.pauseMs.load() - 1;
        return;
    }

    if (m_resync.load() != 0.0)
    {
        m_resync = 0.0;
        gVideoStarted = false;
        if (! gPlaying)
            gPlaying = true;
        gTickAccumulator = 0;
        CScore* score = gScorePlayer.score != nullptr ? gScorePlayer.score : gScore;
        double songTime = 0.0;
        int videoAt = 0, videoFrom = 0;
        if (score != nullptr)
        {
            songTime = score->GetClockTime (gScorePlayer.playBar.load(), gScorePlayer.tickInBar.load());
            videoAt = score->m_settings.timeCode.videoAtTime;
            videoFrom = score->m_settings.timeCode.videoFromTime;
        }
        gSongTime = songTime;
        m_videoOffset = videoFrom;
        gVideoStartAt = videoAt;
        double seek = videoFrom;
        if (songTime > videoAt)
        {
            if (videoAt < 0)
            {
                const int s = static_cast<int> (std::trunc (videoAt + songTime));
                gVideoStartAt = s;
                if (s > 0)
                {
                    seek = videoFrom + s;
                    gVideoStartAt = static_cast<int> (std::trunc (songTime));
                }
            }
            else
            {
                seek = std::trunc (songTime - videoAt + videoFrom);
                gVideoStartAt = static_cast<int> (std::trunc (songTime));
            }
        }
        gVideoSeekSeconds = std::max (seek, 0.0) / 1000.0;
    }

    if (gVideoStartAt.load() < 0)
    {
        gVideoStartAt = gVideoStartAt.load() + 1;
        gVideoStartRequest = true;
        gVideoStarted = true;
        return;
    }

    const double chase = gVideoChaseSeconds.load();
    if (chase != -1.0 && gScorePlayer.running.load())
    {
        const double target = chase * 1000.0 - m_videoOffset;
        while (target > gSongTime.load() && gPlaying)
        {
            gScorePlayer.PlayDueEvents();
            gSongTime = gSongTime.load() + static_cast<double> (TICK_UNITS) / gScorePlayer.tempo.load();
        }
    }

    const std::int64_t units = (static_cast<std::int64_t> (std::max (gTempoPercent.load(), 25)) * gScorePlayer.tempo.load() + 49) / 100;
    gTickAccumulator = static_cast<int> (gTickAccumulator.load() + units);
    while (gTickAccumulator.load() >= TICK_UNITS)
    {
        gTickAccumulator = gTickAccumulator.load() - TICK_UNITS;
        if (m_clickOn.load())
            MetronomeTick();
        if (m_countInTicks.load() > 0)
        {
            m_countInTicks = m_countInTicks.load() - 1;
            if (m_countInTicks.load() == 0)
                m_clickOn = ClickSetting();
            continue;
        }
        m_clickOn = ClickSetting();
        if (! gVideoStarted.load() && gSongTime.load() >= gVideoStartAt.load())
        {
            gVideoStarted = true;
            gVideoStartRequest = true;
        }
        gScorePlayer.PlayDueEvents();
        gSongTime = gSongTime.load() + static_cast<double> (TICK_UNITS) / gScorePlayer.tempo.load();
    }
}

// The count-in clicks whatever the metronome settings say.
void CMidi::SetCountIn (int ticks)
{
    m_countInTicks = ticks;
    m_clickOn = ticks != 0 ? true : ClickSetting();
}

// Asks the clock to resync, packs the first ticks and starts the packing timer.
void CMidi::StartPlayback()
{
    gVideoChaseSeconds = -1.0;
    m_resync = 1.0;
    gPlaying = true;
    // A silent device's clock waiting while the sound rests runs the first ticks.
    CSilentAudioDevice::WakeClocks();
    gScorePlayer.Pack (120);
    auto* timer = new CPackTimer();
    if (CPackTimer* old = gPackTimer.exchange (timer))
    {
        old->stopTimer();
        delete old;
    }
    timer->startTimer (AudioExportRunning() ? 50 : 100);
}

// The packing timer goes; the clock stops and forgets a resync it was asked for.
void CMidi::StopPlayback()
{
    m_resync = 0.0;
    if (CPackTimer* timer = gPackTimer.exchange (nullptr))
    {
        timer->stopTimer();
        delete timer;
    }
    gPlaying = false;
}

// "ClickInPlay" while playing, else "ClickInRecord".
bool CMidi::ClickSetting()
{
    return gPlayState == 1 ? gPrefs.m_clickInPlay : gPrefs.m_clickInRecord;
}

// Running, no MIDI input, input enabled and unmuted, no count-in.
void CMidi::ResetFlags()
{
    m_bRun = true;
    m_bMidiInput = false;
    m_inputMuted = false;
    m_inputEnabled = true;
    m_inputActivity = false;
    m_clickOn = false;
    m_countInTicks = 0;
    m_resync = 0.0;
    m_videoOffset = 0;
    m_inputDevice = 0;
    m_noteOnRouting = {};
    m_otherRouting = {};
    m_refusedInput = 0;
}

// Packs the next bar.
void CPackTimer::timerCallback()
{
    gScorePlayer.Pack (480);
}

// The hub's lock entered as juce::SpinLock does it: tries, then yielding
// the thread between tries; then one clock tick.
void SequencerTick()
{
    const juce::SpinLock::ScopedLockType lock (*gMidi);
    gMidi->ClockTick();
}

// Playback stopped and every clock value as at start-up.
void ResetMidiHub()
{
    gHub.StopPlayback();
    gMidi = &gHub;
    gMidiInQueue->Reset();
    gMidi->ResetFlags();
    gSongTime = 0.0;
    gTickAccumulator = 0;
    gMidiClockCount = 0.0;
    gVideoStartAt = 0;
    gVideoStarted = false;
    gVideoStartRequest = false;
    gVideoStopRequest = false;
    gVideoSeekSeconds = -1.0;
    gVideoChaseSeconds = -1.0;
    gSyncPort = -1;
    ResetScorePlayer();
    ResetPlaybackLinks();
}
