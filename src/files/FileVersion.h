#pragma once

// The version of the score file being read, major × 256 + minor (0x0400 is
// version 4.0); set by the file readers, compared by the old-format
// conversions (768, 1024, 1280, 1360, ...).
extern int gFileVersion;

// Clears the version (no file being read).
void ResetFileVersion();
