#pragma once

#include "ui/controls/CPane.h"

// The preview of the current chord (gCurChord) on the chord page's
// "Settings" and "Font" tabs, drawn in its own spelling.
class CChordBox1 : public CPane
{
public:
    void paint (juce::Graphics& g) override;
};
