#pragma once

#include <juce_core/juce_core.h>

// Fills the device table from every ".xml" file (any letter case) of the
// shared data folder's "Sound Maps" and its sub-folders. Each accepted
// Device of a file becomes one definition named after the file's
// "VSTNameDocument"; a Device is accepted when it is "General MIDI" or
// names an instrument plug-in or output port the engine knows, and the
// first one refused ends its file. Comments are skipped. The table is
// cleared first; what does not fit its 256 entries is dropped.
void LoadDeviceDefinitions();

// The same over one folder, for the loader and its tests.
void LoadDeviceDefinitionsFrom (const juce::File& folder);
