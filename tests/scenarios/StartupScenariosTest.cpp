// The program's start-up as a person meets it: what it reads before the
// window is usable, what it leaves until something needs it, and where its
// own start-up clock stops.

#include "app/CMainWindow.h"
#include "app/CommandIds.h"
#include "audio/CAudioEngine.h"
#include "commands/OpenScores.h"
#include "model/score/CScore.h"
#include "platform/CSettingsFile.h"
#include "platform/CStartupClock.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestAudioEngine.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CNewScoreDlg.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
    class StartupScenariosTest : public ProgramFixture
    {
    protected:
        // The names of the clock's finished steps, in order.
        static juce::StringArray ClockSteps()
        {
            juce::StringArray names;
            for (const auto& step : gStartupClock.GetSteps())
                names.add (step.name);
            return names;
        }
    };
}

// An empty start with the New Score question on: the clock stops once the
// dialog is on the screen, its last step the wait for the dialog; the
// person's time in the dialog (here a template chosen and Done) adds no
// step and changes none.
TEST_F (StartupScenariosTest, TheNewScoreDialogOnTheScreenEndsTheStartupClock)
{
    m_timedStart = true;
    m_newScoreAtStart = true;
    juce::StringArray stepsWhileShown;
    bool shownWhenStopped = false;
    AnswerDialog<CNewScoreDlg> ("New Score", [&] (CNewScoreDlg& dialog) {
        EXPECT_TRUE (RunLoopUntil ([] { return gStartupClock.IsFinished(); })) << "the clock runs on under the dialog";
        shownWhenStopped = dialog.isShowing();
        stepsWhileShown = ClockSteps();
        TestEnvironment::WritePictureBesideProgram (Screenshot(), "startup-new-score-dialog.png");
        // The create page's button, the first template and Done, clicked.
        EXPECT_TRUE (ClickNow (dialog.m_createBtn));
        EXPECT_TRUE (ClickNow (dialog.m_templateList, dialog.m_templateList.getRowPosition (0, true).getCentre()));
        ScenarioClicks::ClickWithPointer (dialog.m_done, [] {});
    });
    RestartKeepingTheUserFolder();
    ASSERT_TRUE (RunLoopUntil ([] { return gOpenScores.GetOpenScoreCount() == 1; }));
    m_newScoreAtStart = false;

    EXPECT_TRUE (shownWhenStopped);
    ASSERT_FALSE (stepsWhileShown.isEmpty());
    EXPECT_EQ (stepsWhileShown[stepsWhileShown.size() - 1], "until the New Score dialog shows");
    EXPECT_EQ (stepsWhileShown[stepsWhileShown.size() - 2], "until the window is usable");
    EXPECT_EQ (ClockSteps(), stepsWhileShown) << "the time in the dialog is the person's, not the start-up's";
}

// The known plug-ins wait for their first need: a start whose settings list
// the test synthesizer shows its window without reading the list; the
// track's device menu then offers the synthesizer and the track plays on it.
TEST_F (StartupScenariosTest, TheKnownPluginsAreReadWhenFirstNeeded)
{
    juce::PluginDescription synth;
    ASSERT_TRUE (TestAudioEngine::ReadTestSynth (synth));
    juce::KnownPluginList known;
    known.addType (synth);
    gAudioEngine->GetSettings().setValue ("pluginList", known.createXml().get());
    gAudioEngine->GetSettings().saveIfNeeded();

    RestartKeepingTheUserFolder();
    ASSERT_NE (gAudioEngine, nullptr);
    EXPECT_TRUE (gMainWindow->isShowing());
    EXPECT_FALSE (gAudioEngine->IsPluginListRead()) << "the start-up read the plug-in list";

    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    ASSERT_TRUE (PlayTrackOnPlugin (0, synth));
    EXPECT_TRUE (gAudioEngine->IsPluginListRead());
}

