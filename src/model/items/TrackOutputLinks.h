#pragma once

class CInsert;
class CTrack;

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
    // A new track insert in the current graph; its index, -1 when none.
    int (*addTrackInsert)() = nullptr;
    // The insert's source channels set (between disconnecting and
    // connecting it), left disconnected when asked.
    void (*setInsertChannels) (CInsert& insert, int left, int right, bool leaveDisconnected) = nullptr;
    // The insert's first source node; -1 none.
    int (*getFirstSource) (const CInsert& insert) = nullptr;
    // The track's insert bound to a port (replace: fed by it alone); the
    // node or port now feeding it, -1 none.
    int (*bindPort) (CTrack& track, int port, bool replace) = nullptr;
};
extern TTrackOutputLinks gTrackOutputLinks;
