#pragma once

// "Make Grace Note": the selected notes (of a chord, its selected heads)
// become grace notes:
// acciaccaturas ("Grace Notes" 9657, the tool box's 20502: an eighth with a
// slash, written before the next note and sounding where the note was, at
// most half its length) or appoggiaturas
// ("Appoggiatura Notes" 9658: their own value without a slash, taking
// playback time from the notes after them, never below 15 clocks). The
// note's time goes to the note before it when that one reaches it (written
// as a value with up to two dots), else it becomes a rest; a chord keeps
// its other heads and its value. On a grace note
// the two menu commands only set or remove the slash.

#include "tasks/core/CCruise.h"

#include <cstdint>
#include <vector>

class CGraceNoteTask : public CCruise
{
public:
    static constexpr int CMD_GRACE = 9657;
    static constexpr int CMD_APPOGGIATURA = 9658;
    static constexpr int CMD_TOOL_BOX = 20502;
    // The shortest playback length the notes after an appoggiatura keep,
    // and how far before a note the previous one may end and still take
    // its time.
    static constexpr int MIN_CLOCKS = 15;

    void DoIt() override;
    void DoItem() override;
    void EndPass() override;

    // The value index and dots that write a length (the first of the first
    // eight values not above it; one dot from 1.5 of it, two from 1.75).
    static void LengthToValue (int length, int& index, int& dots);

    bool m_bPrincipalGone = false;
    std::vector<std::uint8_t> m_copies;     // grace records of the pass, back to back
    bool m_bChanged = false;

private:
    // The previous note takes the note's time, or the note becomes a rest.
    void TakeOutOfRhythm (CBarItem& note);
    // With "Space" on: the measure's beat chart rebuilt, the system's
    // measures at their natural widths and justified (the system saved).
    void RespaceSystem();
};
