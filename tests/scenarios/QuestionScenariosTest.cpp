// The questions and the progress window in the running program. "Delete
// Track" from the Tracks menu asks in the pointing question box aimed at
// the current track's staff; Yes deletes the track and Undo brings it
// back. File > Import of a MusicXML file shows the progress window once
// the import has run the window's delay (a short import shows none); while
// it is open a command and a quit are refused, and its "Cancel" leaves no
// new score. Pictures of the question on the screen and of the progress
// window are kept beside the program ("delete-track-question.png",
// "import-progress-window.png").

#include "app/CommandIds.h"
#include "app/CMainWindow.h"
#include "app/ImportLinks.h"
#include "commands/CommandLinks.h"
#include "commands/OpenScores.h"
#include "interchange/CMusicXmlImport.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "notation/TToolState.h"
#include "support/LoopUntil.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "ui/controls/CYesNoWithArrow.h"
#include "ui/dialogs/CProgressDlg.h"

#include <gtest/gtest.h>

namespace
{
    class QuestionScenariosTest : public ProgramFixture
    {
    };

    // The track names of the current score, in order.
    juce::StringArray TrackNames()
    {
        juce::StringArray names;
        for (int t = 0; t < gScore->GetNumTracks(); ++t)
            names.add (juce::String::fromUTF8 (gScore->GetTrack (t)->m_name));
        return names;
    }
}

// In a Flute and Piano score with the piano current, Tracks > Delete Track
// asks "Are you sure you want to delete the track named ...?" under "Delete
// Track" with its pointer on the piano's staff; Yes deletes the piano; Undo
// brings it back; Cancel leaves the score alone.
TEST_F (QuestionScenariosTest, DeleteTrackAsksAtTheStaff)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Flute and Piano"));
    ASSERT_GE (Score()->GetNumTracks(), 2);
    Score()->GetContext().m_track = 1;
    const juce::StringArray before = TrackNames();
    const auto staffCentre = gCommandLinks.trackScreenCentre (1);
    ASSERT_TRUE (staffCentre.has_value());

    juce::Rectangle<int> target;
    juce::String title, question;
    AnswerDialog<CYesNoWithArrow> ("Delete Track question", [&] (CYesNoWithArrow& box) {
        target = box.m_frame.m_target;
        title = box.m_frame.getName();
        question = box.m_question;
        TestEnvironment::WritePictureBesideProgram (XScreen::Grab (gMainWindow->getScreenBounds()), "delete-track-question.png");
        ScenarioClicks::ClickWithPointer (box.m_yes, [] {});
    });
    ASSERT_TRUE (Perform (CMD_DELETE_TRACK));
    ASSERT_TRUE (RunLoopUntil (NoModal)) << "the question stays";

    EXPECT_EQ (title, "Delete Track");
    EXPECT_TRUE (question.startsWith ("Are you sure you want to delete the track named ")) << question;
    EXPECT_EQ (target, juce::Rectangle<int> (staffCentre->x, staffCentre->y, 10, 10));
    EXPECT_EQ (Score()->GetNumTracks(), before.size() - 1);
    EXPECT_FALSE (TrackNames().contains (before[1])) << TrackNames().joinIntoString (", ");

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (TrackNames(), before);

    // Cancel keeps every track.
    AnswerDialog<CYesNoWithArrow> ("Delete Track cancelled", [] (CYesNoWithArrow& box) { ScenarioClicks::ClickWithPointer (box.m_no, [] {}); });
    ASSERT_TRUE (Perform (CMD_DELETE_TRACK));
    ASSERT_TRUE (RunLoopUntil (NoModal)) << "the question stays";
    EXPECT_EQ (TrackNames(), before);
}

namespace
{
    // The delay the import's window waits before it shows, set at each of
    // the import's steps for the length of a test; the program's link back
    // afterwards. Held, a step that shows the window lasts until its Cancel
    // has been pressed, as a step of a slow import outlasts a person's way
    // to the button (the loop runs meanwhile, as the window's own does).
    class CImportWindowDelay
    {
    public:
        explicit CImportWindowDelay (int milliseconds, bool held = false) : m_program (gMusicXmlLinks.updateProgress)
        {
            s_delay = milliseconds;
            s_held = held;
            s_program = m_program;
            s_shown = false;
            gMusicXmlLinks.updateProgress = [] (const juce::String& text, double fraction) {
                if (CProgressDlg* window = GetImportProgressWindow())
                    window->m_showAfterMs = s_delay;
                bool cancelled = s_program (text, fraction);
                for (int waited = 0; s_held && ! cancelled && waited < LoopUntil::LIMIT_MS && GetImportProgressWindow() != nullptr
                                     && GetImportProgressWindow()->isVisible();
                     waited += 20)
                {
                    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
                    cancelled = s_program (text, fraction);
                }
                if (const CProgressDlg* window = GetImportProgressWindow(); window != nullptr && window->isVisible())
                    s_shown = true;
                return cancelled;
            };
        }
        ~CImportWindowDelay() { gMusicXmlLinks.updateProgress = m_program; }

        // Whether the window was on the screen after any step.
        static bool WasShown() { return s_shown; }

    private:
        decltype (gMusicXmlLinks.updateProgress) m_program;
        static inline int s_delay = 0;
        static inline bool s_held = false;
        static inline decltype (gMusicXmlLinks.updateProgress) s_program = nullptr;
        static inline bool s_shown = false;
    };
}

// File > Import of a file that imports before the window's delay is up
// (an hour here): the score opens and no progress window came up at any
// step of the import.
TEST_F (QuestionScenariosTest, ShortImportShowsNoProgressWindow)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    const int open = gOpenScores.GetOpenScoreCount();
    const juce::File suite = TestEnvironment::DataFolder ("interchange").getChildFile ("musicxml-suite");
    const juce::File source = m_root.getChildFile ("01a-Pitches-Pitches.xml");
    ASSERT_TRUE (suite.getChildFile ("01a-Pitches-Pitches.xml").copyFileTo (source));

    const CImportWindowDelay delay (3600 * 1000);
    AnswerFileChooser (source);
    Perform (CMD_IMPORT);
    RunLoopUntil ([open] { return gOpenScores.GetOpenScoreCount() == open + 1 && ! IsProgressWindowOpen(); });

    EXPECT_FALSE (CImportWindowDelay::WasShown());
    EXPECT_EQ (GetImportProgressWindow(), nullptr);
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), open + 1);
    EXPECT_TRUE (Perform (CMD_PENCIL_TOOL));
}

// File > Import of the largest file of the MusicXML suite: the progress
// window comes up titled "Converting" and the file's name; while it is
// open the pencil tool command and a quit do nothing; its "Cancel" stops
// the import, which leaves the open scores and the shown one as they were.
TEST_F (QuestionScenariosTest, ImportProgressWindowCancels)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    CScore* const shown = Score();
    const int open = gOpenScores.GetOpenScoreCount();

    const juce::File suite = TestEnvironment::DataFolder ("interchange").getChildFile ("musicxml-suite");
    juce::File largest;
    for (const auto& entry : juce::RangedDirectoryIterator (suite, false, "*.xml"))
        if (largest == juce::File() || entry.getFileSize() > largest.getSize())
            largest = entry.getFile();
    const juce::File source = m_root.getChildFile (largest.getFileName());
    ASSERT_TRUE (largest.copyFileTo (source));

    // Acts once the window runs (its first run of the message loop).
    struct CWhenShown : juce::Timer
    {
        explicit CWhenShown (std::function<void (CProgressDlg&)> action) : m_action (std::move (action)) { startTimer (5); }
        void timerCallback() override
        {
            CProgressDlg* window = GetImportProgressWindow();
            if (window == nullptr || ! window->isCurrentlyModal())
                return;
            stopTimer();
            m_action (*window);
        }
        std::function<void (CProgressDlg&)> m_action;
    };

    // As a person would: a tool and a quit tried, then "Cancel".
    struct TSeen
    {
        juce::String title;
        bool visible = false, toolKept = false, cancelled = false;
        int quits = -1;
    } user;
    gToolState.m_tool = 0;
    AnswerFileChooser (source);
    // The window shows at the import's first step, however fast the import runs.
    const CImportWindowDelay delay (0, true);
    CWhenShown whenShown ([this, &user] (CProgressDlg& window) {
        user.title = window.getName();
        user.visible = window.isShowing();
        const int tool = gToolState.m_tool;
        Perform (CMD_PENCIL_TOOL);
        user.toolKept = gToolState.m_tool == tool;
        m_pApp->systemRequestedQuit();
        user.quits = m_pApp->m_quits;
        TestEnvironment::WritePictureBesideProgram (window.createComponentSnapshot (window.getLocalBounds()),
                                                   "import-progress-window.png");
        for (auto* child : window.getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == "Cancel")
            {
                ScenarioClicks::ClickWithPointer (*button, [&user] { user.cancelled = true; });
            }
    });
    Perform (CMD_IMPORT);
    RunLoopUntil ([] { return GetImportProgressWindow() == nullptr && ! IsProgressWindowOpen(); });
    RunPostedMessages();

    EXPECT_TRUE (user.cancelled);
    EXPECT_EQ (user.title, "Converting " + largest.getFileNameWithoutExtension());
    EXPECT_TRUE (user.visible);
    EXPECT_TRUE (user.toolKept);
    EXPECT_EQ (user.quits, 0);
    EXPECT_EQ (Score(), shown);
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), open);
    EXPECT_FALSE (IsProgressWindowOpen());

    // Afterwards the program takes commands again.
    EXPECT_TRUE (Perform (CMD_PENCIL_TOOL));
    EXPECT_EQ (gToolState.m_tool, 1);
}
