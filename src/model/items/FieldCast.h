#pragma once

// A value worked out from what a file or a setting says (scaled, shifted,
// converted for the view) put into the integer field that keeps it: kept to
// the field's range first, so that a value out of range gives the nearest
// end instead of a cast the language leaves undefined (a floating value) or
// a wrapped number (a narrower integer). Not a number gives 0. Fractions are
// cut towards zero, as the plain cast cuts them.

#include <algorithm>
#include <cmath>
#include <limits>

template <typename TField>
TField ClampToField (double value)
{
    if (std::isnan (value))
        return TField {};
    constexpr double lowest = static_cast<double> (std::numeric_limits<TField>::lowest());
    constexpr double highest = static_cast<double> (std::numeric_limits<TField>::max());
    return static_cast<TField> (std::clamp (value, lowest, highest));
}
