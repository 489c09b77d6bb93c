#pragma once

#include <array>
#include <cstdint>

// The synthesizer parts' attenuation curves, in cB (960 is silence), built
// once for the whole program on first use: f(x) = 960 below 0.00001, else
// int(-200 log10 x).
//   Linear   L[i] = f(i / 127)          send levels
//   Velocity V[i] = f(i² / 16129)       note velocity
//   Volume   W[i] = f(i² / 16129)       controllers 7 and 11, master volume
//   PanLeft, PanRight [q], q = pan position -500 (left) .. 500 (right) in
//   tenths of a percent, as a bank's pan generator: constant power,
//   f(cos) and f(sin) of (q + 500) / 1000 of a quarter turn, 30 cB each
//   at the centre, 0 and 960 at the ends.
// and the rhythm reverb table: how much reverb each drum key gets (0..127).
class MSynCurves
{
public:
    static int Linear (int i);
    static int Velocity (int i);
    static int Volume (int i);
    // The position of a pan value 1..127 (0 reads as 1): 1 hard left, 64
    // the centre, 127 hard right.
    static int PanPosition (int pan);
    static int PanLeft (int position);
    static int PanRight (int position);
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
        std::array<std::int16_t, 1001> panLeft {};
        std::array<std::int16_t, 1001> panRight {};
    };

    static const TTables& Tables();
};
