#pragma once

#include "ui/controls/CPane.h"

class CScore;

// The first page of a score the New Score dialog offers, shown over the
// main view while the dialog runs in preview mode.
class CPreviewPane : public CPane
{
public:
    CPreviewPane();

    // The background picture (or a blue radial gradient), then the previewed
    // score's paper and first page (its strip in the linear view) at (20, 20).
    void paint (juce::Graphics& g) override;
};

// The score previewed (not owned), null when nothing is previewed.
extern CScore* gPreviewScore;
// The one preview pane, made with the main view and kept until it goes.
extern CPreviewPane* gPreviewPane;
