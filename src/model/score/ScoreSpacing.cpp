#include "model/score/ScoreSpacing.h"

#include "model/score/CScore.h"
#include "prefs/TNoteSpacing.h"

namespace
{
    // The width of evenly spaced pulses when no score gives one.
    constexpr int PLAIN_PULSE_SPACE = 200;
}

// Reads the score's table through its own accessor (the set-1 factor included).
int GetScoreNoteSpacing (const CScore* score, int row, bool dotted, bool inTuplet)
{
    if (score == nullptr)
        return PLAIN_PULSE_SPACE;
    return score->GetNoteSpacing (row, dotted, inTuplet);
}

// The gap between grace notes and the gap before the main note, from the
// table's two grace values.
TGraceGaps GetScoreGraceGaps (const CScore* score)
{
    if (score == nullptr)
        return {};
    TNoteSpacing table;
    score->GetNoteSpacingTable (table);
    return { table.m_graceSpaceAround, table.m_graceSpaceAfter };
}
