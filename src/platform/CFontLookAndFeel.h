#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look and feel that routes every font request through the installed
// fonts layer, so that a juce::Font made from a stored name ("CorvaneU",
// "Arial") draws with the typeface that stands in for it on this machine.
class CFontLookAndFeel : public juce::LookAndFeel_V2
{
public:
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;
};
