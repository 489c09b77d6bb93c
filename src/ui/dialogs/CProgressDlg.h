#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window a long file import shows while it runs on the message thread:
// its title, a one-line message, a progress bar and "Cancel". The import
// opens it, feeds it messages and fractions between its steps and stops
// once Update says the user cancelled. From Open until it is destroyed the
// window counts as open (IsProgressWindowOpen), and the program refuses
// commands, score keys and quitting meanwhile. It comes up only once the
// import has run m_showAfterMs since Open: an import that ends sooner shows
// no window and waits for nothing (the window used to let the message loop
// run a tenth of a second at Open, which every small import paid). Once
// shown, Update and SetProgress let it handle what waits (a repaint, the
// click on "Cancel"), without waiting longer. Update brings the message on
// the screen at most every m_showEveryMs, a new message like a new fraction:
// laying the window out for a new text and running the loop cost a large
// import's step more than the step itself, faster than anyone reads; Finish
// shows the last message before the window goes.
class CProgressDlg : public juce::AlertWindow
{
public:
    // The translated title, no message, "Cancel" (0, also Escape) and the
    // bar bound to m_progress, drawn in the theme's dialog colour.
    explicit CProgressDlg (const juce::String& title);
    ~CProgressDlg() override;

    // The import after this long (ms since Open) shows the window.
    static constexpr int SHOW_AFTER_MS = 500;
    // Once shown, the message and bar are brought up to date at most this
    // often (ms).
    static constexpr int SHOW_EVERY_MS = 100;

    // Counted as open from now; shown at once when m_showAfterMs is 0 or
    // less, else by the first Update or SetProgress that comes late enough.
    void Open();

    // The fraction and the message; once shown (see Open), the message on
    // the screen and what waits in the message loop (a millisecond's round),
    // at the first step shown and then at most every m_showEveryMs. False
    // once "Cancel" or Escape has ended the modal state.
    bool Update (const juce::String& message, double fraction);

    // The last message on the screen and a round of the loop, when the
    // window is shown, not cancelled, and an Update since the last round is
    // not on it yet.
    void Finish();

    // The message of the last Update.
    const juce::String& GetMessage() const { return m_message; }

    // The fraction; once shown, what waits in the message loop. Never tells
    // of a cancel.
    void SetProgress (double fraction);

    // Whether the import goes on: the window not shown yet, or still the
    // running modal one (not cancelled).
    bool IsRunning() const;

    double m_progress = 0.0;   // what the bar shows, normally 0-1 (not clamped)
    int m_showAfterMs = SHOW_AFTER_MS;   // how long the import runs before the window shows
    int m_showEveryMs = SHOW_EVERY_MS;   // the least time between two shown updates

private:
    // Modal without blocking: shown, with the keyboard focus, kept when
    // dismissed; once the import has run m_showAfterMs.
    void ShowWhenDue();
    // The message laid out (when it changed) and a round of the loop.
    void Present();

    bool m_bOpened = false;
    bool m_bShown = false;
    bool m_bPending = false;         // an Update since the last Present
    bool m_bPresented = false;       // Present has run
    juce::uint32 m_openedAt = 0;     // the millisecond counter at Open
    juce::uint32 m_presentedAt = 0;  // the millisecond counter at the last Present
    juce::String m_message;          // of the last Update
};

// Whether a progress window has been opened and not yet destroyed.
bool IsProgressWindowOpen();

// Forgets the open progress windows (they belong to their importers).
void ResetProgressWindows();
