#pragma once

#include "ui/controls/CPane.h"
#include "ui/dialogs/CSPath.h"

// The page of a folder-list tab: a bevel, a 20-pixel title strip shaded
// from white to grey, and the folder list editor below it.
class CSPathWrapper : public CPane
{
public:
    static constexpr int STRIP_HEIGHT = 20;

    CSPathWrapper();

    void paint (juce::Graphics& g) override;
    void resized() override;

    CSPath m_path;
};
