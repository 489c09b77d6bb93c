#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The score's own editing keys and the edit timer's step.

// MIDI step input is on (the step-input pane's "Enable Step Input").
extern bool gStepInputOn;

// Backspace and Delete erase at the cursor (the selection through "Clear",
// else the note or rest before or after the cursor, "Delete Items"; while
// playing they are swallowed); Up and Down move the cursor a staff (with
// Shift and Alt, or with nothing selected), nudge (Shift) or move the
// selection an octave (Ctrl). True when the key was used; every other key,
// and Up or Down on a selection without a modifier, gives false.
bool HandleEditKey (const juce::KeyPress& key);

// One 100 ms step of the main view's look while a score is shown: the
// cursor redrawn where it moved; unless playing, notes played on the MIDI
// keyboard become the selection's pitches in Redo Pitches mode, else the
// page pane under the mouse updates its hover feedback. True when the
// cursor moved or pitches were redone (the look stays awake).
bool EditTimerTick();

// gStepInputOn off.
void ResetEditKeys();
