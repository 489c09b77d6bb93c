// The title-page text block as a value: texts stored into its lines are cut
// to whole characters and spread over the following lines, a new block (and
// a read past the end of an array of blocks) is empty with its reserved
// byte 1, and a copy is independent of its original, rectangles included.

#include "model/score/TTextBlock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // The four lines of a block joined by "|".
    juce::String BlockLines (const TTextBlock& block)
    {
        juce::StringArray lines;
        for (int line = 0; line < TTextBlock::NUM_LINES; ++line)
            lines.add (GetScoreInfoText (block, line));
        return lines.joinIntoString ("|");
    }

    // Every field of a block as text, the rectangles included.
    juce::String AllFields (const TTextBlock& block)
    {
        juce::String text = BlockLines (block);
        text << " " << block.m_xOffset << " " << block.m_yOffset << " " << block.m_topYOffset << " "
             << block.m_reserved << " " << block.m_fromTop << " " << block.m_allPages;
        for (int line = 0; line < TTextBlock::NUM_LINES; ++line)
        {
            const TFontInfo& f = block.m_fonts[line];
            const CRect& r = block.m_lineRects[line];
            text << " [" << f.m_id << "," << f.m_size << "," << f.m_style << "," << f.m_spare << " "
                 << block.m_lineOffsets[line] << " " << r.m_x << "," << r.m_y << "," << r.m_width << ","
                 << r.m_height << "]";
        }
        return text;
    }

    // A text of repeated characters, as UTF-8 bytes.
    juce::String Repeated (const char* utf8Character, int times)
    {
        return juce::String::repeatedString (juce::String::fromUTF8 (utf8Character), times);
    }
}

// Stored texts keep whole characters within 127 bytes and drop the one that
// would cross the limit; a text of several lines fills the lines from the
// one asked for and drops what lies past the fourth.
TEST (TTextBlockTest, StoredTextsAreCutToWholeCharactersAndLines)
{
    struct TCase
    {
        const char* what;
        int line;
        juce::String text;
        juce::String expected;   // the four lines joined by "|"
    };
    const TCase cases[] = {
        { "200 one-byte characters", 0, Repeated ("a", 200), Repeated ("a", 127) + "|||" },
        // 100 characters of 2 bytes: 63 fit in 126 bytes, the 64th would end at byte 128.
        { "200 bytes of two-byte characters", 1, Repeated ("\xc3\xa9", 100), "|" + Repeated ("\xc3\xa9", 63) + "||" },
        // 50 characters of 4 bytes: 31 fit in 124 bytes.
        { "200 bytes of four-byte characters", 3, Repeated ("\xf0\x9d\x84\x9e", 50), "|||" + Repeated ("\xf0\x9d\x84\x9e", 31) },
        { "126 bytes and a two-byte character", 0, Repeated ("a", 126) + juce::String::fromUTF8 ("\xc3\xa9"),
          Repeated ("a", 126) + "|||" },
        { "three lines into line 2", 2, "One\nTwo\nThree", "||One|Two" },
        { "line breaks of every kind", 0, "A\r\nB\rC\nD", "A|B|C|D" },
        { "a line past the fourth", 4, "Lost", "|||" },
        { "a line before the first", -1, "Lost", "|||" },
    };
    for (const TCase& c : cases)
    {
        TTextBlock block;
        SetScoreInfoText (block, c.line, c.text);
        EXPECT_EQ (BlockLines (block), c.expected) << c.what;
        for (const auto& line : block.m_lines)
            EXPECT_LE (std::strlen (line), 127u) << c.what;
    }

    // An empty text empties that line alone.
    TTextBlock block;
    SetScoreInfoText (block, 0, "A\nB\nC");
    SetScoreInfoText (block, 1, {});
    EXPECT_EQ (BlockLines (block), "A||C|");
}

// A new block has four empty lines, zero offsets, fonts and rectangles, and
// the reserved byte 1; so has the block an array of blocks gives for an
// index past its end.
TEST (TTextBlockTest, NewAndOutOfRangeBlocksAreDefault)
{
    juce::Array<TTextBlock> blocks;
    TTextBlock stored;
    SetScoreInfoText (stored, 0, "Stored");
    stored.m_reserved = 7;
    blocks.add (stored);

    const TTextBlock made;
    for (const TTextBlock& block : { made, blocks[1], blocks[-1], juce::Array<TTextBlock>() [0] })
    {
        EXPECT_EQ (BlockLines (block), "|||");
        EXPECT_EQ (block.m_reserved, 1);
        EXPECT_EQ (block.m_fromTop, 0);
        EXPECT_EQ (block.m_allPages, 0);
        EXPECT_EQ (block.m_xOffset, 0);
        EXPECT_EQ (block.m_yOffset, 0);
        EXPECT_EQ (block.m_topYOffset, 0);
        for (int line = 0; line < TTextBlock::NUM_LINES; ++line)
        {
            EXPECT_EQ (block.m_lineOffsets[line], 0);
            EXPECT_EQ (block.m_fonts[line].m_size, 0);
            EXPECT_EQ (block.m_lineRects[line], CRect {});
        }
    }
    EXPECT_EQ (GetScoreInfoText (blocks[0], 0), "Stored");
    EXPECT_EQ (blocks[0].m_reserved, 7);
}

// A copy, by construction or assignment, takes every field, and changing it
// leaves the original as it was, its rectangles included.
TEST (TTextBlockTest, CopiesAreIndependent)
{
    TTextBlock original;
    SetScoreInfoText (original, 0, "Title\nSubtitle");
    original.m_fonts[1] = TFontInfo { 2, 14, 1, 0 };
    original.m_xOffset = -5;
    original.m_yOffset = 6;
    original.m_topYOffset = 7;
    original.m_reserved = 3;
    original.m_fromTop = 1;
    original.m_allPages = 1;
    original.m_lineOffsets[2] = -8;
    original.m_lineRects[1] = CRect { 10, 20, 30, 40 };
    const juce::String before = AllFields (original);

    TTextBlock constructed (original);
    TTextBlock assigned;
    assigned = original;
    for (TTextBlock* copy : { &constructed, &assigned })
    {
        EXPECT_EQ (AllFields (*copy), before);
        SetScoreInfoText (*copy, 0, "Changed");
        copy->m_fonts[1].m_size = 30;
        copy->m_xOffset = copy->m_yOffset = copy->m_topYOffset = 99;
        copy->m_reserved = copy->m_fromTop = copy->m_allPages = 0;
        copy->m_lineOffsets[2] = 99;
        copy->m_lineRects[1] = CRect { 1, 2, 3, 4 };
    }
    EXPECT_EQ (AllFields (original), before);
    EXPECT_TRUE (before.startsWith ("Title|Subtitle|| -5 6 7 3 1 1")) << before;
    EXPECT_TRUE (before.contains ("10,20,30,40")) << before;
}
