/*
 * Measures the pitch and the level of rendered samples. Pitch comes from one windowed block that
 * is transformed in place and then searched for peaks; level is computed from the samples
 * directly. Both methods accept a range that runs past the end of the samples and treat the absent
 * part as silence.
 */
#include "support/SoundAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace
{
    // In-place radix-2 FFT of a power-of-two length.
    void TransformInPlace (std::vector<std::complex<double>>& x)
    {
        const size_t n = x.size();

        // Puts the input into bit-reversed order, which the in-place passes below rely on. j
        // counts along with i in reversed bits; for n = 8, index 1 swaps with 4 and 3 with 6. The
        // test i < j keeps a pair from being swapped back.
        for (size_t i = 1, j = 0; i < n; ++i)
        {
            size_t bit = n >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j)
                std::swap (x[i], x[j]);
        }

        // Each pass joins pairs of half-length transforms into transforms of length len, until one
        // covers the whole block.
        for (size_t len = 2; len <= n; len <<= 1)
        {
            const std::complex<double> root = std::polar (1.0, -2.0 * M_PI / static_cast<double> (len));

            for (size_t i = 0; i < n; i += len)
            {
                std::complex<double> w (1.0);

                for (size_t k = 0; k < len / 2; ++k)
                {
                    const auto u = x[i + k];
                    const auto v = x[i + k + len / 2] * w;
                    x[i + k] = u + v;
                    x[i + k + len / 2] = u - v;
                    w *= root;
                }
            }
        }
    }
}

namespace SoundAnalysis
{
    // The first bin of the range that is a local peak within 20 dB of the
    // strongest.
    double Fundamental (const std::vector<float>& samples, std::size_t from, int sampleRate)
    {
        const size_t n = 32768;
        std::vector<std::complex<double>> x (n);

        for (size_t i = 0; i < n && from + i < samples.size(); ++i)
        {
            const double window = 0.5 - 0.5 * std::cos (2.0 * M_PI * static_cast<double> (i) / static_cast<double> (n - 1));
            x[i] = samples[from + i] * window;
        }

        TransformInPlace (x);
        // Converts the limits in Hz to bins: at 44100 Hz, 30 Hz gives bin 22 and 5000 Hz gives bin
        // 3715, each bin being about 1.35 Hz wide.
        const size_t first = 30 * n / static_cast<size_t> (sampleRate);
        const size_t last = 5000 * n / static_cast<size_t> (sampleRate);
        double strongest = 0.0;

        for (size_t k = first; k <= last; ++k)
            strongest = std::max (strongest, std::abs (x[k]));

        // A tenth of the magnitude is 20 dB down. Taking the first such peak, not the strongest,
        // finds a fundamental that is weaker than its overtones: 220 Hz at half the magnitude of
        // 440 Hz still wins.
        for (size_t k = first; k <= last; ++k)
        {
            const double m = std::abs (x[k]);
            if (m >= strongest * 0.1 && m >= std::abs (x[k - 1]) && m >= std::abs (x[k + 1]))
                return static_cast<double> (k) * sampleRate / static_cast<double> (n);
        }

        return 0.0;
    }

    // Mean square over the samples, in dB; -300 for digital silence.
    double DecibelsRms (const std::vector<float>& samples, std::size_t from, std::size_t count)
    {
        double sum = 0.0;
        for (size_t i = from; i < from + count && i < samples.size(); ++i)
            sum += static_cast<double> (samples[i]) * samples[i];
        // Ten times the logarithm of the mean square equals twenty times that of the RMS: a
        // constant 0.5 gives 0.25, about -6 dB. The tiny addend keeps silence from reaching log10
        // (0). The divisor is count, which must not be 0, even when fewer samples were there to
        // sum.
        return 10.0 * std::log10 (sum / static_cast<double> (count) + 1e-30);
    }
}
