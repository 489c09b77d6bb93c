#pragma once

// A drum track written again by its drum map: each head moves to its
// part's staff position and head code in its note, or, when the part
// belongs to another voice, leaves the note as a raw note of that voice,
// which the notation engine then writes.

struct CTrack;

class CDrumRenotation
{
public:
    // Rewrites the track; the voices that received heads are notated over
    // every measure. Answers whether the engine ran and succeeded for them.
    static bool RenotateTrack (CTrack& track);
};
