#pragma once

#include "ui/controls/CPane.h"

#include <cstdint>

// The play line of a lane (and of the track view's track data): a child
// one pixel wide, as high as its owner, filled in its colour.
class CPlayLine : public CPane
{
public:
    CPlayLine();

    // --- Component ---
    void paint (juce::Graphics& g) override;

    // ARGB, red to start with.
    std::uint32_t m_colour = 0xffff0000;
};
