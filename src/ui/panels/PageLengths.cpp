#include "ui/panels/PageLengths.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>

// See the header.
juce::String PageLengths::Format (int units, bool centimetres)
{
    double value = static_cast<double> (units) / UNITS_PER_INCH;
    if (centimetres)
        value *= 2.54;
    return NumberText::Fixed (value, 2);
}

// The product is bounded in floating point before it becomes an integer.
int PageLengths::Parse (const juce::String& text, bool centimetres)
{
    double value = text.trim().getDoubleValue();
    if (centimetres)
        value /= 2.54;
    value *= UNITS_PER_INCH;
    if (! std::isfinite (value) || value <= 0.0)
        return value > 0.0 ? MAX_PAPER : 0;
    return static_cast<int> (std::min (value, static_cast<double> (MAX_PAPER)));
}

// See the header.
int PageLengths::ClampPaper (int units)
{
    return std::clamp (units, MIN_PAPER, MAX_PAPER);
}

// See the header.
int PageLengths::ClampMargin (int margin, int opposite, int paperSide)
{
    const int room = std::max (0, ClampPaper (paperSide) - MIN_CONTENT);
    const int other = std::clamp (opposite, 0, room);
    return std::clamp (margin, 0, room - other);
}
