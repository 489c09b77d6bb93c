#pragma once

#include "ui/controls/CPane.h"

// The progress of a long operation (a score being read or written), a thin
// bar in the transport pane.
class CProgressBar : public CPane
{
public:
    // Nothing while the fraction is 0; otherwise the done part in sky blue.
    void paint (juce::Graphics& g) override;
};

// The progress fraction, 0..1, kept by StepProgress.
extern double gProgressFraction;

// Adds a fraction to the progress (capped at 1) and shows the bar; 0 resets
// and hides it. Then lets pending messages run for up to 20 ms.
void StepProgress (float fraction);
// StepProgress only when the transport pane exists (while a score is written).
void StepProgressIfReady (float fraction);

// A score file is being written or read, or an import's progress window is
// open. StepProgress and the window let messages run meanwhile, so
// commands, keys, page presses and quitting must not act on the score then
// (repaints still run).
bool IsScoreFileBusy();
