// Case mapping of names by ASCII letters only, under any locale.

#include "platform/AsciiCase.h"

#include "platform/ShellWaits.h"
#include "render/InstrumentList.h"
#include "render/UiNameTables.h"
#include "support/ScopedLocale.h"
#include "ui/controls/CButton.h"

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

// Searches by A to Z in any case find the same places under a Turkish
// locale, where the framework's own searches miss "I" against "i".
TEST (AsciiCaseTest, SearchesUnderEveryLocale)
{
    struct TCase { juce::String text, part; int from, index; bool contains, startsWith; };
    const TCase cases[] = {
        { "Pizzicato Strings", "PIZZ", 0, 0, true, true },
        { "Violin Pizz.", "pizz", 0, 7, true, false },
        { "MIDI In", "midi in", 0, 0, true, true },
        { "[#] and [B]", "[b]", 0, 8, true, false },
        { "[b][B]", "[b]", 1, 3, true, true },
        { "Strings", "", 2, 2, true, true },
        { "Strings", "x", 0, -1, false, false },
        { "Str", "Strings", 0, -1, false, false },
        { "Strings", "s", 8, -1, true, true },
    };
    const juce::StringArray names { "Bravura", "Corvane Raziro Text", "MIDI" };
    for (const char* name : { "C", ScopedLocale::DOTLESS_I })
    {
        const ScopedLocale locale (name);
        if (! locale.IsActive())
            continue;
        for (const auto& c : cases)
        {
            EXPECT_EQ (AsciiCase::IndexOf (c.text, c.part, c.from), c.index) << name << ' ' << c.text << ' ' << c.part;
            EXPECT_EQ (AsciiCase::Contains (c.text, c.part), c.contains) << name << ' ' << c.text << ' ' << c.part;
            EXPECT_EQ (AsciiCase::StartsWith (c.text, c.part), c.startsWith) << name << ' ' << c.text << ' ' << c.part;
        }
        EXPECT_EQ (AsciiCase::Upper ("fis-moll i"), "FIS-MOLL I") << name;
        EXPECT_EQ (AsciiCase::IndexIn (names, "CORVANE RAZIRO TEXT"), 1) << name;
        EXPECT_EQ (AsciiCase::IndexIn (names, "midi"), 2) << name;
        EXPECT_EQ (AsciiCase::IndexIn (names, "Bravur"), -1) << name;
    }
}

// The program's names from its tables and from files are found in any case
// of A to Z under a Turkish locale too: an extraction word typed in
// capitals, a device name, a music font name, a sound id's hash.
TEST (AsciiCaseTest, ProgramNamesUnderEveryLocale)
{
    const TSoundComponents pizzicato = HashSoundId ("strings.pizzicato.violin");
    for (const char* name : { "C", ScopedLocale::DOTLESS_I })
    {
        const ScopedLocale locale (name);
        if (! locale.IsActive())
            continue;
        EXPECT_TRUE (IsExtractionWord ("TUTTI")) << name;
        EXPECT_TRUE (IsExtractionWord ("Divisi")) << name;
        EXPECT_FALSE (IsExtractionWord ("tutt")) << name;
        EXPECT_TRUE (NameEqualsNoCase ("Impact LX61", "IMPACT lx61")) << name;
        EXPECT_TRUE (IsMusicFontName ("INKPEN2")) << name;
        EXPECT_TRUE (IsMusicFontName ("helsinki")) << name;
        EXPECT_EQ (HashSoundId ("Strings.Pizzicato.VIOLIN"), pizzicato) << name;
        EXPECT_EQ (CButton::BlankTokens ("F[#]m I [B]"), "F m I  ") << name;
    }
}
