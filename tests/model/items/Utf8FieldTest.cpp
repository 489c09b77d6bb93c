#include "model/items/Utf8Field.h"

#include <gtest/gtest.h>

#include <cstring>

// Names are stored in 64-byte fields as at most 63 bytes, cut only on a
// character boundary: a character that does not fit whole is dropped.
TEST (Utf8FieldTest, StoreCutsOnCharacterBoundaries)
{
    const juce::String eAcute = juce::String::fromUTF8 ("\xc3\xa9");        // 2 bytes
    const juce::String clef = juce::String::fromUTF8 ("\xf0\x9d\x84\x9e");  // 4 bytes
    struct { juce::String text; int stored; } cases[] = {
        { juce::String::repeatedString ("a", 70), 63 },
        { juce::String::repeatedString ("a", 63), 63 },
        { juce::String::repeatedString ("a", 62) + eAcute, 62 },      // bytes 63 and 64: one character
        { juce::String::repeatedString ("a", 61) + eAcute, 63 },      // fits exactly
        { juce::String::repeatedString ("a", 61) + clef, 61 },
        { juce::String::repeatedString ("a", 59) + clef + "b", 63 },
        { "", 0 },
    };
    for (const auto& c : cases)
    {
        char field[64];
        std::memset (field, 'x', sizeof (field));
        StoreUtf8Field (field, 64, c.text);
        EXPECT_EQ (static_cast<int> (std::strlen (field)), c.stored) << c.text;
        for (int i = c.stored; i < 64; ++i)
            ASSERT_EQ (field[i], 0) << "the rest of the field is cleared";
        EXPECT_TRUE (c.text.startsWith (ReadUtf8Field (field, 64)));
        EXPECT_EQ (ReadUtf8Field (field, 64).getNumBytesAsUTF8(), static_cast<std::size_t> (c.stored));
    }
}

// A field without a terminator (from a damaged file) ends with the field,
// and a character cut by its end is dropped.
TEST (Utf8FieldTest, ReadStopsAtTheFieldEnd)
{
    char field[4] = { 'a', 'b', '\xc3', '\xa9' };
    EXPECT_EQ (ReadUtf8Field (field, 4), juce::String::fromUTF8 ("ab\xc3\xa9"));
    char cut[4] = { 'a', 'b', 'c', '\xc3' };
    EXPECT_EQ (ReadUtf8Field (cut, 4), "abc");
    char cutLong[4] = { 'a', '\xf0', '\x9d', '\x84' };
    EXPECT_EQ (ReadUtf8Field (cutLong, 4), "a");
}
