#include "files/FileResult.h"

#include "app/CAlert.h"

// One message per code, translated.
juce::String GetFileOpenMessage (int code, const juce::File& file)
{
    switch (code)
    {
        case FILE_OK:
        case FILE_CANCELLED:
            return {};
        case FILE_NO_MEMORY:
            return TRANS ("Memory Error!");
        case FILE_UNKNOWN_TYPE:
            return TRANS ("Unknown file type");
        case FILE_NEWER_VERSION:
            return TRANS ("This score was created with a later version than the program you have.") + "\n"
                 + TRANS ("You need to update your program to the later version to read this score.");
        case FILE_NOT_FOUND:
            return file.getFileName() + TRANS (" was not Found!");
        case FILE_CORRUPT:
            return TRANS ("The file is corrupted and can not be read!");
        default:
            return TRANS ("Unknown Error!");
    }
}

// The message box of the open operation.
void ShowFileOpenError (int code, const juce::File& file)
{
    const juce::String message = GetFileOpenMessage (code, file);
    if (message.isNotEmpty())
        CAlert::Show (TRANS (FILE_OPEN_ERROR_TITLE), message);
}
