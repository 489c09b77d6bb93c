#pragma once

struct CTrack;

// Binding a track's mixer bus (its insert in the current graph) to a port:
// a built-in player (0, 1), a MIDI output (2-253), an instrument plug-in
// (2000-2999) or an audio node of the graph (3000 and up). Each gives the
// node or port now feeding the bus, -1 without a graph or bus.

// Every voice on the port; an audio node becomes a further source of the
// bus (no longer on a built-in player); a plug-in port gives -1.
int SetTrackAudioSource (CTrack& track, int port);

// The bus emptied and fed by the port alone: for a plug-in port by a new
// instance of the plug-in, which every voice then names.
int ReplaceTrackSources (CTrack& track, int port);

// Every voice on a built-in player (its node) or a MIDI output (the port).
int SetTrackMidiPort (CTrack& track, int port);

// The node of built-in player 0 or 1 in the current graph; -1 when not made.
int GetBuiltInPlayerNode (int player);
