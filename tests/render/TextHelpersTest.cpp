#include "render/TextHelpers.h"

#include <gtest/gtest.h>

#include <cstring>

// Hundredths show two decimals; negative values carry one sign.
TEST (TextHelpers, NumbersAsText)
{
    EXPECT_EQ (HundredthsToText (9000), "90.00");
    EXPECT_EQ (HundredthsToText (12005), "120.05");
    EXPECT_EQ (HundredthsToText (12050), "120.50");
    EXPECT_EQ (HundredthsToText (5), "0.05");
    EXPECT_EQ (HundredthsToText (-150), "-1.50");
    EXPECT_EQ (IntToText (-42), "-42");

    juce::String text ("bar ");
    AppendIntToText (text, 17);
    EXPECT_EQ (text, "bar 17");

    EXPECT_EQ (ReadLeadingInt ("-12x"), -12);
    EXPECT_EQ (ReadLeadingInt ("+7"), 7);
    EXPECT_EQ (ReadLeadingInt ("x7"), 0);
    EXPECT_EQ (ReadLeadingInt ("123456789012345"), 2147483647);
}

// Latin-1 bytes become UTF-8; the no-break spaces (0xA0 and 0x96) become C2 A0.
TEST (TextHelpers, AnsiToUtf8ConvertsLatin1)
{
    char text[16] = "A\xE9";
    EXPECT_EQ (AnsiToUtf8 (text, sizeof (text)), 4);
    EXPECT_STREQ (text, "A\xC3\xA9");

    char spaces[16] = "\xA0x\x96";
    EXPECT_EQ (AnsiToUtf8 (spaces, sizeof (spaces)), 6);
    EXPECT_STREQ (spaces, "\xC2\xA0x\xC2\xA0");
}

// A result that does not fit is cut before a whole character and still terminated.
TEST (TextHelpers, AnsiToUtf8CutsAtACharacterBoundary)
{
    char text[8] = "ab\xE9\xE9";   // converts to 6 bytes + terminator
    EXPECT_EQ (AnsiToUtf8 (text, 4), 3);
    EXPECT_STREQ (text, "ab");       // not "ab" plus half of the first é

    char full[8] = "ab\xE9\xE9";
    EXPECT_EQ (AnsiToUtf8 (full, 7), 7);
    EXPECT_STREQ (full, "ab\xC3\xA9\xC3\xA9");

    char none[4] = "x";
    EXPECT_EQ (AnsiToUtf8 (none, 0), 0);
    EXPECT_STREQ (none, "x");
}

// The ISO form of the date is zero-padded; the US form is not.
TEST (TextHelpers, DateForms)
{
    const auto now = juce::Time::getCurrentTime();
    const auto iso = GetDateText (1);
    EXPECT_EQ (iso.length(), 10);
    EXPECT_TRUE (iso.startsWith (juce::String (now.getYear()) + "-"));

    const auto us = GetDateText (2);
    EXPECT_TRUE (us.endsWith ("/" + juce::String (now.getYear())));
    EXPECT_FALSE (us.startsWith ("0"));
    EXPECT_TRUE (GetTimeText().isNotEmpty());
}
