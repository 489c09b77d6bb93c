#pragma once

// The picker of a staff map: sixteen line positions one above the other
// (the top one first), each with a square at the right that is filled when
// the line is drawn, the drawn lines shown as a staff joined by a vertical
// line at the left, and two arrows at the middle position. A press on a
// square (or within a pixel of it) turns its line on or off.

#include "ui/controls/CPane.h"

#include <array>
#include <cstdint>

class CLineMapStaffBox : public CPane
{
public:
    static constexpr int NUM_POSITIONS = 16;
    static constexpr juce::uint32 BACKGROUND = 0xFFB0B0B0;

    // The y of a position's line: 10 apart from 10.
    static int PositionY (int position) { return 10 + 10 * position; }

    // The panel, the positions, the vertical line and the arrows.
    void paint (juce::Graphics& g) override;

    // Every position whose square, grown by a pixel on each side, holds the
    // press turns its line on or off.
    void mouseDown (const juce::MouseEvent& event) override;

    // The squares of the positions for the box's width.
    void LayOutSquares();

    // Bit 15 - i for position i.
    bool IsDrawn (int position) const { return (m_mask & (1u << (15 - position))) != 0; }

    std::uint16_t m_mask = 0x07C0;
    std::array<juce::Rectangle<int>, NUM_POSITIONS> m_squares;
    // The vertical line of the last paint, from its top to its bottom y.
    int m_joinTop = 0;
    int m_joinBottom = 0;
};
