#include "audio/CAudioPlayHead.h"

#include "audio/CMidi.h"
#include "audio/TapeDeckSeams.h"
#include "render/CArtist.h"

#include <cmath>

std::atomic<bool> gAudioExporting { false };

namespace
{
    // The frame rate of a stored code (0-4).
    juce::AudioPlayHead::FrameRate FrameRateOfCode (int code)
    {
        using FR = juce::AudioPlayHead::FrameRate;

        switch (code)
        {
            case 2: return FR().withBaseRate (25);
            case 3: return FR().withBaseRate (30).withPullDown().withDrop();
            case 4: return FR().withBaseRate (30);
            default: return FR().withBaseRate (24);
        }
    }
}

// 120 BPM, 4/4, 24 fps until the sequencer tells otherwise.
CAudioPlayHead::CAudioPlayHead (const std::atomic<float>& sampleRate)
    : m_sampleRate (sampleRate)
{
}

// The stored tempo, meter and frame rate with the clock's live position; a
// value one tick old is good enough for the processors that ask.
juce::Optional<juce::AudioPlayHead::PositionInfo> CAudioPlayHead::getPosition() const
{
    PositionInfo info;
    info.setBpm (m_bpm.load());
    info.setTimeSignature (TimeSignature { m_numerator.load(), m_denominator.load() });
    info.setFrameRate (FrameRateOfCode (m_frameRateCode.load()));
    info.setIsPlaying (gPlaying);
    info.setIsRecording (gAudioExporting.load() || gPlayState.load() == 2);
    info.setIsLooping (false);

    const double seconds = gSongTime.load() / 1000.0;
    info.setTimeInSeconds (seconds);
    info.setTimeInSamples ((juce::int64) std::trunc ((double) m_sampleRate.load() * seconds));
    info.setPpqPosition (gMidiClockCount.load() / 24.0);
    info.setEditOriginTime (0.0);
    info.setPpqPositionOfLastBarStart (0.0);
    return info;
}

// A new graph's start.
void CAudioPlayHead::ResetTempo()
{
    m_bpm = 120.0;
    m_numerator = 4;
    m_denominator = 4;
    m_frameRateCode = 0;
}

// The tempo as beats per minute; a code outside 0-4 keeps the frame rate.
void CAudioPlayHead::SetTempoAndMeter (int tempo, int numerator, int denominator, int frameRateCode)
{
    m_bpm = tempo / 100.0;
    m_numerator = numerator;
    m_denominator = denominator;

    if (frameRateCode >= 0 && frameRateCode <= 4)
        m_frameRateCode = frameRateCode;
}
