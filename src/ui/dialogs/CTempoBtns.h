#pragma once

// The New Score dialog's row of note-value buttons for the tempo mark: a
// run of metronome notes drawn in the music font, the last button the dot
// toggle. A press picks the button under it.

#include "ui/controls/CButton.h"

#include <array>
#include <cstdint>

class CTempoBtns : public CButton
{
public:
    static constexpr int MAX_BUTTONS = 11;

    CTempoBtns();

    // The panel faces, the pressed ones dark, the glyphs on them.
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    // Keeps the point of the press for PickAt; the click goes on to the
    // listener.
    void mouseDown (const juce::MouseEvent& event) override;

    // The button under a point: the dot button toggles the dot, another
    // becomes the selection (or clears it when it is selected and
    // m_bCanDeselect is set). False when the point is on no button.
    bool PickAt (juce::Point<int> point);

    // The button under the last press.
    bool PickAtLastPress() { return PickAt (m_lastPress); }

    // The plain left and right arrows move the selection one button (the
    // right one as far as the last button, the dot button's place too);
    // false at either end and for every other key.
    bool keyPressed (const juce::KeyPress& key) override;

    // The rectangle of button i as the row lays it out.
    juce::Rectangle<int> GetButtonRect (int index) const;

    std::uint8_t m_bDotted = 0;       // the value is dotted
    std::uint8_t m_bDotButton = 1;    // the last button is the dot toggle
    std::uint8_t m_bCanDeselect = 0;  // clicking the selected button clears it
    std::int32_t m_selected = 0;      // -1 none
    std::int32_t m_count = 7;         // buttons shown, at most 11
    std::int32_t m_firstValue = 0;    // note-value index of the first button
    std::array<juce::Rectangle<int>, MAX_BUTTONS> m_rects {};
    std::int16_t m_fontId = -1;       // music font to draw with; -1 the default one

private:
    juce::Point<int> m_lastPress;
};
