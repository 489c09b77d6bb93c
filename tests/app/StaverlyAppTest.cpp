// Start-up and quit of the application object run in the test process: the
// missing music font, the window, the preferences written at quit, the files
// of the command line and of a second start.

#include "app/CAlert.h"
#include "app/CMainWindow.h"
#include "app/CSplashScreen.h"
#include "app/ProgramGlobals.h"
#include "app/StaverlyApp.h"
#include "commands/DocumentLinks.h"
#include "commands/TNewScoreInfo.h"
#include "commands/OpenScores.h"
#include "model/items/ExpressionLibrary.h"
#include "model/score/CScore.h"
#include "platform/CInstalledFonts.h"
#include "platform/CInstanceLink.h"
#include "platform/CStartupClock.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "prefs/TPrefs.h"
#include "render/Cursors.h"
#include "support/LoopUntil.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <cstdlib>

namespace
{
    // The application with its quit counted instead of ending the run.
    class CTestApp : public StaverlyApp
    {
    public:
        int m_quits = 0;

    protected:
        void RequestQuit() override { ++m_quits; }
    };

    class StaverlyAppTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
            m_root = TestEnvironment::MakeTempFolder ("app");
            CSystemFolders::PointAt (m_root);
            StaverlyApp::SetMusicFontFolders (CInstalledFonts::DefaultSearchFolders());
            CSystemFolders::PointAt (m_root);
        }

        void TearDown() override
        {
            if (m_pApp != nullptr)
            {
                m_pApp->shutdown();
                m_pApp = nullptr;
            }

            EXPECT_TRUE (LoopUntil::MessagesDelivered()) << "what the shutdown posted";
            ResetProgramGlobals();
            CInstalledFonts::Reset();
        }

        // Starts the application with a command line. The New Score
        // dialog the start-up offers is answered at once with Done on the
        // reference score as template, and counted.
        void Start (const juce::String& commandLine)
        {
            m_pApp = std::make_unique<CTestApp>();
            m_pApp->initialise (commandLine);
            const juce::File templateFile = ScoreFile ("Template.stvx");
            gDocumentLinks.runNewScoreDialog = [this, templateFile] (TNewScoreSettings& settings) {
                ++m_newScoreDialogs;
                gNewScoreInfo.page = 0;
                settings.file = templateFile;
                return 1;
            };
        }

        // Copies the reference score under a name in the temporary folder.
        juce::File ScoreFile (const juce::String& name)
        {
            const auto file = m_root.getChildFile (name);
            TestEnvironment::DataFolder ("files").getChildFile ("reference.stvx").copyFileTo (file);
            return file;
        }

        // Runs the loop until the condition holds, at most twenty seconds by
        // the clock (a loaded machine fires the start-up timer and hands a
        // second start's message over late); answers the condition.
        template <typename Condition>
        static bool RunLoopUntil (Condition condition)
        {
            return LoopUntil::Holds (condition);
        }

        // True once the start-up timer has had its turn, and a turn after
        // that had it still run: a timer of the test's, started now and due
        // later than the start-up timer's next tick, has fired, and timers
        // fire in the order they fall due.
        static bool StartupTimerHadItsTurn()
        {
            struct CTurnMarker : juce::Timer
            {
                void timerCallback() override
                {
                    stopTimer();
                    fired = true;
                }
                bool fired = false;
            } marker;
            marker.startTimer (STARTUP_TICK_MS + 50);
            return LoopUntil::Holds ([&marker] { return marker.fired; });
        }

        // The start-up timer's interval.
        static constexpr int STARTUP_TICK_MS = 100;

        static juce::StringArray OpenScorePaths()
        {
            juce::StringArray paths;
            for (int i = 0; i < gOpenScores.GetOpenScoreCount(); ++i)
                paths.add (gOpenScores.m_scores[i]->GetFilePath().getFileName());
            return paths;
        }

        juce::File m_root;
        std::unique_ptr<CTestApp> m_pApp;
        int m_newScoreDialogs = 0;
    };
}

// Without the music font the one message is shown, the run ends and no
// main window, work buffer or cursor is made.
TEST_F (StaverlyAppTest, MissingMusicFontEndsTheStart)
{
    CInstalledFonts::Reset();
    StaverlyApp::SetMusicFontFolders ({ TestEnvironment::MakeTempFolder ("nofonts") });
    Start ({});

    EXPECT_EQ (CAlert::GetRecorded(), juce::StringArray ("Could not find the Corvane music font"));
    EXPECT_EQ (m_pApp->m_quits, 1);
    EXPECT_EQ (gMainWindow, nullptr);
    EXPECT_EQ (gWorkBuffer, nullptr);
    EXPECT_EQ (gCursors[2], juce::MouseCursor());

    m_pApp->shutdown();
    m_pApp = nullptr;
    EXPECT_EQ (gMainWindow, nullptr);
}

// A start shows the splash and the window "Staverly 5" at 1280 x 720; quit
// writes the preferences with the key mappings and the recent files, and the
// application's end frees the window and the work buffer.
TEST_F (StaverlyAppTest, StartShowsTheWindowAndQuitSavesThePreferences)
{
    Start ({});

    ASSERT_NE (gMainWindow, nullptr);
    EXPECT_EQ (gMainWindow->getName(), "Staverly 5");
    EXPECT_EQ (gMainWindow->getWidth(), 1280);
    EXPECT_EQ (gMainWindow->getHeight(), 720);
    EXPECT_TRUE (gMainWindow->isOnDesktop());
    ASSERT_NE (gSplash, nullptr);
    EXPECT_EQ (gSplash->GetStatus(), "Creating Main View");
    {
        // The status line is drawn in silver at the lower left.
        const auto snapshot = gSplash->createComponentSnapshot (gSplash->getLocalBounds());
        int silver = 0;
        for (int y = snapshot.getHeight() - 26; y < snapshot.getHeight() - 8; ++y)
            for (int x = 10; x < 150; ++x)
                silver += snapshot.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;
        EXPECT_GT (silver, 20);
    }
    EXPECT_NE (gWorkBuffer, nullptr);
    EXPECT_EQ (gProgramVersion.version, 0x0552);
    EXPECT_EQ (CountExpressions(), NUM_BUILT_IN_EXPRESSIONS) << "the expression library is loaded";
    EXPECT_TRUE (GetExpressionLibraryPath (true).existsAsFile());
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty());

    LoopUntil::Holds ([] { return gSplash == nullptr; });
    EXPECT_EQ (gSplash, nullptr);

    m_pApp->systemRequestedQuit();
    EXPECT_EQ (m_pApp->m_quits, 1);

    const auto settings = GetUserDataFile ("Preferences.settings");
    ASSERT_TRUE (settings.existsAsFile());
    const auto text = settings.loadFileAsString();
    EXPECT_TRUE (text.contains ("KEYMAPPINGS"));
    EXPECT_TRUE (text.contains ("RecentList"));
    EXPECT_TRUE (text.contains ("MainWindowBounds"));

    m_pApp->shutdown();
    m_pApp = nullptr;
    EXPECT_EQ (gMainWindow, nullptr);
    EXPECT_EQ (gWorkBuffer, nullptr);
}

// The command line: existing files open in order (at most four) and no new
// score follows; missing ones are passed over.
TEST_F (StaverlyAppTest, CommandLineOpensUpToFourFiles)
{
    struct TCase
    {
        const char* what;
        juce::StringArray names;
        juce::StringArray missing;
        juce::StringArray expected;
    };

    const TCase cases[] = {
        { "two and a missing one", { "a.stvx", "b.stvx" }, { "c.stvx" }, { "a.stvx", "b.stvx" } },
        { "five", { "a.stvx", "b.stvx", "c.stvx", "d.stvx", "e.stvx" }, {}, { "a.stvx", "b.stvx", "c.stvx", "d.stvx" } },
    };

    for (const auto& entry : cases)
    {
        juce::StringArray line;
        for (const auto& name : entry.names)
            line.add (ScoreFile (name).getFullPathName().quoted());
        for (const auto& name : entry.missing)
            line.insert (2, m_root.getChildFile ("missing " + name).getFullPathName().quoted());

        gPrefs.m_newDialog = true;
        Start (line.joinIntoString (" "));
        ASSERT_TRUE (StartupTimerHadItsTurn()) << entry.what;

        EXPECT_EQ (OpenScorePaths(), entry.expected) << entry.what;
        EXPECT_FALSE (gFromOtherInstance) << entry.what;
        EXPECT_TRUE (CAlert::GetRecorded().isEmpty()) << entry.what;

        m_pApp->systemRequestedQuit();
        m_pApp->shutdown();
        m_pApp = nullptr;
        ResetProgramGlobals();
        CAlert::StartRecording();
        CSystemFolders::PointAt (m_root);
        StaverlyApp::SetMusicFontFolders (CInstalledFonts::DefaultSearchFolders());
    }
}

// With STAVERLY_STARTUP_TIMES set, a start times its steps in order and
// ends the clock at the first page drawn (a file of the command line or the
// new score's), or when the timer finds nothing to open.
TEST_F (StaverlyAppTest, StartupClockTimesEveryStepToAUsableWindow)
{
    struct TCase
    {
        const char* what;
        bool fileOnCommandLine;
        bool newDialog;
        juce::StringArray lastSteps;
    };

    const TCase cases[] = {
        { "a file", true, true, { "files of the command line", "until the window is usable" } },
        { "a new score", false, true, { "until the window is usable", "until the New Score dialog shows" } },
        { "no score", false, false, { "floating windows", "until the window is usable" } },
    };

    const juce::StringArray firstSteps { "links, preferences and splash", "fonts", "cursors, drag frames and other fonts",
                                         "resources and preferences", "audio engine", "audio engine: settings",
                                         "audio engine: audio device", "audio engine: plug-in formats",
                                         "audio engine: player and metronome", "audio engine: MIDI ports",
                                         "audio engine: device definitions", "main window", "floating windows" };

    for (const auto& entry : cases)
    {
        setenv ("STAVERLY_STARTUP_TIMES", "1", 1);
        Start (entry.fileOnCommandLine ? ScoreFile ("timed.stvx").getFullPathName().quoted() : juce::String());
        unsetenv ("STAVERLY_STARTUP_TIMES");
        // Before the start-up timer's turn (the start reads the preferences).
        gPrefs.m_newDialog = entry.newDialog;

        EXPECT_TRUE (RunLoopUntil ([] { return gStartupClock.IsFinished(); })) << entry.what;
        juce::StringArray names;
        for (const auto& step : gStartupClock.GetSteps())
            names.add (step.name);

        auto expected = firstSteps;
        for (const auto& last : entry.lastSteps)
            expected.addIfNotAlreadyThere (last);
        EXPECT_EQ (names, expected) << entry.what;
        EXPECT_EQ (gOpenScores.GetOpenScoreCount(), entry.newDialog ? 1 : 0) << entry.what;

        m_pApp->systemRequestedQuit();
        m_pApp->shutdown();
        m_pApp = nullptr;
        ResetProgramGlobals();
        CAlert::StartRecording();
        CSystemFolders::PointAt (m_root);
        StaverlyApp::SetMusicFontFolders (CInstalledFonts::DefaultSearchFolders());
    }
}

// With nothing on the command line and "NewDialog" on, the timer makes a
// new score once.
TEST_F (StaverlyAppTest, TimerOffersANewScore)
{
    gPrefs.m_newDialog = true;
    Start ({});
    RunLoopUntil ([] { return gOpenScores.GetOpenScoreCount() > 0; });
    ASSERT_TRUE (StartupTimerHadItsTurn());
    EXPECT_EQ (m_newScoreDialogs, 1);
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 1);
    EXPECT_NE (gScore, nullptr);
    EXPECT_EQ (gScore->GetFilePath(), juce::File()) << "a new, untitled score";
}

// A second start's quoted path is opened and stops the new score; an empty
// command line changes nothing. The path reaches the program through the
// framework's entry (here before the start-up timer has had its turn, so
// the order is not left to a race) and through the link itself, as a
// second process sends it, which reads the program's answer. A file handed
// over opens once the program is free, never inside the call.
TEST_F (StaverlyAppTest, SecondStartHandsItsFileOver)
{
    gPrefs.m_newDialog = true;
    Start ({});
    const auto file = ScoreFile ("with space.stvx");
    const auto other = ScoreFile ("other.stvx");

    m_pApp->anotherInstanceStarted ({});
    m_pApp->anotherInstanceStarted ("   ");
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 0);

    m_pApp->anotherInstanceStarted (file.getFullPathName().quoted());
    EXPECT_TRUE (gFromOtherInstance);
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 0) << "opened later, not inside the hand-over";
    EXPECT_TRUE (RunLoopUntil ([] { return gOpenScores.GetOpenScoreCount() > 0; }));
    EXPECT_EQ (OpenScorePaths(), juce::StringArray ("with space.stvx"));
    ASSERT_TRUE (StartupTimerHadItsTurn());
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 1) << "no new score after a handed-over file";
    EXPECT_EQ (m_newScoreDialogs, 0);

    auto answer = std::async (std::launch::async, [&other] {
        return CInstanceLink::Send (CInstanceLink::DefaultName (gMakerName, gAppName),
                                    other.getFullPathName() + "\n" + other.getSiblingFile ("missing.stvx").getFullPathName(), 60000);
    });
    EXPECT_TRUE (RunLoopUntil ([&answer] { return answer.wait_for (std::chrono::seconds (0)) == std::future_status::ready; }));
    EXPECT_EQ (answer.get().value_or ("none"), "taken\nmissing");
    EXPECT_TRUE (RunLoopUntil ([] { return gOpenScores.GetOpenScoreCount() > 1; }));
    EXPECT_EQ (OpenScorePaths(), juce::StringArray ({ "with space.stvx", "other.stvx" }));

    m_pApp->anotherInstanceStarted (file.getFullPathName().quoted());
    EXPECT_TRUE (RunLoopUntil ([] { return ! CAlert::GetRecorded().isEmpty(); }));
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 2);
    EXPECT_EQ (CAlert::GetRecorded(), juce::StringArray ("File Open Error: with space.stvx is already open."));
}

// The About splash shows the version and the release, and goes at a click
// or after a minute.
TEST_F (StaverlyAppTest, AboutSplashShowsTheVersion)
{
    Start ({});
    LoopUntil::Holds ([] { return gSplash == nullptr; });
    ASSERT_EQ (gSplash, nullptr);

    StaverlyApp::ShowAboutSplash();
    ASSERT_NE (gSplash, nullptr);
    EXPECT_EQ (gSplash->GetStatus(), "Version 5.5.2-5");
    EXPECT_TRUE (gSplash->isShowing());
    delete gSplash.getComponent();
    EXPECT_EQ (gSplash, nullptr);
}
