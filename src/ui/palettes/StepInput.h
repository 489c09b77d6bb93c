#pragma once

// Step input from the note box: notes entered one chord at a time at the
// score's cursor with the note box's value, from a MIDI keyboard (the MIDI
// input queue, read on the tool panel's timer) or from the computer
// keyboard (CNoteTools::HandleStepKey). The switch itself is gStepInputOn
// (commands/EditKeys); the settings are the "StepInput" preferences of
// gPrefs and the step fields of the tool record. Everything here runs on
// the message thread; the queue is only read and emptied through its own
// locked operations.

class CScore;
struct TStepChord;

// How entered notes are spelled while step input enters them: 0 "Normal"
// (the key's spelling), 1 "Force to Sharps", 2 "Force to Flats".
extern int gStepAccidentals;

// Flips gStepInputOn and empties the MIDI input queue; switched on, the
// tool panel's timer runs at 100 ms from then on and the insert tool
// becomes the current tool (controller drawing off). The note box's
// step-input button shows the state and its tooltip says what a click
// does next.
void ToggleStepInput();

// Arms or disarms the step articulation (gToolState.m_bStepArticulation);
// the note box's articulation button follows.
void ToggleStepArticulation();

// One poll of the MIDI keyboard: nothing while playing; with step input off
// or another mouse tool than the insert tool, or with no score open, the
// notes played are dropped; otherwise the chord played since the last poll
// (once all its keys are up) is entered at the cursor as one undo step.
void StepInputTick();

// Sorts the chord's heads from the highest pitch down and puts them on
// one staff (0). With splitStaves on a track of two or three staves, the
// split starts at splitPitch; walking down the sorted notes from the
// second one, the first that lies more than an octave below the one before,
// or from the fourth note on at least 5 semitones below it, moves the split
// to its pitch + 1 and ends the walk. Every note below the split goes to the
// lower staff (1).
void SplitStepChord (TStepChord& chord, bool splitStaves, int trackStaves, int splitPitch);

// Moves the cursor back onto the note or rest before it, so that an entry
// there joins its chord (Shift while entering); true when it moved.
bool StepBackIntoChord (CScore& score);

// The pitch a typed letter gives: the letter's step (C 0 .. B 6) under the
// key (0-15) names a pitch class, and the pitch of that class nearest to
// current is taken (a tritone goes up). With an accidental of the note box
// (ACC_SHARP .. ACC_DOUBLE_FLAT) the plain letter is taken instead and the
// accidental alters it, so that the entered head is that letter with that
// accidental (a natural in E flat gives A, not A flat). Kept within 0-127.
int TypedLetterPitch (int step, int key, int current, int accidental);

// The typed pitch once the note box's accidental changes from one kind to
// another (ACC_NONE: none): the letter the pitch is spelled on (with the old
// accidental when it spells it, else in the key) altered by the new one, or
// the key's own pitch of that letter when the new kind is none. Kept
// within 0-127.
int ReaccidentedPitch (int pitch, int key, int oldAccidental, int newAccidental);

// Step input off, the spelling back to "Normal".
void ResetStepInput();
