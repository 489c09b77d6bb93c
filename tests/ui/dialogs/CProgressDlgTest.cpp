// The import progress window under the X server: its parts, when it shows
// and runs the message loop, what its "Cancel" and Escape tell Update and
// SetProgress, and how long it counts as open.

#include "app/CProgressBar.h"
#include "app/ProgramGlobals.h"
#include "prefs/TPrefs.h"
#include "support/LoopUntil.h"
#include "ui/dialogs/CProgressDlg.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // The framework starts its timer thread for the first timer of the
    // process, through a message the loop must handle first; the thread is
    // started before a test counts on a round of the loop.
    void StartTimerThread()
    {
        const auto fired = std::make_shared<bool> (false);
        juce::Timer::callAfterDelay (1, [fired] { *fired = true; });
        EXPECT_TRUE (LoopUntil::Holds ([fired] { return *fired; }));
    }

    class CProgressDlgTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            StartTimerThread();
        }
        void TearDown() override
        {
            juce::LocalisedStrings::setCurrentMappings (nullptr);
            ResetProgramGlobals();
        }
    };

    // The window's "Cancel" button.
    juce::Button* CancelButton (CProgressDlg& window)
    {
        for (auto* child : window.getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == "Cancel")
                return button;
        return nullptr;
    }
}

// Translated title, no message, "Cancel" and a bar bound to the fraction in
// the theme's dialog colour (opaque). Open counts the window as open but
// neither shows it nor runs the message loop; Update and SetProgress leave
// it hidden, and what waits in the loop waiting, until the import has run
// the window's delay; the first step after it shows the window modal and
// handles what waits, and the bar takes the fraction, even outside 0-1.
TEST_F (CProgressDlgTest, PartsAndTheMessageLoop)
{
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings ("language: test\n\"Converting\" = \"Umwandeln\"\n", false));
    CProgressDlg window ("Converting");
    EXPECT_EQ (window.getName(), "Umwandeln");
    EXPECT_EQ (window.getNumButtons(), 1);
    ASSERT_NE (CancelButton (window), nullptr);
    EXPECT_EQ (window.getLookAndFeel().findColour (juce::ProgressBar::foregroundColourId),
               juce::Colour (gPrefs.m_theme.dlgBackC).withAlpha (1.0f));
    EXPECT_EQ (juce::Colour (gPrefs.m_theme.dlgBackC).withAlpha (1.0f), juce::Colour (0xff505a6b));
    EXPECT_EQ (window.m_showAfterMs, CProgressDlg::SHOW_AFTER_MS);
    EXPECT_FALSE (IsProgressWindowOpen());

    // An hour: no step of this test comes late enough.
    window.m_showAfterMs = 3600 * 1000;
    const auto waited = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([waited] { *waited = true; });
    window.Open();
    EXPECT_FALSE (window.isVisible());
    EXPECT_FALSE (window.isCurrentlyModal());
    EXPECT_TRUE (IsProgressWindowOpen());
    EXPECT_TRUE (IsScoreFileBusy());
    EXPECT_TRUE (window.Update ("Reading Part 1", 0.1));
    window.SetProgress (0.2);
    EXPECT_FALSE (window.isVisible());
    EXPECT_FALSE (*waited);
    EXPECT_DOUBLE_EQ (window.m_progress, 0.2);

    // Due: the next step shows it and handles what waits in the loop.
    window.m_showAfterMs = 0;
    EXPECT_TRUE (window.Update ("Reading Part 1", 0.25));
    EXPECT_TRUE (*waited);
    EXPECT_TRUE (window.isVisible());
    EXPECT_TRUE (window.isCurrentlyModal());
    EXPECT_DOUBLE_EQ (window.m_progress, 0.25);
    const auto ranInSetProgress = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([ranInSetProgress] { *ranInSetProgress = true; });
    window.SetProgress (1.5);
    EXPECT_TRUE (*ranInSetProgress);
    EXPECT_DOUBLE_EQ (window.m_progress, 1.5);
}

// A window without delay shows at Open.
TEST_F (CProgressDlgTest, NoDelayShowsAtOpen)
{
    CProgressDlg window ("Converting");
    window.m_showAfterMs = 0;
    window.Open();
    EXPECT_TRUE (window.isVisible());
    EXPECT_TRUE (window.isCurrentlyModal());
    EXPECT_TRUE (window.IsRunning());
}

// "Cancel" (or Escape) during SetProgress is not told by it; the next
// Update answers false, and so does every later one; the window stays on
// the screen, and counts as open, until it is destroyed.
TEST_F (CProgressDlgTest, CancelIsToldByUpdateOnly)
{
    struct TCase
    {
        const char* what;
        bool escape;
    };
    for (const TCase c : { TCase { "Cancel", false }, TCase { "Escape", true } })
    {
        {
            auto window = std::make_unique<CProgressDlg> ("Converting");
            window->m_showAfterMs = 0;
            window->Open();
            // Posted, so that the first SetProgress's loop handles it (a
            // timer's turn can come after the three loops on a loaded machine).
            juce::MessageManager::callAsync ([&window, c] {
                if (c.escape)
                    static_cast<juce::Component&> (*window).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
                else
                    CancelButton (*window)->triggerClick();
            });
            window->SetProgress (0.5);
            window->SetProgress (0.6);
            EXPECT_FALSE (window->Update ("Formatting Score", 0.7)) << c.what;
            EXPECT_FALSE (window->Update ("Formatting Score", 0.8)) << c.what;
            EXPECT_TRUE (window->isVisible()) << c.what;
            EXPECT_TRUE (IsProgressWindowOpen()) << c.what;
            window = nullptr;
        }
        EXPECT_FALSE (IsProgressWindowOpen()) << c.what;
        EXPECT_FALSE (IsScoreFileBusy()) << c.what;
    }
}

// Once shown, a step within m_showEveryMs of the last one on the screen
// keeps the bar's fraction but neither lays out its message nor runs the
// loop; Finish brings the last message on the screen with a round of the
// loop, once. A hidden window's Finish does neither.
TEST_F (CProgressDlgTest, StepsWithinTheIntervalWaitForFinish)
{
    const auto ran = [] {
        auto flag = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([flag] { *flag = true; });
        return flag;
    };
    const auto shows = [] (const CProgressDlg& window, const juce::String& message) {
        return window.getDescription() == window.getName() + ". " + message;
    };
    {
        CProgressDlg window ("Converting");
        window.m_showAfterMs = 0;
        // An hour: no later step of this test comes late enough.
        window.m_showEveryMs = 3600 * 1000;
        window.Open();
        auto first = ran();
        EXPECT_TRUE (window.Update ("Converting Track 1", 0.1));
        EXPECT_TRUE (*first);
        EXPECT_TRUE (shows (window, "Converting Track 1"));

        auto second = ran();
        EXPECT_TRUE (window.Update ("Converting Track 2", 0.2));
        EXPECT_FALSE (*second);
        EXPECT_TRUE (shows (window, "Converting Track 1"));
        EXPECT_EQ (window.GetMessage(), "Converting Track 2");
        EXPECT_DOUBLE_EQ (window.m_progress, 0.2);

        window.Finish();
        EXPECT_TRUE (*second);
        EXPECT_TRUE (shows (window, "Converting Track 2"));
        auto third = ran();
        window.Finish();
        EXPECT_FALSE (*third);
        window.m_showEveryMs = 0;
        EXPECT_TRUE (window.Update ("Formatting Score", 1.0));
        EXPECT_TRUE (*third);
        EXPECT_TRUE (shows (window, "Formatting Score"));
    }
    {
        CProgressDlg hidden ("Converting");
        hidden.m_showAfterMs = 3600 * 1000;
        hidden.Open();
        auto waiting = ran();
        EXPECT_TRUE (hidden.Update ("Converting Track 1", 0.5));
        hidden.Finish();
        EXPECT_FALSE (*waiting);
        EXPECT_FALSE (hidden.isVisible());
        EXPECT_FALSE (shows (hidden, "Converting Track 1"));
        EXPECT_EQ (hidden.GetMessage(), "Converting Track 1");
        // Handled here, before the test ends.
        EXPECT_TRUE (LoopUntil::Holds ([waiting] { return *waiting; }));
    }
}
