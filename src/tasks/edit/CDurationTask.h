#pragma once

// "Change Note Value" (the tool box's values 20480-20488): the selected
// notes and rests take a note value with no dots; the heads play the
// value's "StepDurationPct" percent unless the note was recorded, is a
// grace note or "Hold Note Values" is on. "Convert to Rest" (20579): notes
// become rests of their value (their ties, glissandi and bends deleted),
// rests become notes at their staff position playing 90 percent of their
// value. Afterwards each track-bar is filled with rests ("Rests"), beamed
// ("Beam") and its beat chart rebuilt ("Space").

#include "tasks/core/CCruise.h"

#include <cstdint>

struct CRawNote;

class CDurationTask : public CCruise
{
public:
    static constexpr int CMD_CONVERT_REST = 20579;
    // A rest record and a one-headed note record, in bytes.
    static constexpr int REST_LENGTH = 26;
    static constexpr int NOTE_LENGTH = 44;
    // The playback length a converted rest's head gets, percent.
    static constexpr int CONVERTED_PERCENT = 90;

    // The value, no dots, no tuplet, the playback length from
    // "StepDurationPct" (1 for index -1); the selection stays.
    void SetNoteValue (int index);
    void DoItem() override;
    void EndPass() override;
    // A note becomes a rest, a rest a note.
    void ConvertRest();
    // Rebuilds a note's record in its track-bar as a rest of its value and
    // dots at its first head's staff position (its marks kept); null when
    // the buffer refuses. What hangs on the note is the caller's.
    static CBarItem* MakeRestOf (CTrkBar& trkBar, CBarItem& note);

    std::int32_t m_noteValue = -1;      // value index to give; -1 keeps the value
    std::int32_t m_dots = 0;
    std::int32_t m_tuplet = 0;          // 0 clears the tuplet numbers
    std::int32_t m_playLength = 1;      // clocks each selected head plays
    std::int32_t m_percent = 0;
    std::int32_t m_firstClock = -1;     // first item handled in the track-bar; -1 none

private:
    // The note's own steps of DoItem.
    void ChangeNote (CRawNote& note);
    // Rebuilds a rest for the note in its place.
    void NoteToRest (CBarItem& item);
    // Rebuilds a one-headed note for the rest in its place.
    void RestToNote (CBarItem& item);
    // Rests that keep tuplet numbers without a tuplet over them get one.
    void RepairRestTuplets();
};
