#pragma once

#include "model/items/TError.h"

#include <juce_core/juce_core.h>

// The messages the open operation shows for the codes the score file readers
// and writers answer (TErrorCode, the program's one set of error codes).

// The title of the messages about files that could not be opened.
constexpr const char* FILE_OPEN_ERROR_TITLE = "File Open Error";

// The message of a result code for a file (empty for 0 and 1, which show
// nothing): "Memory Error!", "Unknown file type", the two sentences of a
// later version, the full path followed by " was not Found!", "The file is
// corrupted and can not be read!", otherwise "Unknown Error!".
juce::String GetFileOpenMessage (TErrorCode code, const juce::File& file);

// Shows the message of a result code through the alert layer under the
// title "File Open Error"; nothing for 0 and 1.
void ShowFileOpenError (TErrorCode code, const juce::File& file);
