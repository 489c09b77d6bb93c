#include "items/CLyricLine.h"

#include "model/items/ItemFactory.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "support/TBigEndianBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    // A line's fixed part as stored: flags, slot, flag, clock, the counts,
    // three skipped values and the 32-byte name.
    TBigEndianBytes LineHeader (int numSyllables, int textLength)
    {
        TBigEndianBytes body;
        body.Byte (1).Byte (2).Byte (3).Byte (9).Short (480).Short (numSyllables).Short (textLength);
        body.Short (0).Short (0).Short (0);
        for (int i = 0; i < CLyricLine::NAME_BYTES; ++i)
            body.Byte ('n');
        return body;
    }

    // Two syllables "la" and "lo" in one run of font 3 at a size.
    TBigEndianBytes TwoSyllables (int size, int secondRun = 0, int secondPos = 3)
    {
        TBigEndianBytes body = LineHeader (2, 6);
        body.Byte (2).Text ("la").Byte (2).Text ("lo");
        body.Short (1);                                     // one run
        body.Short (0).Short (3).Short (size).Byte (1).Byte (0);
        body.Short (0).Short (11).Byte (5).Byte (0x02).Byte (0);
        body.Short (secondPos).Short (12).Byte (6).Byte (0x01).Byte (secondRun);
        return body;
    }

    // A line record read from the bytes into a room of a size, with guard
    // bytes behind the room that the reading must leave alone.
    constexpr std::size_t GUARD = 16;

    struct TReadLine
    {
        std::vector<std::uint8_t> room;
        CLyricLine& line;

        TReadLine (const TBigEndianBytes& body, int size)
            : room (static_cast<std::size_t> (size) + GUARD, 0xEE),
              line (*reinterpret_cast<CLyricLine*> (room.data()))
        {
            std::memset (room.data(), 0, CLyricLine::RECORD_LENGTH);
            line.SetType (LYRICLINE_OBJ);
            line.SetLength (size);
            ReviveItem (LYRICLINE_OBJ, &line);
            auto stream = body.MakeStream();
            line.ReadMacBody (*stream, size);
        }
    };
}

// A line without syllables or without text is 54 bytes and its text: no
// runs and no syllables are read.
TEST (LyricLineTest, LineWithoutTableIsItsTextOnly)
{
    TBigEndianBytes noSyllables = LineHeader (0, 4);
    noSyllables.Text ("abcd").Short (7);
    TReadLine a (noSyllables, 200);
    EXPECT_EQ (a.line.GetSize(), CLyricLine::RECORD_LENGTH + 4);
    EXPECT_EQ (a.line.m_length, CLyricLine::RECORD_LENGTH + 4);
    EXPECT_EQ (a.line.GetNumRuns(), nullptr);
    EXPECT_EQ (std::memcmp (a.room.data() + CLyricLine::RECORD_LENGTH, "abcd", 4), 0);
    EXPECT_EQ (a.line.m_lineClock, 480);
    EXPECT_EQ (a.line.m_lineFlag, 1);

    TReadLine b (LineHeader (3, 0), 200);
    EXPECT_EQ (b.line.GetSize(), CLyricLine::RECORD_LENGTH);
    EXPECT_EQ (b.line.GetSyllable (0), nullptr);
}

// The table: runs and syllables with their packed run byte; a run of size
// 0 takes the registered "Times New Roman" size, and font ids are mapped
// by name through the file's table.
TEST (LyricLineTest, RunsAndSyllablesAndTheirFonts)
{
    CFontTestSetup fonts;
    TReadLine read (TwoSyllables (0), 200);
    CLyricLine& line = read.line;
    ASSERT_NE (line.GetNumRuns(), nullptr);
    EXPECT_EQ (*line.GetNumRuns(), 1);
    EXPECT_EQ (line.m_numSyllables, 2);
    EXPECT_EQ (line.GetSize(), 56 + 6 + 8 + 12);
    ASSERT_NE (line.GetSyllable (1), nullptr);
    EXPECT_EQ (line.GetSyllable (1)->textPos, 3);
    EXPECT_EQ (line.GetSyllable (0)->runBits, 0x02);

    TFontStorage table[1];
    table[0].m_id = 3;
    std::strcpy (table[0].m_name, "Times");
    line.ConvertOldFont (table);
    const TLyricRun* run = line.GetRun (0);
    ASSERT_NE (run, nullptr);
    EXPECT_EQ (run->font.m_size, gFallbackFont.m_size);
    EXPECT_EQ (run->font.m_id, GetFontId ("Times New Roman", true));
}

// Damaged lines: counts that run past the stream or past the record's room
// drop the line; a syllable naming a run the line lacks, or a text position
// outside its text, is dropped alone. Nothing is written past the room.
TEST (LyricLineTest, DamagedLinesAreCutWithinTheirRoom)
{
    // The text runs past the stream.
    TBigEndianBytes shortText = LineHeader (1, 300);
    shortText.Text ("ab");
    TReadLine a (shortText, 400);
    EXPECT_EQ (a.line.m_textLength, 0);
    EXPECT_EQ (a.line.GetSize(), CLyricLine::RECORD_LENGTH);

    // The table does not fit the room the record has.
    TReadLine b (TwoSyllables (10), 80);
    EXPECT_EQ (b.line.m_numSyllables, 0);
    EXPECT_EQ (b.line.GetSize(), CLyricLine::RECORD_LENGTH);
    for (std::size_t i = 80; i < b.room.size(); ++i)
        EXPECT_EQ (b.room[i], 0xEE) << i;

    // A run count that would wrap a 16-bit length.
    TBigEndianBytes many = LineHeader (1, 2);
    many.Byte (1).Text ("a").Short (30000);
    TReadLine c (many, 32767);
    EXPECT_EQ (c.line.m_numSyllables, 0);
    EXPECT_GE (c.line.GetSize(), CLyricLine::RECORD_LENGTH);

    // The second syllable names run 1 of a line with one run, then one
    // whose text position lies past the text: only the first is kept.
    TReadLine d (TwoSyllables (10, 1), 200);
    EXPECT_EQ (d.line.m_numSyllables, 1);
    EXPECT_EQ (d.line.GetSyllable (1), nullptr);
    TReadLine e (TwoSyllables (10, 0, 5), 200);
    EXPECT_EQ (e.line.m_numSyllables, 1);
    EXPECT_EQ (e.line.GetSize(), 56 + 6 + 8 + 6);
}
