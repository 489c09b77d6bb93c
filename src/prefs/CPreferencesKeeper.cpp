#include "prefs/CPreferencesKeeper.h"

#include "prefs/PreferencesStore.h"

// Starts checking.
CPreferencesKeeper::CPreferencesKeeper()
{
    startTimer (INTERVAL_MS);
}

// Stops checking; the quit writes the last state itself.
CPreferencesKeeper::~CPreferencesKeeper()
{
    stopTimer();
}

// The store writes what changed.
void CPreferencesKeeper::timerCallback()
{
    StorePreferences();
}
