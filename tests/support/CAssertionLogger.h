#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// The test program's logger. The framework reports each failed assertion to
// the current logger as "JUCE Assertion failure in <file>:<line>" (the debug
// build routes them there); the logger prints every message as before and
// fails the running test for each assertion that is not on the short list of
// known ones, so that a framework assertion cannot come back unseen.
class CAssertionLogger : public juce::Logger
{
public:
    // Becomes the current logger.
    CAssertionLogger();
    // Stops being the current logger.
    ~CAssertionLogger() override;

    // Whether the place ("juce_Font.cpp:85") is one of the known assertions
    // that do not fail a test.
    static bool IsKnown (const juce::String& place);

    // While one lives, the assertions made in a file of ours ("CScoreTask.cpp")
    // are expected: a test that drives a guarded fault on purpose.
    class Expect
    {
    public:
        explicit Expect (const char* file);
        ~Expect();
        Expect (const Expect&) = delete;
        Expect& operator= (const Expect&) = delete;
    };

    // The assertions heard so far, known ones included.
    int GetCount() const { return m_count.load(); }

protected:
    void logMessage (const juce::String& message) override;

private:
    std::atomic<int> m_count { 0 };
};
