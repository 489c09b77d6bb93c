#include "prefs/TPrefs.h"

TPrefs gPrefs;

// The start values of a run.
void ResetPrefs()
{
    gPrefs = TPrefs {};
}
