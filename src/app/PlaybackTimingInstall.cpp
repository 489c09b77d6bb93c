/*
 * Ties three task names to factory lambdas, so code holding only a name can obtain the matching
 * task object.
 */
#include "app/PlaybackTimingInstall.h"

#include "commands/TaskMakers.h"
#include "tasks/edit/COffsetTimeTask.h"
#include "tasks/edit/CQuantizeTask.h"
#include "tasks/edit/CTempoTask.h"

// Each class under the name its router rows give.
void InstallPlaybackTimingTasks()
{
    // Every call of the lambda allocates a fresh task and hands back a raw CScoreTask pointer, so
    // its caller takes over the object.
    RegisterTaskMaker ("CTempoTask", { [] () -> CScoreTask* { return new CTempoTask; }, {}, {}, {} });
    RegisterTaskMaker ("COffsetTimeTask", { [] () -> CScoreTask* { return new COffsetTimeTask; }, {}, {}, {} });
    RegisterTaskMaker ("CQuantizeTask", { [] () -> CScoreTask* { return new CQuantizeTask; }, {}, {}, {} });
}
