#include "files/XmlListAttributes.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // Reads an int list of count values from an attribute text.
    std::vector<std::int32_t> ReadInts (const char* text, int count)
    {
        juce::XmlElement element ("E");
        element.setAttribute ("list", text);
        std::vector<std::int32_t> values (static_cast<std::size_t> (count), 77);
        GetIntListAttribute (element, "list", values.data(), count);
        return values;
    }
}

// Reading fills the requested count, empty fields and missing tails reading as 0.
TEST (XmlListAttributes, IntListsReadLeadingNumbers)
{
    using V = std::vector<std::int32_t>;
    EXPECT_EQ (ReadInts ("3,4", 5), (V { 3, 4, 0, 0, 0 }));
    EXPECT_EQ (ReadInts ("1,2,3,4,5,6", 4), (V { 1, 2, 3, 4 }));
    EXPECT_EQ (ReadInts ("7,,9", 3), (V { 7, 0, 9 }));
    EXPECT_EQ (ReadInts ("0,-1,255,0", 4), (V { 0, -1, 255, 0 }));
    EXPECT_EQ (ReadInts ("12abc,x5,-", 3), (V { 12, 0, 0 }));
    EXPECT_EQ (ReadInts ("", 2), (V { 0, 0 }));
    EXPECT_EQ (ReadInts ("99999999999,-99999999999", 2), (V { 2147483647, -2147483647 - 1 }));
}

// Shorts and bytes are cut to their width on reading and keep their sign on writing.
TEST (XmlListAttributes, ShortAndByteListsRoundTrip)
{
    juce::XmlElement element ("E");

    const std::int16_t shorts[3] = { -3, 32767, 0 };
    SetShortListAttribute (element, "s", shorts, 3);
    EXPECT_EQ (element.getStringAttribute ("s"), "-3,32767,0");

    const std::uint8_t bytes[2] = { 200, 7 };
    SetByteListAttribute (element, "b", bytes, 2);
    EXPECT_EQ (element.getStringAttribute ("b"), "200,7");

    std::int16_t s[3] {};
    GetShortListAttribute (element, "s", s, 3);
    EXPECT_EQ (s[0], -3);
    EXPECT_EQ (s[1], 32767);

    std::uint8_t b[2] {};
    GetByteListAttribute (element, "b", b, 2);
    EXPECT_EQ (b[0], 200);
    EXPECT_EQ (b[1], 7);

    element.setAttribute ("wide", "70000,300");
    GetShortListAttribute (element, "wide", s, 1);
    EXPECT_EQ (s[0], 4464);   // 70000 cut to 16 bits
    GetByteListAttribute (element, "wide", b, 2);
    EXPECT_EQ (b[0], 112);    // 70000 cut to 8 bits
    EXPECT_EQ (b[1], 44);     // 300 cut to 8 bits
}

// A count of 0 writes nothing; a later write replaces the attribute.
TEST (XmlListAttributes, WritingSetsOnlyNonEmptyLists)
{
    juce::XmlElement element ("E");
    const std::int32_t ints[2] = { 5, 6 };

    SetIntListAttribute (element, "l", ints, 0);
    EXPECT_FALSE (element.hasAttribute ("l"));

    SetIntListAttribute (element, "l", ints, 2);
    SetIntListAttribute (element, "l", ints, 1);
    EXPECT_EQ (element.getStringAttribute ("l"), "5");
}

// Only "values" falls back to the older "Values".
TEST (XmlListAttributes, ValuesFallsBackToCapitalisedName)
{
    juce::XmlElement element ("E");
    element.setAttribute ("Values", "4,5");
    element.setAttribute ("Other", "8");

    std::int32_t v[2] {};
    GetIntListAttribute (element, "values", v, 2);
    EXPECT_EQ (v[0], 4);
    EXPECT_EQ (v[1], 5);

    GetIntListAttribute (element, "other", v, 2);
    EXPECT_EQ (v[0], 0);

    std::int16_t s[2] {};
    GetShortListAttribute (element, "values", s, 2);
    EXPECT_EQ (s[0], 0);
}

// Flag lists always hold eight values; a field is true when its number is not 0.
TEST (XmlListAttributes, FlagListsHoldEight)
{
    juce::XmlElement element ("E");
    element.setAttribute ("f", "1,0,1");

    bool flags[8];
    std::fill (std::begin (flags), std::end (flags), true);
    GetBoolListAttribute (element, "f", flags);
    const bool expected[8] = { true, false, true, false, false, false, false, false };
    EXPECT_TRUE (std::equal (std::begin (flags), std::end (flags), std::begin (expected)));

    element.setAttribute ("g", "2,-1,0,x,1,1,1,1,1");
    GetBoolListAttribute (element, "g", flags);
    EXPECT_TRUE (flags[0]);
    EXPECT_TRUE (flags[1]);
    EXPECT_FALSE (flags[3]);

    SetBoolListAttribute (element, "out", expected);
    EXPECT_EQ (element.getStringAttribute ("out"), "1,0,1,0,0,0,0,0");
}
