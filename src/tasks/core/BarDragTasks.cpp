/*
 * Sets the gBarEditLinks.createDragTask hook to a function that picks a drag task by TBarDragKind
 * and returns it as a raw pointer from new.
 */
#include "tasks/core/BarDragTasks.h"

#include "model/items/HitState.h"
#include "model/score/BarEditLinks.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "tasks/core/CDragBeatChartTask.h"
#include "tasks/core/CDragEndingTask.h"
#include "tasks/core/CDragLoopTask.h"

// Each kind its task, begun on gScore.
void InstallBarDragTasks()
{
    gBarEditLinks.createDragTask = [] (CBar& bar, TBarDragKind kind) -> CDragTask* {
        switch (kind)
        {
            case TBarDragKind::plain:
            {
                // A plain CDragTask is begun here by hand with the measure as its item.
                auto* task = new CDragTask;
                task->BeginTask (gScore, "Drag", &bar);
                return task;
            }
            case TBarDragKind::beatChart: return new CDragBeatChartTask (bar);
            // The ending comes from gHitItem, not from bar, so the hit must be recorded before
            // this call.
            case TBarDragKind::ending: return new CDragEndingTask (gHitItem, 0);
            case TBarDragKind::loop: return new CDragLoopTask (bar);
        }
        return nullptr;
    };
}
