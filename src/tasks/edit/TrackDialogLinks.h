#pragma once

// The dialogs of the track-edit tasks: the explode options, the track sets,
// Hide/Show Staves, the tablature settings and the staff-group name. The
// dialogs are modules above the tasks; each entry runs one modally and
// answers true on "Done". An empty entry answers "cancelled", and the
// commands whose only road is such an entry are disabled while it is empty.

#include <juce_graphics/juce_graphics.h>

#include <functional>

class CTrackSetTask;
class COptimizeTask;
class CTablatureTask;
struct TGroupName;

struct TTrackDialogLinks
{
    // "Explode Track": the dialog edits the program-wide explode settings
    // (ExplodeSettings) in place.
    std::function<bool()> runExplodeDialog;
    // "Track Set": the task's Show column and the score's sets edited; the
    // dialog leaves the task's current set (-1 none) and, on "Done", the
    // score's list replaced by its working copy.
    std::function<bool (CTrackSetTask& task)> runTrackSetDialog;
    // "Hide/Show Staves": the task's mode and Show column.
    std::function<bool (COptimizeTask& task)> runOptimizeDialog;
    // "Tablature Settings": the task's tuning, position, span and capo.
    std::function<bool (CTablatureTask& task)> runTabDialog;
    // "Create Group Name" (create) or "Edit Group Name" on a record, opened
    // at a screen point; showAbbr is the score's "showGroupAbbr" option,
    // edited in place.
    std::function<bool (TGroupName& name, bool create, bool& showAbbr, juce::Point<int> screen)> runGroupNameDialog;
};

extern TTrackDialogLinks gTrackDialogLinks;

// Every entry empty.
void ResetTrackDialogLinks();
