#pragma once

#include <juce_core/juce_core.h>

// The File menu's commands (the 0x2000 block) and the rules that enable
// them, which the shell's command table reads.

// The File menu's command ids.
enum TFileCommand : int
{
    FILE_NEW = 0x2000,
    FILE_OPEN = 0x2001,
    FILE_CLOSE = 0x2002,
    FILE_SAVE = 0x2003,
    FILE_SAVE_AS = 0x2004,
    FILE_REVERT = 0x2005,
    FILE_EXTRACT_PARTS = 0x2006,
    FILE_APPEND_FIRST = 0x2007,   // + the open score's list position
    FILE_APPEND_LAST = 0x200A,
    FILE_IMPORT = 0x2010,
    FILE_EXPORT_MIDI = 0x2011,
    FILE_EXPORT_MUSICXML = 0x2012,
    FILE_LOAD_IMAGE = 0x2020,
    FILE_SAVE_AS_IMAGE = 0x2021,
    FILE_PRINT = 0x2031,
    FILE_RECENT_FIRST = 0x2040,   // + the entry's place in gRecentFiles
    FILE_RECENT_LAST = 0x2049,
    FILE_QUIT = 0x2060
};

// What the enabling rules read of the program's state.
struct TFileCommandState
{
    bool hasScore = false;        // a score is current
    int openScores = 0;
    bool writing = false;         // gWritingScore
    bool autoSaving = false;      // gAutoSaving
    bool playing = false;         // gPlaying
    bool printing = false;        // gPrinting
    bool modified = false;        // the current score has unsaved changes
    bool hasFile = false;         // the current score has a file
    int parts = 0;                // parts of the current score
    int tracks = 0;               // tracks of the current score
};

// What a File command needs before it may run, one rule a row.
enum class TFileRule
{
    CanOpenMore,      // fewer than four open and nothing busy
    CanClose,         // a score, and nothing written, auto-saved or played
    CanSave,          // a score and nothing busy
    CanRevert,        // unsaved changes and a file
    HasParts,         // the current score has parts
    HasScore,         // a score is current
    CanExport,        // a score with tracks and nothing busy
    CanQuit           // nothing written, auto-saved or played
};

// The rule of a File command id; false for an id without one.
bool GetFileCommandRule (int id, TFileRule& rule);

// Whether a File command may run in the state (false for an id without a rule).
bool IsFileCommandEnabled (int id, const TFileCommandState& state);

// Carries out one File command on the current score; ids without an
// action do nothing. Commands that need the score view do nothing while
// the view does not exist yet (gDocumentLinks.hasScoreView).
void DoFileCommand (int id);
