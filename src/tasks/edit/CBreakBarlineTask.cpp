#include "tasks/edit/CBreakBarlineTask.h"

#include "model/items/TError.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"

#include <algorithm>

// Clears the joined-barline flag of the current track's staff in every
// system (the embedded system in the linear view); -0x7fff names the first
// staff and 0x7fff the last.
void CBreakBarlineTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    if (! SaveAll())
        ThrowMemoryError();

    auto clearIn = [this] (CLine& line)
    {
        if (line.m_numStaves <= 0)
            return;
        int index = m_curTrack;
        if (index == -0x7fff)
            index = 0;
        else if (index == 0x7fff)
            index = line.m_numStaves - 1;
        index = std::clamp (index, 0, line.m_numStaves - 1);
        if (CStaff* staff = line.GetStaff (index))
            staff->m_flagsA = static_cast<std::uint8_t> (staff->m_flagsA & ~CStaff::FLAGA_CONNECTED);
    };

    if (m_pScore->IsLinearView())
        clearIn (m_pScore->m_line);
    else
        for (int l = 0; l < m_pScore->GetNumLines(); ++l)
            if (CLine* line = m_pScore->GetLine (l))
                clearIn (*line);
    m_bRepaintAll = true;
}
