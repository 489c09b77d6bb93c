#include "synth/MSynCurves.h"

#include <cmath>

namespace
{
    // x as an attenuation in cB, truncated; silence below 0.00001.
    std::int16_t Centibels (double x)
    {
        if (x < 0.00001)
            return 960;
        return static_cast<std::int16_t> (-200.0 * std::log10 (x));
    }

    // A value clamped into 0..127, so that a table is never read outside.
    int CurveIndex (int i)
    {
        return i < 0 ? 0 : (i > 127 ? 127 : i);
    }

    // The reverb level of each drum key: hi-hats and the like are drier,
    // cymbals and toms wet, keys outside the kit none.
    constexpr std::array<std::uint8_t, 128> kRhythmReverb = [] {
        std::array<std::uint8_t, 128> t {};
        const std::uint8_t fromKey27[61] = {
            127, 127, 63, 63, 63, 0, 63, 63, 32, 32,          // 27-36
            127, 127, 127, 127, 127, 31, 127, 32, 127, 31,    // 37-46
            127, 127, 127, 127, 127, 127, 127, 63, 127, 63,   // 47-56
            127, 127, 127, 95, 95, 127, 127, 95, 127, 127,    // 57-66
            100, 100, 63, 63, 127, 127, 63, 63, 95, 95,       // 67-76
            95, 127, 127, 95, 127, 63, 127, 127, 95, 95,      // 77-86
            95                                                // 87
        };
        for (int k = 0; k < 61; ++k)
            t[static_cast<size_t> (27 + k)] = fromKey27[k];
        return t;
    }();
}

// Every curve, computed on the first call.
const MSynCurves::TTables& MSynCurves::Tables()
{
    static const TTables tables = [] {
        TTables t;
        for (size_t i = 0; i < 128; ++i)
        {
            const double x = static_cast<double> (i);
            t.linear[i] = Centibels (x / 127.0);
            t.velocity[i] = Centibels (x * x / 16129.0);
            t.volume[i] = Centibels (x * x / 16129.0);
        }

        for (int c = 0; c <= 126; ++c)
        {
            const double a = std::cos (c * M_PI / 252.0);
            const double d = 1.0 - c / 126.0;
            const double w = c <= 63 ? 0.2 + 0.35 * c / 63.0 : 0.55 + 0.45 * (c - 63) / 63.0;
            const std::int16_t v = Centibels (a - (a - d) * w);
            t.panLeft[static_cast<size_t> (c + 1)] = v;
            t.panRight[static_cast<size_t> (127 - c)] = v;
        }
        t.panLeft[0] = t.panLeft[1];
        t.panRight[0] = t.panRight[1];
        return t;
    }();
    return tables;
}

// Forces the one computation.
void MSynCurves::Build()
{
    (void) Tables();
}

// L[i].
int MSynCurves::Linear (int i)
{
    return Tables().linear[static_cast<size_t> (CurveIndex (i))];
}

// V[i].
int MSynCurves::Velocity (int i)
{
    return Tables().velocity[static_cast<size_t> (CurveIndex (i))];
}

// W[i].
int MSynCurves::Volume (int i)
{
    return Tables().volume[static_cast<size_t> (CurveIndex (i))];
}

// PL[p].
int MSynCurves::PanLeft (int pan)
{
    return Tables().panLeft[static_cast<size_t> (CurveIndex (pan))];
}

// PR[p].
int MSynCurves::PanRight (int pan)
{
    return Tables().panRight[static_cast<size_t> (CurveIndex (pan))];
}

// The drum key's reverb level.
int MSynCurves::RhythmReverb (int key)
{
    return kRhythmReverb[static_cast<size_t> (CurveIndex (key))];
}
