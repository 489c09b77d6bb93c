#include "ui/dialogs/CProgressDlg.h"

#include "prefs/TPrefs.h"

namespace
{
    // The progress windows opened and not yet destroyed.
    int gOpenProgressWindows = 0;

    // A step handles what waits (a repaint, a click on "Cancel") and goes
    // on: a loop of a fixed length at every step of an import made a score
    // of many parts wait a fifth of a second per ten parts.
    constexpr int STEP_LOOP_MS = 1;

    // The framework's dispatch loop for at least a while by the monotonic
    // millisecond counter (the framework's own end time is on the wall
    // clock, which can end a round a millisecond early); it stops early once
    // the application quits.
    void RunMessageLoopFor (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);
        for (auto now = juce::Time::getMillisecondCounter(); now < end; now = juce::Time::getMillisecondCounter())
            if (! juce::MessageManager::getInstance()->runDispatchLoopUntil (static_cast<int> (end - now)))
                break;
    }
}

// The alert window's parts; the bar colour goes to the look and feel too,
// which is what the bar reads.
CProgressDlg::CProgressDlg (const juce::String& title)
    : juce::AlertWindow (TRANS (title), {}, juce::MessageBoxIconType::NoIcon, nullptr)
{
    addButton (TRANS ("Cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey));
    addProgressBarComponent (m_progress);
    const juce::Colour barColour = juce::Colour (gPrefs.m_theme.dlgBackC).withAlpha (1.0f);
    setColour (juce::ProgressBar::foregroundColourId, barColour);
    getLookAndFeel().setColour (juce::ProgressBar::foregroundColourId, barColour);
}

// No longer counted as open.
CProgressDlg::~CProgressDlg()
{
    if (m_bOpened && gOpenProgressWindows > 0)
        --gOpenProgressWindows;
}

// Counted, and timed from now.
void CProgressDlg::Open()
{
    if (! m_bOpened)
    {
        m_bOpened = true;
        ++gOpenProgressWindows;
    }
    m_openedAt = juce::Time::getMillisecondCounter();
    ShowWhenDue();
}

// The modal state once the import has run long enough; the window paints
// in the loop the next step runs.
void CProgressDlg::ShowWhenDue()
{
    if (m_bShown || ! m_bOpened)
        return;
    if (m_showAfterMs > 0 && juce::Time::getMillisecondCounter() - m_openedAt < static_cast<juce::uint32> (m_showAfterMs))
        return;
    m_bShown = true;
    enterModalState (true, nullptr, false);
}

// Shown when due; on the screen at the first step shown and then when the
// last one shown is m_showEveryMs old; then asked.
bool CProgressDlg::Update (const juce::String& message, double fraction)
{
    m_progress = fraction;
    m_message = message;
    m_bPending = true;
    ShowWhenDue();
    if (m_bShown && (! m_bPresented || m_showEveryMs <= 0
                     || juce::Time::getMillisecondCounter() - m_presentedAt >= static_cast<juce::uint32> (m_showEveryMs)))
        Present();
    return IsRunning();
}

// The last step's message when it is not on the screen yet (none once
// cancelled: the window is no longer modal).
void CProgressDlg::Finish()
{
    if (m_bShown && m_bPending && IsRunning())
        Present();
}

// The message (AlertWindow lays itself out only for a new text), then the
// loop paints it and handles a click.
void CProgressDlg::Present()
{
    setMessage (m_message);
    m_bPending = false;
    m_bPresented = true;
    m_presentedAt = juce::Time::getMillisecondCounter();
    RunMessageLoopFor (STEP_LOOP_MS);
}

// Shown when due, without asking.
void CProgressDlg::SetProgress (double fraction)
{
    m_progress = fraction;
    ShowWhenDue();
    if (m_bShown)
        RunMessageLoopFor (STEP_LOOP_MS);
}

// Not shown yet, or modal and on top of the modal stack.
bool CProgressDlg::IsRunning() const
{
    return ! m_bShown || (isCurrentlyModal (false) && juce::Component::getCurrentlyModalComponent() == this);
}

// Any counted.
bool IsProgressWindowOpen()
{
    return gOpenProgressWindows > 0;
}

// None counted.
void ResetProgressWindows()
{
    gOpenProgressWindows = 0;
}
