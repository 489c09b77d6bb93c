#pragma once

// Step entry at the cursor of the current score (gScore): the step duration
// of the note tools' settings, moving the step cursor by it, entering a
// note, chord or rest there as one undo step and moving on, entering from
// the graphic editor's note lane and naming the typed pitch.
//
// Clocks are 480 per quarter; the cursor is the context's track, staff,
// measure, clock and slot (m_hPos, 0-1023).

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

class CScoreTask;

#pragma pack(push, 1)
// One head to enter: the MIDI status byte it came with, pitch, velocity,
// release velocity and the staff (0 or 1) within the track.
struct TStepHead
{
    std::uint8_t status = 0x90;
    std::uint8_t pitch = 60;
    std::uint8_t velocity = 80;
    std::uint8_t releaseVelocity = 64;
    std::uint8_t staff = 0;
};
#pragma pack(pop)
static_assert (sizeof (TStepHead) == 5);

// The notes to enter: the typed pitch alone, or the notes held on a MIDI
// keyboard.
struct TStepChord
{
    static constexpr int MAX_HEADS = 64;
    std::int32_t count = 0;
    TStepHead heads[MAX_HEADS] {};
    // How the entered heads are spelled: 0 in the key, 1 a black key as a
    // sharp, 2 as a flat.
    std::int32_t spelling = 0;
    // The note box's accidental for a typed note (ACC_NONE for notes
    // played): the head is written on the letter it alters into the
    // typed pitch, cautionary (in parentheses) when asked.
    std::int32_t accidental = 0;
    bool cautionary = false;

    // Adds a head; false when the chord is full.
    bool Add (int pitch, int velocity, int staff);
};

// A note value index brought into 0-8 (a negative index too).
int NormaliseNoteValue (int value);

// The clocks of a note value index (0 double whole .. 8) with dots, each
// dot half of the previous addition, scaled by bottom / top for a tuplet
// (top 0: none), truncated.
int StepDuration (int valueIndex, int dots, int tupletTop, int tupletBottom);

// StepDuration of the note tools' settings (gToolState).
int CurrentStepDuration();

// The sounding part of a duration at a percentage: (d x pct + 49) / 100.
int SoundingLength (int duration, int percent);

// Moves the cursor one step duration forward or back across bar lines; it
// stops at the end of the last measure and at clock 0 of the first. Nothing
// without a current score.
void StepCursor (bool forward);

// Enters the chord (note) or a rest at the cursor as the undo step "Insert
// Note" or "Insert Rest" and moves the cursor on, appending a measure at
// the end of the score. With insertNew false a note joins the note at the
// cursor (heads it already has are not added again) or replaces the rest
// there. False when no undo step could be filed or an insertion failed;
// what changed before stays inside the filed step.
bool InsertAtCursor (const TStepChord& chord, bool note, bool insertNew);

// Inserts one note of the step settings at a clock (-1: the cursor's, made
// a multiple of the step duration) of the cursor's track-bar; with a task
// the cursor's system is saved in it first. Always true.
bool InsertFromLane (int clock, CScoreTask* task);

// The name of a pitch with its octave in the key at the cursor; empty
// without a current score.
juce::String GetPitchNameAtCursor (int pitch);
