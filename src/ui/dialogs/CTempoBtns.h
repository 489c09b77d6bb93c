#pragma once

// A row of note-value buttons (the New Score dialog's tempo mark, the
// chord page's intervals): a run of metronome notes drawn in the music
// font, the last cell the dot toggle. A click acts on the cell under it.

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

    // Keeps the point of the press for ClickAtLastPress; the click goes on
    // to the listener.
    void mouseDown (const juce::MouseEvent& event) override;

    // The first cell (0 to count - 1) holding the point: the last cell
    // inverts m_bToggle when m_bLastCellToggles is set; else the selected
    // cell is cleared (-1) when m_bSecondClickDeselects is set; else the
    // cell becomes the selection. Then the row repaints. A point on no cell
    // changes nothing, repaints nothing and answers false.
    bool ClickAt (juce::Point<int> point);

    // The cell under the last press.
    bool ClickAtLastPress() { return ClickAt (m_lastPress); }

    // The plain left and right arrows move the selection one button (the
    // right one as far as the last button, the dot button's place too);
    // false at either end and for every other key.
    bool keyPressed (const juce::KeyPress& key) override;

    // The rectangle of button i as the row lays it out.
    juce::Rectangle<int> GetButtonRect (int index) const;

    std::uint8_t m_bToggle = 0;                // the toggle (the dot) is on
    std::uint8_t m_bLastCellToggles = 1;       // the last cell toggles m_bToggle
    std::uint8_t m_bSecondClickDeselects = 0;  // a click on the selected cell clears it
    std::int32_t m_selected = 0;      // -1 none
    std::int32_t m_count = 7;         // buttons shown, at most 11
    std::int32_t m_firstValue = 0;    // note-value index of the first button
    std::array<juce::Rectangle<int>, MAX_BUTTONS> m_rects {};
    std::int16_t m_fontId = -1;       // music font to draw with; -1 the default one

private:
    juce::Point<int> m_lastPress;
};
