#pragma once

// The error value thrown where an operation cannot go on (edit tasks, buffers,
// record readers) and caught by the score's task runner and the file readers.
// Codes follow the file result codes.
struct TError
{
    int m_code = 0;   // ERROR_OUT_OF_MEMORY, ERROR_INVALID_FILE or ERROR_CORRUPTED_FILE
};

constexpr int ERROR_OUT_OF_MEMORY = 2;    // "Memory Error!"
constexpr int ERROR_INVALID_FILE = 3;     // unknown or invalid file
constexpr int ERROR_CORRUPTED_FILE = 10;  // damaged file

// The code of the last error thrown (or stored by a reader before it throws).
extern int gErrorCode;

// Stores 2 in gErrorCode and throws TError 2; for buffers that cannot grow.
[[noreturn]] void ThrowMemoryError();

// Brings gErrorCode back to 0.
void ResetErrorCode();
