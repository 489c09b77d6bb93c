#pragma once

#include "ui/controls/CButton.h"

// A button that opens a menu: triggered on mouse down, drawn with the menu
// button face (an arrow unless switched off), left-aligned. The wheel over
// it posts -1 (up) or +1 to its parent's command messages, and 0 once the
// wheel has rested 250 ms.
class CMenuButton : public CButton, private juce::Timer
{
public:
    CMenuButton();

    // On without notification, then the button's press.
    void mouseDown (const juce::MouseEvent& event) override;

    // -1 or +1 to the parent; restarts the rest timer.
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    // The menu-button face with the text.
    void paint (juce::Graphics& g) override;

    // The arrow flag.
    bool HasDropArrow() const override { return m_arrow != 0; }

    void* m_pMenuOwner = nullptr;
    void* m_pMenuData = nullptr;
    void* m_pMenuExtra = nullptr;
    int m_fontStyle = 0;   // framework font style bits
    int m_arrow = 1;

private:
    // The wheel rested: 0 to the parent.
    void timerCallback() override;
};
