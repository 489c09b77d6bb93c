#pragma once

#include <juce_events/juce_events.h>

// The automatic save's own timer: it runs only while automatic saves are on
// and the main score has changes not yet saved automatically, started for
// the time left until the save is due, so a program with nothing to save
// wakes for none. The main view's look after each event keeps it in step
// (Follow).
class CAutoSaveTimer : private juce::Timer
{
public:
    CAutoSaveTimer() = default;
    ~CAutoSaveTimer() override;

    CAutoSaveTimer (const CAutoSaveTimer&) = delete;
    CAutoSaveTimer& operator= (const CAutoSaveTimer&) = delete;

    // Started for the time left when there is something to save and it was
    // not running, stopped when there is nothing.
    void Follow();
    // Whether it runs.
    bool IsRunning() const { return isTimerRunning(); }

    // While the save is due but something holds it back (playing, printing,
    // a preview), it looks again after this long.
    static constexpr int HELD_BACK_MS = 1000;

private:
    // The save when due, then Follow; held back, a look again soon.
    void timerCallback() override;
};
