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

// A file's extension and a typed shortcut letter match in any case of A to
// Z under a Turkish locale too, where the framework's own comparison takes
// "SONG.MID" for something other than a MIDI file and raises a typed "i" to
// a dotted capital that no shortcut letter is.
TEST (AsciiCaseTest, ExtensionsAndLettersUnderEveryLocale)
{
    struct TCase { const char* path; const char* extensions; bool has; };
    const TCase cases[] = {
        { "/tmp/SONG.MID", "mid", true },
        { "/tmp/song.mid", "MID", true },
        { "/tmp/a.Stvx", "mid;stvx", true },
        { "/tmp/a.STVX", ".mid; .stvx", true },
        { "/tmp/page.JPG", "png;jpg;jpeg", true },
        { "/tmp/song.midi", "mid", false },
        { "/tmp/mid", "mid", false },
        { "/tmp/a.xml", "mid;stvx", false },
        { "/tmp/a.", "mid;", false },
    };
    for (const char* name : { "C", ScopedLocale::DOTLESS_I })
    {
        const ScopedLocale locale (name);
        if (! locale.IsActive())
            continue; // not installed here; the "C" pass still runs
        for (const auto& c : cases)
            EXPECT_EQ (AsciiCase::HasExtension (juce::File (c.path), c.extensions), c.has) << name << ' ' << c.path << ' ' << c.extensions;
        EXPECT_EQ (AsciiCase::UpperLetter ('i'), static_cast<juce::juce_wchar> ('I')) << name;
        EXPECT_EQ (AsciiCase::LowerLetter ('I'), static_cast<juce::juce_wchar> ('i')) << name;
        EXPECT_EQ (AsciiCase::UpperLetter (0xE9), static_cast<juce::juce_wchar> (0xE9)) << name;
        EXPECT_EQ (AsciiCase::UpperLetter ('7'), static_cast<juce::juce_wchar> ('7')) << name;
    }
}
