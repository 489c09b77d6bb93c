#pragma once

// The one table of task makers behind the rows of the command routers. A
// row names its task class ("CAddTieTask"); the table gives a new object of
// that class, and for the classes the routers treat apart the operations
// they call after beginning it. A class that has no maker yet builds
// nothing: its rows do nothing and leave gLastCommand alone until the
// module that builds the class registers its maker.

#include <juce_core/juce_core.h>

#include <functional>

class CScoreTask;

struct TTaskMaker
{
    // A new task of the class, owned by the caller.
    std::function<CScoreTask* ()> make;
    // CDurationTask: the note-value setter with a note-value code 0-8 (it
    // switches auto-deselect off and asks for the side views' repaint).
    std::function<void (CScoreTask& task, int code)> setNoteValue;
    // CDurationTask: the rest's note-value fields (index 0x5063, duration 0,
    // the others cleared).
    std::function<void (CScoreTask& task)> setRestValue;
    // CInsertDynamicTask: the drop that inserts the dynamic or hairpin at
    // the current position.
    std::function<void (CScoreTask& task)> drop;
};

// Registers (or replaces) the maker of a class.
void RegisterTaskMaker (const juce::String& className, TTaskMaker maker);

// The maker of a class, or null when the class is not built yet.
const TTaskMaker* FindTaskMaker (const juce::String& className);

// A new task of a class, or null when the class has no maker.
CScoreTask* MakeTask (const juce::String& className);

// Replaces the table by one look-up (tests: one recording maker for every
// class); an empty one brings the table back.
void SetTaskMakerLookup (std::function<const TTaskMaker* (const juce::String& className)> lookup);

// The table with the makers of the task classes built so far.
void ResetTaskMakers();
