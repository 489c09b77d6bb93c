#pragma once

// The program's error value, thrown where an operation cannot go on and caught
// by the edit-task runner and the file readers. Codes follow the file result
// codes: 2 out of memory, 3 unknown or invalid file, 10 damaged file.
struct TError
{
    int m_code = 0;
};

// The code of the last error thrown (or stored by a reader before it throws).
extern int gErrorCode;

// Stores 2 in gErrorCode and throws TError 2; for buffers that cannot grow.
[[noreturn]] void ThrowMemoryError();

// Brings gErrorCode back to 0.
void ResetErrorCode();
