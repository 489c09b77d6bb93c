#pragma once

#include "ui/controls/CPane.h"

// The magnifier left of the library's search box: a press finds the next
// match, and when there is none the first again.
class CSearchCtrl : public CPane
{
public:
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    // A circle and its handle, in the selection colour while pressed.
    void paint (juce::Graphics& g) override;

    // The press as the magnifier takes it: the next match, wrapping.
    void FindNextWrapping();

    bool m_bPressed = false;
};
