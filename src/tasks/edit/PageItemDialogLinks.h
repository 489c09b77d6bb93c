#pragma once

// The dialogs of the edits of texts and page items, built by the
// item-dialog modules above the tasks and installed at start-up. Each entry
// runs its dialog over the task's own values and answers true for Done. An
// empty entry answers "cancelled": the task is dropped and nothing is
// filed, and the command whose only road is that dialog stays disabled.

#include <functional>

class CEditHeaderTask;
class CEditTextTask;
class CEditTitleItemTask;

struct TPageItemDialogLinks
{
    // --- Texts, title blocks, headers and footers ---
    // The text dialog over the task's working copy: every change recomposes
    // the copy (CEditTextTask::ApplyToItem), which the page shows at once.
    std::function<bool (CEditTextTask& task)> runTextEditDlg;
    // The title-block dialog over the task's working block: every change is
    // stored into the score at once (CEditTitleItemTask::StoreBlock).
    std::function<bool (CEditTitleItemTask& task)> runTitleItemDlg;
    // The header and footer dialog over the task's working record: every
    // change is stored into the score at once (CEditHeaderTask::StoreRecord).
    std::function<bool (CEditHeaderTask& task)> runHeaderItemDlg;
};

extern TPageItemDialogLinks gPageItemDialogLinks;

// Every entry empty.
void ResetPageItemDialogLinks();
