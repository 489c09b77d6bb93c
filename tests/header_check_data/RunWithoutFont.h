#pragma once

// A font record kept by value, its header not included.
#include <juce_core/juce_core.h>

struct TFixtureRun
{
    int start = 0;
    TFontInfo font;
};
