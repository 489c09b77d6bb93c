#pragma once

#include <juce_core/juce_core.h>

class CScore;

// The automatic save of the main score into the "AutoSaveFolder"
// preference's folder (created with its parents when missing).

// Whether the main view's timer is due to save now: "Save" on, a main
// score, none of quitting, preview, playing or printing, no automatic save
// running and more than "SaveMinutes" x 60 seconds since the last one.
bool IsAutoSaveDue (juce::int64 nowSeconds);

// Writes a main score changed since its last automatic save as
// "<safe name>.stvx" into the folder; the score stays modified and keeps
// its own file. A folder that cannot be made is told in the "Error" box;
// a failed write is told by the writer, and the score then counts as not
// automatically saved, so the next interval tries again. Whatever
// happened, gAutoSaving is cleared and the next save is due one interval
// later.
void AutoSaveScore();

// The file name an automatic save of the score uses: its document name
// without folder separators, control characters or a name of dots alone
// ("Untitled" in their place); a second open score of the same name gets
// " (2)", a third " (3)" (by their order in the list); then ".stvx".
juce::String GetAutoSaveFileName (const CScore& score);
