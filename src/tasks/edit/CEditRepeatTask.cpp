/*
 * Turns a hit on a repeat bar line into a new bar-line type for that measure and, for an end
 * repeat, a new pass count in its jump. PrepareTask resolves the hit to a measure index plus
 * either the left-side flag or a jump, then runs the dialog. DoIt works from those members, so it
 * does nothing until a measure was found. The pass count travels through the global gRepeatCount,
 * loaded from the jump before the dialog and written back afterwards.
 */
#include "tasks/edit/CEditRepeatTask.h"

#include "items/CJumper.h"
#include "model/items/HitState.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CBarHitTest.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "tasks/edit/CLiveItemCopy.h"
#include "tasks/edit/PageItemDialogLinks.h"
#include "tasks/edit/SystemRespacing.h"

#include <algorithm>

int gRepeatCount = 1;

// One pass.
void ResetRepeatCount()
{
    gRepeatCount = 1;
}

// A start repeat hit on a measure of the score, or a live repeat jump;
// anything else is refused.
bool CEditRepeatTask::PrepareTask()
{
    if (m_pScore == nullptr)
        return false;
    CScore& score = *m_pScore;
    m_pJumper = nullptr;
    m_barIndex = -1;
    m_bLeft = false;

    // The hit bar is compared by address with the score's measures before it is dereferenced, so a
    // bar no longer in the score matches nothing.
    if (gHitIndex == CBarHitTest::KIND_START_REPEAT && gHitBar != nullptr)
        for (int b = 0; b < score.GetNumBars(); ++b)
            if (score.GetBar (b) == gHitBar && gHitBar->HasStartRepeat())
            {
                m_bLeft = true;
                m_barIndex = b;
            }
    if (! m_bLeft)
    {
        CBarItem* item = CLiveItemCopy::LiveItem (score, gHitItem, JUMPER_OBJ, CJumper::RECORD_LENGTH, CJumper::RECORD_LENGTH);
        if (item == nullptr || static_cast<CJumper*> (item)->m_kind != CJumper::REPEAT)
            return false;
        int track = -1;
        CLiveItemCopy::FindHolder (score, *item, track, m_barIndex);
        if (m_barIndex < 0)
            return false;
        m_pJumper = static_cast<CJumper*> (item);
        // A stored count of 0 becomes 1 here. A start repeat never reaches this line, so it leaves
        // the remembered count alone.
        gRepeatCount = std::clamp (static_cast<int> (m_pJumper->m_numPasses), MIN_PASSES, MAX_PASSES);
    }

    const CBar& measure = *score.GetBar (m_barIndex);
    m_bWinged = m_bLeft ? measure.GetLeftType() == WINGED_START_REPEAT : measure.GetRightType() == WINGED_END_REPEAT;
    return gPageItemDialogLinks.runRepeatDlg && gPageItemDialogLinks.runRepeatDlg (*this);
}

// Every track of the measure saved first; the other bar line stays.
void CEditRepeatTask::DoIt()
{
    if (m_pScore == nullptr || m_barIndex < 0)
        return;
    CScore& score = *m_pScore;
    CBar* measure = score.GetBar (m_barIndex);
    // Saving comes before the first write, so a failed save throws with the measure still
    // unchanged.
    if (measure == nullptr || ! SaveRange (0, m_barIndex, score.GetNumTracks() - 1, m_barIndex))
        throw TError { ERROR_OUT_OF_MEMORY };

    if (m_bLeft)
        measure->SetLeftType (m_bWinged ? WINGED_START_REPEAT : START_REPEAT);
    else
    {
        measure->SetRightType (m_bWinged ? WINGED_END_REPEAT : END_REPEAT);
        // The clamp keeps the count within a byte: 150 is stored as 99.
        if (m_pJumper != nullptr)
            m_pJumper->m_numPasses = static_cast<std::uint8_t> (std::clamp (gRepeatCount, MIN_PASSES, MAX_PASSES));
    }
    // A winged repeat takes other room: the system is spaced again.
    JustifySystemOfBar (*this, score, m_barIndex);
    score.LinkJumps();
    score.RecalcBars();
    if (CLine* line = measure->GetLine())
        AddUpdateLine (*line);
    measure->LinkChain();
}
