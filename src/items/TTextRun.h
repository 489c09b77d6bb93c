#pragma once

// One piece of a laid-out text: characters of one font on one line, with
// where they stand (view units).

#include <juce_core/juce_core.h>

struct TTextRun
{
    int top = 0;            // y of the top of the run's line
    int x = 0;              // x where the run starts
    int baseline = 0;       // y of the run's baseline
    int width = 0;          // width of the run's text in its font
    int lineHeight = 0;     // height of the run's line
    int fontId = 0;         // the run's font as stored (its size unscaled)
    int size = 0;
    int style = 0;
    int descent = 0;        // descent of the run's font at the view's scale
    int line = 0;           // 0-based line index
    juce::String text;
};
