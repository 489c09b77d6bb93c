#pragma once

#include "ui/controls/CBubble.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The plain slider of the interface panes: a value bubble while the pointer
// is over it (value name, a blank, the value and the suffix), the default
// value back on a double click or a Ctrl-release, one interval per wheel
// event (with a modifier the wheel goes to the parent).
class CSlider : public juce::Slider
{
public:
    CSlider();
    ~CSlider() override;

    // Stores the name and refreshes a shown bubble.
    void SetValueName (const juce::String& name);

    // Stores the default and makes the double click return to it.
    void SetDefaultValue (double value);

    // The bubble's text for the current value.
    virtual juce::String GetBubbleText() const;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void valueChanged() override;

    double m_defaultValue = 0.0;
    juce::String m_valueName;
    int m_bubblePlacement = 3;   // framework bubble placement flags; 0 = none
    std::unique_ptr<CBubble> m_pBubble;

protected:
    // Where the bubble lives: the main view for the plain sliders.
    virtual juce::Component* GetBubbleHost();
};

// The wheel step and reset rules the sliders share.
namespace SliderGestures
{
    // One interval up or down, or the event to the parent with a modifier.
    void Wheel (juce::Slider& slider, const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel);

    // The default value after a Ctrl-release.
    void ResetOnCtrl (juce::Slider& slider, const juce::MouseEvent& event, double defaultValue);

    // A bubble shown at the host pointing at the slider.
    void ShowBubble (std::unique_ptr<CBubble>& bubble, juce::Slider& slider, juce::Component* host, int placement,
                     const juce::String& text);
}

// The main view, which holds the plain sliders' bubbles (installed with it;
// null until then, when the slider's top-level component holds them).
extern juce::Component* gSliderBubbleHost;
