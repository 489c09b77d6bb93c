// A second start of the program, as a person makes one from a terminal or a
// file manager: the built program run as a process of its own. It hands its
// files to the program already running for the same user, home folder and
// display and ends with what it was told; another home (or display) gets a
// program of its own. The running program takes a handed file only when
// nothing else is under way: right after Ctrl+W, while the close question
// or the New Score dialog stands, and with four scores open.

#include "app/CHandOver.h"
#include "app/CProgressBar.h"
#include "commands/OpenScores.h"
#include "files/ScoreXmlFile.h"
#include "render/CArtist.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "support/ProgramFixture.h"
#include "support/ProgramProcess.h"
#include "support/TestEnvironment.h"
#include "support/ScenarioClicks.h"
#include "support/XScreen.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CYesNoCancel.h"
#include "ui/dialogs/CNewScoreDlg.h"

#include <gtest/gtest.h>

namespace
{
    // How long a start of the program may take on a loaded machine under
    // the sanitizers; only a hang reaches it.
    constexpr int PROGRAM_START_LIMIT_MS = 120000;

    class SecondStartScenariosTest : public ProgramFixture
    {
    protected:
        // A copy of the reference score under a name, in the test's folder.
        juce::File ScoreFile (const juce::String& name)
        {
            const auto file = m_root.getChildFile (name);
            TestEnvironment::DataFolder ("files").getChildFile ("reference.stvx").copyFileTo (file);
            return file;
        }

        // A second start on the running program's own home, temporary
        // folder and display, from the folder, with the arguments; the
        // message loop runs meanwhile (the running program answers on it)
        // until the start has ended.
        static void SecondStart (ProgramProcess& start, const juce::StringArray& arguments, const juce::File& folder)
        {
            ASSERT_TRUE (start.Start (arguments, folder,
                                      ProgramProcess::Environment (TestEnvironment::HomeFolder().getFullPathName(),
                                                                   juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName())));
            ASSERT_TRUE (RunLoopUntil ([&start] { return start.HasEnded(); }, PROGRAM_START_LIMIT_MS))
                << "the second start did not end: " << start.GetOutput();
        }

        // The names of the open scores' files, in list order.
        static juce::StringArray OpenFileNames()
        {
            juce::StringArray names;
            for (int i = 0; i < gOpenScores.GetOpenScoreCount(); ++i)
                names.add (gOpenScores.m_scores[i]->GetFilePath().getFileName());
            return names;
        }
    };

    // A main window of the process shows, its title the program's name and
    // the name of the score shown.
    bool ShowsMainWindow (const ProgramProcess& process, const juce::String& scoreName)
    {
        for (const auto& name : XScreen::ShownWindowNamesOf (process.GetPid()))
            if (name.startsWith ("Staverly 5") && name.contains (scoreName))
                return true;
        return false;
    }
}

// Two homes of one user on one display: two programs, each with its window
// (a machine-wide lock made the second one end at once, status 0, without a
// word). A third start on the first home hands its file to the first
// program, which shows it; the second program is not disturbed.
TEST_F (SecondStartScenariosTest, TwoHomesGetTwoProgramsAndAFileGoesToItsOwn)
{
    const auto first = m_root.getChildFile ("first home");
    const auto second = m_root.getChildFile ("second home");
    for (const auto& home : { first, second })
        ASSERT_TRUE (home.getChildFile ("tmp").createDirectory());
    const auto opening = ScoreFile ("Opening.stvx");
    const auto handed = ScoreFile ("Handed.stvx");

    ProgramProcess one, two, three;
    ASSERT_TRUE (one.Start ({ opening.getFullPathName() }, m_root,
                            ProgramProcess::Environment (first.getFullPathName(), first.getChildFile ("tmp").getFullPathName())));
    ASSERT_TRUE (RunLoopUntil ([&] { return one.HasEnded() || ShowsMainWindow (one, "Opening"); },
                               PROGRAM_START_LIMIT_MS))
        << one.GetOutput();
    ASSERT_FALSE (one.HasEnded()) << one.GetOutput();

    ASSERT_TRUE (two.Start ({ opening.getFullPathName() }, m_root,
                            ProgramProcess::Environment (second.getFullPathName(), second.getChildFile ("tmp").getFullPathName())));
    ASSERT_TRUE (RunLoopUntil ([&] { return two.HasEnded() || ShowsMainWindow (two, "Opening"); },
                               PROGRAM_START_LIMIT_MS));
    ASSERT_FALSE (two.HasEnded()) << "the start on another home ended with " << two.GetExitStatus().value_or (-1)
                                  << ": " << two.GetOutput();

    ASSERT_TRUE (three.Start ({ handed.getFileName() }, m_root,
                              ProgramProcess::Environment (first.getFullPathName(), first.getChildFile ("tmp").getFullPathName())));
    ASSERT_TRUE (RunLoopUntil ([&] { return three.HasEnded(); }, PROGRAM_START_LIMIT_MS));
    EXPECT_EQ (three.GetExitStatus(), 0) << three.GetOutput();
    EXPECT_TRUE (RunLoopUntil ([&] { return ShowsMainWindow (one, "Handed"); }, PROGRAM_START_LIMIT_MS))
        << XScreen::ShownWindowNamesOf (one.GetPid()).joinIntoString (" | ");
    EXPECT_TRUE (ShowsMainWindow (two, "Opening"))
        << XScreen::ShownWindowNamesOf (two.GetPid()).joinIntoString (" | ");

    TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "second-start-two-homes.png");
    EXPECT_FALSE (one.HasEnded()) << one.GetOutput();
    EXPECT_FALSE (two.HasEnded()) << two.GetOutput();
}

// A start handing files to the running program: a relative path is taken
// from the start's own folder and opens there; a missing file is said on
// the error stream and the start ends with 1. A start without files brings
// the running window forward and ends with 0.
TEST_F (SecondStartScenariosTest, HandedFilesOpenInTheRunningProgramAndMissingOnesAreSaid)
{
    const auto folder = m_root.getChildFile ("elsewhere");
    ASSERT_TRUE (folder.createDirectory());
    const auto handed = folder.getChildFile ("Handed.stvx");
    ASSERT_TRUE (ScoreFile ("x.stvx").moveFileTo (handed));

    ProgramProcess start;
    ASSERT_NO_FATAL_FAILURE (SecondStart (start, { "Handed.stvx", "Missing.stvx" }, folder));
    EXPECT_EQ (start.GetExitStatus(), 1) << start.GetOutput();
    EXPECT_TRUE (start.GetOutput().contains (folder.getChildFile ("Missing.stvx").getFullPathName() + " was not opened: there is no such file."))
        << start.GetOutput();
    EXPECT_FALSE (start.GetOutput().contains ("Handed.stvx")) << start.GetOutput();
    ASSERT_TRUE (RunLoopUntil ([] { return gOpenScores.GetOpenScoreCount() == 1; }));
    EXPECT_EQ (Score()->GetFilePath(), handed);

    ProgramProcess empty;
    ASSERT_NO_FATAL_FAILURE (SecondStart (empty, {}, folder));
    EXPECT_EQ (empty.GetExitStatus(), 0) << empty.GetOutput();
    EXPECT_TRUE (empty.GetOutput().contains ("its window is brought to the front")) << empty.GetOutput();
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 1);
}

// Ctrl+W on the front score, then a file handed over: right after the
// close, while the close question of a changed score stands, and while the
// New Score dialog that follows the last close stands. A file handed during
// a question is taken at once and opens only when the question is over, so
// the question closes the score it asked about.
TEST_F (SecondStartScenariosTest, FileHandedOverAsTheFrontScoreCloses)
{
    const auto back = ScoreFile ("Back.stvx");
    const auto front = ScoreFile ("Front.stvx");
    const auto afterClose = ScoreFile ("After Close.stvx");
    const auto duringQuestion = ScoreFile ("During Question.stvx");
    const auto duringNew = ScoreFile ("During New.stvx");
    ASSERT_TRUE (OpenScore (back));
    ASSERT_TRUE (OpenScore (front));

    // Closed, then handed over at once.
    ASSERT_TRUE (PressKey ("Ctrl+w"));
    ProgramProcess start;
    ASSERT_NO_FATAL_FAILURE (SecondStart (start, { afterClose.getFullPathName() }, m_root));
    EXPECT_EQ (start.GetExitStatus(), 0) << start.GetOutput();
    // Each step waits for the scores it leaves open: a count the scores had
    // before the step as well would let a slow close go unseen.
    EXPECT_TRUE (RunLoopUntil ([] { return OpenFileNames().joinIntoString (", ") == "Back.stvx, After Close.stvx"; }))
        << OpenFileNames().joinIntoString (", ");

    // The front score changed: handed over while its close question stands,
    // then No.
    Score()->m_bModified = true;
    int pendingDuringQuestion = -1;
    AnswerModal ("Close Score question", [&] (juce::Component& modal) {
        ProgramProcess during;
        SecondStart (during, { duringQuestion.getFullPathName() }, m_root);
        EXPECT_EQ (during.GetExitStatus(), 0) << during.GetOutput();
        pendingDuringQuestion = gOpenScores.GetOpenScoreCount();
        auto* question = dynamic_cast<CYesNoCancel*> (OwnerDialog (modal));
        if (question == nullptr)
        {
            FailAndDismiss (modal, "the Close Score question");
            return;
        }
        ScenarioClicks::ClickWithPointer (question->m_no, [] {});
    });
    ASSERT_TRUE (PressKey ("Ctrl+w"));
    // The second start under the question may take as long as any start.
    ASSERT_TRUE (RunLoopUntil ([&] { return pendingDuringQuestion >= 0; }, PROGRAM_START_LIMIT_MS));
    EXPECT_TRUE (RunLoopUntil ([] { return OpenFileNames().joinIntoString (", ") == "Back.stvx, During Question.stvx"; }))
        << OpenFileNames().joinIntoString (", ") << ": No closed the score it asked about";
    EXPECT_EQ (pendingDuringQuestion, 2) << "nothing opens under the question";

    // The last score closed: the New Score dialog stands while a file is
    // handed over; it is cancelled, and the file opens.
    ASSERT_TRUE (PressKey ("Ctrl+w"));
    ASSERT_TRUE (RunLoopUntil ([] { return OpenFileNames().joinIntoString (", ") == "Back.stvx"; }))
        << OpenFileNames().joinIntoString (", ");
    gPrefs.m_newDialog = true;
    int openDuringNew = -1;
    AnswerModal ("New Score dialog", [&] (juce::Component& modal) {
        ProgramProcess during;
        SecondStart (during, { duringNew.getFullPathName() }, m_root);
        EXPECT_EQ (during.GetExitStatus(), 0) << during.GetOutput();
        openDuringNew = gOpenScores.GetOpenScoreCount();
        auto* dialog = dynamic_cast<CNewScoreDlg*> (OwnerDialog (modal));
        if (dialog == nullptr)
        {
            FailAndDismiss (modal, "the New Score dialog");
            return;
        }
        // The dialog's command goes on after its window went, as on a slow
        // machine, until the hand-over's timer has had two turns meanwhile
        // (the Cancel button's release is handled first, which ends the
        // dialog). Timers are handed out in the order they come due: one of
        // the hand-over's period started now comes due after its next turn.
        static struct TSlowRelease : juce::MouseListener
        {
            void mouseUp (const juce::MouseEvent&) override
            {
                struct TTurns : juce::Timer
                {
                    int turns = 0;
                    void timerCallback() override { ++turns; }
                } turns;
                turns.startTimer (CHandOver::POLL_MS);
                RunLoopUntil ([&turns] { return turns.turns >= 2; });
            }
        } slowRelease;
        dialog->m_cancel.addMouseListener (&slowRelease, false);
        ScenarioClicks::ClickWithPointer (dialog->m_cancel, [] {});
    });
    ASSERT_TRUE (PressKey ("Ctrl+w"));
    ASSERT_TRUE (RunLoopUntil ([&] { return openDuringNew >= 0; }, PROGRAM_START_LIMIT_MS));
    ASSERT_TRUE (RunLoopUntil ([] { return OpenFileNames().joinIntoString (", ") == "During New.stvx"; }))
        << OpenFileNames().joinIntoString (", ") << " open, during the dialog " << openDuringNew << "; modal: "
        << (juce::Component::getCurrentlyModalComponent() != nullptr ? Describe (*juce::Component::getCurrentlyModalComponent()) : juce::String ("none"))
        << "; files busy " << IsScoreFileBusy() << ", writing " << gWritingScore << ", playing " << gPlaying.load();
    EXPECT_EQ (openDuringNew, 0);
    gPrefs.m_newDialog = false;
}

// With four scores open a handed file is refused: the person is told at the
// running program ("File Open Error"), the second start on its error stream
// with status 1. One score closed with Ctrl+W, the next hand-over opens.
TEST_F (SecondStartScenariosTest, FileHandedOverAtTheLimitIsToldOnBothSides)
{
    for (const char* name : { "One.stvx", "Two.stvx", "Three.stvx", "Four.stvx" })
        ASSERT_TRUE (OpenScore (ScoreFile (name)));
    const auto fifth = ScoreFile ("Fifth.stvx");

    juce::String told;
    AnswerWithButton ("the alert of the refused file", "OK", [&] (juce::Component& modal) {
        told = modal.getName() + ": " + modal.getDescription();
        TestEnvironment::WritePictureBesideProgram (Screenshot(), "second-start-at-the-limit.png");
    });
    ProgramProcess start;
    ASSERT_NO_FATAL_FAILURE (SecondStart (start, { fifth.getFullPathName() }, m_root));
    EXPECT_EQ (start.GetExitStatus(), 1) << start.GetOutput();
    EXPECT_TRUE (start.GetOutput().contains ("Fifth.stvx was not opened: the running Staverly has four scores open"))
        << start.GetOutput();
    ASSERT_TRUE (RunLoopUntil ([&] { return told.isNotEmpty(); }));
    EXPECT_TRUE (told.contains ("Fifth.stvx was not opened: at most four scores are open at a time.")) << told;
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 4);

    ASSERT_TRUE (PressKey ("Ctrl+w"));
    ASSERT_TRUE (RunLoopUntil ([] { return gOpenScores.GetOpenScoreCount() == 3; }));
    ProgramProcess again;
    ASSERT_NO_FATAL_FAILURE (SecondStart (again, { fifth.getFullPathName() }, m_root));
    EXPECT_EQ (again.GetExitStatus(), 0) << again.GetOutput();
    ASSERT_TRUE (RunLoopUntil ([] { return gOpenScores.GetOpenScoreCount() == 4; }));
    EXPECT_EQ (Score()->GetFilePath(), fifth);
}
