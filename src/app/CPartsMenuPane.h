#pragma once

#include "ui/controls/CMenuButton.h"

// The transport's parts menu button: a menu button whose text (the shown
// part or "Master Score") the transport sets.
class CPartsMenuPane : public CMenuButton
{
public:
    // The menu button's face.
    void paint (juce::Graphics& g) override;
};
