#pragma once

// Room in the framework's message loop on Linux for loops run inside its
// file callbacks.
//
// One turn of the loop gathers the callbacks of the files that are ready
// into one list the loop keeps, and calls them in turn. A loop run inside
// one of those callbacks (every modal dialog opened from a click, a key, a
// timer or a posted message) empties and refills that same list; a refill
// with more callbacks than the list has room for moves it, and the outer
// turn goes on through freed memory. The list is emptied, never shrunk, so
// one turn that finds many files ready at once leaves room for that many
// for the rest of the process.

// Runs, once per process, one turn of the loop in which LOOP_TURN_ROOM
// files of its own are ready together, then lets them go. True once such a
// turn has run; a later call does nothing. Message thread only, with the
// message manager made and before the first window or modal loop: called
// first by the application's start-up.
bool WidenLoopTurns();

// The files a turn has room for after WidenLoopTurns. The program registers
// with the loop only the X server connection, the message queue's pipe, the
// queue watch's descriptor (CWindowEvents::CQueueWatch) and what hosted
// VST3 plug-ins ask for (one or two each while their editor is open); the
// instance link, MIDI, audio and films run on threads of their own. So a
// turn never has more than a few dozen files ready even with many plug-in
// editors open; 128 leaves a wide margin.
constexpr int LOOP_TURN_ROOM = 128;
