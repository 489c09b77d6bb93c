#include "prefs/TPrefs.h"

TPrefs gPrefs;
juce::StringArray gRecentFiles;

// The start values of a run.
void ResetPrefs()
{
    gPrefs = TPrefs {};
    gRecentFiles.clear();
}
