#pragma once

// The error value thrown inside edit tasks and record readers and caught by
// the score's task runner.

struct TError
{
    int code;   // 2 out of memory ("Memory Error!"), 3 unknown or invalid file, 10 corrupted file
};

constexpr int ERROR_OUT_OF_MEMORY = 2;
constexpr int ERROR_INVALID_FILE = 3;
constexpr int ERROR_CORRUPTED_FILE = 10;
