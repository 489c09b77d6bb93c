#pragma once

#include <juce_events/juce_events.h>

// Keeps "Preferences.settings" up to date while the program runs: once a
// second it puts the language, the recent files and the "Prefs" document
// into the settings store, which writes the file only when one of them
// changed. So a setting changed anywhere (a dialog, a menu, a panel, a
// button) is on disk within a second, and a run that ends without its quit
// loses none of them. Message thread only; the application owns it from
// the preferences' loading to its quit.
class CPreferencesKeeper : private juce::Timer
{
public:
    // Checks every interval.
    static constexpr int INTERVAL_MS = 1000;

    CPreferencesKeeper();
    ~CPreferencesKeeper() override;

    CPreferencesKeeper (const CPreferencesKeeper&) = delete;
    CPreferencesKeeper& operator= (const CPreferencesKeeper&) = delete;

private:
    void timerCallback() override;
};
