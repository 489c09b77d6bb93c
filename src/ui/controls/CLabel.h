#pragma once

#include "ui/controls/CColorListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A label that follows the theme colours: white text with dialog colouring
// (a component ID), m_theme.textC otherwise. (The framework label already
// listens to its editor, its attached component and its text value.)
class CLabel : public juce::Label, public CColorListener
{
public:
    CLabel();

    // The panel text colour first when there is no ID, then the label.
    void paint (juce::Graphics& g) override;

    // The text colour for the ID.
    void ColoursChanged() override;

    // Leaves the colour listeners (through CColorListener).
    ~CLabel() override;
};
