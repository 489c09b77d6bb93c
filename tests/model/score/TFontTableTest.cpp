#include "app/ProgramGlobals.h"
#include "model/score/TCharFontMap.h"
#include "model/score/TFontTable.h"
#include "render/FontTable.h"
#include "support/TBigEndianBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // A chunk: tag, big-endian length, body.
    TBigEndianBytes Chunk (const char* tag, const TBigEndianBytes& body)
    {
        TBigEndianBytes bytes;
        bytes.Text (tag).Long (static_cast<int> (body.bytes.size())).Append (body);
        return bytes;
    }

    // A 32-byte name field: the text, zero-padded.
    TBigEndianBytes& Name (TBigEndianBytes& bytes, const char* name)
    {
        const int n = static_cast<int> (std::strlen (name));
        bytes.Text (name);
        for (int i = n; i < TFontStorage::NAME_SIZE; ++i)
            bytes.Byte (0);
        return bytes;
    }

    // The entry's name up to its terminator or the field's end.
    std::string NameOf (const TFontStorage& entry)
    {
        return std::string (entry.m_name, strnlen (entry.m_name, TFontStorage::NAME_SIZE));
    }

    // A table holding three stale entries, as a reused table would.
    void FillStale (TFontTable& table)
    {
        table.SetCount (3);
        for (int i = 0; i < 3; ++i)
        {
            table[i].m_id = 77;
            std::strcpy (table[i].m_name, "Stale");
        }
    }
}

// Both chunk forms read their entries; a count of 0 empties the table; a
// 32-byte name is kept whole.
TEST (FontTableChunk, ReadsCurrentAndMacForms)
{
    TBigEndianBytes body;
    body.Short (2).Short (5);
    Name (body, "Times");
    body.Short (-3).Text ("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");

    TBigEndianBytes mac;
    mac.Short (0x7777).Short (2).Long (0x12345678).Append (TBigEndianBytes { std::vector<std::uint8_t> (body.bytes.begin() + 2, body.bytes.end()) });

    for (const bool isMac : { false, true })
    {
        TFontTable table;
        FillStale (table);
        auto stream = Chunk ("FNTS", isMac ? mac : body).MakeStream();
        if (isMac)
            ReadMacFontTableChunk (table, *stream);
        else
            ReadFontTableChunk (table, *stream);
        ASSERT_EQ (table.GetCount(), 2) << isMac;
        EXPECT_EQ (table[0].m_id, 5);
        EXPECT_EQ (NameOf (table[0]), "Times");
        EXPECT_EQ (table[1].m_id, -3);
        EXPECT_EQ (NameOf (table[1]), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    }

    TFontTable table;
    FillStale (table);
    auto stream = Chunk ("FNTS", TBigEndianBytes().Short (0)).MakeStream();
    ReadFontTableChunk (table, *stream);
    EXPECT_EQ (table.GetCount(), 0);
    EXPECT_EQ (table.GetCapacity(), TFontTable::START_CAPACITY);
}

// A count that promises more than the chunk holds reads the entries there and
// clears the rest; a chunk that ends inside the count gives an empty table; a
// negative count throws the table's error.
TEST (FontTableChunk, ShortAndNegativeCounts)
{
    TBigEndianBytes body;
    body.Short (3).Short (8);
    Name (body, "Arial");
    body.Short (9).Text ("Hel");   // the second entry ends inside its name

    TFontTable table;
    FillStale (table);
    auto stream = Chunk ("FNTS", body).MakeStream();
    ReadFontTableChunk (table, *stream);
    ASSERT_EQ (table.GetCount(), 3);
    EXPECT_EQ (table[0].m_id, 8);
    EXPECT_EQ (NameOf (table[0]), "Arial");
    EXPECT_EQ (table[1].m_id, 9);
    EXPECT_EQ (NameOf (table[1]), "Hel");
    EXPECT_EQ (table[2].m_id, 0);
    EXPECT_EQ (NameOf (table[2]), "");

    FillStale (table);
    auto empty = Chunk ("FNTS", TBigEndianBytes().Byte (0)).MakeStream();
    ReadFontTableChunk (table, *empty);
    EXPECT_EQ (table.GetCount(), 0);

    FillStale (table);
    auto negative = Chunk ("FNTS", TBigEndianBytes().Short (-1)).MakeStream();
    EXPECT_THROW (ReadFontTableChunk (table, *negative), EFontTableError);
    EXPECT_EQ (table.GetCount(), 3) << "a refused count keeps the table";
}

// The table's storage: 0 records go back to 128, 100 fit in them, 300 grow
// it to exactly 300 and 100 (less than half of that) shrink it to 100.
TEST (FontTableChunk, SizePolicy)
{
    TFontTable table;
    const struct { int count; int capacity; } steps[] = { { 0, 128 }, { 100, 128 }, { 300, 300 }, { 100, 100 } };
    for (const auto& step : steps)
    {
        table.SetCount (step.count);
        EXPECT_EQ (table.GetCount(), step.count);
        EXPECT_EQ (table.GetCapacity(), step.capacity) << step.count;
    }
    table[99].m_id = 7;
    EXPECT_EQ (table[99].m_id, 7);
}

// The "FMAP" chunk's header and entries, offsets rescaled from the old units;
// fields after the end of the chunk keep their values.
TEST (FontMapChunk, ReadsEntriesAndRescalesOffsets)
{
    ResetProgramGlobals();
    gMusicFont = { 4, 18, 0, 0 };
    TCharFontMap map;
    map.Init();
    EXPECT_EQ (map.m_fontId, 4);
    EXPECT_EQ (map.m_fontSize, 18);
    map.m_value = 0x11110000;

    TBigEndianBytes body;
    body.Short (7).Short (20).Short (0x2222);
    const int offsets[][2] = { { 24, -12 }, { 120, 1 } };
    for (const auto& o : offsets)
        body.Byte (1).Byte (30).Short (0xF041).Short (3).Short (o[0]).Short (o[1]);
    body.Byte (1).Byte (31).Short (65).Short (2).Short (24);   // the third entry lacks its y offset
    map.m_entries[2].m_yOffset = 9;
    map.m_entries[3].m_char = 5;

    auto stream = Chunk ("FMAP", body).MakeStream();
    ReadFontMapChunk (map, *stream);
    EXPECT_EQ (map.m_fontId, 7);
    EXPECT_EQ (map.m_fontSize, 20);
    EXPECT_EQ (map.m_value, 0x11112222);
    EXPECT_EQ (map.m_entries[0].m_inUse, 1);
    EXPECT_EQ (map.m_entries[0].m_size, 30);
    EXPECT_EQ (map.m_entries[0].m_char, 0xF041);
    EXPECT_EQ (map.m_entries[0].m_fontId, 3);
    EXPECT_EQ (map.m_entries[0].m_xOffset, 100);
    EXPECT_EQ (map.m_entries[0].m_yOffset, -50);
    EXPECT_EQ (map.m_entries[1].m_xOffset, 500);
    EXPECT_EQ (map.m_entries[1].m_yOffset, 4);
    EXPECT_EQ (map.m_entries[2].m_xOffset, 100);
    EXPECT_EQ (map.m_entries[2].m_yOffset, 9);
    EXPECT_EQ (map.m_entries[3].m_char, 5);
    ResetProgramGlobals();
}
