#include "tasks/edit/CPartTask.h"

#include "model/score/CScore.h"
#include "model/score/PartLinks.h"

#include <new>

namespace
{
    // The parts panel shows the restored records.
    void PartTaskRefreshPanel()
    {
        if (gPartLinks.refreshParts)
            gPartLinks.refreshParts();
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
