// The tag scanner of the device-definition files: how long tags, quotes and
// comments end, which attribute spellings count, entity decoding and the
// value conversions.

#include "devices/DeviceTagScanner.h"
#include "music/NoteNames.h"
#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace
{
    // The first tag of the text.
    TDeviceTag FirstTag (const std::string& text)
    {
        TScanCursor cursor { text.c_str() };
        TDeviceTag tag;
        EXPECT_TRUE (NextTag (cursor, tag));
        return tag;
    }

    // A 300-byte tag keeps 255 bytes, loses the attribute past them and
    // still ends at its real ">", so the next tag is read whole.
    TEST (DeviceTagScannerTest, LongTagIsCutButScannedToItsEnd)
    {
        const std::string text = "<Instrument name=\"" + std::string (240, 'x') + "\" title=\"far\"/><Next a=\"1\">";
        TScanCursor cursor { text.c_str() };
        TDeviceTag tag;
        ASSERT_TRUE (NextTag (cursor, tag));
        EXPECT_EQ (tag.length, 255);
        std::string value;
        EXPECT_FALSE (GetAttribute (tag, "title", value));
        ASSERT_TRUE (NextTag (cursor, tag));
        EXPECT_EQ (tag.View(), "<Next a=\"1\">");
        EXPECT_FALSE (NextTag (cursor, tag));
    }

    // The closing flag, a quoted ">" and bytes before the "<".
    TEST (DeviceTagScannerTest, ClosedFlagAndQuotedGreaterThan)
    {
        struct Case
        {
            const char* text;
            const char* tag;
            bool closed;
        };
        const Case cases[] {
            { "<A x=\"1\"/>", "<A x=\"1\"/>", true },
            { "<!-- note -->", "<!-- note -->", true },
            { "<A x=\"1\">", "<A x=\"1\">", false },
            { "  text <B v=\"a>b\">", "<B v=\"a>b\">", false },
        };
        for (const auto& c : cases)
        {
            const auto tag = FirstTag (c.text);
            EXPECT_EQ (tag.View(), c.tag) << c.text;
            EXPECT_EQ (tag.closed, c.closed) << c.text;
        }
    }

    // Only name="value" counts; the first occurrence wins wherever it is;
    // three entities are decoded and others kept.
    TEST (DeviceTagScannerTest, AttributeSpellingsAndEntities)
    {
        struct Case
        {
            const char* tag;
            const char* attr;
            bool present;
            const char* value;
        };
        const Case cases[] {
            { "<A name=\"Violin\">", "name", true, "Violin" },
            { "<A name = \"Violin\">", "name", false, "" },
            { "<A name='Violin'>", "name", false, "" },
            { "<A v=\"&amp;&quot;\">", "v", true, "&&quot;" },
            { "<A v=\"&lt;x&gt;\">", "v", true, "<x>" },
            { "<A subname=\"one\" name=\"two\">", "name", true, "one" },
            { "<A v=\"a>b\">", "v", true, "a>b" },
        };
        for (const auto& c : cases)
        {
            const auto tag = FirstTag (c.tag);
            std::string value;
            EXPECT_EQ (GetAttribute (tag, c.attr, value), c.present) << c.tag;
            EXPECT_EQ (value, c.value) << c.tag;
        }
    }

    // TagIs compares only the prefix's length, without case.
    TEST (DeviceTagScannerTest, TagPrefixesIgnoreCase)
    {
        const auto tag = FirstTag ("<instruments>");
        EXPECT_TRUE (TagIs (tag, "<Instrument"));
        EXPECT_TRUE (TagIs (tag, "<INSTRUMENTS"));
        EXPECT_FALSE (TagIs (tag, "<Instruments2"));
    }

    // Numbers, switches, portamento words and middle C.
    TEST (DeviceTagScannerTest, ValueConversions)
    {
        const auto tag = FirstTag ("<A n=\" -12x\" e=\"abc\" s1=\"YES\" s2=\"0\" s3=\"maybe\" portamento=\"1\" middleC=\"c5\" k=\"C4\">");
        int value = 99;
        EXPECT_TRUE (ReadNumberAttribute (tag, "n", value));
        EXPECT_EQ (value, -12);
        EXPECT_TRUE (ReadNumberAttribute (tag, "e", value));
        EXPECT_EQ (value, 0);
        value = 7;
        EXPECT_FALSE (ReadNumberAttribute (tag, "missing", value));
        EXPECT_EQ (value, 7);
        EXPECT_TRUE (ReadSwitchAttribute (tag, "s1", value));
        EXPECT_EQ (value, 1);
        EXPECT_TRUE (ReadSwitchAttribute (tag, "s2", value));
        EXPECT_EQ (value, 0);
        value = 5;
        EXPECT_FALSE (ReadSwitchAttribute (tag, "s3", value));
        EXPECT_EQ (value, 5);
        EXPECT_FALSE (ReadPortamentoAttribute (tag, value)); // "1" is no portamento word
        EXPECT_EQ (value, 5);
        int middleC = MIDDLE_C_IS_C4;
        EXPECT_TRUE (ReadMiddleCAttribute (tag, middleC));
        EXPECT_EQ (middleC, MIDDLE_C_IS_C5);
        EXPECT_TRUE (ReadNoteAttribute (tag, "k", MIDDLE_C_IS_C4, value));
        EXPECT_EQ (value, 60);
        EXPECT_TRUE (ReadNoteAttribute (tag, "k", MIDDLE_C_IS_C3, value));
        EXPECT_EQ (value, 72);

        for (const auto& [text, expected] : { std::pair { "C3", 0 }, { "C4", 1 }, { "C5", 2 } })
        {
            int convention = 9;
            ASSERT_TRUE (ReadMiddleCAttribute (FirstTag (std::string ("<D middleC=\"") + text + "\">"), convention));
            EXPECT_EQ (convention, expected) << text;
        }
    }

    // A comment with ">" inside is skipped to its "->"; one never closed
    // runs to the last byte.
    TEST (DeviceTagScannerTest, SkipCommentPassesInnerGreaterThan)
    {
        const std::string text = "<!-- a > b --><Real>";
        TScanCursor cursor { text.c_str() };
        TDeviceTag tag;
        ASSERT_TRUE (NextTag (cursor, tag));
        EXPECT_FALSE (tag.closed);
        SkipComment (cursor);
        ASSERT_TRUE (NextTag (cursor, tag));
        EXPECT_EQ (tag.View(), "<Real>");

        const std::string open = "<!-- never closed";
        TScanCursor openCursor { open.c_str() };
        SkipComment (openCursor);
        EXPECT_EQ (*openCursor.pos, 'd');
    }

    // Tag names and the values read case-blind match whatever the process's
    // locale: a Turkish one keeps "I" from lowering to "i".
    TEST (DeviceTagScannerTest, CaseBlindMatchesHoldUnderEveryLocale)
    {
        for (const char* name : { "C", ScopedLocale::DECIMAL_COMMA, ScopedLocale::DOTLESS_I })
        {
            const ScopedLocale locale (name);
            if (! locale.IsActive())
                continue; // not installed here; the others still run
            for (const auto& [a, b, equal] : { std::tuple<const char*, const char*, bool> { "MIDI", "midi", true },
                                               { "Legato", "LEGATO", true },
                                               { "IN", "in", true },
                                               { "I", "J", false },
                                               { "Midi", "Mid", false } })
                EXPECT_EQ (EqualsIgnoringCase (a, b), equal) << name << ' ' << a << ' ' << b;

            EXPECT_TRUE (TagIs (FirstTag ("<INSTRUMENT name=\"Violin\">"), "<instrument")) << name;
        }
    }

    // A file's text: UTF-8 kept (its byte-order mark dropped), anything
    // else read as Latin-1; the well-formed prefix stops at overlong forms,
    // surrogates, code points past U+10FFFF and cut sequences.
    TEST (DeviceTagScannerTest, DefinitionTextIsUtf8)
    {
        EXPECT_EQ (DecodeDefinitionText ("Fl\xC3\xB6te \xE2\x82\xAC \xF0\x9D\x84\x9E"), "Fl\xC3\xB6te \xE2\x82\xAC \xF0\x9D\x84\x9E");
        EXPECT_EQ (DecodeDefinitionText ("\xEF\xBB\xBF<A>"), "<A>");
        EXPECT_EQ (DecodeDefinitionText ("Fl\xF6te \xC3"), "Fl\xC3\xB6te \xC3\x83");

        for (const auto& [bytes, valid] : { std::pair<std::string_view, std::size_t> { "ab", 2 },
                                            { "a\xC0\xAF", 1 },         // overlong "/"
                                            { "a\xE0\x80\xAF", 1 },     // overlong, three bytes
                                            { "a\xED\xA0\x80", 1 },     // a surrogate
                                            { "a\xF4\x90\x80\x80", 1 }, // past U+10FFFF
                                            { "a\xE2\x82", 1 },         // cut at the end
                                            { "a\xE2\x82z", 1 },        // cut inside
                                            { "a\x80", 1 },
                                            { "a\xF8\x88\x80\x80\x80", 1 },
                                            { "\xC3\xA9\xF4\x8F\xBF\xBF", 6 } })
            EXPECT_EQ (ValidUtf8Length (bytes), valid) << bytes;

        EXPECT_EQ (DefinitionString ("a\xE2\x82"), juce::String ("a") + juce::String::charToString (0xFFFD) + juce::String::charToString (0xFFFD));
        EXPECT_EQ (DefinitionString ("\xC3\xA9"), juce::String::charToString (0xE9));
    }
}
