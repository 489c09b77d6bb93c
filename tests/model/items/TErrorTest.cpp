#include "app/ProgramGlobals.h"
#include "model/items/TError.h"

#include <gtest/gtest.h>

// Running out of memory stores code 2 and throws it.
TEST (TError, ThrowMemoryErrorStoresAndThrowsTwo)
{
    ResetProgramGlobals();
    try
    {
        ThrowMemoryError();
        FAIL() << "nothing thrown";
    }
    catch (const TError& error)
    {
        EXPECT_EQ (error.m_code, 2);
    }
    EXPECT_EQ (gErrorCode, 2);

    ResetProgramGlobals();
    EXPECT_EQ (gErrorCode, 0);
}
