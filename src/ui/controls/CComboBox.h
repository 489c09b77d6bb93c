#pragma once

#include "ui/controls/CColorListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// A combo box that follows the theme colours and steps through its items
// with the mouse wheel (the change heard at once, re-selected silently when
// the wheel rests). The value table beside the items serves the device-list
// fillers.
class CComboBox : public juce::ComboBox, public CColorListener, private juce::Timer
{
public:
    CComboBox();

    // The previous item for a positive delta, the next for a negative one.
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    // Text 0xFFEEEEEE with a component ID, else the panel button text.
    void ColoursChanged() override;

    // Repaints and hands the keyboard focus to the main view.
    void focusLost (juce::Component::FocusChangeType cause) override;

    std::vector<juce::int32> m_values;

private:
    // The current item re-selected silently.
    void timerCallback() override;
};

// Where a combo box hands the keyboard focus when it loses it (the main
// view installs itself; empty until then).
extern juce::Component* gComboFocusTarget;
