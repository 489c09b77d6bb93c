#include "app/ProgramGlobals.h"

#include "notation/CBeatChart.h"
#include "prefs/PrefsColors.h"

// Resets the globals of every module that defines some.
void ResetProgramGlobals()
{
    ResetPrefsColors();
    ResetBeatChartGlobals();
}
