#include "commands/CommandTaskRows.h"

#include "commands/CommandState.h"
#include "commands/CurrentScore.h"
#include "model/score/CScore.h"
#include "notation/TToolState.h"
#include "tasks/core/CCruise.h"
#include "tasks/core/CSelect.h"
#include "commands/TaskMakers.h"

#include <memory>

// The value by its kind.
int TRowValue::Resolve (int id, int receivedValue) const
{
    switch (kind)
    {
        case received: return receivedValue;
        case fixed: return value;
        case idLess: return id - value;
        case itemCode: return gToolState.m_code;
    }
    return receivedValue;
}

// The counts of the score's selection.
bool MeetsRowNeed (TRowNeed need)
{
    if (gScore == nullptr)
        return false;

    if (need == TRowNeed::none)
        return true;

    const CSelect& selection = CSelect::Of (*gScore);

    if (need == TRowNeed::selection)
        return selection.m_numSelected > 0;

    return selection.m_numNotes > 0 || selection.m_numTabNotes > 0;
}

// The maker table asked for the row's class.
bool HasRowMaker (const TTaskRow* row)
{
    return row == nullptr || FindTaskMaker (row->className) != nullptr;
}

// Made through the maker table, begun as a command task.
CCruise* BeginCommandTask (const juce::String& className, const juce::String& name, int cmd, int param)
{
    if (gScore == nullptr)
        return nullptr;

    std::unique_ptr<CScoreTask> made (MakeTask (className));
    auto* task = dynamic_cast<CCruise*> (made.get());

    if (task == nullptr)
        return nullptr;

    made.release();
    task->CommandTask (gScore, name, cmd, param);
    return task;
}

// Recorded, run, then the side views.
void RunCommandTask (CCruise* task, int id, int parameter)
{
    if (task == nullptr)
        return;

    RecordLastCommand (id, parameter);
    CScore& score = *task->GetScore();
    CScore& main = *score.GetMainScore();
    const CScoreTask* lastFiled = main.GetLastTask();
    score.DoTask (task);
    // The part score the task ran on goes here: nothing of it is used after.
    if (&score != &main && main.GetLastTask() != lastFiled && main.m_curPart >= 0)
        main.ShowPart (main.m_curPart, false);
    RepaintEditViews();
}

// Need, begin with the row's values, flags, tail.
bool RunTaskRow (const TTaskRow& row, int id, int parameter, const juce::String& name)
{
    if (! MeetsRowNeed (row.need))
        return false;

    CCruise* task = BeginCommandTask (row.className, name.isNotEmpty() ? name : juce::String (row.name),
                                      row.cmd.Resolve (id, id), row.param.Resolve (id, parameter));

    if (task == nullptr)
        return false;

    if ((row.flags & ROW_KEEP_SELECTION) != 0)
        task->SetAutoDeselect (false);

    if ((row.flags & ROW_REPAINT_ALL) != 0)
        task->SetRepaintAll (true);

    RunCommandTask (task, id, parameter);
    return true;
}
