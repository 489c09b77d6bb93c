#pragma once

// Installs the links through which lower layers reach the modules above them
// (the alert messages and sound, the score look-ups, the system's part of
// the current-position chain, the note-link search, the beaming entries of
// the marked-item pass). One set
// serves the whole program: the application calls it once at start-up, the
// test program before its tests, and ResetProgramGlobals after its resets.
// No document constructor installs or removes any of them.
void InstallProgramLinks();

// Brings every program-wide global back to its start-up state: one reset per
// module that defines globals, then InstallProgramLinks. Tests call it in
// their fixtures so that no test sees another's state.
void ResetProgramGlobals();
