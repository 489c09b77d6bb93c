#pragma once

// The dialogs of the playback edits (tempo, playback time, quantize, item
// and mark playback, humanize and the modify edits of the Notes and Edit
// menus), built by the dialog modules above the tasks and installed at
// start-up. Each entry runs its dialog modally over the task's values (or
// over the program-wide settings it edits) and answers true for Done. An
// empty entry answers "cancelled": the task is dropped and nothing is
// filed, and the menu command whose only road is that dialog stays
// disabled.

#include <functional>

class CEditMarkTask;
class CEditPlaybackTask;
class CHumanizeTask;
class CModifyTask;
class COffsetTimeTask;
class CTempoTask;
struct TOffsetSettings;
struct TQuantizeSettings;

struct TPlaybackEditDialogLinks
{
    // Tempo, playback time and quantize.
    // "Set Tempo" over the task's tempo item and range (one-based while it
    // runs); when the task edits a mark of the score the dialog may change
    // that mark live through CTempoTask::ShowLive, and the task puts it
    // back on Cancel.
    std::function<bool (CTempoTask& task)> runTempoDlg;
    // "Quantize" over the program-wide quantize settings, written at once
    // (Cancel keeps what was changed).
    std::function<bool (TQuantizeSettings& settings)> runQuantizeDlg;
    // "Set Playback Time" over the program-wide playback-time settings,
    // filled from the selection first.
    std::function<bool (TOffsetSettings& settings)> runOffsetDlg;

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
