#pragma once

// The dialogs of the measure and layout tasks, installed by the dialogs'
// module above the tasks. Each entry shows its dialog over the task (or the
// values it edits) and answers true on Done, after the dialog's controls
// have written their values into the task; an empty entry answers
// "cancelled", and the command that has no other road is disabled.

#include <functional>

class CBarNumberTask;
class CInsertMeasureTask;
class CInsertPageTask;
struct TFontSet;

struct TLayoutDialogLinks
{
    // "Set Measure Numbers" (CBarNumDlg): edits the task's template and its
    // tracks' flags.
    std::function<bool (CBarNumberTask& task)> runBarNumDlg;
    // "Choose Score Fonts" (CChangeFontsDlg): edits a copy of the three
    // font sets (sets[0..2]) starting on a family, and keeps "Replace
    // existing text" in gReplaceExistingText.
    std::function<bool (TFontSet* sets, int family)> runChangeFontsDlg;
    // "Insert Measure" and "Delete Measure" (CAddBarDlg): the task's count,
    // first and last measure and after flag.
    std::function<bool (CInsertMeasureTask& task)> runAddBarDlg;
    // "Insert Page" and "Insert Blank Page" (CAddPageDlg): the task's after
    // flag and what a blank page receives.
    std::function<bool (CInsertPageTask& task)> runAddPageDlg;
};

extern TLayoutDialogLinks gLayoutDialogLinks;

// Every entry empty.
void ResetLayoutDialogLinks();
