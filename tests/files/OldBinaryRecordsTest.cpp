// The score records of the binary score files, built byte by byte: the
// engraver settings, the title-page blocks (long lines included) and the
// old placement of fingering marks.
#include "app/ProgramGlobals.h"
#include "files/OldBinaryRecords.h"
#include "model/items/FileVersion.h"
#include "model/score/TTextBlock.h"
#include "notation/CRest.h"
#include "notation/TNoteMark.h"
#include "prefs/TEngraverSettings.h"
#include "support/RawItems.h"
#include "support/TBigEndianBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
    // An "ENGR" chunk: bars and systems, the thirty-word run, the accidental
    // gaps, percentages and limits, eight coordinates and two more.
    TBigEndianBytes EngraverChunk (int staffLineUnits, int tieThickness, int clefToNote)
    {
        TBigEndianBytes body;
        body.Short (3).Short (6);
        for (int word = 3; word <= 32; ++word)
            body.Short (word == 13 ? staffLineUnits : word == 20 ? clefToNote : word == 12 ? 24 : 0);
        body.Short (24).Short (12).Short (60).Short (70).Short (2).Short (8);
        for (int i = 0; i < 8; ++i)
            body.Short (i == 3 ? tieThickness : i == 4 ? 24 : 99);
        body.Short (99).Short (99);
        TBigEndianBytes chunk;
        chunk.Text ("ENGR").Long (static_cast<int> (body.bytes.size()));
        return chunk.Append (body);
    }

    // A "TITL" block: the flag, kind, a skipped value, the offsets, then the
    // four lines with their stored lengths and fonts.
    TBigEndianBytes TitleBlock (int kind, int y, const std::string& firstLine)
    {
        TBigEndianBytes body;
        body.Byte (1).Byte (kind).Short (0).Short (24).Short (y);
        for (int line = 0; line < 4; ++line)
        {
            const std::string text = line == 0 ? firstLine : line == 1 ? "Sonata" : "";
            body.Short (static_cast<int> (text.size()));
            for (char c : text)
                body.Byte (static_cast<std::uint8_t> (c));
            body.Short (3).Short (20).Byte (1).Byte (0);
        }
        TBigEndianBytes chunk;
        chunk.Text ("TITL").Long (static_cast<int> (body.bytes.size()));
        return chunk.Append (body);
    }

    class OldBinaryRecordsTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// The engraver chunk: thin lines at least 11, a tie thickness of 0 becomes
// 16, the clef gaps narrower by 275, hyphens 8, before 1024 the end-of-bar
// space 100; a stream without the chunk changes nothing.
TEST_F (OldBinaryRecordsTest, EngraverChunk)
{
    struct TCase
    {
        int version;
        int staffLineUnits;
        int tieThickness;
        int expectedStaffLines;
        int expectedTie;
        int endOfBar;
    };
    const TCase cases[] = {
        { 1000, 2, 0, 11, 16, 100 },      // 2 old units are 8
        { 1100, 24, 48, 100, 200, 0 },
    };
    for (const TCase& c : cases)
    {
        BeginBinaryRead (c.version, 0, false);
        TEngraverSettings settings;
        auto stream = EngraverChunk (c.staffLineUnits, c.tieThickness, 120).MakeStream();
        ASSERT_TRUE (ReadMacEngraver (settings, *stream));
        EXPECT_EQ (settings.barsPerLine, 3);
        EXPECT_EQ (settings.linesPerPage, 6);
        EXPECT_EQ (settings.staffLineUnits, c.expectedStaffLines) << c.version;
        EXPECT_EQ (settings.stemLineUnits, 100);
        EXPECT_EQ (settings.legerLineUnits, 11);
        EXPECT_EQ (settings.tieThickness, c.expectedTie) << c.version;
        EXPECT_EQ (settings.slurThickness, 100);
        EXPECT_EQ (settings.clefToNote, 500 - 275);
        EXPECT_EQ (settings.accToNote, 100);
        EXPECT_EQ (settings.gracePct, 60);
        EXPECT_EQ (settings.maxMultiBar, 8);
        EXPECT_EQ (settings.hyphenSpaces, 8);
        EXPECT_EQ (settings.endOfBarSpace, c.endOfBar) << c.version;
        EXPECT_EQ (settings.tupletAvoidStaff, 1);
    }

    TBigEndianBytes other;
    other.Text ("XXXX").Long (2).Short (9);
    auto stream = other.MakeStream();
    TEngraverSettings settings;
    EXPECT_FALSE (ReadMacEngraver (settings, *stream));
    EXPECT_EQ (settings.barsPerLine, TEngraverSettings {}.barsPerLine);
}

// Title blocks: kind 3 has no vertical offset, others take the coordinate
// at 100/120 (120 old units: 500, then 416); 8-bit text becomes UTF-8,
// fonts grow by 10 %, and files before 1024 show the block on the first
// page only.
TEST_F (OldBinaryRecordsTest, TitleBlocks)
{
    struct TCase
    {
        int version;
        int kind;
        int yOffset;
        int allPages;
    };
    const TCase cases[] = { { 1100, 0, 416, 1 }, { 1100, 3, 0, 1 }, { 1000, 0, 416, 0 } };
    for (const TCase& c : cases)
    {
        BeginBinaryRead (c.version, 0, false);
        TTextBlock block;
        std::strcpy (block.m_lines[3], "stale");
        auto stream = TitleBlock (c.kind, 120, "Caf\xE9").MakeStream();
        ReadMacTitleBlock (block, *stream);
        EXPECT_EQ (block.m_yOffset, c.yOffset) << c.kind;
        EXPECT_EQ (block.m_xOffset, 100);
        EXPECT_EQ (block.m_allPages, c.allPages) << c.version;
        EXPECT_STREQ (block.m_lines[0], "Caf\xC3\xA9");
        EXPECT_STREQ (block.m_lines[1], "Sonata");
        EXPECT_STREQ (block.m_lines[3], "");
        EXPECT_EQ (block.m_fonts[1].m_id, 3);
        EXPECT_EQ (block.m_fonts[1].m_size, 22);
    }
}

// A stored line longer than the line keeps 127 bytes and its terminator,
// cut on a character boundary, and the lines behind it are read in step;
// an unframed block is read all the same.
TEST_F (OldBinaryRecordsTest, LongTitleLines)
{
    BeginBinaryRead (1100, 0, false);
    std::string longLine (200, 'a');
    longLine[126] = '\xE9';   // a two-byte character across the cut
    TTextBlock block;
    auto stream = TitleBlock (0, 0, longLine).MakeStream();
    ReadMacTitleBlock (block, *stream);
    EXPECT_EQ (std::strlen (block.m_lines[0]), 126u);
    EXPECT_EQ (block.m_lines[0][TTextBlock::LINE_SIZE - 1], 0);
    EXPECT_STREQ (block.m_lines[1], "Sonata");

    TBigEndianBytes unframed = TitleBlock (0, 24, "Op. 1");
    unframed.bytes[0] = 'X';
    TTextBlock plain;
    auto plainStream = unframed.MakeStream();
    ReadMacTitleBlock (plain, *plainStream);
    EXPECT_NE (std::string (plain.m_lines[1]), "Sonata");   // the length bytes were read as fields
}

// Fingering marks: the music character of the code, 100 units further
// right, and the vertical offset by the stem: code 100 570 up with the stem
// up, 310 without; 108 and above back 100 and 75 down or 50 up; the others
// mirrored.
TEST_F (OldBinaryRecordsTest, Fingerings)
{
    struct TCase
    {
        bool stemUp;
        int code;
        int glyph;
        int h;
        int v;
    };
    const TCase cases[] = {
        { true, 100, 0xED17, 140, 590 },
        { false, 100, 0xED17, 140, 330 },
        { false, 105, 0xED24, 140, -50 },
        { true, 105, 0xED24, 140, -20 },
        { true, 110, 0xE836, 40, 95 },
        { false, 110, 0xE836, 40, -30 },
        { false, 116, 1, 40, -30 },
    };
    for (const TCase& c : cases)
    {
        RawItems::TBytes bytes = RawItems::Rest (0, 0, 3);
        bytes.resize (CRest::FIXED_SIZE + 48, 0);
        CRest& rest = reinterpret_cast<CRest&> (RawItems::Item (bytes));
        rest.SetLength (CRest::FIXED_SIZE + 48);
        rest.m_valueFlags = static_cast<std::uint8_t> ((rest.m_valueFlags & ~0x0E) | (1 << CRawHead::MARKS_SHIFT));
        rest.m_sPos = c.stemUp ? 1 : 0;
        auto* mark = reinterpret_cast<TNoteMark*> (bytes.data() + CRest::FIXED_SIZE);
        mark->m_length = 48;
        mark->m_code = static_cast<std::uint8_t> (c.code);
        mark->m_hOffset = 40;
        mark->m_vOffset = 20;
        ConvertOldFingerings (rest);
        ASSERT_EQ (rest.GetMark (0), mark);
        std::uint16_t glyph = 0;
        std::memcpy (&glyph, bytes.data() + CRest::FIXED_SIZE + 40, 2);
        EXPECT_EQ (glyph, c.glyph) << c.code;
        EXPECT_EQ (mark->m_hOffset, c.h) << c.code << " " << c.stemUp;
        EXPECT_EQ (mark->m_vOffset, c.v) << c.code << " " << c.stemUp;
    }
}
