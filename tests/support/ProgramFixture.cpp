#include "support/ProgramFixture.h"

#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "app/CScoreView.h"
#include "app/CSplashScreen.h"
#include "app/CTrackViewContainer.h"
#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "app/ProgramGlobals.h"
#include "app/ViewCommands.h"
#include "audio/CAudioEngine.h"
#include "audio/TapeDeckSeams.h"
#include "commands/CurrentScore.h"
#include "commands/MeterFields.h"
#include "commands/OpenScores.h"
#include "commands/PlayFollower.h"
#include "files/ScoreXmlFile.h"
#include "model/items/CTrack.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/TToolState.h"
#include "platform/AsciiCase.h"
#include "platform/CInstalledFonts.h"
#include "platform/CPrintDestinations.h"
#include "platform/CSilentAudioDevice.h"
#include "platform/CStartupClock.h"
#include "platform/CSystemFolders.h"
#include "platform/CWindowEvents.h"
#include "platform/KeyText.h"
#include "prefs/TPrefs.h"
#include "support/NativeFileText.h"
#include "support/ScenarioClicks.h"
#include "support/ScenarioKeys.h"
#include "support/TestEnvironment.h"
#include "support/XFocusTrace.h"
#include "support/XScreen.h"
#include "tasks/core/CSelect.h"
#include "ui/controls/CDialog.h"
#include "ui/dialogs/CMeterDlg.h"
#include "ui/dialogs/CNewScoreDlg.h"
#include "ui/dialogs/CPrintDialog.h"
#include "ui/dialogs/CProgressDlg.h"
#include "ui/graphic/CTrackList.h"
#include "ui/graphic/CTrackListCell.h"
#include "ui/itemdialogs/CChooseKeyDlg.h"
#include "ui/itemdialogs/CKeySigDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <typeinfo>

namespace
{
    // The framework's pop-up menu windows (a menu and each of its sub-menus
    // runs modal in a window of its own).
    bool IsMenuWindow (juce::Component& component)
    {
        return juce::String (typeid (component).name()).contains ("PopupMenu") && component.getName() == "menu";
    }
}

namespace
{
    // STAVERLY_STARTUP_TIMES set for the life of the object when asked for,
    // as a person asks for the start-up's table; the variable as it was
    // after.
    class CTimedStart
    {
    public:
        explicit CTimedStart (bool timed) : m_timed (timed)
        {
            if (! m_timed)
                return;
            if (const char* before = std::getenv (kName))
                m_before = juce::String (before);
            setenv (kName, "1", 1);
        }

        ~CTimedStart()
        {
            if (! m_timed)
                return;
            if (m_before.has_value())
                setenv (kName, m_before->toRawUTF8(), 1);
            else
                unsetenv (kName);
        }

        CTimedStart (const CTimedStart&) = delete;
        CTimedStart& operator= (const CTimedStart&) = delete;

    private:
        static constexpr const char* kName = "STAVERLY_STARTUP_TIMES";
        bool m_timed;
        std::optional<juce::String> m_before;
    };
}

namespace
{
    // How many ChooseNow steps have a combo box's list opening or open: only
    // such a list belongs to the answer of the dialog it opens in; any other
    // menu there takes the answer the test queued for it.
    int gComboListsOfAnAnswer = 0;
}

// Looks at the modal state every 20 ms: a modal component that has stood
// for two looks gets the next queued answer (run as a message of its own,
// so that an answer that opens another modal loop does not hold the look
// up), and one that nobody answers is dismissed in the end. A dialog that
// was given an answer keeps it while it runs: its fields go modal while
// they are typed in (and the dialog's frame is modal again after each),
// and none of that is a new question.
class ProgramFixture::CModalAnswerer : private juce::Timer
{
public:
    explicit CModalAnswerer (ProgramFixture& fixture) : m_fixture (fixture) { startTimer (20); }
    ~CModalAnswerer() override { stopTimer(); }

    // Every look taken so far.
    int m_lookCount = 0;

    // Ends a modal component with a result as its own buttons would.
    static void Dismiss (juce::Component& modal, int result)
    {
        if (auto* dialog = OwnerDialog (modal))
            dialog->EndDialog (result);
        else
            modal.exitModalState (result);
    }

    // The last modal components as Remember keeps them, for a failure's
    // message.
    juce::String Seen() const { return m_history.joinIntoString ("; "); }

private:
    void timerCallback() override
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();

        ++m_lookCount;

        if (modal != m_seen.getComponent())
        {
            m_seen = modal;
            m_looks = 0;
            m_since = juce::Time::getMillisecondCounter();
            // A sub-menu of a pop-up menu being answered (or that menu again
            // once its sub-menu closed) is part of the same answer, and so
            // is a field of an answered dialog being typed in (or the
            // dialog's frame again once the field closed).
            // A combo box's list that an answer's own step opened in an
            // answered dialog is part of that dialog's answer too.
            m_answered = modal != nullptr
                         && ((IsMenuWindow (*modal)
                              && (AnsweredMenuShows() || (gComboListsOfAnAnswer > 0 && AnsweredDialogRuns())))
                             || BelongsToAnsweredDialog (*modal));
            Remember (modal);
        }

        // An answer at work may run loops of its own (a preview being
        // read); its modal component is not left unanswered meanwhile, and
        // the wait starts again once it is done.
        if (m_answering > 0)
            return;

        // An import's progress window is no question: it goes by itself
        // once the import ends (a test that cancels it does so itself).
        if (dynamic_cast<CProgressDlg*> (modal) != nullptr)
            return;

        if (modal == nullptr || ++m_looks < 2)
            return;

        if (! m_answered && ! m_fixture.m_answers.empty())
        {
            m_answered = true;
            KeepAnswered (*modal);
            auto answer = std::move (m_fixture.m_answers.front());
            m_fixture.m_answers.pop_front();
            m_history.add ("given: " + answer.what);
            juce::MessageManager::callAsync ([this, safe = m_seen, answer = std::move (answer)] {
                const TAnswering answering (*this);
                if (safe != nullptr)
                    answer.answer (*safe);
                else
                    ADD_FAILURE() << answer.what << ": the modal component went before it was answered";
            });
            return;
        }

        if (! m_answered && m_fixture.m_everyAnswer)
        {
            m_answered = true;
            KeepAnswered (*modal);
            juce::MessageManager::callAsync ([this, safe = m_seen, answer = m_fixture.m_everyAnswer] {
                const TAnswering answering (*this);
                if (safe != nullptr)
                    answer (*safe);
            });
            return;
        }

        // An answered component stands while its answer works on; only one
        // that nobody answers is dismissed after the short wait.
        const int limit = m_answered ? ANSWERED_MODAL_MS : UNANSWERED_MODAL_MS;
        if (juce::Time::getMillisecondCounter() - m_since > static_cast<juce::uint32> (limit))
        {
            m_fixture.m_unanswered.add (Describe (*modal) + (m_answered ? " (answered, never ended)" : "")
                                        + " [modal components before it: " + m_history.joinIntoString ("; ") + "] "
                                        + PointerState());
            m_since = juce::Time::getMillisecondCounter();
            Dismiss (*modal, 0);
        }
    }

    // What the framework and the server make of the pointer and the keys
    // now, for the message of a dismissal: a component that stands after a
    // click or key meant for it shows there where they went.
    static juce::String PointerState()
    {
        const auto source = juce::Desktop::getInstance().getMainMouseSource();
        auto* under = source.getComponentUnderMouse();
        return "pointer at " + source.getScreenPosition().roundToInt().toString()
               + (source.isDragging() ? ", a button held" : ", no button held")
               + (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown() ? " (modifiers: a button down)" : "")
               + ", under it " + (under != nullptr ? Describe (*under) : juce::String ("nothing of ours"))
               + "; server focus " + XFocusTrace::Recent() + "; " + ModalStack();
    }

    // Every modal component the framework holds, newest first, with whether
    // it is visible and on the screen.
    static juce::String ModalStack()
    {
        auto& manager = *juce::ModalComponentManager::getInstance();
        juce::StringArray held;
        for (int k = 0; k < manager.getNumModalComponents(); ++k)
            if (auto* modal = manager.getModalComponent (k))
                held.add (Describe (*modal) + (modal->isVisible() ? " visible" : " hidden")
                          + (modal->isShowing() ? ", showing" : ", not showing")
                          + (modal->isOnDesktop() ? ", on the desktop" : ""));
        return "modal components: " + (held.isEmpty() ? juce::String ("none") : held.joinIntoString (" | "));
    }

    // The last modal components in the order they came, with the time and
    // whether each was taken as answered, for the message of a dismissal.
    void Remember (juce::Component* modal)
    {
        m_history.add (juce::String (juce::Time::getMillisecondCounter() % 100000) + " ms "
                       + (modal != nullptr ? Describe (*modal) : juce::String ("none")) + (m_answered ? " (answered)" : "")
                       + " queued " + juce::String (static_cast<int> (m_fixture.m_answers.size())));
        if (m_history.size() > 10)
            m_history.remove (0);
    }

    // The menu window or the dialog that an answer was handed to, kept for
    // the modal components that belong to the same answer.
    void KeepAnswered (juce::Component& modal)
    {
        if (IsMenuWindow (modal))
            m_answeredMenus.add (&modal);
        else if (auto* dialog = OwnerDialog (modal))
            m_answeredDialogs.add (dialog);
    }

    // Whether the modal component is part of a dialog that was given an
    // answer and still runs (its frame, or a field of it being typed in); a
    // dialog that ended is forgotten, so that running it again is a new
    // question.
    bool BelongsToAnsweredDialog (juce::Component& modal)
    {
        m_answeredDialogs.removeIf ([] (const juce::Component::SafePointer<CDialog>& dialog) {
            return dialog == nullptr || ! (dialog->m_frame.isCurrentlyModal (false) || dialog->isCurrentlyModal (false));
        });
        auto* owner = OwnerDialog (modal);
        return owner != nullptr && m_answeredDialogs.contains (owner);
    }

    // Whether a dialog that was given an answer still runs.
    bool AnsweredDialogRuns()
    {
        m_answeredDialogs.removeIf ([] (const juce::Component::SafePointer<CDialog>& dialog) {
            return dialog == nullptr || ! (dialog->m_frame.isCurrentlyModal (false) || dialog->isCurrentlyModal (false));
        });
        return ! m_answeredDialogs.isEmpty();
    }

    // Counts an answer at work for its lifetime.
    struct TAnswering
    {
        explicit TAnswering (CModalAnswerer& answerer) : m_answerer (answerer) { ++m_answerer.m_answering; }
        ~TAnswering()
        {
            --m_answerer.m_answering;
            m_answerer.m_since = juce::Time::getMillisecondCounter();
        }
        CModalAnswerer& m_answerer;
    };

    // Whether a menu window that was given an answer still shows; the gone
    // ones are forgotten.
    bool AnsweredMenuShows()
    {
        m_answeredMenus.removeIf ([] (const juce::Component::SafePointer<juce::Component>& menu) { return menu == nullptr; });
        for (const auto& menu : m_answeredMenus)
            if (menu->isShowing())
                return true;
        return false;
    }

    ProgramFixture& m_fixture;
    juce::Array<juce::Component::SafePointer<juce::Component>> m_answeredMenus;
    juce::Array<juce::Component::SafePointer<CDialog>> m_answeredDialogs;
    int m_answering = 0;
    juce::Component::SafePointer<juce::Component> m_seen;
    juce::StringArray m_history;
    juce::uint32 m_since = 0;
    int m_looks = 0;
    bool m_answered = false;
};

ProgramFixture::ProgramFixture() = default;
ProgramFixture::~ProgramFixture() = default;

// The program started with an empty command line.
void ProgramFixture::SetUp()
{
    XFocusTrace::Start();
    StartProgram();
}

// Modal leftovers first, then the application's end as the framework runs it.
void ProgramFixture::TearDown()
{
    for (int tries = 0; tries < 20 && juce::Component::getCurrentlyModalComponent() != nullptr; ++tries)
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        m_unanswered.add (Describe (*modal) + " (still open at the end)");
        juce::Component::SafePointer<juce::Component> dismissed (modal);
        CModalAnswerer::Dismiss (*modal, 0);
        // Its loop ends when the loop next turns; one that stays is
        // dismissed again on the next try.
        RunLoopUntil ([dismissed] { return dismissed == nullptr || ! dismissed->isCurrentlyModal (false); }, 2000);
    }

    // The steps still waiting run out first: the modal components and
    // windows they watch are gone or going.
    EXPECT_TRUE (RunLoopUntil ([] { return ScenarioClicks::PendingSteps() == 0; }))
        << ScenarioClicks::PendingSteps() << " steps of clicks or waits never ran";

    if (m_pApp != nullptr)
    {
        m_pApp->shutdown();
        m_pApp = nullptr;
    }

    RunPostedMessages();
    const juce::String seen = m_pAnswerer->Seen();
    m_pAnswerer = nullptr;
    ResetProgramGlobals();
    CInstalledFonts::Reset();
    m_pAudioSystem = nullptr;

    EXPECT_TRUE (m_unanswered.isEmpty()) << "unanswered: " << m_unanswered.joinIntoString (", ");
    juce::StringArray unused;
    for (const auto& answer : m_answers)
        unused.add (answer.what);
    EXPECT_TRUE (unused.isEmpty()) << "answers never asked for: " << unused.joinIntoString (", ") << " [modal components seen: "
                                   << seen << "]";
    m_answers.clear();
}

// As StaverlyApp's own tests start it, with the shipped data tree copied in.
void ProgramFixture::StartProgram (const juce::String& commandLine)
{
    ResetProgramGlobals();
    if (! m_bKeepRoot)
    {
        m_root = TestEnvironment::MakeTempFolder ("program");
        CSystemFolders::PointAt (m_root);
        // The data tree the build puts beside the program, as an installation has it.
        const auto shipped = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("data");
        ASSERT_TRUE (shipped.copyDirectoryTo (CSystemFolders::SharedData()));
    }
    m_bKeepRoot = false;
    StaverlyApp::SetMusicFontFolders (CInstalledFonts::DefaultSearchFolders());
    CSystemFolders::PointAt (m_root);

    m_pAudioSystem = std::make_unique<FakeAudioSystem> (m_midiOutputNames, m_midiInputNames);
    if (m_withoutSoundCard)
        m_pAudioSystem->InstallWithoutSoundCard();
    else
        m_pAudioSystem->Install();
    m_pAnswerer = std::make_unique<CModalAnswerer> (*this);

    m_pApp = std::make_unique<CProgramApp>();
    {
        const CTimedStart timed (m_timedStart);
        m_pApp->initialise (commandLine);
    }
    // The first tick's New Score question is the preference's; the tests
    // open their scores themselves unless they ask for it.
    gPrefs.m_newDialog = m_newScoreAtStart;

    ASSERT_NE (gMainWindow, nullptr) << "the program did not start";
    ASSERT_NE (gMainView, nullptr);
    RunLoopUntil ([] { return gSplash == nullptr; }, WAIT_LIMIT_MS);

    if (gMainView->isShowing())
        gMainView->grabKeyboardFocus();
}

// The clock's own flag: set by its last step, the tick's or what stood first.
testing::AssertionResult ProgramFixture::StartUpOver()
{
    if (! gStartupClock.IsOn())
        return testing::AssertionFailure() << "the start was not timed (m_timedStart)";
    if (RunLoopUntil ([] { return gStartupClock.IsFinished(); }))
        return testing::AssertionSuccess();
    juce::StringArray steps;
    for (const auto& step : gStartupClock.GetSteps())
        steps.add (step.name);
    return testing::AssertionFailure() << "the start-up never ended; its steps: " << steps.joinIntoString (", ");
}

// The quit writes the preferences into the user folder the next start reads.
void ProgramFixture::RestartKeepingTheUserFolder (const juce::String& commandLine)
{
    m_pApp->systemRequestedQuit();
    m_pApp->shutdown();
    m_pApp = nullptr;
    RunPostedMessages();
    m_pAnswerer = nullptr;
    m_pAudioSystem = nullptr;
    m_bKeepRoot = true;
    StartProgram (commandLine);
}

// Only what the framework itself does when the process goes: nothing of
// the quit sequence runs, and the settings store is let go unsaved.
void ProgramFixture::RestartAfterAbnormalEnd (const juce::String& commandLine)
{
    m_pApp->shutdown();
    m_pApp = nullptr;
    RunPostedMessages();
    m_pAnswerer = nullptr;
    m_pAudioSystem = nullptr;
    m_bKeepRoot = true;
    StartProgram (commandLine);
}

// The device the engine opened, paced by its own thread.
bool ProgramFixture::StartAudioClock()
{
    auto* device = CSilentAudioDevice::GetOpen();

    if (device == nullptr)
        return false;

    device->StartClock();
    return true;
}

namespace
{
    // The folder rows of the New Score dialog's create page clicked in turn
    // from one on, until its template list offers the name; then the step
    // with the name's row (-1 when no folder offered it).
    void FindTemplateRow (juce::Component::SafePointer<CNewScoreDlg> safe, juce::String name, int folder,
                          std::function<void (int row)> found)
    {
        if (safe == nullptr)
            return;
        const int row = safe->m_templateList.m_names.indexOf (name);
        if (row >= 0 || folder >= safe->m_folderRows.size())
        {
            found (row);
            return;
        }
        ScenarioClicks::ClickListRow (safe->m_folderPane, folder,
                                      [safe, name, folder, found] { FindTemplateRow (safe, name, folder + 1, found); });
    }
}

// The create page, the template's row and Done, each clicked once the
// click before has been taken.
bool ProgramFixture::NewScoreFromTemplate (const juce::String& templateName, std::function<void (CNewScoreDlg&)> beforeDone)
{
    AnswerDialog<CNewScoreDlg> ("New Score", [templateName, beforeDone] (CNewScoreDlg& dialog) {
        juce::Component::SafePointer<CNewScoreDlg> safe (&dialog);
        const auto onCreatePage = [safe, templateName, beforeDone] {
            if (safe == nullptr)
                return;
            if (! safe->m_createPane.isVisible())
            {
                ADD_FAILURE() << "the New Score dialog's create button did not show its create page";
                CloseAsAPerson (safe->m_frame, [] (bool) {});
                return;
            }
            FindTemplateRow (safe, templateName, 0, [safe, templateName, beforeDone] (int row) {
                if (safe == nullptr)
                    return;
                if (row < 0)
                {
                    ADD_FAILURE() << "no template " << templateName << " in the New Score dialog";
                    CloseAsAPerson (safe->m_frame, [] (bool) {});
                    return;
                }
                // The work before Done runs as a message of its own, not
                // inside the timer's call that saw the click: a chooser it
                // opens runs its loop there, and the framework's timers
                // wait while one of theirs is still at work.
                ScenarioClicks::ClickListRow (safe->m_templateList, row, [safe, templateName, beforeDone, row] {
                    juce::MessageManager::callAsync ([safe, templateName, beforeDone, row] {
                        if (safe == nullptr)
                            return;
                        EXPECT_EQ (safe->m_templateList.getSelectedRow(), row) << "the click on the row of " << templateName;
                        if (beforeDone)
                            beforeDone (*safe);
                        if (safe != nullptr)
                            ScenarioClicks::ClickWithPointer (safe->m_done, [] {});
                    });
                });
            });
        };
        if (dialog.m_createPane.isVisible())
            ScenarioClicks::WhenShowing (dialog, onCreatePage);
        else
            ScenarioClicks::ClickWithPointer (dialog.m_createBtn, onCreatePage);
    });

    const int before = gOpenScores.GetOpenScoreCount();

    if (! Perform (CMD_NEW))
        return false;

    return RunLoopUntil ([before] {
        return gOpenScores.GetOpenScoreCount() == before + 1 && gScore != nullptr && gMainView->GetShownScore() == gScore;
    });
}

// Open... with the chooser answered.
bool ProgramFixture::OpenScore (const juce::File& file)
{
    AnswerFileChooser (file);
    const int before = gOpenScores.GetOpenScoreCount();

    if (! Perform (CMD_OPEN))
        return false;

    return RunLoopUntil ([before, file] {
        return gOpenScores.GetOpenScoreCount() == before + 1 && gScore != nullptr && gScore->GetFilePath() == file;
    });
}

// Import... with the chooser answered; the import's progress window runs
// the loop, so the new score is waited for.
bool ProgramFixture::ImportFile (const juce::File& source)
{
    const CScore* const before = Score();
    AnswerFileChooser (source);

    if (! Perform (CMD_IMPORT))
        return false;

    return RunLoopUntil ([before] { return Score() != nullptr && Score() != before; });
}

// The copy made beside the test's other files under m_root.
bool ProgramFixture::ImportCopy (const juce::File& data, const juce::String& name)
{
    const auto copy = m_root.getChildFile (name.isEmpty() ? data.getFileName() : name);
    return data.copyFileTo (copy) && ImportFile (copy);
}

// An older file of the name is removed first, so that only this export
// can leave one there.
bool ProgramFixture::ExportMidi (const juce::File& midi)
{
    midi.deleteFile();
    AnswerFileChooser (midi);
    return Perform (CMD_EXPORT_MIDI) && midi.existsAsFile();
}

// The command's own flags as its target reports them.
bool ProgramFixture::IsCommandEnabled (int commandId)
{
    if (gMainWindow == nullptr)
        return false;

    juce::ApplicationCommandInfo info (commandId);
    auto* target = gMainWindow->GetCommandManager().getTargetForCommand (commandId, info);
    return target != nullptr && (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
}

// Invoked as from a menu: the target refuses a disabled command.
bool ProgramFixture::Perform (int commandId)
{
    if (gMainWindow == nullptr)
        return false;

    FocusMainViewForCommand (commandId);
    juce::ApplicationCommandTarget::InvocationInfo info (commandId);
    info.invocationMethod = juce::ApplicationCommandTarget::InvocationInfo::fromMenu;
    const bool done = gMainWindow->GetCommandManager().invoke (info, false);
    RunPostedMessages();
    return done;
}

// A person reaches the menus and the keys' commands through the main
// window, which the window system activates. Here nothing may hold the
// keyboard after a dialog (no window manager), or a box just answered may
// still hold it until its window goes (it leaves the modal state first): the
// command manager then finds no target for the command and does nothing.
// The main view takes the focus then, as a person's click on the main
// window gives it; with a modal window up it is left where it is.
void ProgramFixture::FocusMainViewForCommand (int commandId)
{
    if (commandId == 0 || gMainView == nullptr || ! gMainView->isShowing())
        return;
    bool lost = juce::Component::getCurrentlyFocusedComponent() == nullptr;
    if (! lost && juce::Component::getCurrentlyModalComponent() == nullptr)
    {
        juce::ApplicationCommandInfo info (commandId);
        lost = gMainWindow->GetCommandManager().getTargetForCommand (commandId, info) == nullptr;
    }
    if (lost)
        gMainView->grabKeyboardFocus();
}

// The command only when its tool is not in hand already.
bool ProgramFixture::ChooseTool (int commandId)
{
    const int tool = GetToolOfCommand (commandId);
    if (tool < 0)
        return false;
    if (gToolState.m_tool != tool && ! Perform (commandId))
        return false;
    return gToolState.m_tool == tool;
}

// The way the window system delivers a key.
bool ProgramFixture::PressKey (const juce::KeyPress& key)
{
    auto* peer = gMainWindow != nullptr ? gMainWindow->getPeer() : nullptr;

    if (peer == nullptr)
        return false;

    // The command looked up as the key layer hands the key to the mappings.
    if (auto* mappings = gMainWindow->GetCommandManager().getKeyMappings())
        FocusMainViewForCommand (mappings->findCommandForKeyPress (KeyText::Canonical (key)));

    const bool taken = peer->handleKeyPress (key);
    RunPostedMessages();
    return taken;
}

// The key text read as the command table reads it, a letter kept as
// written ("d" is not "D", which the table reads the same); a printable key
// without Ctrl or Alt carries its character as a keyboard would type it,
// Shift raising a letter by ASCII rules whatever the locale.
bool ProgramFixture::PressKey (const juce::String& keyText)
{
    auto key = ParseKeyText (keyText);
    EXPECT_TRUE (key.isValid()) << "no key " << keyText;
    const auto mods = key.getModifiers();
    int code = key.getKeyCode();
    const auto written = keyText.trim().getLastCharacter();

    if (AsciiCase::UpperLetter (written) == static_cast<juce::juce_wchar> (code))
        code = static_cast<int> (written);

    if (code > ' ' && code < 127 && ! mods.isCtrlDown() && ! mods.isAltDown())
    {
        const auto character = static_cast<juce::juce_wchar> (code);
        key = juce::KeyPress (code, mods, mods.isShiftDown() ? AsciiCase::UpperLetter (character) : character);
    }
    else
        key = juce::KeyPress (code, mods, 0);

    return PressKey (key);
}

// Menus are modal windows of their own; the menu bar lets go of a closed
// one through a posted message, so the loop runs a little after they go.
testing::AssertionResult ProgramFixture::OpenMenuByKey (const juce::String& keyText, int menuIndex)
{
    constexpr int waitMs = WAIT_LIMIT_MS;
    auto& desktop = juce::Desktop::getInstance();

    if (! RunLoopUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, waitMs))
        return testing::AssertionFailure() << "a modal window still stands before " << keyText;

    const int windows = desktop.getNumComponents();

    if (! PressKey (keyText))
        return testing::AssertionFailure() << "nothing took " << keyText;

    if (gMainWindow->GetLastOpenedMenu() != menuIndex)
        return testing::AssertionFailure() << keyText << " opened menu " << gMainWindow->GetLastOpenedMenu()
                                           << " instead of " << menuIndex;

    const bool shown = RunLoopUntil ([&desktop, windows] {
        auto* top = desktop.getNumComponents() > windows ? desktop.getComponent (desktop.getNumComponents() - 1) : nullptr;
        return top != nullptr && top->isShowing();
    }, waitMs);

    if (! shown)
        return testing::AssertionFailure() << "no menu window showing for " << keyText << " (" << desktop.getNumComponents()
                                           << " windows, " << windows << " before)";

    return testing::AssertionSuccess();
}

// Escape, as a person leaves a menu, then the loop until the modal list is
// empty.
void ProgramFixture::CloseMenus()
{
    auto escaped = std::make_shared<bool> (false);
    ScenarioClicks::CloseMenuWithEscape ([escaped] { *escaped = true; });
    RunLoopUntil ([escaped] { return *escaped; });
    EXPECT_TRUE (RunLoopUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, WAIT_LIMIT_MS))
        << "a menu stays open";
    // The menu bar lets go of the closed menu through a message posted as
    // it closed.
    RunPostedMessages();
}
// The loop until the process is the foreground one, its front window (the
// modal dialog's, else the main window) holding the server's focus as a
// window manager leaves it with the window in front.
testing::AssertionResult ProgramFixture::InFront()
{
    const auto front = [] () -> juce::Component* {
        if (auto* modal = juce::Component::getCurrentlyModalComponent())
            return modal->getTopLevelComponent();
        return gMainWindow != nullptr ? gMainWindow->getTopLevelComponent() : nullptr;
    };
    if (! RunLoopUntil ([&front] {
            auto* window = front();
            return juce::Process::isForegroundProcess() && (window == nullptr || ScenarioClicks::FocusWindowOf (*window));
        }))
        return testing::AssertionFailure() << "the program never came to the front; " << XFocusTrace::Recent();
    return testing::AssertionSuccess();
}

// The item found in the menu's window by the title it gives to assistive
// technology (its text), clicked once the menu's answer comes. A menu
// closes by itself while the program does not hold the window system's
// keyboard focus, which a window just made or a dialog just gone gets
// back late on a loaded server: the menu is opened once the program is in
// front, as a person waits for the window to come up before using it.
testing::AssertionResult ProgramFixture::PickMenuItem (const juce::String& keyText, int menuIndex, const juce::String& itemText)
{
    struct TPick
    {
        std::optional<bool> found;
        juce::Component::SafePointer<juce::Component> item;
        bool reached = false;
        bool clicked = false;
    };
    auto pick = std::make_shared<TPick>();
    m_answers.push_front ({ "the menu of " + keyText + " for " + itemText, [itemText, pick] (juce::Component& menu) {
        std::function<juce::Component* (juce::Component&)> find = [&find, &itemText] (juce::Component& parent) -> juce::Component* {
            for (auto* child : parent.getChildren())
            {
                if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == itemText)
                    return child;
                if (auto* inner = find (*child))
                    return inner;
            }
            return nullptr;
        };
        juce::Component* item = find (menu);
        pick->found = item != nullptr;
        // A menu without the item is left with Escape; the pick fails on it.
        if (item == nullptr)
        {
            ScenarioClicks::CloseMenuWithEscape ([] {});
            return;
        }
        pick->item = item;
        ScenarioClicks::WhenShowing (*item, [pick] {
            if (pick->item == nullptr)
                return;
            pick->reached = true;
            ScenarioClicks::ClickWithPointer (*pick->item, [pick] { pick->clicked = true; });
        });
    } });

    if (auto inFront = InFront(); ! inFront)
        return inFront << " for " << keyText;
    if (auto opened = OpenMenuByKey (keyText, menuIndex); ! opened)
        return opened;
    // Clicked, or the item gone (with the click, or before it).
    if (! RunLoopUntil ([pick] { return pick->found.has_value() && (pick->clicked || pick->item == nullptr); }))
        return testing::AssertionFailure() << "the menu of " << keyText << " was never answered";
    if (! *pick->found)
        return testing::AssertionFailure() << "the menu of " << keyText << " has no item \"" << itemText << "\"";
    if (! pick->reached)
        return testing::AssertionFailure() << "the menu of " << keyText << " closed by itself before " << itemText
                                           << " was clicked (the program " << (juce::Process::isForegroundProcess() ? "is" : "is not")
                                           << " in front)";
    // What the command asks may stand by now; the menu is gone.
    if (! RunLoopUntil ([] {
            auto* modal = juce::Component::getCurrentlyModalComponent();
            return modal == nullptr || modal->getAccessibilityHandler() == nullptr
                   || modal->getAccessibilityHandler()->getRole() != juce::AccessibilityRole::popupMenu;
        }))
        return testing::AssertionFailure() << "the menu of " << keyText << " stays open after the click on " << itemText;
    return testing::AssertionSuccess();
}

// The measure's own placing of the clock and the staff's of the position.
juce::Point<int> ProgramFixture::PagePoint (int bar, int clock, int staffPos)
{
    CScore& score = *Score();
    CBar& measure = *score.GetBar (bar);
    const CStaff& staff = *score.GetLine (measure.m_lineIndex)->GetStaff (0);
    return { measure.PosToX (measure.ClockToPos (clock, true)), staff.PosToY (staffPos, 0, 0) };
}


// The server's pointer at the point, the modifier keys held on the
// server's keyboard around the clicks (the button events carry them as a
// person's Ctrl-click does), the clicks in one request so that a double
// click stays one however slowly the test runs.
void ProgramFixture::ClickPage (int page, juce::Point<int> at, juce::ModifierKeys mods, int clicks)
{
    ASSERT_FALSE (mods.isPopupMenu()) << "a right click on the page goes through RightClickPage";
    auto* pane = PaintedPagePane (page);
    ASSERT_NE (pane, nullptr) << "no painted page pane " << page;
    ASSERT_TRUE (PageComesToShowAt (*pane, at)) << "page " << page;
    AfterTheLastPressesReach (pane->localPointToGlobal (at));
    juce::StringArray held;
    if (mods.isCtrlDown())
        held.add ("Control_L");
    if (mods.isShiftDown())
        held.add ("Shift_L");
    if (mods.isAltDown())
        held.add ("Alt_L");
    auto taken = std::make_shared<bool> (false);
    ScenarioClicks::ClickPointWithKeys (*pane, at, clicks, held, [taken] { *taken = true; });
    ASSERT_TRUE (RunLoopUntil ([taken] { return *taken; })) << "the click on page " << page << " at " << at.toString()
                                                           << " was never taken";
    RunPostedMessages();
}

// The framework counts a press within its double-click time of an earlier
// one near it (twice that for a third) into that click: a plain click and
// a Ctrl double click at one point became a triple click. A person's next
// gesture there comes after that reach.
void ProgramFixture::AfterTheLastPressesReach (juce::Point<int> screenPoint)
{
    const auto& mouse = juce::Desktop::getInstance().getMainMouseSource();
    if (mouse.getLastMouseDownPosition().roundToInt().getDistanceFrom (screenPoint) > 8)
        return;
    const auto reach = mouse.getLastMouseDownTime() + juce::RelativeTime::milliseconds (2 * juce::MouseEvent::getDoubleClickTimeout() + 50);
    RunLoopUntil ([reach] { return juce::Time::getCurrentTime() > reach; });
}

// A menu run from a release the test made up would run its loop inside the
// test's own call, beside a framework that saw no click: a key or a click
// beside it then may not reach it. The server's pointer makes the click the
// framework hands out.
void ProgramFixture::RightClickPage (int page, juce::Point<int> at)
{
    auto* pane = PaintedPagePane (page);
    ASSERT_NE (pane, nullptr) << "no painted page pane " << page;
    ASSERT_TRUE (PageComesToShowAt (*pane, at)) << "page " << page;
    const std::size_t queued = m_answers.size();
    auto sent = std::make_shared<bool> (false);
    ScenarioClicks::ClickPointWithPointer (*pane, at, 3, [sent] { *sent = true; });
    ASSERT_TRUE (RunLoopUntil ([this, sent, queued] {
        if (! *sent)
            return false;
        if (m_answers.size() < queued || juce::Component::getCurrentlyModalComponent() != nullptr)
            return true;
        // A person's next move hands out what a timer's round trip read
        // off the connection meanwhile (the press and release among it,
        // sent together); a scenario sends no moves.
        CWindowEvents::SendWakeMessage();
        return false;
    })) << "the right-click on page " << page << " at " << at.toString() << " was never taken" << (*sent ? "" : " (nor sent)");
}

// A person clicks only what shows: the point must be the pane's own on the
// screen, not a panel's or a window's over it.
bool ProgramFixture::PageShowsAt (CPagePane& pane, juce::Point<int> at)
{
    auto* top = pane.getTopLevelComponent();
    auto* there = top->getComponentAt (top->getLocalPoint (&pane, at));
    return there == &pane || pane.isParentOf (there);
}

// The component under the point named by its class and name.
testing::AssertionResult ProgramFixture::PageComesToShowAt (CPagePane& pane, juce::Point<int> at)
{
    juce::Component::SafePointer<CPagePane> safe (&pane);
    if (RunLoopUntil ([safe, at] { return safe != nullptr && PageShowsAt (*safe, at); }))
        return testing::AssertionSuccess();
    if (safe == nullptr)
        return testing::AssertionFailure() << "the pane went before " << at.toString() << " showed it";
    auto* top = safe->getTopLevelComponent();
    const auto* there = top->getComponentAt (top->getLocalPoint (safe.getComponent(), at));
    return testing::AssertionFailure() << "at " << at.toString() << " stays covered by "
                                       << (there != nullptr ? juce::String (typeid (*there).name()) + " \"" + there->getName() + "\"" : juce::String ("nothing"));
}

// The score view's pane of the page.
CPagePane* ProgramFixture::PagePane (int page)
{
    return CScoreView::GetValidPagePane (page);
}

// Counts the pixels of the pane's snapshot darker than ink's threshold.
int ProgramFixture::InkedIn (juce::Rectangle<int> area)
{
    auto* pane = PagePane (0);
    if (pane == nullptr)
        return 0;
    const auto shot = pane->createComponentSnapshot (pane->getLocalBounds(), true, 1.0f);
    int inked = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            inked += shot.getBounds().contains (x, y) && shot.getPixelAt (x, y).getBrightness() < 0.4f ? 1 : 0;
    return inked;
}

// The page's pane once it has been painted: a pane takes no clicks before
// its first paint, as nobody clicks on a page that is not on screen yet.
CPagePane* ProgramFixture::PaintedPagePane (int page)
{
    RunLoopUntil ([page] {
        const auto* pane = PagePane (page);
        return pane != nullptr && pane->HasPainted();
    });
    return PagePane (page);
}

// Painted, then drawn again into a picture.
juce::Image ProgramFixture::PagePicture (int page)
{
    CPagePane* pane = PaintedPagePane (page);
    if (pane == nullptr)
        return {};
    RunPostedMessages();
    pane->repaint();
    if (auto* peer = pane->getPeer())
        peer->performAnyPendingRepaintsNow();
    return pane->createComponentSnapshot (pane->getLocalBounds(), true, 1.0f);
}

// Same size, every pixel alike.
bool ProgramFixture::SamePicture (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Every window of the program on the desktop.
void ProgramFixture::PaintPendingNow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* peer = desktop.getComponent (i)->getPeer())
            peer->performAnyPendingRepaintsNow();
}

// Read back from the server.
int ProgramFixture::InkedOnScreen (juce::Component& component)
{
    PaintPendingNow();
    return XScreen::InkedIn (component.getScreenBounds());
}

// The loop until nothing moves and the window stands, then the pixels.
juce::Image ProgramFixture::ScreenOf (juce::Component& component)
{
    RunPostedMessages();
    EXPECT_TRUE (RunLoopUntil ([&component] {
        return gSlidingPanel == nullptr && ! juce::Desktop::getInstance().getAnimator().isAnimating()
               && XScreen::ReadyForClick (component);
    })) << Describe (component) << " never stood still on the screen";
    PaintPendingNow();
    return XScreen::Grab (component.getScreenBounds());
}

// The page pane's own flag says it has painted.
bool ProgramFixture::ScoreSettled()
{
    RunPostedMessages();
    const bool settled = RunLoopUntil ([] {
        const auto* pane = PagePane (0);
        return NoModal() && gSlidingPanel == nullptr && ! juce::Desktop::getInstance().getAnimator().isAnimating()
               && pane != nullptr && pane->isShowing() && pane->HasPainted();
    });
    RunPostedMessages();
    return settled;
}

namespace
{
    // The screen point of the last move or drag the framework has handed
    // to any component.
    struct TMoveWatch : juce::MouseListener
    {
        std::optional<juce::Point<int>> last;
        void mouseMove (const juce::MouseEvent& event) override { last = event.getScreenPosition(); }
        void mouseDrag (const juce::MouseEvent& event) override { last = event.getScreenPosition(); }
    };
}

// The framework's own position of the main pointer is read live from the
// server, so the move is known to be taken once a component has had it. A
// person's next event hands out what a timer's round trip read off the
// connection meanwhile (the move among it); a scenario sends none, so the
// loop is woken until the move is in.
bool ProgramFixture::MovePointerTo (juce::Point<int> screenPoint)
{
    if (juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt() == screenPoint)
        return true;
    TMoveWatch watch;
    juce::Desktop::getInstance().addGlobalMouseListener (&watch);
    XScreen::MovePointer (screenPoint);
    const bool taken = RunLoopUntil ([&watch, screenPoint] {
        if (watch.last == screenPoint)
            return true;
        CWindowEvents::SendWakeMessage();
        return false;
    });
    juce::Desktop::getInstance().removeGlobalMouseListener (&watch);
    return taken;
}

// Nothing moving on the desktop.
bool ProgramFixture::PanelInPlace (const juce::Component* panel)
{
    return panel != nullptr && panel->isShowing() && gSlidingPanel == nullptr
           && ! juce::Desktop::getInstance().getAnimator().isAnimating();
}

// The dialogs answered in turn as a person clicks them.
bool ProgramFixture::SetKeyThroughTheDialog (int bar, int choice)
{
    Score()->SetCurPosition (0, 0, bar, 0);
    RunPostedMessages();
    bool done = false;
    AnswerDialog<CKeySigDlg> ("Set Key Signature", [&done] (CKeySigDlg& dialog) {
        ScenarioClicks::ClickThroughPeer (dialog.m_keyButton, [&dialog, &done] {
            ScenarioClicks::ClickThroughPeer (dialog.m_done, [&done] { done = true; });
        });
    });
    AnswerDialog<CChooseKeyDlg> ("Choose Key", [choice] (CChooseKeyDlg& chooser) {
        CKSPane& pane = chooser.m_panes[choice];
        ScenarioClicks::WhenShowing (chooser.m_frame, [&pane] { ScenarioClicks::ClickThroughPeer (pane, [] {}); });
    });
    return Perform (CMD_KEY_SIGNATURE) && RunLoopUntil ([&] { return done && gOpenDialogs.isEmpty(); });
}

// The square found as a person finds it, by the meter its glyphs show.
void ProgramFixture::AnswerMeterDialog (int top, int bottom)
{
    AnswerDialog<CMeterDlg> ("Set Meter", [top, bottom] (CMeterDlg& dialog) {
        TMeter meter {};
        meter.m_topNum = static_cast<std::uint8_t> (top);
        meter.m_botNum = static_cast<std::uint8_t> (bottom);
        const int square = PresetOfMeter (meter);
        if (square < 0)
        {
            FailAndDismiss (dialog.m_frame, "a square of the strip for " + juce::String (top) + "/" + juce::String (bottom));
            return;
        }
        ClickNowAt (dialog.m_presets, dialog.m_presets.GetButtonRect (square).getCentre());
        EXPECT_EQ (dialog.m_top.getText() + "/" + dialog.m_bottom.getText(), juce::String (top) + "/" + juce::String (bottom))
            << "the strip's square " << square;
        ScenarioClicks::ClickWithPointer (dialog.m_done, [] {});
    });
}

// The closed score waited for: its close may run on after the command.
testing::AssertionResult ProgramFixture::SaveAsCloseAndOpen (const juce::File& file)
{
    AnswerFileChooser (file);
    if (! Perform (CMD_SAVE_AS) || ! file.existsAsFile())
        return testing::AssertionFailure() << "Save As did not write " << file.getFileName();
    const int open = gOpenScores.GetOpenScoreCount();
    if (! Perform (CMD_CLOSE) || ! RunLoopUntil ([open] { return gOpenScores.GetOpenScoreCount() == open - 1; }))
        return testing::AssertionFailure() << "Close left " << gOpenScores.GetOpenScoreCount() << " of " << open << " scores open";
    if (! OpenScore (file))
        return testing::AssertionFailure() << "Open did not bring " << file.getFileName() << " back";
    return testing::AssertionSuccess();
}

// The menu answered by the pointer through the maker to the plug-in.
testing::AssertionResult ProgramFixture::PlayTrackOnPlugin (int track, const juce::PluginDescription& plugin)
{
    if (! Perform (CMD_DATA_VIEW))
        return testing::AssertionFailure() << "the data view was refused";
    CTrackViewContainer& view = gMainView->GetTrackViewContainer();
    if (! RunLoopUntil ([&view, track] { return view.m_list.GetCell (track).isShowing(); }))
        return testing::AssertionFailure() << "the track list shows no row " << track;

    struct TMenu
    {
        juce::StringArray offered;
        bool answered = false;
        bool chosen = false;
    };
    auto menu = std::make_shared<TMenu>();
    const juce::StringArray path { plugin.manufacturerName, GetPluginDisplayName (plugin) };
    AnswerModal ("the instrument menu", [menu, path] (juce::Component&) {
        menu->offered = ScenarioClicks::ShownMenuEntries();
        ScenarioClicks::ClickThroughMenu (path, [menu] (bool chosen) {
            menu->chosen = chosen;
            menu->answered = true;
        });
    });
    if (auto inFront = InFront(); ! inFront)
        return inFront;
    ScenarioClicks::ClickWithPointer (view.m_list.GetCell (track).m_device, [] {});
    if (! RunLoopUntil ([menu] { return menu->answered; }))
        return testing::AssertionFailure() << "the device button showed no instrument menu";
    if (! menu->chosen)
        return testing::AssertionFailure() << "the instrument menu has no " << path.joinIntoString (" > ") << " (it offers "
                                           << menu->offered.joinIntoString (", ") << ")";
    juce::String name;
    if (! RunLoopUntil ([track, &plugin, &name] { return Score()->GetTrack (track)->GetSoundName (name, false).contains (plugin.name); }))
        return testing::AssertionFailure() << "the track plays on " << name << ", not " << plugin.name;
    return testing::AssertionSuccess();
}

// The file destination chosen in its list (when another shows), the path
// typed into the file field, Print clicked with the pointer.
void ProgramFixture::AnswerPrintDialogToPdf (const juce::File& pdf, std::function<void()> printed)
{
    AnswerDialog<CPrintDialog> ("Print", [pdf, printed] (CPrintDialog& dialog) {
        EXPECT_TRUE (ChooseFileDestination (dialog));
        EXPECT_TRUE (TypeNow (dialog.m_file, pdf.getFullPathName()));
        ScenarioClicks::ClickWithPointer (dialog.m_done, [printed] {
            if (printed)
                printed();
        });
    });
}

// The list's text compared first: choosing the entry it shows would only
// open and shut the list.
testing::AssertionResult ProgramFixture::ChooseFileDestination (CPrintDialog& dialog)
{
    if (dialog.m_destination.getText() == CPrintDestinations::FILE_DESTINATION)
        return testing::AssertionSuccess();
    if (! ChooseNow (dialog.m_destination, CPrintDestinations::FILE_DESTINATION))
        return testing::AssertionFailure() << "the print dialog offers no " << CPrintDestinations::FILE_DESTINATION;
    return testing::AssertionSuccess();
}

// Ctrl+P, the dialog answered, the dialog gone.
bool ProgramFixture::PrintToPdf (const juce::File& pdf)
{
    auto printed = std::make_shared<bool> (false);
    AnswerPrintDialogToPdf (pdf, [printed] { *printed = true; });
    return PressKey ("Ctrl+p") && RunLoopUntil ([printed] { return *printed && NoModal(); }) && pdf.existsAsFile();
}

// Waited for in a loop of its own: the caller goes on once the typing is in.
void ProgramFixture::TypeInto (juce::Label& field, const juce::String& text)
{
    auto typed = std::make_shared<bool> (false);
    ScenarioKeys::TypeIntoField (field, text, [typed] { *typed = true; });
    EXPECT_TRUE (RunLoopUntil ([typed] { return *typed; })) << "the typing of " << text << " never ended";
    RunPostedMessages();
}

// Waited for in a loop of its own: the caller goes on once the click is in.
bool ProgramFixture::ClickNowAt (juce::Component& component, juce::Point<int> localPoint, const juce::StringArray& heldKeys)
{
    const juce::String what = Describe (component);
    auto taken = std::make_shared<bool> (false);
    ScenarioClicks::ClickPointWithKeys (component, localPoint, 1, heldKeys, [taken] { *taken = true; });
    const bool ended = RunLoopUntil ([taken] { return *taken; });
    EXPECT_TRUE (ended) << "the click on " << what << " was never taken";
    RunPostedMessages();
    return ended;
}

namespace
{
    // What the framework has handed a component (or a child of it) of a
    // drag: its press, the screen point of its last drag, its release. The
    // point is the pointer's, as the framework read it for the event: a
    // view that scrolls under the drag has moved the component by the time
    // a listener hears of it, so the event's own position, turned back to
    // the screen, lies elsewhere.
    struct TDragWatch : juce::MouseListener
    {
        bool pressed = false;
        std::optional<juce::Point<int>> dragged;
        bool released = false;
        void mouseDown (const juce::MouseEvent&) override { pressed = true; }
        void mouseDrag (const juce::MouseEvent& event) override { dragged = event.source.getScreenPosition().roundToInt(); }
        void mouseUp (const juce::MouseEvent&) override { released = true; }
    };
}

// A person's next event hands out what a timer's round trip read off the
// connection meanwhile; a scenario sends none, so each wait wakes the loop
// until its event is in (as MovePointerTo's). The drag comes a moment
// after the press, as a hand's does: one with the press's own time stamp
// would count as a swipe of the touch gestures.
testing::AssertionResult ProgramFixture::DragNow (juce::Component& component, const std::vector<juce::Point<int>>& path,
                                                  const std::function<void()>& whileHeld)
{
    if (path.empty())
        return testing::AssertionFailure() << "a drag without points";
    const juce::String what = Describe (component);
    juce::Component::SafePointer<juce::Component> safe (&component);
    const auto showsAt = [safe] (juce::Point<int> at) {
        if (safe == nullptr || ! XScreen::ReadyForClick (*safe))
            return false;
        auto* top = safe->getTopLevelComponent();
        auto* there = top->getComponentAt (top->getLocalPoint (safe.getComponent(), at));
        return there == safe.getComponent() || safe->isParentOf (there);
    };
    if (! RunLoopUntil ([&showsAt, &path] { return showsAt (path.front()); }))
        return testing::AssertionFailure() << what << " never showed at " << path.front().toString();

    std::vector<juce::Point<int>> screenPath;
    for (const auto& point : path)
        screenPath.push_back (component.localPointToGlobal (point));
    AfterTheLastPressesReach (screenPath.front());
    if (! MovePointerTo (screenPath.front()))
        return testing::AssertionFailure() << "the pointer never came to " << what << " at " << path.front().toString();

    TDragWatch watch;
    component.addMouseListener (&watch, true);
    const auto until = [] (const std::function<bool()>& arrived) {
        return RunLoopUntil ([&arrived] {
            if (arrived())
                return true;
            CWindowEvents::SendWakeMessage();
            return false;
        });
    };
    const auto result = [&]() -> testing::AssertionResult {
        XScreen::PressLeftButton (true);
        if (! until ([&watch] { return watch.pressed; }))
            return testing::AssertionFailure() << what << " never had the press at " << path.front().toString();
        const auto& mouse = juce::Desktop::getInstance().getMainMouseSource();
        const auto pressedAt = mouse.getLastMouseDownTime() + juce::RelativeTime::milliseconds (2);
        RunLoopUntil ([pressedAt] { return juce::Time::getCurrentTime() > pressedAt; });
        for (std::size_t i = 1; i < screenPath.size(); ++i)
        {
            if (screenPath[i] == screenPath[i - 1])
                continue;
            XScreen::MovePointer (screenPath[i]);
            if (! until ([&watch, to = screenPath[i]] { return watch.dragged == to; }))
                return testing::AssertionFailure() << what << " never had the drag to " << path[i].toString();
        }
        if (whileHeld)
            whileHeld();
        XScreen::PressLeftButton (false);
        if (! until ([&watch] { return watch.released; }))
            return testing::AssertionFailure() << what << " never had the release at " << path.back().toString();
        return testing::AssertionSuccess();
    }();
    if (safe != nullptr)
        safe->removeMouseListener (&watch);
    if (! result)
        XScreen::PressLeftButton (false);
    RunPostedMessages();
    return result;
}

// The centre of the component.
bool ProgramFixture::ClickNow (juce::Component& component)
{
    return ClickNowAt (component, component.getLocalBounds().getCentre());
}

// At most two clicks: a dialog's field open for typing takes the first.
bool ProgramFixture::TickNow (juce::Button& box, bool on)
{
    for (int click = 0; click < 2 && box.getToggleState() != on; ++click)
        if (! ClickNow (box))
            return false;
    return box.getToggleState() == on;
}

// The field's own typing step; the loop runs until it is done.
bool ProgramFixture::TypeNow (juce::Label& field, const juce::String& text)
{
    auto done = std::make_shared<bool> (false);
    ScenarioKeys::TypeIntoField (field, text, [done] { *done = true; });
    return RunLoopUntil ([done] { return *done; });
}

// The click opens the box's list (a pop-up menu), the menu steps click the
// entry; the box then shows the entry's text.
bool ProgramFixture::ChooseNow (juce::ComboBox& box, const juce::String& entryText)
{
    ++gComboListsOfAnAnswer;
    const bool chosen = ChooseInList (box, entryText);
    --gComboListsOfAnAnswer;
    return chosen;
}

// The list opened with a click and its entry clicked.
bool ProgramFixture::ChooseInList (juce::ComboBox& box, const juce::String& entryText)
{
    if (! ClickNow (box))
        return false;
    auto done = std::make_shared<bool> (false);
    auto chosen = std::make_shared<bool> (false);
    ScenarioClicks::ClickThroughMenu (juce::StringArray (entryText), [done, chosen] (bool clicked) {
        *chosen = clicked;
        *done = true;
    });
    RunLoopUntil ([done] { return *done; });
    return *chosen && RunLoopUntil ([&box, entryText] { return box.getText() == entryText; });
}

// Each pixel's move waited for until the slider has had it; the value is
// read there, as a person reads it beside the pointer.
bool ProgramFixture::DragNow (juce::Slider& slider, double value)
{
    const auto style = slider.getSliderStyle();
    if (style == juce::Slider::Rotary || style == juce::Slider::IncDecButtons || slider.isTwoValue() || slider.isThreeValue())
    {
        ADD_FAILURE() << Describe (slider) << " is not dragged along a line";
        return false;
    }
    if (! RunLoopUntil ([&slider] { return XScreen::ReadyForClick (slider); }))
    {
        ADD_FAILURE() << Describe (slider) << " never showed";
        return false;
    }
    // Right raises a horizontal slider or a knob, up a vertical one.
    const bool vertical = slider.isVertical() || style == juce::Slider::RotaryVerticalDrag;
    juce::Point<int> thumb = slider.getLocalBounds().getCentre();
    if (slider.isHorizontal())
        thumb.x = juce::roundToInt (slider.getPositionOfValue (slider.getValue()));
    else if (slider.isVertical())
        thumb.y = juce::roundToInt (slider.getPositionOfValue (slider.getValue()));
    juce::Point<int> at = slider.localPointToGlobal (thumb);
    // A press where the last drag let go would be a double click, which
    // puts a slider back to its default.
    AfterTheLastPressesReach (at);
    if (! MovePointerTo (at) || ! XScreen::PressLeftButton (true)
        || ! RunLoopUntil ([&slider] { return slider.isMouseButtonDown(); }))
    {
        XScreen::PressLeftButton (false);
        ADD_FAILURE() << Describe (slider) << " never had the press";
        return false;
    }

    const double tolerance = std::max (slider.getInterval(), 1.0e-6) / 2.0;
    const auto shows = [&slider, value, tolerance] { return std::abs (slider.getValue() - value) < tolerance; };
    const int towards = slider.getValue() < value ? 1 : -1;
    const juce::Point<int> step = vertical ? juce::Point<int> (0, -towards) : juce::Point<int> (towards, 0);
    const juce::Rectangle<int> screen = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
    juce::Point<int> nearest = at;
    double nearestGap = std::abs (slider.getValue() - value);
    while (! shows() && (slider.getValue() - value) * towards < 0 && screen.contains (at + step))
    {
        at += step;
        if (! MovePointerTo (at))
            break;
        // A knob that turns round goes from one end to the other.
        const double gap = std::abs (slider.getValue() - value);
        if (gap > nearestGap)
            break;
        nearestGap = gap;
        nearest = at;
    }
    if (! shows() && at != nearest)
        MovePointerTo (nearest);
    XScreen::PressLeftButton (false);
    EXPECT_TRUE (RunLoopUntil ([&slider] { return ! slider.isMouseButtonDown(); })) << Describe (slider) << " kept the press";
    RunPostedMessages();
    return shows() || WheelNow (slider, value);
}

// Each notch waited for until the slider has moved.
bool ProgramFixture::WheelNow (juce::Slider& slider, double value)
{
    if (! RunLoopUntil ([&slider] { return XScreen::ReadyForClick (slider); })
        || ! MovePointerTo (slider.localPointToGlobal (slider.getLocalBounds().getCentre())))
    {
        ADD_FAILURE() << Describe (slider) << " never had the pointer";
        return false;
    }
    const double tolerance = std::max (slider.getInterval(), 1.0e-6) / 2.0;
    const auto shows = [&slider, value, tolerance] { return std::abs (slider.getValue() - value) < tolerance; };
    while (! shows())
    {
        const double before = slider.getValue();
        const bool up = before < value;
        constexpr int WHEEL_UP = 4;
        constexpr int WHEEL_DOWN = 5;
        if (! XScreen::ClickButton (up ? WHEEL_UP : WHEEL_DOWN)
            || ! RunLoopUntil ([&slider, before] { return slider.getValue() != before; }))
        {
            ADD_FAILURE() << Describe (slider) << " did not move from " << before;
            break;
        }
        if ((slider.getValue() - value) * (up ? 1.0 : -1.0) > 0.0)
            break;
    }
    RunPostedMessages();
    return shows();
}

// Through the commands, the position and the play line read as the view shows them.
void ProgramFixture::PlayTwoMeasuresWithTheViewFollowing()
{
    ASSERT_TRUE (Perform (CMD_PLAY_FROM_START));
    ASSERT_TRUE (RunLoopUntil ([] { return gPlayState != 0; }, WAIT_LIMIT_MS)) << "playback did not start";

    ASSERT_TRUE (RunLoopUntil ([] { return GetCurrentBarNumber() >= 1; }, WAIT_LIMIT_MS))
        << "the position stands still under a lit Play button";
    const int lineX = GetPlayLine().getX();
    EXPECT_TRUE (GetPlayLine().isShowing());
    ASSERT_TRUE (RunLoopUntil ([] { return GetCurrentBarNumber() >= 2; }, WAIT_LIMIT_MS));
    // The line moves on the view's own timer, a turn after the position.
    EXPECT_TRUE (RunLoopUntil ([lineX] { return GetPlayLine().getX() > lineX; }, WAIT_LIMIT_MS))
        << "the play line follows the position: it stays at " << lineX;

    EXPECT_TRUE (Perform (CMD_STOP));
    EXPECT_TRUE (RunLoopUntil ([] { return gPlayState == 0; }, WAIT_LIMIT_MS));
}

// The framework's loop for a while.
void ProgramFixture::RunLoop (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// In steps of 20 ms.
bool ProgramFixture::RunLoopUntil (const std::function<bool()>& condition, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs && ! condition(); waited += 20)
        RunLoop (20);

    return condition();
}

// The messages are handled in the order they were posted.
void ProgramFixture::RunPostedMessages()
{
    auto handled = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([handled] { *handled = true; });
    RunLoopUntil ([handled] { return *handled; });
}

// Queued for the answerer.
void ProgramFixture::AnswerModal (const juce::String& what, std::function<void (juce::Component& modal)> answer)
{
    m_answers.push_back ({ what, std::move (answer) });
}

// Kept for the answerer.
void ProgramFixture::AnswerEveryModal (std::function<void (juce::Component& modal)> answer)
{
    m_everyAnswer = std::move (answer);
}

// The look first, then the button's click once it shows; the modal
// component is watched until it goes.
void ProgramFixture::AnswerWithButton (const juce::String& what, const juce::String& buttonText,
                                       std::function<void (juce::Component& modal)> look)
{
    AnswerModal (what, [what, buttonText, look] (juce::Component& modal) {
        if (look)
            look (modal);
        auto* window = modal.getTopLevelComponent();
        auto* button = ScenarioClicks::ShownButton (*window, { buttonText });
        if (button == nullptr)
        {
            FailAndDismiss (modal, what + " with a " + buttonText + " button");
            return;
        }
        juce::Component::SafePointer<juce::Component> safe (&modal);
        ScenarioClicks::ClickWithPointer (*button, [safe, what, buttonText] {
            ScenarioClicks::WhenTrue ([safe] { return safe == nullptr || ! safe->isCurrentlyModal (false); }, [safe, what, buttonText] {
                if (safe != nullptr && safe->isCurrentlyModal (false))
                    ADD_FAILURE() << what << ": " << buttonText << " clicked, and " << Describe (*safe) << " still stands";
            });
        });
    });
}

namespace
{
    // What CloseAsAPerson works on: the window asked about (a dialog's frame,
    // a box, a menu), its dialog when it is one, the next step.
    struct TClosing
    {
        juce::Component::SafePointer<juce::Component> modal;
        juce::Component::SafePointer<juce::Component> window;
        juce::Component::SafePointer<CDialog> dialog;
        bool isDialog = false;
        bool isMenu = false;
        int tries = 0;
        std::function<void (bool)> next;
    };

    // Whether the question is gone: the dialog no longer runs (neither its
    // frame nor a field of it is modal), the menu no longer shows, the box
    // is modal no more.
    bool IsClosed (const TClosing& closing)
    {
        if (closing.isDialog)
            return closing.dialog == nullptr
                   || ! (closing.dialog->m_frame.isCurrentlyModal (false) || closing.dialog->isCurrentlyModal (false));
        if (closing.isMenu)
            return closing.window == nullptr || ! closing.window->isShowing();
        return closing.modal == nullptr || ! closing.modal->isCurrentlyModal (false);
    }

    // One try: Escape for a menu, else the closing button with the pointer,
    // else Escape; then another try once the front modal component or the
    // keyboard focus has changed without the question going (the try ended
    // a field's typing), at most a few times.
    void TryClosing (std::shared_ptr<TClosing> closing)
    {
        if (IsClosed (*closing))
        {
            closing->next (true);
            return;
        }
        if (closing->window == nullptr || ++closing->tries > 4)
        {
            closing->next (false);
            return;
        }
        const juce::Component::SafePointer<juce::Component> frontAtTry (juce::Component::getCurrentlyModalComponent());
        const juce::Component::SafePointer<juce::Component> focusAtTry (juce::Component::getCurrentlyFocusedComponent());
        const auto again = [closing, frontAtTry, focusAtTry] {
            ScenarioClicks::WhenTrue (
                [closing, frontAtTry, focusAtTry] {
                    return IsClosed (*closing) || juce::Component::getCurrentlyModalComponent() != frontAtTry.getComponent()
                           || juce::Component::getCurrentlyFocusedComponent() != focusAtTry.getComponent();
                },
                [closing] { TryClosing (closing); });
        };
        if (closing->isMenu)
        {
            ScenarioClicks::CloseMenuWithEscape (again);
            return;
        }
        // A dialog's OK or Done would do what it offers; a message box's OK
        // only closes it. A modal field inside a window of its own (not a
        // dialog's) is left with Escape alone.
        const bool ownWindow = closing->isDialog || closing->modal.getComponent() == closing->window.getComponent();
        const juce::StringArray texts = closing->isDialog ? juce::StringArray { "Cancel", "Close", "No" }
                                                          : juce::StringArray { "Cancel", "Close", "No", "OK" };
        if (auto* button = ownWindow ? ScenarioClicks::ShownButton (*closing->window, texts) : nullptr)
        {
            ScenarioClicks::ClickWithPointer (*button, again);
            return;
        }
        ScenarioClicks::WhenShowing (*closing->window, [closing, again] {
            if (closing->window != nullptr)
                ScenarioKeys::Press (*closing->window, juce::KeyPress (juce::KeyPress::escapeKey));
            again();
        });
    }
}

// The window is the modal component's top-level one, where its buttons are.
void ProgramFixture::CloseAsAPerson (juce::Component& modal, std::function<void (bool closed)> next)
{
    auto closing = std::make_shared<TClosing>();
    closing->modal = &modal;
    closing->window = modal.getTopLevelComponent();
    closing->dialog = OwnerDialog (modal);
    closing->isDialog = closing->dialog != nullptr;
    closing->isMenu = IsMenuWindow (modal);
    closing->next = std::move (next);
    TryClosing (closing);
}

// A failure named, then the component ended.
void ProgramFixture::FailAndDismiss (juce::Component& modal, const juce::String& expected)
{
    ADD_FAILURE() << expected << " was expected, not " << Describe (modal);
    CModalAnswerer::Dismiss (modal, 0);
}

// The chooser runs its modal loop inside the key button's release, so the
// step after the button's click (taken once the chooser is the modal
// component) runs from that loop and clicks the picture; the wait here
// ends once the release's handling, and with it the chooser's loop, is
// over.
bool ProgramFixture::ChooseKeyInNewScoreDialog (CNewScoreDlg& dialog, int choice)
{
    struct TChoice
    {
        bool opened = false;
        bool pictureClicked = false;
        bool buttonReleased = false;
    };
    auto state = std::make_shared<TChoice>();
    const auto chooser = [] () -> CChooseKeyDlg* {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        return modal != nullptr ? dynamic_cast<CChooseKeyDlg*> (OwnerDialog (*modal)) : nullptr;
    };
    juce::Component::SafePointer<CNewScoreDlg> safe (&dialog);
    ScenarioClicks::ClickWithPointer (dialog.m_keyBtn, [state, chooser, choice] {
        auto* open = chooser();
        if (open == nullptr)
        {
            state->buttonReleased = true;
            return;
        }
        state->opened = true;
        // The chooser's loop runs inside this wait's, so a chooser that
        // never takes the click would hold the test for good: it fails the
        // test and is ended at a wait's limit. A person's next move hands
        // out what a round trip read off the connection meanwhile (the
        // press and release among it); a scenario sends no moves.
        ScenarioClicks::WhenTrue (
            [chooser] {
                if (chooser() == nullptr)
                    return true;
                CWindowEvents::SendWakeMessage();
                return false;
            },
            [chooser] {
                if (auto* stands = chooser())
                    FailAndDismiss (*stands, "the key chooser closed by the click on its picture");
            });
        ScenarioClicks::ClickPointWithPointer (*open, CChooseKeyDlg::PaneBounds (choice).getCentre(), 1,
                                               [state] { state->pictureClicked = true; });
    });
    // Back in this loop with the chooser gone, the release that ran it has
    // been handled.
    const bool ended = RunLoopUntil ([state, chooser] { return state->buttonReleased || (state->opened && chooser() == nullptr); });
    // The picture's click closes the chooser; the click step learns that
    // at its own next turn, which may come after this loop saw it go.
    if (ended && state->opened)
        RunLoopUntil ([state] { return state->pictureClicked; });
    RunPostedMessages();
    EXPECT_TRUE (ended) << "the key chooser still stands";
    EXPECT_TRUE (state->opened) << "the key button opened no key chooser";
    EXPECT_TRUE (state->pictureClicked || ! state->opened) << "the chooser's picture was never clicked";
    return ended && state->opened && state->pictureClicked && safe != nullptr;
}

// The chooser box answered as its own line tells a person to: a click of
// the pointer in its file name box, the whole path typed there and Return
// (the box goes to the path's folder and keeps the name, or goes into the
// folder itself when a folder is chosen), then its action button ("Open",
// "Save", "Choose") clicked with the pointer. A box that asks again (a file
// that is there already, in a save) asks a question of its own, which the
// test answers.
void ProgramFixture::AnswerFileChooser (const juce::File& file)
{
    AnswerModal ("file chooser for " + file.getFileName(), [file] (juce::Component& modal) {
        auto* box = dynamic_cast<juce::FileChooserDialogBox*> (&modal);

        if (box == nullptr)
        {
            FailAndDismiss (modal, "a file chooser for " + file.getFileName());
            return;
        }

        std::function<juce::FileBrowserComponent* (juce::Component&)> findBrowser = [&findBrowser] (juce::Component& parent) -> juce::FileBrowserComponent* {
            if (auto* browser = dynamic_cast<juce::FileBrowserComponent*> (&parent))
                return browser;
            for (auto* child : parent.getChildren())
                if (auto* browser = findBrowser (*child))
                    return browser;
            return nullptr;
        };

        // The name box is the browser's own line editor (the path box above
        // the list is a combo box of its own).
        juce::Component::SafePointer<juce::FileBrowserComponent> browser (findBrowser (*box));
        juce::Component::SafePointer<juce::TextEditor> nameBox;
        if (browser != nullptr)
            for (auto* child : browser->getChildren())
                if (auto* editor = dynamic_cast<juce::TextEditor*> (child); editor != nullptr && editor->isVisible())
                    nameBox = editor;

        if (browser == nullptr || nameBox == nullptr || nameBox->isReadOnly())
        {
            FailAndDismiss (modal, "a file chooser with a file name box to type " + file.getFileName() + " into");
            return;
        }

        juce::Component::SafePointer<juce::Component> safeBox (box);
        const auto fail = [safeBox] (const juce::String& what) {
            ADD_FAILURE() << what;
            if (safeBox != nullptr && safeBox->isCurrentlyModal (false))
                CModalAnswerer::Dismiss (*safeBox, 0);
        };
        ScenarioClicks::ClickWithPointer (*nameBox, [safeBox, browser, nameBox, file, fail] {
            ScenarioClicks::WhenTrue ([nameBox] { return nameBox == nullptr || nameBox->hasKeyboardFocus (false); }, [safeBox, browser, nameBox, file, fail] {
                if (safeBox == nullptr || browser == nullptr || nameBox == nullptr || ! nameBox->hasKeyboardFocus (false))
                {
                    fail ("the file chooser's name box never took the keyboard after a click");
                    return;
                }
                EXPECT_TRUE (ScenarioKeys::TypeOver (*safeBox, file.getFullPathName())) << file.getFullPathName();
                EXPECT_TRUE (ScenarioKeys::Press (*safeBox, juce::KeyPress (juce::KeyPress::returnKey)));
                if (browser == nullptr || nameBox == nullptr)
                {
                    fail ("the file chooser closed on the Return after the path, before its button");
                    return;
                }
                if (browser->getSelectedFile (0) != file || nameBox->getText().containsChar (juce::File::getSeparatorChar()))
                {
                    fail ("the file chooser went to " + browser->getSelectedFile (0).getFullPathName() + " (its name box \""
                          + nameBox->getText() + "\") after " + file.getFullPathName() + " and Return");
                    return;
                }
                auto* action = ScenarioClicks::ShownButton (*safeBox, { browser->getActionVerb() });
                if (action == nullptr)
                {
                    fail ("the file chooser offers no enabled " + browser->getActionVerb() + " button for " + file.getFullPathName());
                    return;
                }
                ScenarioClicks::ClickWithPointer (*action, [] {});
            });
        });
    });
}

// The frame's owner (the frame is what runs modally).
CDialog* ProgramFixture::OwnerDialog (juce::Component& modal)
{
    if (auto* frame = dynamic_cast<CDialog::CDlgFrame*> (&modal))
        return frame->m_pOwner != nullptr ? frame->m_pOwner : frame->m_pDialog;

    if (auto* dialog = dynamic_cast<CDialog*> (&modal))
        return dialog;
    // A field of a dialog being typed in is modal while its editor is open.
    return modal.findParentComponentOfClass<CDialog>();
}

// The dialog's class when there is one, else the component's; its name. A
// field of a dialog is named as the dialog's, with its own class.
juce::String ProgramFixture::Describe (juce::Component& modal)
{
    const juce::String own = juce::String (typeid (modal).name()) + " \"" + modal.getName() + "\"";
    auto* dialog = OwnerDialog (modal);

    if (dialog == nullptr)
        return own;
    if (&modal == dialog || &modal == &dialog->m_frame)
        return juce::String (typeid (*dialog).name()) + " \"" + modal.getName() + "\"";
    return juce::String (typeid (*dialog).name()) + " field " + own;
}

// The answerer's count.
int ProgramFixture::ModalLooks() const
{
    return m_pAnswerer != nullptr ? m_pAnswerer->m_lookCount : 0;
}

// gScore.
CScore* ProgramFixture::Score()
{
    return gScore;
}

// Written by the native writer to a scratch file.
juce::MemoryBlock ProgramFixture::SavedBytes()
{
    juce::MemoryBlock bytes;

    if (gScore == nullptr)
        return bytes;

    const auto file = m_root.getChildFile ("scratch").getChildFile ("saved.stvx");
    file.getParentDirectory().createDirectory();
    const bool modified = gScore->m_bModified;
    EXPECT_EQ (WriteScoreFile (*gScore, file), ERROR_NONE);
    gScore->m_bModified = modified;
    file.loadFileAsData (bytes);
    return bytes;
}

// The same file's inflated document.
juce::String ProgramFixture::SavedText()
{
    if (SavedBytes().isEmpty())
        return {};

    return NativeFileText::Inflated (m_root.getChildFile ("scratch").getChildFile ("saved.stvx"));
}

// The main score written to a scratch file of its own and inflated.
juce::String ProgramFixture::MainScoreText()
{
    const auto file = m_root.getChildFile ("scratch").getChildFile ("main.stvx");
    file.getParentDirectory().createDirectory();
    const bool modified = gMainScore->m_bModified;
    EXPECT_EQ (WriteScoreFile (*gMainScore, file), ERROR_NONE);
    gMainScore->m_bModified = modified;
    return NativeFileText::Inflated (file);
}

// Through the Edit menu's command, only when it is enabled.
void ProgramFixture::SelectNothing()
{
    if (IsCommandEnabled (CMD_SELECT_NONE))
    {
        ASSERT_TRUE (Perform (CMD_SELECT_NONE));
    }
}

// The framework's modal stack is empty.
bool ProgramFixture::NoModal()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0;
}

// The current score is a part score.
bool ProgramFixture::PartShown()
{
    return Score() != nullptr && Score()->IsPartScore();
}

// Parts View off and on again, each waited for.
void ProgramFixture::ShowPartAgain()
{
    ASSERT_TRUE (Perform (CMD_PARTS_VIEW));
    ASSERT_TRUE (RunLoopUntil ([] { return ! PartShown(); }));
    ASSERT_TRUE (Perform (CMD_PARTS_VIEW));
    ASSERT_TRUE (RunLoopUntil ([] { return PartShown(); }));
}

// From the score's undo list.
ProgramFixture::TUndoState ProgramFixture::UndoState()
{
    if (gMainScore == nullptr)
        return {};

    return { gMainScore->GetUndoIndex(), gMainScore->GetNumUndoTasks(), gMainScore->GetUndoText(),
             gMainScore->GetRedoText() };
}

// CSelect::Of the current score.
CSelect& ProgramFixture::Selection()
{
    return CSelect::Of (*gScore);
}

// The viewport's position.
juce::Point<int> ProgramFixture::ViewPosition()
{
    return gMainView != nullptr ? gMainView->GetViewport().getViewPosition() : juce::Point<int>();
}

// The program's windows drawn back to front at their screen places on the
// primary display's area.
juce::Image ProgramFixture::Screenshot (const juce::File& file)
{
    auto& desktop = juce::Desktop::getInstance();
    juce::Rectangle<int> area (0, 0, 1280, 1024);

    if (const auto* display = desktop.getDisplays().getPrimaryDisplay())
        area = display->totalArea;

    juce::Image picture (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics g (picture);
        g.fillAll (juce::Colours::darkslategrey);

        for (int i = 0; i < desktop.getNumComponents(); ++i)
        {
            auto* window = desktop.getComponent (i);

            if (window == nullptr || ! window->isVisible() || window->getWidth() <= 0 || window->getHeight() <= 0)
                continue;

            const auto snapshot = window->createComponentSnapshot (window->getLocalBounds(), true);
            const auto at = window->getScreenPosition() - area.getPosition();
            g.drawImageAt (snapshot, at.x, at.y);
        }
    }

    if (file != juce::File())
    {
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        EXPECT_TRUE (out.openedOk() && png.writeImageToStream (picture, out)) << file.getFullPathName();
    }

    return picture;
}
