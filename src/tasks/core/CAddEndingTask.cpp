/*
 * Puts a first ending with a closing end repeat over a range of measures, then a second ending on
 * the measure after it if there is one. DoIt settles the range and PlaceEnding does each ending;
 * relinking, recalculation and layout run once, after both.
 */
#include "tasks/core/CAddEndingTask.h"

#include "items/CEnding.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "tasks/core/CDragEndingTask.h"

#include <algorithm>

// The selection's measures, or the current measure and the one after.
void CAddEndingTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    m_bRepaintAll = true;
    const int count = m_pScore->GetNumBars();
    int first = m_range[FIRST_BAR];
    int last = m_range[LAST_BAR];
    if (first < 0 || first >= count)
        first = m_bar;
    // In a score of 8 measures with m_bar 7 and both ends -1, last becomes 8, is cut to 7 below,
    // and no second ending follows.
    if (last < first || last >= count)
        last = first + 1;
    last = std::min (last, count - 1);

    if (PlaceEnding (first, CDragEndingTask::FIRST_ENDING_KIND, 1, last - first + 1, true) && last + 1 < count)
        PlaceEnding (last + 1, CDragEndingTask::SECOND_ENDING_KIND, 2, 1, false);
    m_pScore->RelinkAll (false);
    m_pScore->RecalcBars();
    m_pScore->UpdateLayout();
}

// The measure is saved first; its old endings and end repeat go.
bool CAddEndingTask::PlaceEnding (int bar, int kind, int number, int span, bool endRepeatAtLast)
{
    CBar* measure = m_pScore->GetBar (bar);
    if (measure == nullptr)
        return false;
    if (! SaveBar (bar) || (endRepeatAtLast && ! SaveBar (bar + span - 1)))
        ThrowMemoryError();

    alignas (8) std::uint8_t bytes[CEnding::RECORD_LENGTH] {};
    auto& ending = *reinterpret_cast<CEnding*> (bytes);
    ending.m_type = ENDING_OBJ;
    // Both endings start from the first kind's setup, so the actual kind must be written after it.
    ending.InitType (CDragEndingTask::FIRST_ENDING_KIND);
    ending.m_kind = static_cast<std::uint8_t> (kind);
    ending.m_numPasses = static_cast<std::uint8_t> (number);
    // A length, not a measure index: measures 4 to 6 give 3.
    ending.m_targetBar = static_cast<std::int16_t> (span);
    if (kind == CDragEndingTask::FIRST_ENDING_KIND)
        ending.m_endHOffset = CDragEndingTask::FIRST_END_OFFSET;
    else
    {
        ending.m_textHOffset = 50;
        ending.m_endHeight = 0;
        ending.SetText ("2.");
    }
    // Must precede AddRepeat and AddBarItem, or a one-measure span would lose its new repeat and
    // ending.
    for (const int old : { CDragEndingTask::FIRST_ENDING_KIND, CDragEndingTask::SECOND_ENDING_KIND, CBar::JUMP_END_REPEAT })
        measure->RemoveJumpKind (old);
    measure->CalcAttributes();
    measure->LinkItems();
    if (endRepeatAtLast)
        if (CBar* last = m_pScore->GetBar (bar + span - 1))
            last->AddRepeat();
    return measure->AddBarItem (ending) != nullptr;
}
