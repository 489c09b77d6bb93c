#include "files/FileVersion.h"

int gFileVersion = 0;

// Forgets the version of the last file read.
void ResetFileVersion()
{
    gFileVersion = 0;
}
