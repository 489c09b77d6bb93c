#include "app/PageItemEditInstall.h"

#include "app/CPagePane.h"
#include "app/CScoreView.h"
#include "app/PageEditing.h"
#include "commands/CommandLinks.h"
#include "commands/CurrentScore.h"
#include "commands/ScoreAccessors.h"
#include "commands/TaskMakers.h"
#include "items/ItemLinks.h"
#include "model/items/HitState.h"
#include "model/score/BarEditLinks.h"
#include "model/score/CScore.h"
#include "tasks/core/ToolLinks.h"
#include "tasks/edit/CCapoTask.h"
#include "tasks/edit/CEditHeaderTask.h"
#include "tasks/edit/CEditNavigationTask.h"
#include "tasks/edit/CEditRepeatTask.h"
#include "tasks/edit/CEditTextTask.h"
#include "tasks/edit/CEditTitleItemTask.h"
#include "tasks/edit/CEndingTask.h"
#include "tasks/edit/CHarpTask.h"
#include "tasks/edit/CPartTask.h"
#include "tasks/edit/EditChordFrame.h"
#include "tasks/edit/EditHitPoint.h"

#include <memory>
#include <type_traits>

namespace
{
    // The request's box (top-level coordinates) on the screen.
    juce::Rectangle<int> ScreenBox (const TPageEditRequest& request)
    {
        const juce::Component* top = request.pane != nullptr ? request.pane->getTopLevelComponent() : nullptr;
        return top != nullptr ? top->localAreaToGlobal (request.box) : request.box;
    }

    // A page-view task is filed directly when confirmed, else dropped.
    bool File (CScore& score, std::unique_ptr<CScoreTask> task, bool confirmed)
    {
        if (! confirmed)
            return false;
        score.AddUndoTask (task.release());
        return true;
    }

    // The text task on the request's text or a new one, filed on Done. Not
    // on a part: its texts are copies its next showing builds again.
    bool EditText (const TPageEditRequest& request)
    {
        CScore* score = gScore;
        if (score == nullptr || score->IsPartScore())
            return false;
        auto task = std::make_unique<CEditTextTask>();
        task->BeginTask (score, request.name);
        task->m_target = ScreenBox (request);
        const bool done = task->EditText (request.item, request.point, request.textType);
        return File (*score, std::move (task), done);
    }

    // A title block's dialog on a part keeps the block's fonts, offsets and
    // "all pages" in the part's entry of the main score's parts list: the
    // step filed on the main score's list is a copy of that list taken
    // before the dialog, the task itself (bound to the part score) is not
    // filed, and the part is shown again from the main score once the
    // mouse handler that opened the dialog is done with the part score.
    bool EditPartTitleBlock (CScore& part, const TPageEditRequest& request)
    {
        CScore& main = *part.GetMainScore();
        if (gMainScore != &main || part.FindPart() == nullptr)
            return false;
        auto step = std::make_unique<CPartTask>();
        step->Begin (request.name);
        auto task = std::make_unique<CEditTitleItemTask>();
        task->CommandTask (&part, request.name, 0, request.block);
        task->m_target = ScreenBox (request);
        if (! task->PrepareTask())
            return false;
        task->DoIt();
        task->FinishTask();
        task.reset();
        main.AddUndoTask (step.release());
        juce::MessageManager::callAsync ([] {
            CScore* shown = gScore;
            if (shown != nullptr && shown->IsPartScore() && gMainScore == shown->GetMainScore() && gMainScore->m_curPart >= 0)
                gMainScore->ShowPart (gMainScore->m_curPart, false);
        });
        return true;
    }

    // The title-block and header tasks run as the page view runs them:
    // prepared, done and finished, then filed. On a part a title block goes
    // to the part's entry (EditPartTitleBlock); a header, whose text is the
    // part's copy, is not edited there.
    template <class TTask>
    bool EditBlock (const TPageEditRequest& request)
    {
        CScore* score = gScore;
        if (score == nullptr)
            return false;
        if (score->IsPartScore())
        {
            if constexpr (std::is_same_v<TTask, CEditTitleItemTask>)
                return EditPartTitleBlock (*score, request);
            else
                return false;
        }
        auto task = std::make_unique<TTask>();
        task->CommandTask (score, request.name, 0, request.block);
        task->m_target = ScreenBox (request);
        if (! task->PrepareTask())
            return false;
        task->DoIt();
        task->FinishTask();
        return File (*score, std::move (task), true);
    }
}

// The makers of the page-item tasks under the names their router rows
// give, the page view's three edits, the double click on a text, the
// measure's hit-point editor, the guitar frame editor and the harp tool's
// dialog.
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
    gPageEditLinks.editText = EditText;
    gPageEditLinks.editTitleBlock = EditBlock<CEditTitleItemTask>;
    gPageEditLinks.editHeader = EditBlock<CEditHeaderTask>;
    gItemLinks.editText = [] (CBarItem& text) {
        CScore* score = gScore;
        CPagePane* pane = score != nullptr ? CScoreView::GetValidPagePane (score->m_context.m_page) : nullptr;
        if (pane != nullptr)
            PageEditing::EditTextItem (*pane, {}, &text);
    };
}
