#pragma once

#include "ui/controls/CValueSlider.h"

// The slider of the audio-engine panes: its own look (a groove and the
// thumb picture), a caption above it, a bubble only when a placement is
// given, and a display mode for the bubble: 0 plain, 1 offset (value - 0.5),
// 2 percent (without the value name).
class CAESlider : public CValueSlider
{
public:
    // The groove, the thumb picture and its radius of 11.
    class CSliderLook : public juce::LookAndFeel_V2
    {
    public:
        void drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                         float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle style,
                                         juce::Slider& slider) override;
        void drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle style,
                                    juce::Slider& slider) override;
        int getSliderThumbRadius (juce::Slider& slider) override;
    };

    CAESlider();
    ~CAESlider() override;

    // Range 0-1 by 0.01, value 0, no text box, the scheme, the listener,
    // the name and its caption.
    void Init (juce::Slider::Listener* listener, const juce::String& name, int scheme);

    // Transparent background, silver text box; scheme 0 grey track and
    // thumb, 1 slate track and dark thumb.
    void SetColourScheme (int scheme);

    // A small caption above the slider (nothing for an empty text).
    void SetCaption (const juce::String& text);

    // The bubble's text by the display mode.
    juce::String GetBubbleText() const override;

    int m_displayMode = 0;
    double m_displayScale = 1.0;
    juce::Label m_caption;
    CSliderLook m_look;

protected:
    // The top-level component.
    juce::Component* GetBubbleHost() override;
};

// The thumb picture of the audio sliders (built-in "Thumb.png").
juce::Image GetThumbImage();
