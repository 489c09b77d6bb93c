#include "app/ProgramGlobals.h"

#include "render/CArtist.h"
#include "render/FontTable.h"
#include "render/Palette.h"
#include "render/TError.h"

// Calls the reset of each module that owns globals.
void ResetProgramGlobals()
{
    ResetFontTable();
    BuildPalette();
    ResetArtistGlobals();
    ResetErrorCode();
}
