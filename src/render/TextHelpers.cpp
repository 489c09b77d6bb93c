#include "render/TextHelpers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Writes a value in decimal.
juce::String IntToText (int value)
{
    return juce::String (value);
}

// Adds a value in decimal at the end of a text.
void AppendIntToText (juce::String& text, int value)
{
    text << value;
}

// Writes hundredths with two decimals; a negative value keeps one leading sign.
juce::String HundredthsToText (int value)
{
    const std::int64_t v = value;
    const std::int64_t magnitude = v < 0 ? -v : v;
    const auto cents = static_cast<int> (magnitude % 100);

    juce::String text;
    if (v < 0)
        text << "-";
    text << juce::String (static_cast<juce::int64> (magnitude / 100)) << "."
         << juce::String (cents / 10) << juce::String (cents % 10);
    return text;
}

// Reads an optional sign and the digits after it, saturating at the 32-bit range.
int ReadLeadingInt (const juce::String& text)
{
    auto p = text.getCharPointer();
    bool negative = false;

    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');

    std::int64_t value = 0;
    while (*p >= '0' && *p <= '9')
    {
        value = value * 10 + (p.getAndAdvance() - '0');
        if (value > 2147483648LL)
            value = 2147483648LL;
    }

    if (negative)
        return static_cast<int> (-value);
    return static_cast<int> (value > 2147483647LL ? 2147483647LL : value);
}

// Re-encodes Latin-1 bytes as UTF-8 and copies back what fits, never splitting a character.
int AnsiToUtf8 (char* text, int capacity)
{
    if (text == nullptr || capacity < 1)
        return 0;

    std::string converted;
    for (const char* p = text; *p != 0; ++p)
    {
        const auto b = static_cast<unsigned char> (*p);

        if (b < 0x80)
            converted += static_cast<char> (b);
        else if (b == 0xA0 || b == 0x96)
            converted += "\xC2\xA0";
        else
        {
            converted += static_cast<char> (0xC0 | (b >> 6));
            converted += static_cast<char> (0x80 | (b & 0x3F));
        }
    }

    // Keep whole characters only: cut before a lead byte when the terminator would not fit.
    auto length = converted.size();
    const auto room = static_cast<std::size_t> (capacity - 1);
    if (length > room)
    {
        length = room;
        while (length > 0 && (static_cast<unsigned char> (converted[length]) & 0xC0) == 0x80)
            --length;
    }

    std::memcpy (text, converted.data(), length);
    text[length] = 0;
    return static_cast<int> (length + 1);
}

// Copies the bytes into room for their UTF-8 form and converts them there.
juce::String Latin1ToString (const char* text, int count)
{
    const auto n = static_cast<std::size_t> (std::max (count, 0));
    std::vector<char> buffer (n * 3 + 1, 0);
    std::copy (text, text + n, buffer.begin());
    AnsiToUtf8 (buffer.data(), static_cast<int> (buffer.size()));
    return juce::String::fromUTF8 (buffer.data());
}

// Formats the current local date in one of the three forms.
juce::String GetDateText (int format)
{
    const auto now = juce::Time::getCurrentTime();

    if (format == 0)
        return now.toString (true, false);

    if (format == 1)
        return juce::String (now.getYear()) + "-" + juce::String (now.getMonth() + 1).paddedLeft ('0', 2)
             + "-" + juce::String (now.getDayOfMonth()).paddedLeft ('0', 2);

    return juce::String (now.getMonth() + 1) + "/" + juce::String (now.getDayOfMonth()) + "/"
         + juce::String (now.getYear());
}

// Formats the current local time of day.
juce::String GetTimeText()
{
    return juce::Time::getCurrentTime().toString (false, true);
}
