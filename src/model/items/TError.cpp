#include "model/items/TError.h"

TErrorCode gErrorCode = ERROR_NONE;

// Reports running out of memory the way every caller expects it.
void ThrowMemoryError()
{
    gErrorCode = ERROR_OUT_OF_MEMORY;
    throw TError { ERROR_OUT_OF_MEMORY };
}

// Clears the stored error code.
void ResetErrorCode()
{
    gErrorCode = ERROR_NONE;
}
