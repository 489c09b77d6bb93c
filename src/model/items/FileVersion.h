#pragma once

// The reading context of the binary score files: only one file is read at a
// time, and the readers set these before any record is read.

// The version of the score file being read, major × 256 + minor (0x0400 is
// version 4.0); set by the file readers, compared by the old-format
// conversions (768, 1024, 1280, 1360, ...).
extern int gFileVersion;

// The release number within that version of the binary file being read
// (some conversions differ between the releases of one version).
extern int gBinaryRelease;

// Versions the old-record conversions compare gFileVersion with.
constexpr int FILE_VERSION_3_0 = 0x0300;
constexpr int FILE_VERSION_4_0 = 0x0400;
constexpr int FILE_VERSION_4_2 = 0x0402;
constexpr int FILE_VERSION_4_16 = 0x0410;
constexpr int FILE_VERSION_5_0 = 0x0500;

// Set while a file written by the Mac program is read (the binary reader
// takes it from bit 4 of the header's file-type byte, the open operation sets
// it around the old Mac reader). The item records of such files already
// carry their layout; the version-based widening of older records leaves
// them as read.
extern bool gReadingMacFile;

// Set while a binary file older than version 4.0 is read: its item records
// lack the colour and offset-clock bytes of the bar-item header.
extern bool gOldBinaryHeader;

// Set while a file of the old version-2 (PC) format is read: some records
// of that format are converted whatever their version says.
extern bool gReadingPcFile;

// Clears the version and the flags (no file being read).
void ResetFileVersion();

// Sets the whole reading context afresh at the start of the read of a
// binary score file: version and release as the file gives them (a Mac file
// gives no release: 0), the Mac flag, and the short item header of binary
// files before 4.0. Nothing of an earlier read carries over, so the
// release-dependent conversions never depend on the file opened before.
void BeginBinaryRead (int version, int release, bool macFile);
