#pragma once

#include <juce_core/juce_core.h>

// The result codes of the score file readers and writers, and the messages
// the open operation shows for them.
constexpr int FILE_OK = 0;              // read
constexpr int FILE_CANCELLED = 1;       // declined, or stopped quietly
constexpr int FILE_NO_MEMORY = 2;       // "Memory Error!"
constexpr int FILE_UNKNOWN_TYPE = 3;    // unknown extension or magic, unreadable XML, wrong root
constexpr int FILE_NEWER_VERSION = 5;   // needs a later program
constexpr int FILE_NOT_FOUND = 8;       // empty path, a folder, or nothing there
constexpr int FILE_CORRUPT = 10;        // damaged data in a binary file
constexpr int FILE_WRITE_FAILED = 11;   // a save could not replace its target

// The title of the messages about files that could not be opened.
constexpr const char* FILE_OPEN_ERROR_TITLE = "File Open Error";

// The message of a result code for a file (empty for 0 and 1, which show
// nothing): "Memory Error!", "Unknown file type", the two sentences of a
// later version, the name followed by " was not Found!", "The file is
// corrupted and can not be read!", otherwise "Unknown Error!".
juce::String GetFileOpenMessage (int code, const juce::File& file);

// Shows the message of a result code through the alert layer under the
// title "File Open Error"; nothing for 0 and 1.
void ShowFileOpenError (int code, const juce::File& file);
