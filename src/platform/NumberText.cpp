// Numbers as text with a decimal point under any locale.

#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>

namespace
{
    // Room for the longest fixed text: 309 digits before the point, the
    // sign, the point and the most decimals allowed.
    constexpr int MOST_DECIMALS = 60;
    constexpr std::size_t TEXT_ROOM = 400;

    // The text std::to_chars writes in that form and precision.
    juce::String Write (double value, std::chars_format form, int precision)
    {
        char text[TEXT_ROOM];
        const auto result = std::to_chars (text, text + sizeof (text), value, form, precision);
        if (result.ec != std::errc())
            return {};
        return juce::String (text, static_cast<std::size_t> (result.ptr - text));
    }
}

// The value with that many decimals, as "%.*f" under "C".
juce::String NumberText::Fixed (double value, int decimals)
{
    return Write (value, std::chars_format::fixed, std::clamp (decimals, 0, MOST_DECIMALS));
}

// The value with up to that many significant digits, as "%.*g" under "C".
juce::String NumberText::General (double value, int significantDigits)
{
    return Write (value, std::chars_format::general, std::clamp (significantDigits, 1, 17));
}
