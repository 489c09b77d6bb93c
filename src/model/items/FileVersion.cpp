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

// A fresh context for one binary read.
void BeginBinaryRead (int version, int release, bool macFile)
{
    ResetFileVersion();
    gFileVersion = version;
    gBinaryRelease = macFile ? 0 : release;
    gReadingMacFile = macFile;
    gOldBinaryHeader = ! macFile && version < FILE_VERSION_4_0;
}
