#pragma once

#include "app/RoutingSeams.h"

#include <juce_core/juce_core.h>

// Recorders for every entry of gRoutes, for the unit tests that follow a
// command to the handler it reaches: each call is recorded as its name and
// its arguments ("DoEditCommand 2100 -1", ids in hexadecimal), and the help
// openers answer "nothing happened".

// What reached the recording entries, oldest first.
extern juce::StringArray gRoutedCalls;

// Recorders everywhere.
TRoutes MakeRecordingRoutes();

// gRoutes becomes the recorders, the record empty.
void InstallRecordingRoutes();

// The names of the entries of the routes that are installed, in the
// order of the record.
juce::StringArray InstalledRouteNames (const TRoutes& routes);
