#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The colour selector of a call-out box open on the desktop, or null.
juce::ColourSelector* FindOpenColourSelector();
