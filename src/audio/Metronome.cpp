#include "audio/Metronome.h"

#include "audio/CAudioEngine.h"
#include "audio/SynthAudioSource.h"
#include "platform/CSilentAudioDevice.h"
#include "prefs/TPrefs.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <algorithm>
#include <memory>

TMetronome gMetronome {};

namespace
{
    // The click always sounds at full velocity.
    constexpr int CLICK_VELOCITY = 127;

    juce::AudioSourcePlayer gMetronomePlayer;
    std::unique_ptr<SynthAudioSource> gMetronomeSource;
    // The engine whose device plays the player; null when none does.
    CAudioEngine* gMetronomeEngine = nullptr;

    // A counter value as the record keeps it.
    std::int16_t ToCounter (int value)
    {
        return static_cast<std::int16_t> (std::clamp (value, -32768, 32767));
    }

    // How far back a click is stamped, in seconds.
    constexpr double CLICK_STAMP_AGE = 1.0;

    // Into the source's collector, stamped a moment before the block it
    // renders next, so that the click sounds at that block's start. (A
    // stamp near the clock's origin would do the same, but the collector
    // scales sample positions in int arithmetic, which such a distant
    // stamp overflows.)
    void QueueClick (const juce::MidiMessage& message)
    {
        if (gMetronomeSource == nullptr)
            return;
        const double now = juce::Time::getMillisecondCounterHiRes() * 0.001;
        gMetronomeSource->QueueMessage (juce::MidiMessage (message, now - CLICK_STAMP_AGE));
        CSilentAudioDevice::WakeClocks();
    }
}

// See the header.
void SetMetronome (int ticksPerBar, int ticksPerBeat, int position)
{
    SilenceMetronome();
    gMetronome.ticksPerBar = ToCounter (ticksPerBar);
    gMetronome.ticksPerBeat = ToCounter (ticksPerBeat);
    gMetronome.tickInBar = ToCounter (position);
    gMetronome.tickInBeat = gMetronome.ticksPerBeat > 0 ? ToCounter (position % gMetronome.ticksPerBeat) : 0;
}

// See the header. Only a sounding click counts down, so a silent one never
// drifts into a late note-off; a counter at or past its length starts again.
void MetronomeTick()
{
    TMetronome& m = gMetronome;
    if (m.ticksPerBeat <= 0 || m.ticksPerBar <= 0)
        return;

    if (m.tickInBeat != 0 && m.tickInBar != 0)
    {
        if (m.clickTicksLeft > 0)
        {
            --m.clickTicksLeft;
            if (m.clickTicksLeft == 0)
                QueueClick (juce::MidiMessage::noteOff (m.clickChannel + 1, m.clickPitch, static_cast<juce::uint8> (0)));
        }
    }
    else
    {
        SilenceMetronome();
        const bool accented = m.tickInBar == 0;
        m.clickPitch = ToCounter ((accented ? gPrefs.m_accentedPitch : gPrefs.m_unaccentedPitch) & 0x7F);
        m.clickChannel = ToCounter ((accented ? gPrefs.m_accentedChannel : gPrefs.m_unaccentedChannel) & 15);
        m.clickDevice = ToCounter (accented ? gPrefs.m_accentedDevice : gPrefs.m_unaccentedDevice);
        m.clickTicksLeft = ToCounter (accented ? gPrefs.m_accentedDuration : gPrefs.m_unaccentedDuration);
        QueueClick (juce::MidiMessage::noteOn (m.clickChannel + 1, m.clickPitch, static_cast<juce::uint8> (CLICK_VELOCITY)));
    }

    ++m.tickInBar;
    if (m.tickInBar >= m.ticksPerBar)
    {
        m.tickInBar = 0;
        m.tickInBeat = 0;
    }
    else if (++m.tickInBeat >= m.ticksPerBeat)
        m.tickInBeat = 0;
}

// See the header.
void SilenceMetronome()
{
    if (gMetronome.clickTicksLeft > 0)
        QueueClick (juce::MidiMessage::noteOff (gMetronome.clickChannel + 1, gMetronome.clickPitch,
                                                static_cast<juce::uint8> (0)));
    gMetronome.clickTicksLeft = 0;
}

// The player prepares the new source at its rate and block size when it
// knows both and releases the one it had.
void CreateMetronome()
{
    auto source = std::make_unique<SynthAudioSource>();
    source->LoadClickSound();
    gMetronomePlayer.setSource (source.get());
    gMetronomeSource = std::move (source);
    if (gMetronomeEngine == nullptr && gAudioEngine != nullptr)
    {
        gMetronomeEngine = gAudioEngine;
        gMetronomeEngine->AttachAudioCallback (&gMetronomePlayer);
    }
}

// See the header.
void DestroyMetronome()
{
    if (gMetronomeSource == nullptr && gMetronomeEngine == nullptr)
        return;
    gMetronomePlayer.setSource (nullptr);
    if (gMetronomeEngine != nullptr)
    {
        gMetronomeEngine->DetachAudioCallback (&gMetronomePlayer);
        gMetronomeEngine = nullptr;
    }
    gMetronomeSource = nullptr;
}

// See the header.
SynthAudioSource* GetMetronomeSource()
{
    return gMetronomeSource.get();
}

// See the header.
void ResetMetronome()
{
    DestroyMetronome();
    gMetronome = TMetronome {};
}
