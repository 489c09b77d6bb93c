#include "render/TError.h"

int gErrorCode = 0;

// Reports running out of memory the way every caller expects it.
void ThrowMemoryError()
{
    gErrorCode = 2;
    throw TError { 2 };
}

// Clears the stored error code.
void ResetErrorCode()
{
    gErrorCode = 0;
}
