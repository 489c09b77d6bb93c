// Text records composed from styled text: the one-font and the run-and-line
// forms, their lengths and measures, the fonts of the runs, the conversion
// of a framework font back to a font record, and the limit that keeps a
// record within its 16-bit length and its readable tables.

#include "items/CText.h"
#include "model/items/ItemTypes.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "items/TextComposition.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    using TextComposition::TContent;
    using TextComposition::TRun;

    TFontInfo CompositionFont (int size, int style)
    {
        TFontInfo font = gTextFont;
        font.m_size = static_cast<std::int16_t> (size);
        font.m_style = static_cast<std::uint8_t> (style);
        return font;
    }

    bool SameFont (const TFontInfo& a, const TFontInfo& b)
    {
        return a.m_id == b.m_id && a.m_size == b.m_size && a.m_style == b.m_style;
    }

    // A fresh text record's fixed part, line spacing 100.
    std::vector<std::uint8_t> FreshRecord()
    {
        std::vector<std::uint8_t> buffer (CText::RECORD_LENGTH, 0);
        auto& text = *reinterpret_cast<CText*> (buffer.data());
        text.m_type = TEXT_OBJ;
        text.m_length = CText::RECORD_LENGTH;
        text.m_lineSpacing = 100;
        return buffer;
    }

    const CText& Record (const std::vector<std::uint8_t>& buffer)
    {
        return *reinterpret_cast<const CText*> (buffer.data());
    }

    TTextBreak BreakOf (const CText& text, int index)
    {
        TTextBreak entry {};
        std::memcpy (&entry, text.GetBreak (index), sizeof entry);
        return entry;
    }

    class TextCompositionTest : public ::testing::Test
    {
    protected:
        CFontTestSetup m_fonts;
    };
}

// The record's form, length, counts and text for each shape of content.
TEST_F (TextCompositionTest, ComposedRecordsTakeTheFormOfTheirContent)
{
    const TFontInfo regular = CompositionFont (12, 0);
    const TFontInfo bold = CompositionFont (12, 1);
    struct TCase
    {
        const char* name;
        juce::String text;
        std::vector<TRun> runs;
        bool single;
        int length;
        int styles;
        int lines;
    };
    const TCase cases[] = {
        { "empty text", "", {}, true, 80 + 2 + 6, 0, 0 },
        { "one line, one font", "Hello", { { 0, regular } }, true, 80 + 6 + 6, 0, 0 },
        { "a line feed", "Hello\nWorld", { { 0, regular } }, false, 80 + 12 + 4 + 8 + 16, 1, 2 },
        { "a carriage return", "Hello\rWorld", { { 0, regular } }, false, 80 + 12 + 4 + 8 + 16, 1, 2 },
        { "a second font", "Hello World", { { 0, regular }, { 6, bold } }, false, 80 + 12 + 4 + 16 + 8, 2, 1 },
        { "two fonts on two lines", "ab\ncd\nef", { { 0, regular }, { 3, bold } }, false, 80 + 10 + 4 + 16 + 24, 2, 3 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<std::uint8_t> buffer = FreshRecord();
        ASSERT_TRUE (TextComposition::Compose (buffer, { c.text, c.runs, regular }, 0));
        const CText& text = Record (buffer);
        EXPECT_EQ (text.m_length, c.length);
        EXPECT_EQ (static_cast<int> (buffer.size()), c.length);
        EXPECT_EQ (text.m_dataLength % 2, 0);
        EXPECT_EQ (text.GetText(), c.text);
        EXPECT_EQ (text.m_noStyles != 0, c.single);
        EXPECT_EQ (text.GetNumStyles(), c.styles);
        EXPECT_EQ (text.GetNumBreaks(), c.lines);
        if (c.single)
        {
            ASSERT_NE (text.GetSingleFont(), nullptr);
            EXPECT_TRUE (SameFont (*text.GetSingleFont(), regular));
            EXPECT_EQ (text.m_boxHeight, 12 * 16 - 1);
            EXPECT_GT (text.m_baseLine, 0);
        }
        for (int i = 0; i < c.styles; ++i)
        {
            EXPECT_EQ (text.GetStyle (i)->startPosition, c.runs[static_cast<std::size_t> (i)].start);
            EXPECT_TRUE (SameFont (text.GetStyle (i)->font, c.runs[static_cast<std::size_t> (i)].font));
        }
    }
}

// Each line starts behind its break; the box is as high as every line but
// the last, plus the last one's ascent, and as wide as the widest line.
TEST_F (TextCompositionTest, LinesAreMeasuredAndStackedIntoTheBox)
{
    std::vector<std::uint8_t> buffer = FreshRecord();
    const TFontInfo font = CompositionFont (14, 0);
    ASSERT_TRUE (TextComposition::Compose (buffer, { "Wide line\nab", { { 0, font } }, font }, 0));
    const CText& text = Record (buffer);
    ASSERT_EQ (text.GetNumBreaks(), 2);
    const TTextBreak first = BreakOf (text, 0);
    const TTextBreak second = BreakOf (text, 1);
    EXPECT_EQ (first.position, 0);
    EXPECT_EQ (second.position, 10);
    EXPECT_GT (first.width, second.width);
    EXPECT_GT (first.ascent, 0);
    EXPECT_GT (first.height, first.ascent);
    EXPECT_EQ (first.height, second.height);
    EXPECT_EQ (text.m_boxHeight, first.height + second.ascent);
    EXPECT_EQ (text.m_boxWidth, first.width);

    // Twice the line spacing doubles every line's height.
    std::vector<std::uint8_t> spaced = FreshRecord();
    reinterpret_cast<CText*> (spaced.data())->m_lineSpacing = 200;
    ASSERT_TRUE (TextComposition::Compose (spaced, { "Wide line\nab", { { 0, font } }, font }, 0));
    EXPECT_NEAR (BreakOf (Record (spaced), 0).height, 2 * first.height, 1);
}

// A bigger font makes its line taller and wider than the same text in a
// smaller one; the record goes back to one font when the break goes.
TEST_F (TextCompositionTest, RecomposingSwitchesBetweenTheForms)
{
    const TFontInfo small = CompositionFont (10, 0);
    const TFontInfo big = CompositionFont (30, 0);
    std::vector<std::uint8_t> buffer = FreshRecord();
    ASSERT_TRUE (TextComposition::Compose (buffer, { "ab\nab", { { 0, small }, { 3, big } }, small }, 0));
    EXPECT_GT (BreakOf (Record (buffer), 1).height, BreakOf (Record (buffer), 0).height);
    EXPECT_GT (BreakOf (Record (buffer), 1).width, BreakOf (Record (buffer), 0).width);

    ASSERT_TRUE (TextComposition::Compose (buffer, { "abab", { { 0, small } }, small }, 0));
    EXPECT_EQ (Record (buffer).m_noStyles, 1);
    EXPECT_EQ (Record (buffer).m_length, 80 + 6 + 6);
    EXPECT_EQ (Record (buffer).GetNumStyles(), 0);
}

// The run holding a character gives its font; outside the runs the current
// font does. A stored record gives its content back.
TEST_F (TextCompositionTest, RunsGiveTheFontOfTheirCharactersAndComeBackFromTheRecord)
{
    const TFontInfo regular = CompositionFont (12, 0);
    const TFontInfo bold = CompositionFont (12, 1);
    const TFontInfo current = CompositionFont (20, 2);
    const TContent content { "Hello World", { { 0, regular }, { 6, bold } }, current };
    EXPECT_TRUE (SameFont (TextComposition::FontAt (content, 5), regular));
    EXPECT_TRUE (SameFont (TextComposition::FontAt (content, 6), bold));
    EXPECT_TRUE (SameFont (TextComposition::FontAt (content, 10), bold));
    EXPECT_TRUE (SameFont (TextComposition::FontAt (content, 11), current));
    EXPECT_TRUE (SameFont (TextComposition::FontAt ({ "abc", {}, current }, 1), current));

    std::vector<std::uint8_t> buffer = FreshRecord();
    ASSERT_TRUE (TextComposition::Compose (buffer, content, 0));
    const TContent back = TextComposition::ContentOf (Record (buffer));
    EXPECT_EQ (back.text, content.text);
    ASSERT_EQ (back.runs.size(), 2u);
    EXPECT_EQ (back.runs[1].start, 6);
    EXPECT_TRUE (SameFont (back.runs[1].font, bold));
    EXPECT_TRUE (SameFont (back.font, regular));
}

// Height / 1.3 rounded; the style from the typeface's style name and the
// underline; an unknown typeface is the fallback font.
TEST_F (TextCompositionTest, FrameworkFontsConvertBackToFontRecords)
{
    ASSERT_FALSE (gFontNames.isEmpty());
    const juce::String name = gFontNames[0];
    struct TCase
    {
        const char* style;
        float height;
        bool underlined;
        int size;
        int bits;
    };
    const TCase cases[] = {
        { "Regular", 16.9f, false, 13, 0 },
        { "Bold", 13.0f, false, 10, 1 },
        { "Italic", 15.5f, false, 12, 2 },
        { "Oblique", 15.6f, false, 12, 2 },
        { "Bold Oblique", 26.0f, false, 20, 3 },
        { "Regular", 26.0f, true, 20, 4 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.style);
        juce::Font font (name, c.style, c.height);
        font.setUnderline (c.underlined);
        const TFontInfo info = TextComposition::FontInfoOf (font);
        EXPECT_EQ (info.m_id, GetFontId (name, true));
        EXPECT_EQ (info.m_size, c.size);
        EXPECT_EQ (info.m_style, c.bits);
    }
    EXPECT_EQ (TextComposition::FontInfoOf (juce::Font ("No Such Typeface Here", "Regular", 13.0f)).m_id, gFallbackFont.m_id);

    // A record made into a framework font comes back as itself.
    const TFontInfo bold = CompositionFont (13, 1);
    const TFontInfo back = TextComposition::FontInfoOf (MakeFont (bold));
    EXPECT_EQ (back.m_size, 13);
    EXPECT_EQ (back.m_style, 1);
}

// 70,000 characters are refused whole and cut to what fits; the record
// stays within the limit, and a character more is refused again. Lines past
// the tables' entries are refused the same way.
TEST_F (TextCompositionTest, ContentPastTheLimitIsRefusedAndCut)
{
    const TFontInfo font = CompositionFont (12, 0);
    TContent huge { juce::String::repeatedString ("x", 70000), { { 0, font } }, font };
    std::vector<std::uint8_t> buffer = FreshRecord();
    ASSERT_TRUE (TextComposition::Compose (buffer, { "kept", { { 0, font } }, font }, 0));
    const std::vector<std::uint8_t> before = buffer;

    EXPECT_FALSE (TextComposition::Fits (huge));
    EXPECT_FALSE (TextComposition::Compose (buffer, huge, 0));
    EXPECT_EQ (buffer, before);

    EXPECT_TRUE (TextComposition::Clip (huge));
    EXPECT_GT (huge.text.length(), 10000);
    EXPECT_LT (huge.text.length(), TextComposition::MAX_RECORD_BYTES);
    ASSERT_TRUE (TextComposition::Compose (buffer, huge, 0));
    EXPECT_LE (Record (buffer).m_length, TextComposition::MAX_RECORD_BYTES);
    EXPECT_GT (Record (buffer).m_length, TextComposition::MAX_RECORD_BYTES - 8);
    EXPECT_EQ (Record (buffer).GetText(), huge.text);
    EXPECT_FALSE (TextComposition::Clip (huge));
    TContent oneMore = huge;
    oneMore.text += "y";
    EXPECT_FALSE (TextComposition::Fits (oneMore));

    // Two-byte characters are cut whole.
    TContent accents { juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 20000), {}, font };
    EXPECT_TRUE (TextComposition::Clip (accents));
    ASSERT_TRUE (TextComposition::Compose (buffer, accents, 0));
    EXPECT_EQ (Record (buffer).GetText(), accents.text);
    EXPECT_LE (Record (buffer).m_length, TextComposition::MAX_RECORD_BYTES);

    // Lines: one more than the tables hold is cut back to them.
    TContent lines { juce::String::repeatedString ("a\n", TextComposition::MAX_LINES + 1), { { 0, font } }, font };
    EXPECT_TRUE (TextComposition::Clip (lines));
    ASSERT_TRUE (TextComposition::Compose (buffer, lines, 0));
    EXPECT_EQ (Record (buffer).GetNumBreaks(), TextComposition::MAX_LINES);
}
