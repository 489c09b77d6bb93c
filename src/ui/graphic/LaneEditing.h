#pragma once

// The graphic editor's two edits that the lanes and the main view share:
// an undo step for the current track-bar, and the arrow keys' nudge of the
// selection's onsets. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

class CScoreTask;

// The commands of the onset nudge: earlier (Left) and later (Right).
constexpr int NUDGE_ONSET_EARLIER = 0x3440;
constexpr int NUDGE_ONSET_LATER = 0x3441;

// A plain task filed under the name that saved the current track-bar (the
// first track or measure when the score has none), marked to repaint the
// linear views when it finishes; null without a score or when the save ran
// out of memory.
CScoreTask* CreateLaneUndoTask (const juce::String& name);

// The clocks one pixel of the first measure shows at a zoom: its actual
// length over its linear width, at least 1 (a pickup's missing part is not
// counted). 0 without a score or measures.
int LaneClocksPerPixel (float zoom);

// Left or Right without Shift, Ctrl or Alt, while the current score has a
// selection: the selected heads' onsets move by the clocks of one pixel;
// a held key makes one "Nudge" undo step (the Edit menu's rule). True when
// the key was taken.
bool NudgeSelection (const juce::KeyPress& key, float zoom);
