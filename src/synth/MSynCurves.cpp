#include "synth/MSynCurves.h"

#include <algorithm>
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

        // Constant power: a note keeps its loudness wherever it is placed.
        for (size_t q = 0; q < t.panLeft.size(); ++q)
        {
            const double angle = static_cast<double> (q) / 1000.0 * M_PI / 2.0;
            t.panLeft[q] = Centibels (std::cos (angle));
            t.panRight[q] = Centibels (std::sin (angle));
        }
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

// 1..127 onto -500..500 with 64 at 0.
int MSynCurves::PanPosition (int pan)
{
    return (std::clamp (pan, 1, 127) - 64) * 500 / 63;
}

// The left side's attenuation at the position.
int MSynCurves::PanLeft (int position)
{
    return Tables().panLeft[static_cast<size_t> (std::clamp (position, -500, 500) + 500)];
}

// The right side's attenuation at the position.
int MSynCurves::PanRight (int position)
{
    return Tables().panRight[static_cast<size_t> (std::clamp (position, -500, 500) + 500)];
}

// The drum key's reverb level.
int MSynCurves::RhythmReverb (int key)
{
    return kRhythmReverb[static_cast<size_t> (CurveIndex (key))];
}
