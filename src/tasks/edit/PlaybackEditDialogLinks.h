#pragma once

// The dialogs of the playback edits, built by the dialog modules above the
// tasks and installed at start-up. Each entry runs its dialog modally over
// the task's own values (or the program-wide settings the task reads) and
// answers true for Done. An empty entry answers "cancelled": the task is
// dropped and nothing is filed, and the menu command whose only road is
// that dialog stays disabled.

#include <functional>

class CEditMarkTask;
class CEditPlaybackTask;
class CHumanizeTask;
class CModifyTask;

struct TPlaybackEditDialogLinks
{
    // --- Mark and item playback, humanize, modify notes and controllers

    // The playback dialog (CPlaybackDlg) over the task's settings: Play, On
    // All Voices, the playback record, a slur's note percent and line style
    // (a style radio shows the style in the score at once through
    // CEditPlaybackTask::ShowLineStyle) and the change-all scope.
    std::function<bool (CEditPlaybackTask& task)> runPlaybackDlg;
    // The trill dialog ("Edit Trill") over the task's mark-edit record.
    std::function<bool (CEditMarkTask& task)> runTrillDlg;
    // The mordent and turn dialog ("Set Mordent/Turn") over the record.
    std::function<bool (CEditMarkTask& task)> runMordentDlg;
    // The fermata dialog ("Fermata Settings") over the mark in the task's
    // note copy (CEditMarkTask::GetMark); its Done calls
    // CEditMarkTask::ApplyFermata.
    std::function<bool (CEditMarkTask& task)> runFermataDlg;
    // The articulation dialog ("Edit Articulation", RunEditMarkDlg) over the
    // playback record of the mark in the note copy and the record's scope.
    std::function<bool (CEditMarkTask& task)> runEditMarkDlg;
    // The humanize dialog (CHumanizeDlg) over gHumanizeAmounts.
    std::function<bool (CHumanizeTask& task)> runHumanizeDlg;
    // The modify-notes dialog (CModifyDlg) over gModifyNoteSettings; its
    // Done hands them to the task (CModifyTask::TakeSettings).
    std::function<bool (CModifyTask& task)> runModifyDlg;
    // The modify-controller dialog (CModifyCtrlDlg) over gModifyCtrlSettings.
    std::function<bool()> runModifyCtrlDlg;
};

extern TPlaybackEditDialogLinks gPlaybackEditDialogLinks;

// Every entry empty.
void ResetPlaybackEditDialogLinks();
