#pragma once

// "Redo Pitch": the selected notes take the pitches just played on a MIDI
// keyboard, as many heads as notes were played (a chord played onto a
// single note makes it a chord, a single note played onto a chord leaves
// one head). Each head keeps the rhythm and the marks of the first head
// and is spelled as the key in effect spells its pitch.

#include "tasks/edit/CAddIntervalTask.h"
#include "tasks/edit/EditTaskGlobals.h"

#include "audio/CQueue.h"

class CNewPitchTask : public CAddIntervalTask
{
public:
    static constexpr int CMD_REDO_PITCH = 9488;
    static constexpr int MAX_PLAYED = CQueue::MAX_INPUT_NOTES;

    // Copies the played notes (at most 16).
    void SetPitches (const TInputNote* notes, int count);
    CRawNote* AddInterval (CRawNote& note) override;

    TInputNote m_played[MAX_PLAYED] {};
    int m_numPlayed = 0;
};

// The main view's timer step while "Redo Pitches" is on: with notes in the
// queue and a note or rest selected, runs "Redo Pitch" on the score. Answers whether
// a task ran.
bool RedoPitchesFromQueue (CScore& score);
// After a Redo Pitch on a single selected item the selection moves on to
// the next note of its voice, so that the next played notes go there.
void SelectNextNoteAfterRedo (CScore& score);
