#pragma once

// The time-signature dialog's strip of eleven square preset buttons:
// common time, cut time, 2/4 to 6/4, 3/8, 6/8, 9/8 and 12/8, drawn in the
// music font. A click selects the button under the point and tells the
// dialog at once (onChoose).

#include "ui/controls/CButton.h"

#include <array>
#include <functional>

class CMeterBtns : public CButton
{
public:
    static constexpr int NUM_BUTTONS = 11;
    static constexpr juce::juce_wchar COMMON_TIME_GLYPH = 0xE08A;
    static constexpr juce::juce_wchar CUT_TIME_GLYPH = 0xE08B;

    CMeterBtns();

    // The squares, the selected one pressed, edges between neighbours flat.
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    // Selects the button under the press (the first square that holds it)
    // and hands its index to onChoose.
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent&) override {}

    // The square of a button in the strip.
    juce::Rectangle<int> GetButtonRect (int index) const;

    int m_selected = 0;         // -1 none
    int m_colourOverride = -1;  // ARGB of the glyphs, -1 none
    std::array<juce::Rectangle<int>, NUM_BUTTONS> m_rects {};
    std::function<void (int index)> onChoose;
};
