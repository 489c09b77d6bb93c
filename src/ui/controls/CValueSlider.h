#pragma once

#include "ui/controls/CBubble.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// What the plain and the audio sliders share: a value bubble while the
// pointer is over them (when a placement is given), the default value back
// on a double click or a Ctrl-release, one interval per wheel event (with a
// modifier the wheel goes to the parent).
class CValueSlider : public juce::Slider
{
public:
    CValueSlider (double defaultValue, int bubblePlacement);
    ~CValueSlider() override;

    // Stores the name and refreshes a shown bubble.
    void SetValueName (const juce::String& name);

    // Stores the default and makes the double click return to it.
    void SetDefaultValue (double value);

    // The bubble's text for the current value.
    virtual juce::String GetBubbleText() const = 0;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void valueChanged() override;

    double m_defaultValue;
    juce::String m_valueName;
    int m_bubblePlacement;   // framework bubble placement flags; 0 = none
    std::unique_ptr<CBubble> m_pBubble;

protected:
    // The component that holds the bubble.
    virtual juce::Component* GetBubbleHost() = 0;
};

// The default value after a Ctrl-release (the pill slider's too).
void ResetSliderOnCtrl (juce::Slider& slider, const juce::MouseEvent& event, double defaultValue);
