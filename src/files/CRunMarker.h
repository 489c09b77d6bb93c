#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// The mark of a running program: "Running.xml" in the per-user
// application-data folder, beside "Preferences.settings". Start-up writes
// it, every automatic save adds its copy with the score file the copy
// stands for, and the clean quit removes it. A mark found at start-up was
// left by a run that did not end through its quit (a crash, a kill, a
// power cut); the automatic copies that run made are then the ones to
// offer. The file is always written beside itself and renamed over, so a
// run that dies while writing it leaves the previous mark whole.
// Message thread only.
class CRunMarker
{
public:
    // One automatic copy and the score file it stands for (none for a score
    // that was never saved).
    struct TCopy
    {
        juce::File copy;
        juce::File original;
    };

    // What a mark holds: when its run started (milliseconds since the
    // epoch) and the copies that run made or carried over.
    struct TRecord
    {
        juce::int64 startedMs = 0;
        std::vector<TCopy> copies;
    };

    // "Running.xml" in the per-user application-data folder.
    static juce::File GetFile();

    // The mark an earlier run left behind, when there is one; a mark that
    // cannot be read counts as a mark without copies (that run did not end
    // cleanly either).
    static std::optional<TRecord> ReadLeftOver();

    // The copies of a left-over mark that are worth offering: those it
    // lists and the ".stvx" files of the automatic-save folder written
    // since its run started, each still there and newer than the score
    // file it stands for, or standing for none (never saved, or its file
    // gone). A copy the mark does not list stands for the recent file of
    // its name, when there is one. Newest first.
    static std::vector<TCopy> FindRecoverable (const TRecord& leftOver, const juce::File& autoSaveFolder,
                                               const juce::StringArray& recentFiles);

    // Marks this run as running, carrying the copies not yet offered, so
    // that a run that dies before it asks still has them next time.
    static bool Begin (std::vector<TCopy> carried = {});
    // The copies carried over from the earlier run are offered: the mark
    // keeps only this run's own.
    static void ForgetCarried();
    // An automatic save wrote the copy for the score file (none for a score
    // never saved); nothing while no run is marked.
    static void NoteAutoSave (const juce::File& copy, const juce::File& original);
    // The clean end: the mark is removed.
    static void End();

    // Whether this run is marked as running.
    static bool IsMarked();
    // Forgets this run's mark in memory (the file stays, as a killed run
    // leaves it).
    static void Reset();
};
