#pragma once

// "Move to Previous Staff" and "Move to Next Staff" (9634, 9635): the
// selected notes of a two- or three-staff track really move to the
// neighbouring staff. A partly selected chord is split; a rest of the
// target staff that covers a moved note goes; a note there at the same
// clock takes the moved heads into its chord; a note that would overlap
// notes of the target staff takes the lowest voice still free there, with
// its ties, slurs and beams. The touched staves and voices are filled with
// rests and beamed again. Named "Change Staff".
//
// Each track is walked twice: a survey that finds overlaps and the voices
// in use on the target staff, then the moves.

#include "tasks/edit/CNewStaffTask.h"

class CMoveToStaffTask : public CNewStaffTask
{
public:
    static constexpr int PASS_SURVEY = 0;
    static constexpr int PASS_FINAL = 2;

    // Survey, free voice, moves.
    void CruiseTrack() override;
    // The work list emptied in the survey; the walk; rests, stems and beams
    // of every touched pair in the final pass.
    void CruiseTrkBar() override;
    // Survey or move one selected note.
    void DoItem() override;
    // Nothing between the staff passes.
    void EndPass() override {}
    // The walk, then the score's selection emptied.
    void DoIt() override;

    int m_pass = PASS_SURVEY;
    bool m_conflict = false;
    int m_targetVoice = -1;
    bool m_targetVoiceUsed[NUM_VOICES] = {};

private:
    // Adds a pair once; a refusal is the memory error.
    void AddPair (TItemSV pair);
    // The survey of one note against the notes of the target staff.
    void Survey (CRawNote& note, int target);
    // Splits a partly selected chord: the unselected heads stay in the
    // note, the selected ones in a copy behind it, which is answered.
    CRawNote* SplitChord (CRawNote& note);
    // Every head of the note to the target staff.
    void MoveNote (CRawNote& note, int target);
    // The move without a new voice: onto a covering rest, into a chord at
    // the same clock, or simply over.
    void PlaceNote (CRawNote& note, int target);
    // Rests, stems, clocks and beams of the touched pairs.
    void FinishTrkBar();
};
