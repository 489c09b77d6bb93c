#include "model/items/FileVersion.h"

int gFileVersion = 0;
int gBinaryRelease = 0;
bool gReadingMacFile = false;
bool gOldBinaryHeader = false;
bool gReadingPcFile = false;

// Forgets the version and the flags of the last file read.
void ResetFileVersion()
{
    gFileVersion = 0;
    gBinaryRelease = 0;
    gReadingMacFile = false;
    gOldBinaryHeader = false;
    gReadingPcFile = false;
}
