#pragma once

#include <juce_core/juce_core.h>

// The page lengths of the parts panel's "Page" tab: stored in 1/1200 inch,
// shown with two decimals in inches or centimetres, and read back from
// typed text. Paper sides stay within 1 to 100 inches, and margins always
// leave a content area of at least half an inch between them, so that a
// typed value can neither overflow the stored integer nor leave a page
// without room for music.
namespace PageLengths
{
    constexpr int UNITS_PER_INCH = 1200;
    constexpr int MIN_PAPER = 1 * UNITS_PER_INCH;
    constexpr int MAX_PAPER = 100 * UNITS_PER_INCH;
    constexpr int MIN_CONTENT = UNITS_PER_INCH / 2;

    // "%.2f" of the length in inches, or in centimetres (inches x 2.54).
    juce::String Format (int units, bool centimetres);

    // A typed length in units: the number (divided by 2.54 in centimetres)
    // times 1200, truncated; negative or not a number gives 0, and a number
    // too large for a page gives MAX_PAPER.
    int Parse (const juce::String& text, bool centimetres);

    // A paper side kept within 1 to 100 inches.
    int ClampPaper (int units);

    // A margin kept at 0 or more and small enough that the paper side keeps
    // MIN_CONTENT between it and the opposite margin (itself clamped first).
    int ClampMargin (int margin, int opposite, int paperSide);
}
