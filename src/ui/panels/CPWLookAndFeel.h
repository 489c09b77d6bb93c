#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look of a plug-in editor window: a title bar shaded from white to
// silver with a black line under it and the window's name in black,
// centred, squeezed to no less than 70 %.
class CPWLookAndFeel : public juce::LookAndFeel_V2
{
public:
    void drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
};
