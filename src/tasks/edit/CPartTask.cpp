#include "tasks/edit/CPartTask.h"

#include "model/score/CDeletePartTask.h"
#include "model/score/CScore.h"
#include "model/score/PartLinks.h"

#include <cstring>
#include <new>

namespace
{
    // The parts panel shows the restored records.
    void PartTaskRefreshPanel()
    {
        if (gPartLinks.refreshParts)
            gPartLinks.refreshParts();
    }

    // The parts list an undo step keeps, if it keeps one.
    TPartList* PartTaskKeptList (CScoreTask* task)
    {
        if (auto* partTask = dynamic_cast<CPartTask*> (task))
            return partTask->m_pSavedParts.get();
        if (auto* deleteTask = dynamic_cast<CDeletePartTask*> (task))
            return deleteTask->GetSavedParts();
        return nullptr;
    }

    // The same part: the same name and the same main-score tracks.
    bool PartTaskSamePart (const TPart& a, const TPart& b)
    {
        if (std::strcmp (a.name, b.name) != 0 || a.numTracks != b.numTracks)
            return false;
        for (int t = 0; t < TPart::MAX_TRACKS; ++t)
            if (a.tracks[t].trackId != b.tracks[t].trackId)
                return false;
        return true;
    }

    // Where the entry at index of the neighbouring list stands in a kept
    // list; -1 when that is not one entry.
    int PartTaskFindEntry (const TPartList& kept, const TPartList& neighbour, int index)
    {
        if (kept.size() == neighbour.size())
            return index;
        int found = -1;
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (PartTaskSamePart (kept[i], neighbour[static_cast<std::size_t> (index)]))
            {
                if (found >= 0)
                    return -1;
                found = static_cast<int> (i);
            }
        return found;
    }
}

// Only the parts list and the alternate-meter flag are kept.
void CPartTask::Begin (const juce::String& name)
{
    SetName (name);
    m_pScore = gMainScore;
    m_pSavedParts.reset();
    if (gMainScore != nullptr && gMainScore->m_pParts != nullptr)
    {
        m_pSavedParts = std::make_unique<TPartList> (*gMainScore->m_pParts);
        for (TPart& part : *m_pSavedParts)
            part.partScore = nullptr;
    }
    if (gMainScore != nullptr)
        m_savedAlternateMeter = gMainScore->m_settings.useAlternateMeterOnParts;
    m_bAddToUndo = true;
    m_bUndoValid = true;
    m_bAutoDeselect = false;
}

// The kept list goes with the base's snapshots.
void CPartTask::FreeUndoData()
{
    m_pSavedParts.reset();
    CScoreTask::FreeUndoData();
}

// The same exchange both ways.
void CPartTask::SwapUndoState()
{
    if (m_pScore == nullptr)
        return;
    CScore& main = *m_pScore;
    const int shownPart = main.m_curPart;
    CScore::SwapPartList (main, m_pSavedParts);
    std::swap (m_savedAlternateMeter, main.m_settings.useAlternateMeterOnParts);
    m_bUndone = ! m_bUndone;
    PartTaskRefreshPanel();
    if (shownPart >= 0 && gMainScore == &main)
        main.ShowPart (shownPart, false);
}

// The base's exchange, then the layout record.
void CLayoutTask::SwapUndoState()
{
    CScoreTask::SwapUndoState();
    if (m_pScore == nullptr)
        return;
    std::swap (m_savedLayout, m_pScore->m_layout);
    std::swap (m_savedAlternateMeter, m_pScore->m_settings.useAlternateMeterOnParts);
    PartTaskRefreshPanel();
}

// Filed at once; the caller changes the records afterwards.
void FilePartTask (const juce::String& name)
{
    if (gMainScore == nullptr)
        return;
    auto* task = new (std::nothrow) CPartTask();
    if (task == nullptr)
        return;
    task->Begin (name);
    gMainScore->AddUndoTask (task);
}

// Every layout array and the layout record saved, then filed.
void FileLayoutTask (const juce::String& name)
{
    if (gMainScore == nullptr)
        return;
    auto* task = new (std::nothrow) CLayoutTask();
    if (task == nullptr)
        return;
    task->BeginTask (gMainScore, name);
    task->SaveAll();
    task->m_savedLayout = gMainScore->m_layout;
    task->m_savedAlternateMeter = gMainScore->m_settings.useAlternateMeterOnParts;
    gMainScore->AddUndoTask (task);
}

// Outwards from the present: the done steps newest first, then the redo
// tail oldest first; each keeps the list as it stood beyond it.
void KeepPartChangeThroughUndo (int part, const std::function<void (TPart&)>& change)
{
    if (gMainScore == nullptr || gMainScore->m_pParts == nullptr || ! change)
        return;
    const TPartList& live = *gMainScore->m_pParts;
    if (part < 0 || part >= static_cast<int> (live.size()))
        return;
    const int done = gMainScore->GetUndoIndex();
    const int count = gMainScore->GetNumUndoTasks();
    for (const int step : { -1, 1 })
    {
        const TPartList* neighbour = &live;
        int index = part;
        for (int t = step < 0 ? done - 1 : done; t >= 0 && t < count; t += step)
        {
            TPartList* kept = PartTaskKeptList (gMainScore->GetUndoTask (t));
            if (kept == nullptr)
                continue;
            index = PartTaskFindEntry (*kept, *neighbour, index);
            if (index < 0)
                break;
            change ((*kept)[static_cast<std::size_t> (index)]);
            neighbour = kept;
        }
    }
}
