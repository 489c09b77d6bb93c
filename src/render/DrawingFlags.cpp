#include "render/DrawingFlags.h"

bool gPrinting = false;
bool gDragging = false;

// Clears the print and drag flags.
void ResetDrawingFlags()
{
    gPrinting = false;
    gDragging = false;
}
