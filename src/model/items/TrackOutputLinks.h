#pragma once

class CInsert;

// What a track's output asks of the audio engine, which sits above the
// score model; the engine's side installs it at start-up and a missing
// entry means there is no graph.
struct TTrackOutputLinks
{
    // The track insert at an index of the current graph; null without a
    // graph or for an index outside its track inserts.
    CInsert* (*getTrackInsert) (int index) = nullptr;
    // The insert emptied, then fed by built-in player 0 or 1 alone, that
    // player's node kept as its player node and the insert marked changed.
    void (*putOnPlayer) (CInsert& insert, int player) = nullptr;
};
extern TTrackOutputLinks gTrackOutputLinks;
