// The test program's assertion logger: a framework assertion fails the test
// that makes it, on the test's thread or another, and other log messages
// do not.

#include "support/CAssertionLogger.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <thread>

namespace
{
    // A failed assertion, made the way the framework's own code makes one.
    void FailAnAssertion() { jassertfalse; }
}

TEST (AssertionLogger, AnAssertionFailsTheRunningTest)
{
#if ! JUCE_DEBUG
    GTEST_SKIP() << "assertions are compiled only into a debug build";
#endif
    ASSERT_NE (dynamic_cast<CAssertionLogger*> (juce::Logger::getCurrentLogger()), nullptr)
        << "the test program's entry installs the logger";
    EXPECT_NONFATAL_FAILURE (FailAnAssertion(), "the framework asserted in AssertionLoggerTest.cpp:");
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS (std::thread (FailAnAssertion).join(), "the framework asserted in AssertionLoggerTest.cpp:");
    juce::Logger::writeToLog ("an ordinary message");
    EXPECT_FALSE (CAssertionLogger::IsKnown ("AssertionLoggerTest.cpp:15"));
}
