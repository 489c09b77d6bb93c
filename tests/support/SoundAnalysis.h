#pragma once

// Measures of rendered sound for the synthesizer's tests.

#include <cstddef>
#include <vector>

namespace SoundAnalysis
{
    // The lowest spectral peak within 20 dB of the strongest between 30 Hz
    // and 5 kHz, in Hz, over 32768 samples from the position (Hann window).
    double Fundamental (const std::vector<float>& samples, std::size_t from, int sampleRate);

    // The RMS level of count samples from the position, in dBFS.
    double DecibelsRms (const std::vector<float>& samples, std::size_t from, std::size_t count);
}
