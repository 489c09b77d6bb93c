#pragma once

// A task maker for every task class that records what the command routers
// begin: the class, the Undo name, m_cmd, m_param and the flags the router
// set, at the moment the score prepares the task. The recorded task then
// refuses (as a cancelled dialog does), so the score deletes it; with
// accept it runs and is filed like any selection task.

#include <juce_core/juce_core.h>

#include <set>
#include <vector>

struct TRecordedTask
{
    juce::String className;
    juce::String name;
    int cmd = 0;
    int param = 0;
    bool keepsSelection = false;    // auto-deselect off
    bool repaintAll = false;
    bool repaintViews = false;
    bool continuable = false;
    juce::String extra;             // what the class's own operations were told

    friend bool operator== (const TRecordedTask&, const TRecordedTask&) = default;
};

// A record to expect: flags is a text of the words "keep", "all", "views"
// and "continuable".
TRecordedTask Recorded (const char* className, const char* name, int cmd, int param, const char* flags = "",
                        const char* extra = "");

// Prints a record in a test's failure message.
void PrintTo (const TRecordedTask& task, std::ostream* os);

// The tasks prepared since the makers were installed, oldest first, and
// the current voice of the score of the last one when it was prepared.
extern std::vector<TRecordedTask> gRecordedTasks;
extern int gRecordedVoice;

// The recording maker for every class except the missing ones (which have
// no maker, as a class not built yet); the record emptied.
void InstallRecordingMakers (bool accept = false, const std::set<juce::String>& missing = {});
