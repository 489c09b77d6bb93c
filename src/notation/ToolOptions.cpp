#include "notation/ToolOptions.h"

int gLineStyle = 0;
int gLineThickness = 16;
int gLineOpaque = 0;
int gLineArrows = 0;
int gVibratoWave = 0;
int gJazzWave = 6;
int gGraceCount = 1;

// The start values: solid one-point lines, transparent, no arrows, the
// plain vibrato, the jazz tool's long wave, one grace note.
void ResetToolOptions()
{
    gLineStyle = 0;
    gLineThickness = 16;
    gLineOpaque = 0;
    gLineArrows = 0;
    gVibratoWave = 0;
    gJazzWave = 6;
    gGraceCount = 1;
}
