#pragma once

// The ink one item of a measure paints when the screen artist draws it
// alone: the page pixels (within an area of the page) it covers. Pictures
// that check marks stand clear of each other compare these.

#include <juce_graphics/juce_graphics.h>

#include <vector>

struct CBarItem;
struct CTrkBar;

class CItemInk
{
public:
    // A pixel covered this much (of 255) is ink.
    static constexpr int INK_ALPHA = 40;

    // Ink is looked for within area (page pixels).
    explicit CItemInk (juce::Rectangle<int> area);

    // The page pixels the item covers, row by row, each row left to right;
    // the measure's items are linked first, as the page links them.
    std::vector<juce::Point<int>> Paint (CTrkBar& trkBar, CBarItem& item);

private:
    juce::Rectangle<int> m_area;
    juce::Image m_picture;
};
