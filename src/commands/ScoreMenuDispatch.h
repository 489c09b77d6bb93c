#pragma once

// The Score (0x2200), Tracks (0x2300) and Measures (0x2400) menus: their
// commands turned into tasks on gScore on the common path, with the fixed
// parameters of their rows; Solo, Mute and Clear All Solo and Mutes through
// the track operations; Lock and Unlock as one filed "Lock Measure(s)"
// step; Insert Track and Delete Track through their dialogs; the score-style
// files. The menu bar passes the parameter -1, DoCommand what it received.

struct TOpenScoreList;

void DoScoreCommand (TOpenScoreList& list, int id, int parameter);
void DoTracksCommand (TOpenScoreList& list, int id, int parameter);
void DoMeasuresCommand (TOpenScoreList& list, int id, int parameter);

// Whether the task a Score, Tracks or Measures id builds by its row has a
// maker: false for a row whose class is not built yet, true for every id
// that builds no task by a row (the track dialogs, the switches, Lock and
// Unlock, the style files, the ids without a command).
bool HasScoreMenuTask (int id);

// The instrument chooser ("Insert Instrument") for the current track, then
// the new track when a choice was made; nothing for a part score.
void InsertTrackCommand();

// "Are you sure you want to delete the track named ...?" ("Delete Track"),
// then the current track deleted on Yes; nothing for a part score.
void DeleteTrackCommand();
