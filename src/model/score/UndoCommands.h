#pragma once

#include <juce_core/juce_core.h>

// The Edit menu's undo and redo, acting on the main score's undo list
// (gMainScore); nothing happens without a main score.

// Undoes the newest done task.
void UndoTask();
// Redoes the first undone task.
void RedoTask();
// The Undo item's text: "Undo" (translated), a space and the task's name.
juce::String GetUndoMenuText();
// The Redo item's text: "Redo" (translated), a space and the task's name.
juce::String GetRedoMenuText();
