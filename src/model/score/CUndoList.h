#pragma once

// The undo list of a score: the tasks that changed it, oldest first, with
// the count of those done (the rest is the redo tail). It owns the tasks,
// runs new ones (DoTask), files them with a bound of MAX_UNDO_TASKS, steps
// back and forth (Undo, Redo) and names the task each step acts on for the
// Edit menu. Filing a task marks its score changed.

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <vector>

class CScore;
class CScoreTask;

class CUndoList
{
public:
    // Most tasks the list holds; at this count the oldest go.
    static constexpr int MAX_UNDO_TASKS = 1000;
    // How many of the oldest tasks go when the list is full.
    static constexpr int UNDO_DROP_COUNT = 99;

    // An empty list of the score; the constructor and destructor live where
    // a task is a complete type.
    explicit CUndoList (CScore& score);
    ~CUndoList();

    CUndoList (const CUndoList&) = delete;
    CUndoList& operator= (const CUndoList&) = delete;

    // Prepares, runs and finishes a task, then files it (when its file flag
    // and its undo-valid flag are both set) or destroys it. A failure puts the saved
    // state back, destroys the task and tells the user; nothing is thrown.
    void DoTask (CScoreTask* task);
    // Files an executed task: drops the redo tail, keeps at most 1000 tasks.
    // On a part score nothing is filed: the task is put back (swapped and
    // finished) and held off the list until the list is cleared or goes.
    void AddUndoTask (CScoreTask* task);
    // Removes and destroys the newest task; the index becomes the new count.
    void DropLastTask();
    // Destroys every task, those put back on a part too, and gives back the
    // list's storage.
    void Clear();
    // Steps back over the newest done task (swap, finish); false when none.
    bool Undo();
    // Redoes the first undone task; false when none.
    bool Redo();
    // The number of done tasks.
    int GetUndoIndex() const { return m_undoIndex; }
    // The number of tasks on the list, done and undone.
    int GetNumTasks() const { return static_cast<int> (m_tasks.size()); }
    // The task at a position of the list, or null.
    CScoreTask* GetTask (int index) const;
    // The task filed last, or null.
    CScoreTask* GetLastTask() const { return m_pLastTask; }
    // "Undo" and "Redo" (translated) with the name of the task they act on.
    juce::String GetUndoText() const;
    juce::String GetRedoText() const;

private:
    // Files a task; the list's room is made first, so that a refused
    // allocation leaves the list and the task with the caller untouched.
    void FileTask (std::unique_ptr<CScoreTask>& task);
    // Destroys the task at a position of the list and removes it.
    void RemoveTask (std::size_t index);

    CScore& m_score;                                   // marked changed when a task is filed
    int m_undoIndex = 0;                               // done tasks; the rest is the redo tail
    std::vector<std::unique_ptr<CScoreTask>> m_tasks;  // oldest first, owned
    CScoreTask* m_pLastTask = nullptr;                 // filed last, not owned
    std::vector<std::unique_ptr<CScoreTask>> m_refused; // put back on a part, off the list
};
