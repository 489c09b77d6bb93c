#include "app/CAutoSaveTimer.h"

#include "commands/AutoSave.h"
#include "commands/DocumentLinks.h"
#include "commands/DocumentSeams.h"
#include "commands/OpenScores.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"

#include <algorithm>

namespace
{
    // The clock of the automatic save, whole seconds.
    juce::int64 AutoSaveNow()
    {
        return gDocumentLinks.now ? gDocumentLinks.now() : juce::Time::currentTimeMillis() / 1000;
    }

    // Automatic saves on and changes of the main score not saved by one.
    bool SomethingToSave()
    {
        return gPrefs.m_autoSave && gMainScore != nullptr && gMainScore->m_bAutoSaveDirty;
    }
}

// Stopped.
CAutoSaveTimer::~CAutoSaveTimer()
{
    stopTimer();
}

// The save is due once more than the interval has passed since the last
// one (IsAutoSaveDue); one already due is looked at after a second.
void CAutoSaveTimer::Follow()
{
    if (! SomethingToSave())
    {
        stopTimer();
        return;
    }
    if (isTimerRunning())
        return;
    const juce::int64 interval = static_cast<juce::int64> (gPrefs.m_saveMinutes) * 60;
    const juce::int64 elapsed = AutoSaveNow() - gMainScore->m_lastAutoSave;
    const juce::int64 left = std::clamp<juce::int64> (interval - elapsed + 1, 1, interval + 1);
    startTimer (static_cast<int> (left * 1000));
}

// See the header.
void CAutoSaveTimer::timerCallback()
{
    stopTimer();
    if (IsAutoSaveDue (AutoSaveNow()))
    {
        gAutoSaving = true;
        AutoSaveScore();
        gAutoSaving = false;
    }
    else if (SomethingToSave())
    {
        // Held back or not due yet (the clock of the save moved): Follow
        // would start it for the time left.
        const juce::int64 interval = static_cast<juce::int64> (gPrefs.m_saveMinutes) * 60;
        if (AutoSaveNow() - gMainScore->m_lastAutoSave > interval)
        {
            startTimer (HELD_BACK_MS);
            return;
        }
    }
    Follow();
}
