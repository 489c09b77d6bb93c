#pragma once

#include <juce_core/juce_core.h>

// The main window's menu names in English, as the command describers take
// them.
const juce::StringArray& MenuBarNames();
