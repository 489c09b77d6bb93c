#include "support/CAssertionLogger.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace
{
    const char* const ASSERTION_PREFIX = "JUCE Assertion failure in ";

    // The framework assertions that tests make on purpose, each with the
    // tests that make it; they are printed but do not fail a test. Every
    // other one fails the test that makes it: the program never makes one.
    const char* const KNOWN_ASSERTIONS[] = {
        // Drag events made by hand without a button down, on purpose
        // (CDragRectTest).
        "juce_ComponentDragger.cpp:36",
        "juce_ComponentDragger.cpp:46",
        // A VST 2 plug-in of the machine, the Debian Dragonfly Room Reverb,
        // whose effect record leaves its object field empty: the plug-in's
        // own, loaded on purpose by the tests of real plug-ins
        // (CScanDialogTest, DebianPluginsPlayTest, LoadAriaInstrumentTest,
        // PluginMenusTest).
        "juce_VSTPluginFormat.cpp:2161",
    };
}

namespace
{
    std::mutex gExpectedLock;
    std::vector<juce::String> gExpectedFiles;
}

// Adds the file to the expected ones.
CAssertionLogger::Expect::Expect (const char* file)
{
    const std::lock_guard<std::mutex> lock (gExpectedLock);
    gExpectedFiles.push_back (file);
}

// Takes the last one added off.
CAssertionLogger::Expect::~Expect()
{
    const std::lock_guard<std::mutex> lock (gExpectedLock);
    gExpectedFiles.pop_back();
}

// Installs itself.
CAssertionLogger::CAssertionLogger()
{
    juce::Logger::setCurrentLogger (this);
}

// Uninstalls itself, unless another logger took over meanwhile.
CAssertionLogger::~CAssertionLogger()
{
    if (juce::Logger::getCurrentLogger() == this)
        juce::Logger::setCurrentLogger (nullptr);
}

// Looks the place up in the list.
bool CAssertionLogger::IsKnown (const juce::String& place)
{
    for (const char* known : KNOWN_ASSERTIONS)
        if (place == known)
            return true;
    const std::lock_guard<std::mutex> lock (gExpectedLock);
    for (const auto& file : gExpectedFiles)
        if (place.upToLastOccurrenceOf (":", false, false) == file)
            return true;
    return false;
}

// Prints the message where the framework would have; an assertion not on the
// list is also a failure of the running test (of the whole run when it comes
// between tests). The framework may assert on any thread; the test framework
// takes failures from any thread.
void CAssertionLogger::logMessage (const juce::String& message)
{
    juce::Logger::outputDebugString (message);
    if (! message.startsWith (ASSERTION_PREFIX))
        return;
    ++m_count;
    const juce::String place = message.fromFirstOccurrenceOf (ASSERTION_PREFIX, false, false).trim();
    if (! IsKnown (place))
        ADD_FAILURE() << "the framework asserted in " << place;
}
