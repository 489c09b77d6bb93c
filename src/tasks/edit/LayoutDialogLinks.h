#pragma once

// The dialogs of the measure and layout tasks, installed by the dialogs'
// module above the tasks. Each entry shows its dialog over the task (or the
// record or options it is handed) and answers true on Done, after the
// dialog's controls have written their values back; an empty entry answers
// "cancelled": the task changes nothing and files nothing, and the command
// that has no other road is disabled.

#include <functional>

class CBarNumberTask;
class CInsertMeasureTask;
class CInsertPageTask;
class CKeySigTask;
class CMultiBarTask;
struct TFontSet;
struct TStaffMap;

struct TLayoutDialogLinks
{
    // --- Measure numbers, score fonts, measures and pages.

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

    // --- Key signatures, staff maps, multi-measure rests, re-spacing and scale.

    // "Set Key Signature" (CKeySigDlg): the task's range, courtesy-only
    // flag and colour, and gKeySigOptions.
    std::function<bool (CKeySigTask& task)> runKeySigDlg;
    // "Staff Map" (CLineMapBarDlg): the record the marked track-bars take.
    std::function<bool (TStaffMap& record)> runLineMapDlg;
    // "Create Multi-Measure Rest" (CMultiBarDlg): the task's template and
    // the count of measures to combine.
    std::function<bool (CMultiBarTask& task)> runMultiBarDlg;
    // "Re-space Staves" (CRespaceDlg): gRespaceOptions.
    std::function<bool()> runRespaceDlg;
    // "Set Scale Factor" (CPctDlg): gScalePercent.
    std::function<bool()> runPctDlg;
};

extern TLayoutDialogLinks gLayoutDialogLinks;

// Every entry empty.
void ResetLayoutDialogLinks();
