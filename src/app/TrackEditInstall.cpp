#include "app/TrackEditInstall.h"

#include "commands/TaskMakers.h"
#include "tasks/edit/CMoveToStaffTask.h"
#include "tasks/edit/CNewStaffTask.h"

// Each class under the name its router rows give.
void InstallTrackEditTasks()
{
    RegisterTaskMaker ("CNewStaffTask", { [] () -> CScoreTask* { return new CNewStaffTask; }, {}, {}, {} });
    RegisterTaskMaker ("CMoveToStaffTask", { [] () -> CScoreTask* { return new CMoveToStaffTask; }, {}, {}, {} });
}
