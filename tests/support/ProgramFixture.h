#pragma once

// The assembled program run in the test process, for tests that drive it as
// a user would: the application object started through its own start-up
// (StaverlyApp::initialise, with the program's own links and routes and
// nothing put in their place), its data folder a copy of the data tree the
// build puts beside the test program, in a temporary folder that also holds
// the user's folders, the installed music fonts, and the silent audio device
// as the machine's one sound device (no sound card; no MIDI ports unless a test names
// some, m_midiOutputNames and m_midiInputNames). The run's quit is counted
// instead of ending the test program.
//
// The tests work through the main window: commands go through its command
// manager as a menu item would send them (a disabled command is refused),
// keys through the window's peer to the focused component (the main view
// after start-up) and from there up to the window's key mappings, mouse
// clicks to the page panes' own handlers. Dialogs and alerts run their own
// modal loops; a test queues an answer for each modal component it expects
// (Answer... below), and a modal component that nobody answers within
// UNANSWERED_MODAL_MS is dismissed with 0 and fails the test by name, so a
// surprise question never hangs the run (one whose answer never ends it
// likewise, after ANSWERED_MODAL_MS).
//
// Start-up's own New Score question is off ("NewDialog" cleared after the
// preferences are read), so that each test opens what it needs; a test that
// wants the first-tick question sets m_newScoreAtStart before the start.
// The silent device renders nothing until a test starts its clock
// (StartAudioClock), so that tests that do not play run no audio thread.

#include "app/StaverlyApp.h"
#include "support/FakeAudioSystem.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace juce
{
    class PluginDescription;
}

class CDialog;
class CNewScoreDlg;
class CPagePane;
class CPrintDialog;
class CScore;
class CSelect;

class ProgramFixture : public testing::Test
{
public:
    // A modal component left unanswered this long is dismissed with 0.
    static constexpr int UNANSWERED_MODAL_MS = 8000;
    // An answer may work on over many turns of the loop (clicks of the
    // server's pointer, each waiting for its window, pictures of the
    // screen), which a loaded machine stretches to several times their
    // usual length; a modal component that its answer has not ended this
    // long after its answer returned is dismissed with 0, so that an answer
    // that forgets to end it fails the test instead of hanging the run.
    static constexpr int ANSWERED_MODAL_MS = 60000;

    // The application with its quit counted.
    class CProgramApp : public StaverlyApp
    {
    public:
        int m_quits = 0;

    protected:
        void RequestQuit() override { ++m_quits; }
    };

    // The undo list that Edit > Undo and Redo work on, the main score's
    // (also while one of its parts is shown): done tasks, all tasks, and
    // the Edit menu's texts for them.
    struct TUndoState
    {
        int done = 0;
        int count = 0;
        juce::String undoText;
        juce::String redoText;

        bool operator== (const TUndoState& other) const
        {
            return done == other.done && count == other.count && undoText == other.undoText
                && redoText == other.redoText;
        }
    };

protected:
    // Out of line, where the answerer is a complete type.
    ProgramFixture();
    ~ProgramFixture() override;

    // Starts the program (StartProgram with no command line).
    void SetUp() override;
    // Answers what is still modal, shuts the application down as the
    // framework would, lets its messages run out, resets every program
    // global; fails when a modal component had to be dismissed unanswered or
    // an answer was left unused.
    void TearDown() override;

    // The start-up: reset, folders, fonts, audio machine, initialise with
    // the command line, the splash gone. The main view has the focus after.
    void StartProgram (const juce::String& commandLine = {});

    // Quits the program as the user does (the preferences are written),
    // shuts it down and starts it again on the same user and data folders,
    // with the command line.
    void RestartKeepingTheUserFolder (const juce::String& commandLine = {});
    // Ends the run as a crash or a kill would leave it: the application is
    // torn down without its quit (no scores closed, no preferences
    // written, nothing of the run removed from the user folder), then the
    // program starts again on the same folders with the command line.
    void RestartAfterAbnormalEnd (const juce::String& commandLine = {});

    // Set before a start, the start-up's own New Score question stays on
    // (a test queues its answer first).
    bool m_newScoreAtStart = false;
    // Set before a start, the start is timed by the program's own start-up
    // clock, as STAVERLY_STARTUP_TIMES asks for it (the variable is as it
    // was again once the start-up has read it): the clock's steps can be
    // read, and StartUpOver knows when the start-up is over.
    bool m_timedStart = false;
    // Waits until a timed start is over as the program's clock counts it:
    // the start-up's one tick found nothing to offer or open, or what came
    // up first stands (the recovery question, the New Score dialog, a box,
    // a score's first page). A check that the start offered nothing
    // follows this. The failure names the clock's steps so far.
    static testing::AssertionResult StartUpOver();
    // Set before SetUp, the program starts on a machine without a sound
    // card (FakeAudioSystem::InstallWithoutSoundCard) and opens what it
    // opens there.
    bool m_withoutSoundCard = false;
    // Set before SetUp, the machine's MIDI outputs and inputs (none by
    // default); the fake system that lists them.
    juce::StringArray m_midiOutputNames;
    juce::StringArray m_midiInputNames;
    FakeAudioSystem& AudioSystem() { return *m_pAudioSystem; }

    // The silent device's own clock: from now on it renders a block each
    // block's length of real time, as a sound card does, on its own thread
    // (playback moves only while it runs). False without an open device.
    static bool StartAudioClock();

    // --- Scores ---
    // File > New through the command manager, the New Score dialog (the
    // program's own) answered with the server's pointer: its create page's
    // button (when another page shows), the folder rows in turn until the
    // template list offers the template of that name, its row, and Done.
    // True when a score was made and is shown.
    // beforeDone, when given, works on the dialog after the template is
    // chosen and before Done (its clicks and typing waited for there, with
    // ClickNow and TypeInto).
    bool NewScoreFromTemplate (const juce::String& templateName, std::function<void (CNewScoreDlg&)> beforeDone = {});
    // File > Open through the command manager, the file chooser answered.
    bool OpenScore (const juce::File& file);
    // File > Save As to the file (answered in the file chooser), File >
    // Close, then File > Open of the file: the failure says which step
    // failed (the file not written, the score not closed, the file not
    // opened).
    testing::AssertionResult SaveAsCloseAndOpen (const juce::File& file);
    // File > Import through the command manager, the file chooser answered;
    // true once a score other than the one shown before is the current one.
    bool ImportFile (const juce::File& source);
    // A file of the test data copied into the user's folder (under its own
    // name, or under the name given) and brought in by ImportFile, so that
    // nothing the import writes beside its file lands in the test data.
    bool ImportCopy (const juce::File& data, const juce::String& name = {});
    // File > Export MIDI File to the file, answered in the file chooser;
    // true when the file was written.
    bool ExportMidi (const juce::File& midi);
    // Measures > Set Key Signature at the start of a measure of the first
    // track: the dialog's key button, the chooser's key at that index, Done,
    // each clicked through the window's peer. True once the dialog ended.
    bool SetKeyThroughTheDialog (int bar, int choice);
    // The next modal component must be the Set Meter dialog: answered as a
    // person does, the square of its preset strip that shows the meter
    // clicked with the server's pointer, then Done. The test fails when the
    // strip has no square for the meter or the dialog's numbers do not
    // show it after the click.
    void AnswerMeterDialog (int top, int bottom);
    // The data view opened on the shown score, the device button of a
    // track's row in its track list clicked with the pointer and, in the
    // instrument menu that opens, the plug-in's entry clicked in its
    // maker's sub-menu. True once the track plays on the plug-in; the
    // failure says what the menu offered.
    testing::AssertionResult PlayTrackOnPlugin (int track, const juce::PluginDescription& plugin);
    // File > Print (Ctrl+P) to a PDF file on the paper the dialog offers
    // first for a file (the score's own page); true when the file was written.
    bool PrintToPdf (const juce::File& pdf);
    // The next modal component must be the print dialog: answered as a
    // person does, the file destination chosen in its list with the pointer
    // (when another shows), the file's path typed into the file field, Print
    // clicked with the pointer; then the step (once Print had the click).
    void AnswerPrintDialogToPdf (const juce::File& pdf, std::function<void()> printed = {});
    // Inside a print dialog's answer: its file destination chosen in its
    // list with the pointer, unless the list already shows it.
    static testing::AssertionResult ChooseFileDestination (CPrintDialog& dialog);

    // --- Commands, keys, mouse ---
    // Whether the main window's command manager reports the command enabled.
    bool IsCommandEnabled (int commandId);
    // Sends a command through the main window's command manager as a menu
    // item would; false when it is disabled or nothing took it. Returns
    // once the messages the command posted have been handled.
    bool Perform (int commandId);
    // Gives the main view the keyboard focus when the command would find no
    // target where the focus is (nowhere, or a box being closed), as a
    // person's way to a menu or a key through the main window does.
    static void FocusMainViewForCommand (int commandId);
    // Takes the tool of a tool command (selection, pencil, eraser …) as a
    // person does who looks at the lit tool button first: the command is
    // sent only when another tool is in hand (sent again, it would go
    // back to the tool before). True when the tool is in hand.
    bool ChooseTool (int commandId);
    // A key press through the main window's peer: the focused component
    // (or the window) and its parents, then the key mappings. True when
    // something took it.
    bool PressKey (const juce::KeyPress& key);
    // The same for a key of the key text the command table uses ("Ctrl+c",
    // "PageDown", "4").
    bool PressKey (const juce::String& keyText);
    // Opens a menu of the menu bar by its Alt key, as a person does: once the
    // menus opened before are gone, the key, the menu the window opened and
    // its window showing in front; the failure says which step failed.
    testing::AssertionResult OpenMenuByKey (const juce::String& keyText, int menuIndex);
    // Closes the open menus with Escape and waits until their windows are
    // gone and the menu bar has let go of them.
    void CloseMenus();
    // Waits until the program holds the window system's keyboard focus, as
    // a person waits for its window to come up before opening a menu in
    // it: a pop-up menu of a process without the focus closes by itself,
    // and a window just made or a dialog just gone gets the focus back
    // late on a loaded server.
    static testing::AssertionResult InFront();
    // Picks an item of a menu of the menu bar as a person does: once the
    // program is in front, the menu opened by its Alt key (OpenMenuByKey),
    // the item of that text (as the menu shows it, "Undo Quantize Notes")
    // clicked with the X server's pointer. Its answer goes before the
    // answers already queued, so a test queues the answers to what the
    // item's command asks first. True once the item was clicked and the
    // menu is gone; the failure says which step failed.
    testing::AssertionResult PickMenuItem (const juce::String& keyText, int menuIndex, const juce::String& itemText);
    // A click of the server's pointer at a point of a page pane, in the
    // pane's own pixels, with modifier keys (Ctrl, Shift, Alt) held on the
    // server's keyboard and a click count (2: a double click); returns once
    // the pane has had the last release (or what the click opened stands,
    // or came and went) and the messages the click posted have been
    // handled. The point must show the pane, not a panel over it.
    void ClickPage (int page, juce::Point<int> at, juce::ModifierKeys mods = {}, int clicks = 1);
    // The right button of the server's pointer at a point of a page pane, as
    // a person right-clicks: the page's menu runs from the framework's own
    // release, where the pointer stands. Returns once the program has taken
    // the click: the answer queued for the menu was given, or a modal
    // component stands.
    void RightClickPage (int page, juce::Point<int> at);
    // The page pane pixel of a clock of a measure at a staff position (half
    // spaces from the middle line, up positive) of the first staff of the
    // measure's line.
    static juce::Point<int> PagePoint (int bar, int clock, int staffPos);
    // Whether a point of a pane (its own pixels) shows the pane itself in
    // its window, nothing over it.
    static bool PageShowsAt (CPagePane& pane, juce::Point<int> at);
    // Waits until a press at the screen point can no longer join the last
    // press into one double or triple click.
    static void AfterTheLastPressesReach (juce::Point<int> screenPoint);
    // Waits until the point shows the pane, as a person waits for a panel
    // sliding in or a window going before clicking; the failure names
    // what still covers the point.
    static testing::AssertionResult PageComesToShowAt (CPagePane& pane, juce::Point<int> at);
    // The page pane of a page of the shown score, or null.
    static CPagePane* PagePane (int page);
    static CPagePane* PaintedPagePane (int page);
    // The dark pixels (brightness below 0.4) of the first page pane's
    // picture within an area of it, in the pane's own pixels.
    static int InkedIn (juce::Rectangle<int> area);
    // A picture of what a page pane shows once painted and drawn again;
    // empty without the pane.
    static juce::Image PagePicture (int page = 0);
    // Whether two pictures have one size and the same pixels.
    static bool SamePicture (const juce::Image& a, const juce::Image& b);
    // Whatever the program's windows have to paint, painted now by their
    // peers: a picture of the screen taken next shows what the program
    // holds, not a repaint still waiting for its turn.
    static void PaintPendingNow();
    // The dark pixels (brightness below 0.4) of a component's area as the X
    // server shows it, pending paints painted first.
    static int InkedOnScreen (juce::Component& component);
    // A component's area as the X server shows it once the screen shows what
    // the program holds: the messages posted so far handled, no panel or
    // component sliding, its window standing where it was placed, pending
    // paints painted. For a picture kept for a person to look at.
    static juce::Image ScreenOf (juce::Component& component);
    // Waits until the shown score stands as a person sees it: nothing
    // modal (an import's progress window gone), nothing sliding, its first
    // page's pane showing and painted, the messages posted meanwhile
    // handled. False when it never does.
    static bool ScoreSettled();
    // The X server's pointer moved to a screen point, as a person moves the
    // mouse (a held button stays held: a drag); true once a component of the
    // program has had the move (or drag) to that point.
    static bool MovePointerTo (juce::Point<int> screenPoint);
    // Whether a side panel shows in its place: shown, no panel sliding in
    // or out and no page of a panel sliding between its tabs.
    static bool PanelInPlace (const juce::Component* panel);
    // Typed into a field as a person does (ScenarioKeys::TypeIntoField: a
    // click of the server's pointer opens its editor, the keys, Return);
    // returns once what the typing posted has been handled.
    static void TypeInto (juce::Label& field, const juce::String& text);
    // A click of the server's pointer on the component's centre, or at a
    // point of it (its own pixels); returns once the component has had the
    // release, or what the click opened stands (ScenarioClicks::
    // ClickWithPointer), and what the click posted has been handled. False,
    // with the test failed, when the click was never taken. Keys of the
    // server's keyboard ({ "Control_L" }) can be held through the click, as
    // a person's Ctrl-click holds them (ScenarioClicks::ClickPointWithKeys).
    static bool ClickNow (juce::Component& component);
    static bool ClickNowAt (juce::Component& component, juce::Point<int> localPoint, const juce::StringArray& heldKeys = {});
    static bool ClickNow (juce::Component& component, juce::Point<int> at, const juce::StringArray& heldKeys = {})
    {
        return ClickNowAt (component, at, heldKeys);
    }
    // A drag of the server's left button as a person drags, along points
    // of the component (its own pixels, put on the screen before the
    // press, so that a view that scrolls under the drag keeps the path
    // where it was): the pointer moved to the first point, the button
    // pressed there, the pointer moved through the other points and the
    // button let go at the last, each step waited for until the component
    // has had it (the press, the drag to each point, the release). The
    // first point must show the component. whileHeld, when given, works
    // on the program with the button still down at the last point (a
    // rubber band caught in the middle of its drag). Returns once what the
    // drag posted has been handled; the failure names the step the
    // component never had.
    static testing::AssertionResult DragNow (juce::Component& component, const std::vector<juce::Point<int>>& path,
                                             const std::function<void()>& whileHeld = {});
    // A check box or radio button brought to a state with the pointer,
    // clicked only when it shows the other, once more when the first click
    // only ended the typing in the dialog's open field; false when it never
    // showed the state.
    static bool TickNow (juce::Button& box, bool on = true);
    // Typed into an editable field as a person does
    // (ScenarioKeys::TypeIntoField: a click opens its editor, the text over
    // what it holds, Return), the loop run until the Return was taken.
    static bool TypeNow (juce::Label& field, const juce::String& text);
    // A combo box's entry chosen as a person chooses it: a click of the
    // pointer opens its list, the entry of that text is clicked in it, the
    // loop run until the list is gone. False when the list offered no such
    // entry or the box does not show it after.
    static bool ChooseNow (juce::ComboBox& box, const juce::String& entryText);
    static bool ChooseInList (juce::ComboBox& box, const juce::String& entryText);
    // A slider or knob dragged with the server's pointer as a person drags
    // it: the left button pressed on its thumb (a knob's middle), the
    // pointer moved a pixel at a time along the way the slider is dragged,
    // toward the value, until the slider shows it (or, where no pixel
    // gives it, back to the nearest value it passed), the button let go;
    // from a nearest value the wheel goes on (WheelNow). True when the
    // slider shows the value; a slider dragged round its centre or by
    // buttons is not dragged and fails the test.
    static bool DragNow (juce::Slider& slider, double value);
    // Notches of the server's mouse wheel with the pointer over a slider
    // or knob, toward the value, each once the slider has moved, until it
    // shows the value or has passed it (a notch moves it by a share of its
    // range): as a person steps to a value no pixel of a drag gives. True
    // when the slider shows the value.
    static bool WheelNow (juce::Slider& slider, double value);

    // Play from the start (the selection tool chosen first): the position
    // reaches the second and third measures, the play line shows and moves
    // right with it, and Stop ends it.
    void PlayTwoMeasuresWithTheViewFollowing();

    // --- Running the message loop ---
    static void RunLoop (int milliseconds);
    // How long a wait for an event may last: only a hang reaches it, so it
    // is as long as a machine loaded several times over may take.
    static constexpr int WAIT_LIMIT_MS = 60000;
    // Runs the loop until the condition holds, at most the timeout; answers
    // the condition at the end.
    static bool RunLoopUntil (const std::function<bool()>& condition, int timeoutMs = WAIT_LIMIT_MS);
    // Runs the loop until a message posted now has been handled, and so
    // every message posted before it: a button's triggerClick, a change
    // message. A check that something did not happen follows this, not a
    // time.
    static void RunPostedMessages();

    // --- Modal dialogs and alerts ---
    // The next modal component that appears gets this answer (answers are
    // used in order). The answer must end the modal state itself. A pop-up
    // menu's sub-menus, each modal in a window of its own, belong to the
    // answer of the menu they open from; so do the fields of an answered
    // dialog, each modal while it is typed in, and the dialog's frame when
    // it is modal again after them, until the dialog ends.
    void AnswerModal (const juce::String& what, std::function<void (juce::Component& modal)> answer);
    // While set, a modal component that no queued answer is waiting for gets
    // this answer at once instead of standing until UNANSWERED_MODAL_MS (a
    // walk over many commands answers whatever each one shows); empty
    // turns it off.
    void AnswerEveryModal (std::function<void (juce::Component& modal)> answer);
    // The next modal component must be a dialog of the program of type T;
    // the answer gets it and ends it through its buttons or keys.
    template <typename T>
    void AnswerDialog (const juce::String& what, std::function<void (T&)> answer)
    {
        AnswerModal (what, [what, answer] (juce::Component& modal) {
            if (auto* dialog = dynamic_cast<T*> (OwnerDialog (modal)))
            {
                answer (*dialog);
                return;
            }
            FailAndDismiss (modal, what);
        });
    }
    // The next modal component gets a person's answer by one of its
    // buttons: what it shows may be read first (look), then the button of
    // that text ("OK" of a message box, "Yes" or "No" of a question) is
    // clicked with the X server's pointer. The test fails when it has no
    // such button or the click leaves it standing.
    void AnswerWithButton (const juce::String& what, const juce::String& buttonText,
                           std::function<void (juce::Component& modal)> look = {});
    // The modal component closed as a person closes what they leave
    // unanswered: a pop-up menu with Escape; a dialog, a chooser or a
    // message box by its Cancel, Close or No button (a message box's OK when
    // it has nothing else) clicked with the X server's pointer, one
    // without such a button with Escape. A click or key that a field being
    // typed in takes ends the typing first; the same is then done again.
    // The next step is told whether it went.
    static void CloseAsAPerson (juce::Component& modal, std::function<void (bool closed)> next);
    // The guard of a failure path: a modal component that is not the one a
    // step expected fails the running test, naming it, and is ended so that
    // the run goes on (no person's answer: the test has failed already).
    static void FailAndDismiss (juce::Component& modal, const juce::String& expected);
    // The New Score dialog's key button pressed and, in the key chooser it
    // runs, the key at that index clicked; false (and the test failed) when
    // the button opened no chooser.
    static bool ChooseKeyInNewScoreDialog (CNewScoreDlg& dialog, int choice);
    // The next modal component must be the framework's file chooser: the
    // file's whole path typed into its name box with Return, then its
    // action button clicked with the X server's pointer. The test fails
    // when the box does not go to the file or its button stays disabled.
    void AnswerFileChooser (const juce::File& file);
    // The dialog of the program that a modal frame (or a field of it being
    // typed in) belongs to, or null.
    static CDialog* OwnerDialog (juce::Component& modal);
    // The component itself or the first of its descendants that is a T, or
    // null: the pane of a modal box, a button of the framework's chooser.
    template <typename T>
    static T* FindChild (juce::Component& parent)
    {
        if (auto* found = dynamic_cast<T*> (&parent))
            return found;
        for (auto* child : parent.getChildren())
            if (auto* found = FindChild<T> (*child))
                return found;
        return nullptr;
    }
    // What a modal component is, for messages: its class and its name (a
    // dialog's field: the dialog's class, then the field's).
    static juce::String Describe (juce::Component& modal);
    // The modal components that were dismissed for want of an answer.
    juce::StringArray m_unanswered;
    // How many times the answerer has looked at the modal state (every
    // 20 ms while the message loop runs): a step waits for a few looks to
    // be sure the answerer has seen what stands now.
    int ModalLooks() const;

    // --- Reading the program ---
    // The current score (gScore).
    static CScore* Score();
    // The native file's bytes and inflated text of the current score,
    // written to a scratch file; the score's changed flag is kept.
    juce::MemoryBlock SavedBytes();
    juce::String SavedText();
    // The main score's native file text (the full score's while a part is
    // shown), written aside; its changed flag is kept.
    juce::String MainScoreText();
    // Edit > Select None when there is a selection to clear.
    void SelectNothing();
    // Nothing is modal (a road or dialog step has ended).
    static bool NoModal();
    // Whether a part of the main score is what is shown (Parts View).
    static bool PartShown();
    // The shown part as a person sees it after going to the full score and
    // back through Parts View: built again from the main score.
    void ShowPartAgain();
    static TUndoState UndoState();
    // The selection record of the current score.
    static CSelect& Selection();
    // The score view's scroll position (the viewport's view position).
    static juce::Point<int> ViewPosition();
    // A picture of what the desktop shows: the main window and every other
    // visible window of the program (menus, dialogs) at their places;
    // written as PNG when a file is given.
    static juce::Image Screenshot (const juce::File& file = {});

    juce::File m_root;
    std::unique_ptr<CProgramApp> m_pApp;

private:
    class CModalAnswerer;
    struct TAnswer
    {
        juce::String what;
        std::function<void (juce::Component&)> answer;
    };

    // StartProgram keeps m_root and its folders (RestartKeepingTheUserFolder).
    bool m_bKeepRoot = false;
    std::unique_ptr<FakeAudioSystem> m_pAudioSystem;
    std::unique_ptr<CModalAnswerer> m_pAnswerer;
    std::deque<TAnswer> m_answers;
    std::function<void (juce::Component&)> m_everyAnswer;
};
