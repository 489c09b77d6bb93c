#include "model/score/CUndoList.h"

#include "model/items/AlertLinks.h"
#include "model/items/RepaintLinks.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/items/TError.h"
#include "render/CMeasureGraphics.h"

#include <exception>
#include <new>

namespace
{
    // A part score's copy of the music is built again from its main score
    // each time the part is shown, and Edit > Undo works on the main score's
    // list: a step on the part's own list would never be undone and its
    // edit would be lost at the next showing. The edit is put back at once
    // and the task goes. The roads to such edits are refused before they
    // run, so this is the guard behind them.
    void RefuseOnPart (std::unique_ptr<CScoreTask>& owned)
    {
        juce::Logger::writeToLog ("Edit task \"" + owned->GetName() + "\" on a part score put back: its step would not be undone");
        owned->SwapUndoState();
        owned->FinishTask();
        owned.reset();
    }
}

// An empty list that marks the score changed when it files a task.
CUndoList::CUndoList (CScore& score) : m_score (score)
{
}

// The tasks go before the list.
CUndoList::~CUndoList()
{
    Clear();
}

// The task at a position of the list, or null.
CScoreTask* CUndoList::GetTask (int index) const
{
    if (index < 0 || index >= GetNumTasks())
        return nullptr;
    return m_tasks[static_cast<std::size_t> (index)].get();
}

// Destroys and removes one task.
void CUndoList::RemoveTask (std::size_t index)
{
    if (m_pLastTask == m_tasks[index].get())
        m_pLastTask = nullptr;
    m_tasks.erase (m_tasks.begin() + static_cast<std::ptrdiff_t> (index));
}

// Runs a task and files it when both its file flag and its undo-valid flag
// are set; on a part score such a task is put back instead (RefuseOnPart).
// A task that throws is undone through its snapshots (a task whose
// snapshots are not valid swaps nothing), destroyed, the score view is
// repainted and the failure is told to the user: "Memory Error!" when
// memory ran out. The list is left as it was.
void CUndoList::DoTask (CScoreTask* task)
{
    if (task == nullptr)
        return;
    std::unique_ptr<CScoreTask> owned (task);
    bool outOfMemory = false;
    try
    {
        if (! owned->PrepareTask())
            return;
        // The selection's list collects what this task repaints.
        if (gRepaintLinks.clearSelectionRects != nullptr)
            gRepaintLinks.clearSelectionRects (&m_score);
        // What the task measures, it measures off screen.
        const CMeasureGraphics::Scope measuring;
        owned->DoIt();
        owned->FinishTask();
        if (owned->IsAddToUndo() && owned->IsUndoValid())
        {
            if (m_score.IsPartScore())
                RefuseOnPart (owned);
            else
                FileTask (owned);
        }
        return;
    }
    catch (const TError& error)
    {
        outOfMemory = error.m_code == ERROR_OUT_OF_MEMORY;
        if (! outOfMemory)
            juce::Logger::writeToLog ("Edit task \"" + owned->GetName() + "\" failed with error "
                                      + juce::String (error.m_code));
    }
    catch (const std::bad_alloc&)
    {
        outOfMemory = true;
    }
    catch (const std::exception& exception)
    {
        juce::Logger::writeToLog ("Edit task \"" + owned->GetName() + "\" failed: " + exception.what());
    }
    owned->SwapUndoState();
    owned.reset();
    if (gTaskLinks.repaintScoreView != nullptr)
        gTaskLinks.repaintScoreView();
    if (outOfMemory)
        ShowAlert ("Memory Error!");
}

// Drops the redo tail, makes room at the 1000-task bound, appends the task
// and marks the score changed. Nothing reaches a part score's own list: a
// road that files there directly is a fault of that road (the assertion),
// and the task is put back as DoTask puts it back, then kept off the list
// until the list goes, as its caller may still hold it.
void CUndoList::AddUndoTask (CScoreTask* task)
{
    if (task == nullptr)
        return;
    std::unique_ptr<CScoreTask> owned (task);
    if (m_score.IsPartScore())
    {
        jassertfalse;
        CScoreTask* held = owned.get();
        m_refused.push_back (std::move (owned));
        juce::Logger::writeToLog ("Edit task \"" + held->GetName() + "\" filed on a part score put back: its step would not be undone");
        held->SwapUndoState();
        held->FinishTask();
        return;
    }
    FileTask (owned);
}

// Drops the redo tail, makes room at the bound, inserts the task.
void CUndoList::FileTask (std::unique_ptr<CScoreTask>& owned)
{
    CScoreTask* task = owned.get();
    m_tasks.reserve (m_tasks.size() + 1);
    while (GetNumTasks() > m_undoIndex)
        RemoveTask (m_tasks.size() - 1);
    if (m_undoIndex >= MAX_UNDO_TASKS)
    {
        for (int i = 0; i < UNDO_DROP_COUNT; ++i)
            RemoveTask (0);
        m_undoIndex = GetNumTasks();
    }
    m_tasks.insert (m_tasks.begin() + m_undoIndex, std::move (owned));
    ++m_undoIndex;
    m_pLastTask = task;
    m_score.m_bModified = true;
    m_score.m_bAutoSaveDirty = true;
}

// Removes the newest task, done or undone.
void CUndoList::DropLastTask()
{
    if (m_tasks.empty())
        return;
    std::unique_ptr<CScoreTask> last = std::move (m_tasks.back());
    m_tasks.pop_back();
    m_undoIndex = GetNumTasks();
    if (m_pLastTask == last.get())
        m_pLastTask = nullptr;
}

// Destroys every task, oldest first, and those put back on a part.
void CUndoList::Clear()
{
    for (auto& task : m_tasks)
        task.reset();
    m_tasks.clear();
    m_tasks.shrink_to_fit();
    m_refused.clear();
    m_undoIndex = 0;
    m_pLastTask = nullptr;
}

// Swaps the newest done task back and repaints what it touched.
bool CUndoList::Undo()
{
    if (m_undoIndex <= 0)
        return false;
    --m_undoIndex;
    CScoreTask* task = m_tasks[static_cast<std::size_t> (m_undoIndex)].get();
    task->SwapUndoState();
    task->FinishTask();
    return true;
}

// Swaps the first undone task in again and repaints what it touched.
bool CUndoList::Redo()
{
    if (m_undoIndex >= GetNumTasks())
        return false;
    CScoreTask* task = m_tasks[static_cast<std::size_t> (m_undoIndex)].get();
    ++m_undoIndex;
    task->SwapUndoState();
    task->FinishTask();
    return true;
}

// "Undo", a space and the name of the newest done task.
juce::String CUndoList::GetUndoText() const
{
    juce::String text = TRANS ("Undo");
    if (m_undoIndex > 0)
        text << " " << GetTask (m_undoIndex - 1)->GetName();
    return text;
}

// "Redo", a space and the name of the first undone task.
juce::String CUndoList::GetRedoText() const
{
    juce::String text = TRANS ("Redo");
    if (m_undoIndex < GetNumTasks())
        text << " " << GetTask (m_undoIndex)->GetName();
    return text;
}
