#include "tasks/edit/CEraseBracketTask.h"

#include "model/items/HitState.h"
#include "model/items/TError.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"

// The hit entry must be one the staff holds: the page view's last hit may
// name a slot past the staff's entries, which would otherwise be filed as
// an edit that changed nothing.
void CEraseBracketTask::DoIt()
{
    if (m_pScore == nullptr || ! HoldsEntry (gHitPart))
    {
        m_bAddToUndo = false;
        return;
    }
    if (! SaveAll())
        ThrowMemoryError();
    m_pScore->SetBracketSpan (gHitPart, m_curTrack);
    m_bRepaintAll = true;
}

// A slot inside the staff's entries whose type is not "none".
bool CEraseBracketTask::HoldsEntry (int entry) const
{
    if (entry < 0 || entry >= CStaff::NUM_BRACKETS)
        return false;
    for (int l = 0; l < m_pScore->GetNumLines(); ++l)
    {
        const CLine* line = m_pScore->GetLine (l);
        if (line == nullptr || m_curTrack < 0 || m_curTrack >= line->m_numStaves)
            continue;
        if (const CStaff* staff = line->GetStaff (m_curTrack); staff != nullptr && staff->m_brackets[entry].type != TBracket::NONE)
            return true;
    }
    return false;
}
