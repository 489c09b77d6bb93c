#pragma once

#include <juce_core/juce_core.h>

// Everything the File and Edit describers read of the program, taken at the
// moment a command is described: the shown score (gScore), the main score
// (gMainScore), the open scores, the recent files and the activity flags.
// Describers work on this record alone, so a test describes commands from a
// record it fills itself.
struct TCommandContext
{
    // Activity.
    bool playing = false;        // gPlaying
    bool writingScore = false;   // a score file is being written
    bool autoSaving = false;     // an automatic save runs
    bool printing = false;       // gPrinting

    // The open scores (0 to 4) by their name fields, and the recent files.
    int openScores = 0;
    juce::StringArray openScoreNames;
    juce::StringArray recentFiles;

    // The shown score.
    bool hasScore = false;
    int scoreTracks = 0;
    bool scoreModified = false;
    juce::String scoreFilePath;  // empty for a score never saved
    int scoreParts = -1;         // -1: no parts list

    // The main score.
    bool hasMainScore = false;
    bool mainIsPart = false;
    int mainTracks = 0;
    int mainBars = 0;
    int undoPosition = 0;
    int undoTasks = 0;
    juce::String undoText;       // "Undo" and the name of the task below the position
    juce::String redoText;       // "Redo" and the name of the task at the position
    int selectedItems = 0;
    bool firstSelectedHasInspector = false;

    bool clipboardHasData = false;
    int lastCommand = -1;
    bool editMidiData = false;

    // Nothing plays or records.
    bool IsStill() const { return ! playing; }
    // Still, and no score file or automatic save is being written.
    bool IsQuiet() const { return IsStill() && ! writingScore && ! autoSaving; }
    // Quiet, and no print job runs.
    bool IsQuietPrint() const { return IsQuiet() && ! printing; }
};

// The record as the program stands now.
TCommandContext ReadCommandContext();
