#pragma once

#include <cstdint>

// The note-spacing table of a score: for each of eight duration classes
// (0 the shortest) four columns of widths in score units (normal, first
// variant, second variant, a fourth column), then the grace-note spacing.
struct TNoteSpacing
{
    static constexpr int NUM_CLASSES = 8;
    static constexpr int NUM_COLUMNS = 4;

    std::int16_t m_widths[NUM_CLASSES][NUM_COLUMNS] = {};
    std::int16_t m_grace = 0;
};
