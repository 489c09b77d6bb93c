// The test program's entry: every test runs with a temporary home folder and
// the framework's message manager, never needs a sound card or a window, and
// fails on a framework assertion.

#include "app/ProgramGlobals.h"
#include "platform/LoopTurnRoom.h"
#include "render/CArtist.h"
#include "render/CMeasureGraphics.h"
#include "support/CAssertionLogger.h"
#include "support/TestEnvironment.h"
#include "support/XSettingsOwner.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <thread>

// Whether the address checker is built in: GCC says so with
// __SANITIZE_ADDRESS__, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define STAVERLY_ADDRESS_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STAVERLY_ADDRESS_CHECK 1
#endif
#endif

#if defined(STAVERLY_ADDRESS_CHECK)
#include <sanitizer/lsan_interface.h>
#endif

// The leak checker's standing exceptions: fontconfig loses a few hundred
// bytes of its own while it parses its configuration files, once per
// process, when the printer's PDF device first looks a font up; Debian's
// ZynAddSubFX plug-in keeps a few objects of its entry point to the end.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:ZynAddSubFX.so\n";
}

// The address checker's own settings; the environment can still change them.
// Its record of the thread-local blocks that loaded libraries (plug-ins) get
// on first use is off. The runtime of gcc 12 reads such a block's extent from
// the 16 bytes before it whenever the block starts 16 bytes into a page,
// taking them for a header older C libraries wrote there; today they are the
// allocator's own header, so the block's start comes out near zero and the
// leak check, reading from there, dies ("Tracer caught signal 11") and fails
// a run whose tests all passed. The record adds nothing to the check here:
// every other block it keeps has a size of zero, as the runtime cannot tell
// the size of a block from the C library's allocation.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

// The leak check stops every thread of the process to read its stack; a
// thread of the framework or of a plug-in still on its way out when the
// check starts can bring the checker down. The check runs here instead of at
// exit, once the process is down to its main thread (or after two seconds).
static void CheckLeaksOnceAlone()
{
#if defined(STAVERLY_ADDRESS_CHECK)
    const auto countThreads = []
    {
        std::error_code error;
        const std::filesystem::directory_iterator tasks ("/proc/self/task", error);
        return error ? 1 : static_cast<int> (std::distance (begin (tasks), end (tasks)));
    };
    for (int wait = 0; wait < 200 && countThreads() > 1; ++wait)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    __lsan_do_leak_check();
#endif
}

// After each test the drawing object is the screen artist again with no
// context bound: a test that lends gArtist an artist or a context gives it
// back through a scope (CArtistSwap, CArtistScope) or the program reset, so
// no later test draws through an artist or into a context that is gone. A
// test that leaves one behind is named and the run fails.
class CArtistLeftBehind : public testing::EmptyTestEventListener
{
public:
    void OnTestEnd (const testing::TestInfo& test) override
    {
        if (gArtist == &gScreenArtist && gScreenArtist.GetGraphics() == nullptr)
            return;
        std::fprintf (stderr, "[  FAILED  ] %s.%s left the drawing object %s\n", test.test_suite_name(), test.name(),
                      gArtist != &gScreenArtist ? "pointing at another artist" : "holding a context");
        m_failed = true;
        ResetArtistGlobals();
    }

    bool m_failed = false;
};

// Runs the tests named on the command line.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    // The C library takes the locale the environment names, as a hosted
    // plug-in or the framework's key lookup can make it take under the
    // program: a run with LC_ALL set to a locale with a decimal comma or a
    // Turkish one shows any text of ours that depends on it.
    std::setlocale (LC_ALL, "");

    // Listing the tests (CTest does, to register one test per suite) needs
    // neither the home folder nor the framework.
    if (GTEST_FLAG_GET (list_tests))
        return RUN_ALL_TESTS();

    // A framework assertion fails the test that makes it.
    CAssertionLogger assertions;

    TestEnvironment::SetUpHome();
    InstallProgramLinks();

    // The test program acts as the application: the windowing code installs
    // its X error handlers only in a program with an application factory
    // (without them a window manager's missing atoms end the process), and
    // the application object's own tests may then make one.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

    // The framework reads the desktop's theme and scale from the server
    // (see support/XSettingsOwner.h). Its desktop is not made here: a test
    // that forks to open a file in a child would then share its connection
    // to the server with the child, which can show a window of its own.
    XSettingsOwner::TakeIfUnowned();

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI framework;
        // As the program's start-up does, for the tests that run a modal
        // loop inside a file's callback (a timer's, a posted message's)
        // without making the program.
        WidenLoopTurns();
        CMeasureGraphics::Create();
        auto* artistCheck = new CArtistLeftBehind;
        testing::UnitTest::GetInstance()->listeners().Append (artistCheck);
        result = RUN_ALL_TESTS();
        if (artistCheck->m_failed && result == 0)
            result = 1;
        CMeasureGraphics::Release();
    }

    TestEnvironment::TearDownHome();
    CheckLeaksOnceAlone();
    return result;
}

#undef STAVERLY_ADDRESS_CHECK
