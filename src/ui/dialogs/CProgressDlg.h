#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window a long file import shows while it runs on the message thread:
// its title, a one-line message, a progress bar and "Cancel". The import
// opens it, feeds it messages and fractions between its steps and stops
// once Update says the user cancelled. Open lets the message loop run a
// while, so that the window paints; Update and SetProgress let it handle
// what waits (a repaint, the click on "Cancel"), without waiting longer; from Open until it is destroyed the window
// counts as open (IsProgressWindowOpen), and the program refuses commands,
// score keys and quitting meanwhile.
class CProgressDlg : public juce::AlertWindow
{
public:
    // The translated title, no message, "Cancel" (0, also Escape) and the
    // bar bound to m_progress, drawn in the theme's dialog colour.
    explicit CProgressDlg (const juce::String& title);
    ~CProgressDlg() override;

    // 100 ms of message loop, then modal without blocking: shown, with the
    // keyboard focus, kept when dismissed.
    void Open();

    // The fraction and the message, then what waits in the message loop
    // (a millisecond's round); false once
    // "Cancel" or Escape has ended the modal state.
    bool Update (const juce::String& message, double fraction);

    // The fraction, then what waits in the message loop; never tells of a
    // cancel.
    void SetProgress (double fraction);

    // Whether the window is still the running modal one (not cancelled).
    bool IsRunning() const;

    double m_progress = 0.0;   // what the bar shows, normally 0-1 (not clamped)

private:
    bool m_bOpened = false;
};

// Whether a progress window has been opened and not yet destroyed.
bool IsProgressWindowOpen();

// Forgets the open progress windows (they belong to their importers).
void ResetProgressWindows();
