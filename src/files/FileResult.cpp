/*
 * Turns the error code of an open operation into translated text and shows it in an alert, with an
 * empty string as the sign between the two functions that nothing is to be shown.
 */
#include "files/FileResult.h"

#include "model/items/AlertLinks.h"

// One message per code, translated.
juce::String GetFileOpenMessage (TErrorCode code, const juce::File& file)
{
    // A code without its own case falls to the default and still gives a message, so a new silent
    // code must be listed beside ERROR_CANCELLED.
    switch (code)
    {
        case ERROR_NONE:
        case ERROR_CANCELLED:
            return {};
        case ERROR_OUT_OF_MEMORY:
            return TRANS ("Memory Error!");
        case ERROR_INVALID_FILE:
            return TRANS ("Unknown file type");
        case ERROR_NEWER_VERSION:
            return TRANS ("This score was created with a later version than the program you have.") + "\n"
                 + TRANS ("You need to update your program to the later version to read this score.");
        // The path stays outside TRANS because translations are looked up by the exact literal,
        // whose leading space is part of the key.
        case ERROR_FILE_NOT_FOUND:
            return file.getFullPathName() + TRANS (" was not Found!");
        case ERROR_CORRUPTED_FILE:
            return TRANS ("The file is corrupted and can not be read!");
        default:
            return TRANS ("Unknown Error!");
    }
}

// The message box of the open operation.
void ShowFileOpenError (TErrorCode code, const juce::File& file)
{
    const juce::String message = GetFileOpenMessage (code, file);
    if (message.isNotEmpty())
        ShowAlert (TRANS (FILE_OPEN_ERROR_TITLE), message);
}
