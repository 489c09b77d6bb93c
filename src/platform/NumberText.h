#pragma once

// Numbers as text for files, fields and labels, always with a decimal point.
// The C library's printf family writes the decimal separator of the locale
// in force, and a hosted plug-in or the framework's key lookup can switch
// the process to one with a decimal comma: "8,50" would then be read back as
// 8 by our own readers. These give the text printf gives under the "C"
// locale, whatever locale is in force.

#include <juce_core/juce_core.h>

namespace NumberText
{
    // The value with that many decimals, as "%.*f" under "C" (0 to 60).
    juce::String Fixed (double value, int decimals);

    // The value with up to that many significant digits and no trailing
    // zeros, as "%.*g" under "C" (1 to 17; "%g" is 6).
    juce::String General (double value, int significantDigits = 6);
}
