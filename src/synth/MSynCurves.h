#pragma once

#include <array>
#include <cstdint>

// The synthesizer parts' attenuation curves, in cB (960 is silence), built
// once for the whole program on first use: f(x) = 960 below 0.00001, else
// int(-200 log10 x).
//   Linear   L[i] = f(i / 127)          send levels
//   Velocity V[i] = f(i² / 16129)       note velocity
//   Volume   W[i] = f(i² / 16129)       controllers 7 and 11, master volume
//   PanLeft, PanRight [p], p = pan 1..127 (0 reads as 1): a law between
//   constant power and linear, 45 cB each at the centre.
// and the rhythm reverb table: how much reverb each drum key gets (0..127).
class MSynCurves
{
public:
    static int Linear (int i);
    static int Velocity (int i);
    static int Volume (int i);
    static int PanLeft (int pan);
    static int PanRight (int pan);
    static int RhythmReverb (int key);

    // Builds the tables now (the first part reset calls it, before any
    // rendering, so that no audio block builds them).
    static void Build();

private:
    struct TTables
    {
        std::array<std::int16_t, 128> linear {};
        std::array<std::int16_t, 128> velocity {};
        std::array<std::int16_t, 128> volume {};
        std::array<std::int16_t, 128> panLeft {};
        std::array<std::int16_t, 128> panRight {};
    };

    static const TTables& Tables();
};
