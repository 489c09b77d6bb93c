#include "app/ProgramGlobals.h"

#include "files/FileVersion.h"
#include "model/items/CRawMemory.h"
#include "model/score/TChainView.h"
#include "notation/CBeatChart.h"
#include "prefs/PrefsColors.h"
#include "render/DrawingFlags.h"

// Resets the globals of every module that defines some.
void ResetProgramGlobals()
{
    ResetPrefsColors();
    CRawMemory::Reset();
    ResetBeatChartGlobals();
    ResetChainView();
    ResetDrawingFlags();
    ResetFileVersion();
}
