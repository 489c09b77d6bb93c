#include "app/PageItemEditInstall.h"

#include "commands/CommandLinks.h"
#include "commands/ScoreAccessors.h"
#include "commands/TaskMakers.h"
#include "model/items/HitState.h"
#include "model/score/BarEditLinks.h"
#include "tasks/core/ToolLinks.h"
#include "tasks/edit/CCapoTask.h"
#include "tasks/edit/CEditNavigationTask.h"
#include "tasks/edit/CEditRepeatTask.h"
#include "tasks/edit/CEndingTask.h"
#include "tasks/edit/CHarpTask.h"
#include "tasks/edit/EditChordFrame.h"
#include "tasks/edit/EditHitPoint.h"

// Each class under the name its router rows give.
void InstallPageItemEdits()
{
    RegisterTaskMaker ("CEndingTask", { [] () -> CScoreTask* { return new CEndingTask; }, {}, {}, {} });
    RegisterTaskMaker ("CEditRepeatTask", { [] () -> CScoreTask* { return new CEditRepeatTask; }, {}, {}, {} });
    RegisterTaskMaker ("CHarpTask", { [] () -> CScoreTask* { return new CHarpTask; }, {}, {}, {} });
    RegisterTaskMaker ("CEditNavigationTask", { [] () -> CScoreTask* { return new CEditNavigationTask; }, {}, {}, {} });
    RegisterTaskMaker ("CCapoTask", { [] () -> CScoreTask* { return new CCapoTask; }, {}, {}, {} });

    // The call-out points at the hit point's box on the screen.
    gBarEditLinks.editHitPoint = [] (int index) {
        juce::Rectangle<int> box (gHitRect.m_x, gHitRect.m_y, gHitRect.m_width, gHitRect.m_height);
        if (gScoreAccessLinks.pageToScreen != nullptr)
            box = gScoreAccessLinks.pageToScreen (box);
        EditHitPoint (index, box.getCentre());
    };
    gCommandLinks.editChordFrame = EditChordFrame;
    gToolLinks.runHarpPedalDlg = RunHarpPedalDlg;
}
