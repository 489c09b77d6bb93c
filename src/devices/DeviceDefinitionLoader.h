#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// Fills the device table from every ".xml" file (any letter case) of the
// shared data folder's "Sound Maps" and its sub-folders. Each accepted
// Device of a file becomes one definition named after the file's
// "VSTNameDocument"; a Device is accepted when it is "General MIDI" or
// names an instrument plug-in or output port the engine knows, and the
// first one refused ends its file. Comments are skipped. The table is
// cleared first; what does not fit its 256 entries is dropped.
//
// Each file is read once: its text is decoded (DecodeDefinitionText), its
// lists and instruments are read at its first accepted Device, and every
// later Device of the file takes a copy under its own name. A file larger
// than kMaxDefinitionFileBytes is not read, and a definition that would
// take the table's records past kMaxDeviceTableBytes is not stored.
// Returns one line for each file that was refused or cut, naming the file
// (below the folder) and why; empty when every file was read.
juce::StringArray LoadDeviceDefinitions();

// The same over one folder, for the loader and its tests.
juce::StringArray LoadDeviceDefinitionsFrom (const juce::File& folder);

// The largest definition file read (the largest shipped ones hold a few
// hundred kilobytes).
constexpr juce::int64 kMaxDefinitionFileBytes = 16 * 1024 * 1024;

// The most bytes the records of all definitions in the table may take.
constexpr std::size_t kMaxDeviceTableBytes = 64 * 1024 * 1024;

// The bytes a definition's records take (its lists, menus and patches).
std::size_t DefinitionRecordBytes (const struct TDeviceDef& definition);
