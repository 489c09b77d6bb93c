#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A flat rounded value bar with a centred text (its name, or its value): a
// fill bar from the left, a highlighted look when lit; the default value
// (-1 unless set) back on a double click or a Ctrl-release.
class CAEPillSlider : public juce::Slider
{
public:
    CAEPillSlider();

    // Stores the default (as an integer) and the double-click return.
    void SetDefaultValue (double value);

    // The width of the fill bar: trunc((value - min) x width / (max - min))
    // - 2 of the linear positions, at least 0; 0 when the positions span
    // nothing (a style that is not linear).
    int GetFillWidth() const;

    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;

    // Body, fill bar, text.
    void paint (juce::Graphics& g) override;

    int m_defaultValue = -1;
    bool m_bLit = false;
};
