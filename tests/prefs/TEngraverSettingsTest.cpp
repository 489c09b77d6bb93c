#include "prefs/TEngraverSettings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // A record whose every word, reserved ones included, holds its own index.
    TEngraverSettings NumberedRecord (int base)
    {
        TEngraverSettings s;
        auto* words = reinterpret_cast<std::int16_t*> (&s);
        for (int i = 0; i < TEngraverSettings::NUM_WORDS; ++i)
            words[i] = static_cast<std::int16_t> (base + i);
        s.tupletAvoidStaff = 0;
        return s;
    }

    // The reserved words and the spare byte of one record copied into another.
    void CopyReservedWords (const TEngraverSettings& from, TEngraverSettings& to)
    {
        std::memcpy (to.reserved7, from.reserved7, sizeof (to.reserved7));
        std::memcpy (to.reserved15, from.reserved15, sizeof (to.reserved15));
        std::memcpy (to.reserved28, from.reserved28, sizeof (to.reserved28));
        to.tupletSpare = from.tupletSpare;
    }

    // Whether two records are equal byte for byte.
    bool SameBytes (const TEngraverSettings& a, const TEngraverSettings& b)
    {
        return std::memcmp (&a, &b, sizeof (TEngraverSettings)) == 0;
    }
}

// The factory column, reserved words untouched by SetEngraverDefaults.
TEST (TEngraverSettings, DefaultsLeaveReservedWords)
{
    const TEngraverSettings factory;
    EXPECT_EQ (factory.barsPerLine, 4);
    EXPECT_EQ (factory.staffIndent, 1800);
    EXPECT_EQ (factory.slurStemYOffset, -50);
    EXPECT_EQ (factory.tupletAvoidStaff, 1);
    EXPECT_EQ (factory.cueTextPct, 75);

    TEngraverSettings s = NumberedRecord (1000);
    SetEngraverDefaults (s);
    EXPECT_EQ (s.reserved7[0], 1006);
    EXPECT_EQ (s.reserved15[1], 1015);
    EXPECT_EQ (s.reserved28[4], 1031);
    CopyReservedWords (factory, s);
    EXPECT_TRUE (SameBytes (s, factory));
}

// 46 attributes in the writer's order; a read into another record restores
// every field and leaves that record's reserved words alone.
TEST (TEngraverSettings, XmlRoundTrip)
{
    const TEngraverSettings source = NumberedRecord (100);
    juce::XmlElement e ("Engraver");
    WriteEngraverSettings (source, e);
    ASSERT_EQ (e.getNumAttributes(), 46);
    EXPECT_EQ (e.getAttributeName (0), "barsPerLine");
    EXPECT_EQ (e.getAttributeName (28), "cueNotePct");
    EXPECT_EQ (e.getAttributeName (42), "tupletAvoidStaff");
    EXPECT_EQ (e.getAttributeName (45), "hyphenSpaces");

    TEngraverSettings target = NumberedRecord (-2000);
    ReadEngraverSettings (target, e);
    EXPECT_EQ (target.reserved7[0], -1994);
    EXPECT_EQ (target.reserved28[0], -1973);
    CopyReservedWords (source, target);
    EXPECT_TRUE (SameBytes (target, source));
}

// Values are leading integers cut to 16 bits; the avoid-staff word is a flag;
// names are exact and missing attributes keep their fields.
TEST (TEngraverSettings, ReadsValues)
{
    struct TCase
    {
        const char* name;
        const char* text;
        int expected;
    };
    const TCase cases[] = {
        { "staffSpace", "abc", 0 },
        { "staffSpace", "70000", 4464 },
        { "slurStemYOffset", " -50x", -50 },
        { "tupletAvoidStaff", "yes", 1 },
        { "tupletAvoidStaff", "true", 1 },
        { "tupletAvoidStaff", "no", 0 },
        { "tupletAvoidStaff", "0", 0 },
    };
    for (const TCase& c : cases)
    {
        TEngraverSettings s;
        juce::XmlElement e ("Engraver");
        e.setAttribute (c.name, c.text);
        ReadEngraverSettings (s, e);
        const int value = juce::String (c.name) == "tupletAvoidStaff" ? s.tupletAvoidStaff
                        : juce::String (c.name) == "staffSpace"      ? s.staffSpace
                                                                      : s.slurStemYOffset;
        EXPECT_EQ (value, c.expected) << c.name << "=" << c.text;
    }

    TEngraverSettings s = NumberedRecord (7);
    const TEngraverSettings before = s;
    juce::XmlElement e ("Engraver");
    e.setAttribute ("StaffSpace", 1);
    ReadEngraverSettings (s, e);
    EXPECT_TRUE (SameBytes (s, before));
}
