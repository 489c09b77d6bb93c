#pragma once

// Finding a track's instrument among the entries of a device definition,
// by its hashed sound identifier (the list of up to eight ids that ends at
// the first 0), its program or its name. The remap dialog uses them to
// carry a track's instrument over to another device.

#include <juce_core/juce_core.h>

struct TSoundId;

// The entry of the port's definition at the index that matches the ids
// best (FindPatchIndex: every id shared, else the longest shared leading
// run above 1, else among the entries of a program of 0 or more the first
// preferred one, else the last). An entry found by its program copies its
// ids into soundIds. Without ids the program alone decides. -1 when there
// is no definition or no match.
int FindMatchingInstrument (int port, int definition, int program, TSoundId& soundIds);

// The first entry of the name (its ids copied into soundIds), else for a
// program of 0 or more the first entry of that program (ids copied); -1
// when there is no definition or neither is found.
int FindInstrumentByName (int port, int definition, const juce::String& name, int program, TSoundId& soundIds);
