#pragma once

// The Edit menu (0x2100 block): undo and redo on the main score, the
// clipboard rows, selection of all, the current track or nothing, select by
// kind and find, "Repeat Last Command", visibility, colour, scale, playback
// and controller rows, the inspector, MIDI-data editing and the nudge keys
// (a held key extends one "Nudge" step at most every 100 ms). Beside it the
// Navigation commands (0x3700-0x370B) and the export-audio dialog.

struct TOpenScoreList;

void DoEditCommand (TOpenScoreList& list, int id, int parameter);

// Whether the task an Edit command builds exists: false for a task row
// whose class has no maker yet, true for every other id. The menu keeps
// such a command disabled until its class is built.
bool HasEditTask (int id);

// Nudges the selected items by a command of the nudge task (the Edit
// menu's four, or the graphic editor's onset commands with their amount in
// clocks). While a key is held (gNudgeRepeat) and the score's current task
// is a nudge that has moved items, the same task walks once more, at most
// every 100 ms, so that the held key makes one "Nudge" undo step; otherwise
// a new "Nudge" task runs, keeping the selection, repainting the track view
// and the graphic editor when asked. Nothing without a current score.
void NudgeSelectedItems (int command, int amount, bool repaintViews);

// Moves the selection or the cursor: previous, next, above and below note,
// start of the previous or next measure, start or end of the score, next or
// previous page, one clock back or forward. Other ids do nothing.
void DoNavigationCommand (int id);

// The export dialog ("Export Audio"), run modally; it exports.
void ExportAudio();
