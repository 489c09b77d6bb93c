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

// Every voice on a built-in player (its node) or a MIDI output (the port);
// on either the bus is marked MIDI-only, so the sound node it played
// before is no longer wired to it.
int SetTrackMidiPort (CTrack& track, int port);

// The bus made to follow the track's sound after its voices changed under
// it (an undo or redo of a device change): with no source node (-1) marked
// MIDI-only and put on the device again; with one, unmarked and fed by that
// node alone, which becomes the bus's source.
void RouteTrackSound (CTrack& track, int sourceNode, int device);

// The node of built-in player 0 or 1 in the current graph; -1 when not made.
int GetBuiltInPlayerNode (int player);
