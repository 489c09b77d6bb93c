/*
 * Moves one staff-group name with the pointer: construction picks the full or short name and saves
 * the names, each drag step adds its movement to that name's offsets, and the release settles
 * whether undo keeps it.
 */
#include "tasks/core/CDragGroupNameTask.h"

#include "model/items/TError.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"

#include <algorithm>

// The group names are saved whole.
CDragGroupNameTask::CDragGroupNameTask (int index) : m_index (std::max (0, index))
{
    CScore* shown = gScore;
    CDragTask::BeginTask (shown != nullptr ? shown->GetMainScore() : nullptr, "Drag", nullptr);
    // The system number comes from the shown score, though the edited names belong to its main
    // score; no score counts as system 0.
    m_full = (shown != nullptr ? shown->GetContext().m_system : 0) == 0;
    m_bRepaintAll = true;
    if (m_pScore != nullptr && ! SaveGroupNames())
        ThrowMemoryError();
}

// The name's offsets by the movement, written back (appended past the list).
void CDragGroupNameTask::OnMouseDrag (TDragInfo& drag)
{
    if (m_pScore == nullptr)
        return;
    // Converted in sixteenths, then cut toward zero: a converted 40 gives 2.
    const int dx = m_pPage != nullptr ? m_pPage->UnscaleSixteenths (16 * drag.pixelDelta[0]) / 16 : drag.pixelDelta[0];
    const int dy = m_pPage != nullptr ? m_pPage->UnscaleSixteenths (16 * drag.pixelDelta[1]) / 16 : drag.pixelDelta[1];
    std::vector<TGroupName> names = m_pScore->GetGroupNames();
    TGroupName name;
    m_pScore->GetGroupName (m_index, name);
    (m_full ? name.nameHOffset : name.abbrHOffset) += dx;
    (m_full ? name.nameVOffset : name.abbrVOffset) += dy;
    if (m_index < static_cast<int> (names.size()))
        names[static_cast<std::size_t> (m_index)] = name;
    else
        names.push_back (name);
    // The list is a local copy, so the new offsets reach the score only here.
    m_pScore->SetGroupNames (names);
    m_pScore->RespaceLines();
    FinishTask();
}

// Filed when the pointer moved.
void CDragGroupNameTask::OnMouseUp (TDragInfo& drag)
{
    m_bAddToUndo = drag.bMoved;
    FinishTask();
}
