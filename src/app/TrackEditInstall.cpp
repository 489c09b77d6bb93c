/*
 * Registers makers for seven track-edit task classes, each under its class name as a string, so
 * that a task can be made from its name alone. A maker hands out a raw pointer from new and
 * nothing here deletes it; the other three parts of each entry stay empty.
 */
#include "app/TrackEditInstall.h"

#include "commands/TaskMakers.h"
#include "tasks/edit/CApplyTrackSetTask.h"
#include "tasks/edit/CExplodeTask.h"
#include "tasks/edit/CMoveToStaffTask.h"
#include "tasks/edit/COptimizeTask.h"
#include "tasks/edit/CTablatureTask.h"
#include "tasks/edit/CNewStaffTask.h"

// Each class under the name its router rows give.
void InstallTrackEditTasks()
{
    // The compiler does not compare the string with the class, so a renamed class still needs the
    // name the router rows use.
    RegisterTaskMaker ("CNewStaffTask", { [] () -> CScoreTask* { return new CNewStaffTask; }, {}, {}, {} });
    RegisterTaskMaker ("CMoveToStaffTask", { [] () -> CScoreTask* { return new CMoveToStaffTask; }, {}, {}, {} });
    RegisterTaskMaker ("CTrackSetTask", { [] () -> CScoreTask* { return new CTrackSetTask; }, {}, {}, {} });
    RegisterTaskMaker ("CApplyTrackSetTask", { [] () -> CScoreTask* { return new CApplyTrackSetTask; }, {}, {}, {} });
    RegisterTaskMaker ("CExplodeTask", { [] () -> CScoreTask* { return new CExplodeTask; }, {}, {}, {} });
    RegisterTaskMaker ("CTablatureTask", { [] () -> CScoreTask* { return new CTablatureTask; }, {}, {}, {} });
    RegisterTaskMaker ("COptimizeTask", { [] () -> CScoreTask* { return new COptimizeTask; }, {}, {}, {} });
}
