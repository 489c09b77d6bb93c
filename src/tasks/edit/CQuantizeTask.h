#pragma once

// "Quantize Notes" (0x2505): the played start times and lengths of the
// selected notes' heads ("offsetTime" and "clocks") move towards a grid of
// 960 >> resolution clocks (two thirds of it for triplets) with the
// strength, window, swing and offset of the program-wide settings. The
// notated clocks stay. Rests and other items are left alone; on a drum
// track only the start times move.

#include "tasks/core/CCruise.h"

// The quantize settings, kept for the run of the program (not saved); the
// quantize dialog writes them straight.
struct TQuantizeSettings
{
    int resolution = 3;         // 0 half ... 4 thirty-second
    bool triplet = false;
    bool startTimes = true;
    bool durations = true;
    int strength = 90;          // percent of the distance moved
    int swing = 50;             // percent; 50 moves nothing
    int window = 100;           // percent of the grid a start is caught in
    int offset = 0;             // clocks added after quantizing

    // 960 >> resolution, two thirds of it (truncated) for triplets.
    int GridClocks() const;
};

extern TQuantizeSettings gQuantizeSettings;

// The start values.
void ResetQuantizeSettings();

class CQuantizeTask : public CCruise
{
public:
    // The dialog over the settings; false cancels (no dialog, Cancel).
    bool PrepareTask() override;
    // The grid from the settings, then the walk over the selection.
    void DoIt() override;
    // The heads of one selected note or raw note.
    void DoItem() override;
    // The walk of a track-bar, then its marked items laid out again.
    void CruiseTrkBar() override;

    // A clock moved towards its nearest grid point (half-way goes down;
    // atLeastOne: never below one grid step) by the strength's share of
    // the distance, rounded alike both ways, so that strength 100 always
    // lands on the point. Outside the window it stays. Swing moves the
    // off-beat points. The grid point is found by floor division, so that
    // negative clocks (grace notes) go to their nearest point too.
    int Quantize (int clock, bool atLeastOne) const;

    int m_grid = 120;
    TQuantizeSettings m_settings;
};
