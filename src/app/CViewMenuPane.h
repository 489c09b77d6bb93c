#pragma once

#include "ui/controls/CMenuButton.h"

// The transport's view menu button: it names the shown score's zoom ("150%",
// "Fit Width", "Fit Height", "Fit View"; "100%" without a score).
class CViewMenuPane : public CMenuButton
{
public:
    // The zoom text, then the menu button's face.
    void paint (juce::Graphics& g) override;
};
