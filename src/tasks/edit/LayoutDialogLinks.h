#pragma once

// The dialogs of the measure and layout tasks, installed by the dialogs
// layer at start-up. Each entry runs its dialog over what the task shows
// and answers true on Done, after the dialog wrote its choices back into
// the task (or into the record or options it was handed). An empty entry
// answers "cancelled": the task changes nothing and files nothing.

#include <functional>

class CKeySigTask;
class CMultiBarTask;
struct TStaffMap;

struct TLayoutDialogLinks
{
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
