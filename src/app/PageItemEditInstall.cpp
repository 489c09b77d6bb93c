#include "app/PageItemEditInstall.h"

#include "app/CPagePane.h"
#include "app/CScoreView.h"
#include "app/PageEditing.h"
#include "commands/CurrentScore.h"
#include "items/ItemLinks.h"
#include "model/score/CScore.h"
#include "tasks/edit/CEditHeaderTask.h"
#include "tasks/edit/CEditTextTask.h"
#include "tasks/edit/CEditTitleItemTask.h"

#include <memory>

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

    bool EditText (const TPageEditRequest& request)
    {
        CScore* score = gScore;
        if (score == nullptr)
            return false;
        auto task = std::make_unique<CEditTextTask>();
        task->BeginTask (score, request.name);
        task->m_target = ScreenBox (request);
        const bool done = task->EditText (request.item, request.point, request.textType);
        return File (*score, std::move (task), done);
    }

    // The title-block and header tasks run as the page view runs them:
    // prepared, done and finished, then filed.
    template <class TTask>
    bool EditBlock (const TPageEditRequest& request)
    {
        CScore* score = gScore;
        if (score == nullptr)
            return false;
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

// The page view's three edits, and the double click on a text.
void InstallPageItemEdits()
{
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
