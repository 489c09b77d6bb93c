#pragma once

// Triplets found among performed notes: windows of the bar (a half note,
// then shorter, or a dotted quarter in /8 meters) whose raw notes start on
// the thirds of the window are written as a triplet of the window's halves
// (three eighths in a quarter), the beam carrying the number. Works on the
// current staff and voice of the engine's settings (gNotation).

struct CTrkBar;

class CTupletDetector
{
public:
    // Finds and writes the triplets of the track-bar; false when memory ran out.
    static bool DetectTuplets (CTrkBar& trkBar);

private:
    // Tries one window; whether it became a triplet.
    static bool TryWindow (CTrkBar& trkBar, int start, int window);
};
