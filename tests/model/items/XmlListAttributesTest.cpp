#include "model/items/XmlListAttributes.h"

#include <gtest/gtest.h>

#include <array>

// List texts read into arrays of each width: missing fields are 0, surplus
// fields are ignored, empty fields read 0 and values are cut to the width.
TEST (XmlListAttributes, ReadLists)
{
    juce::XmlElement e ("E");
    e.setAttribute ("a", "3,4");
    e.setAttribute ("b", "1,2,3,4,5,6");
    e.setAttribute ("c", "7,,9");
    e.setAttribute ("d", "70000,-3,x5,12abc");
    e.setAttribute ("flags", "1,0,1");
    e.setAttribute ("Values", "5,6");
    e.setAttribute ("spaced", juce::String::fromUTF8 (" 8,\t-9 ,\xc3\xa9" "5, 10,  "));

    std::array<std::int32_t, 5> ints {};
    ints.fill (99);
    GetIntListAttribute (e, "a", ints.data(), 5);
    EXPECT_EQ (ints, (std::array<std::int32_t, 5> { 3, 4, 0, 0, 0 }));

    GetIntListAttribute (e, "b", ints.data(), 4);
    EXPECT_EQ (ints, (std::array<std::int32_t, 5> { 1, 2, 3, 4, 0 }));

    GetIntListAttribute (e, "c", ints.data(), 3);
    EXPECT_EQ (ints[0], 7);
    EXPECT_EQ (ints[1], 0);
    EXPECT_EQ (ints[2], 9);

    // Each field is read by itself: white space before a number, text after
    // it and a field that starts with a letter.
    ints.fill (99);
    GetIntListAttribute (e, "spaced", ints.data(), 5);
    EXPECT_EQ (ints, (std::array<std::int32_t, 5> { 8, -9, 0, 10, 0 }));

    std::array<std::int16_t, 4> shorts {};
    GetShortListAttribute (e, "d", shorts.data(), 4);
    EXPECT_EQ (shorts, (std::array<std::int16_t, 4> { static_cast<std::int16_t> (70000), -3, 0, 12 }));

    std::array<std::uint8_t, 3> bytes {};
    GetByteListAttribute (e, "missing", bytes.data(), 3);
    EXPECT_EQ (bytes, (std::array<std::uint8_t, 3> { 0, 0, 0 }));

    bool flags[8];
    GetBoolListAttribute (e, "flags", flags);
    const bool expectedFlags[8] = { true, false, true, false, false, false, false, false };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (flags[i], expectedFlags[i]) << i;

    // Only an int list asked for "values" falls back to "Values".
    GetIntListAttribute (e, "values", ints.data(), 2);
    EXPECT_EQ (ints[0], 5);
    EXPECT_EQ (ints[1], 6);
    GetIntListAttribute (e, "other", ints.data(), 2);
    EXPECT_EQ (ints[0], 0);
}

// Lists are written as plain decimal numbers; bytes unsigned, no empty attributes.
TEST (XmlListAttributes, WriteLists)
{
    juce::XmlElement e ("E");
    const std::int32_t ints[] = { 0, -1, 255, 0 };
    const std::int16_t shorts[] = { -3, 4 };
    const std::uint8_t bytes[] = { 200, 0, 255 };
    const bool flags[8] = { true, false, false, false, false, false, false, true };

    SetIntListAttribute (e, "i", ints, 4);
    SetShortListAttribute (e, "s", shorts, 2);
    SetByteListAttribute (e, "b", bytes, 3);
    SetBoolListAttribute (e, "f", flags);
    SetIntListAttribute (e, "none", ints, 0);

    EXPECT_EQ (e.getStringAttribute ("i"), "0,-1,255,0");
    EXPECT_EQ (e.getStringAttribute ("s"), "-3,4");
    EXPECT_EQ (e.getStringAttribute ("b"), "200,0,255");
    EXPECT_EQ (e.getStringAttribute ("f"), "1,0,0,0,0,0,0,1");
    EXPECT_FALSE (e.hasAttribute ("none"));

    std::uint8_t back[3] = {};
    GetByteListAttribute (e, "b", back, 3);
    EXPECT_EQ (back[0], 200);
    EXPECT_EQ (back[2], 255);
}
