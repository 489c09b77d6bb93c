#pragma once

// The dialogs of the playback edits (tempo, playback time, quantize and the
// others of the Notes and Edit menus), built by the item-dialog modules
// above the tasks and installed at start-up. Each entry runs its dialog
// modally over the task's values (or over the program-wide settings it
// edits) and answers true for Done. An empty entry answers "cancelled": the
// task is dropped and nothing is filed, and the menu command whose only
// road is that dialog stays disabled.

#include <functional>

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
};

extern TPlaybackEditDialogLinks gPlaybackEditDialogLinks;

// Every entry empty.
void ResetPlaybackEditDialogLinks();
