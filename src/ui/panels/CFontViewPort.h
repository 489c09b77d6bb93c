#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The viewport of the font map strip: a light grey area with a one-pixel
// frame round it, and every key pressed on it handed to the strip it shows.
class CFontViewPort : public juce::Viewport
{
public:
    static constexpr juce::uint32 FILL_COLOUR = 0xffeeeeee;
    static constexpr juce::uint32 FRAME_COLOUR = 0xff808080;

    CFontViewPort();

    // The fill behind the strip.
    void paint (juce::Graphics& g) override;
    // The frame over the strip's edge.
    void paintOverChildren (juce::Graphics& g) override;
    // To the strip, which uses every key; false without one.
    bool keyPressed (const juce::KeyPress& key) override;
};
