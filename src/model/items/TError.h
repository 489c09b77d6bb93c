#pragma once

// The one set of error codes of the program. Inside the model a failure is
// thrown as a TError carrying its code (edit tasks, buffers, record readers)
// and caught by the score's task runner; at the file boundary the readers and
// writers catch what the model throws and answer the code. The values are
// compared by callers and shown through their messages (files/FileResult):
// keep each one.
enum TErrorCode : int
{
    ERROR_NONE = 0,              // done
    ERROR_CANCELLED = 1,         // declined, or stopped quietly: nothing shown
    ERROR_OUT_OF_MEMORY = 2,     // "Memory Error!"
    ERROR_INVALID_FILE = 3,      // unknown file type: extension, magic, XML, root, counts
    ERROR_NEWER_VERSION = 5,     // the file needs a later program
    ERROR_FILE_NOT_FOUND = 8,    // empty path, a folder, or nothing there
    ERROR_CORRUPTED_FILE = 10,   // damaged data
    ERROR_WRITE_FAILED = 11,     // a save could not replace its target
};

// The error value thrown where an operation of the model cannot go on.
struct TError
{
    TErrorCode m_code = ERROR_NONE;
};

// The code of the last error thrown (or stored by a reader before it throws).
extern TErrorCode gErrorCode;

// Stores 2 in gErrorCode and throws TError 2; for buffers that cannot grow.
[[noreturn]] void ThrowMemoryError();

// Brings gErrorCode back to ERROR_NONE.
void ResetErrorCode();
