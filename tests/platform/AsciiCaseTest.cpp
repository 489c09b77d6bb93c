// Case mapping of names by ASCII letters only, under any locale.

#include "platform/AsciiCase.h"
#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

// Only A to Z change, under the "C" locale and under a Turkish one (where
// the framework's own mapping lowers "I" to a dotless i and raises "i" to a
// dotted capital); other letters are kept as written.
TEST (AsciiCaseTest, OnlyAsciiLettersChangeUnderEveryLocale)
{
    const juce::String dottedCapitalI = juce::String::charToString (0x130);
    const juce::String eAcute = juce::String::charToString (0xC9);
    struct TCase { juce::String a, b, lowerA; bool equal; };
    const TCase cases[] = {
        { "MUSICXML", "musicxml", "musicxml", true },
        { ".STVX", ".stvx", ".stvx", true },
        { "Title", "TITLE", "title", true },
        { "", "", "", true },
        { "Mid", "Midi", "mid", false },
        { "I", dottedCapitalI, "i", false },
        { eAcute + "T", juce::String::charToString (0xE9) + "t", eAcute + "t", false },
    };
    for (const char* name : { "C", ScopedLocale::DOTLESS_I })
    {
        const ScopedLocale locale (name);
        if (! locale.IsActive())
            continue; // not installed here; the "C" pass still runs
        for (const auto& c : cases)
        {
            EXPECT_EQ (AsciiCase::Lower (c.a), c.lowerA) << name << ' ' << c.a;
            EXPECT_EQ (AsciiCase::Equal (c.a, c.b), c.equal) << name << ' ' << c.a << ' ' << c.b;
            EXPECT_EQ (AsciiCase::Equal (c.b, c.a), c.equal) << name << ' ' << c.b << ' ' << c.a;
        }
    }
}
