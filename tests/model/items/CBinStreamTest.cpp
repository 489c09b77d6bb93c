#include "model/items/CBinStream.h"
#include "render/TFontInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // A stream over a copy of the bytes.
    CBinStream StreamOverBytes (const std::vector<std::uint8_t>& bytes)
    {
        return CBinStream (std::make_unique<juce::MemoryInputStream> (bytes.data(), bytes.size(), true));
    }

    constexpr std::uint32_t TAG_DATA = CBinStream::MakeTag ('D', 'A', 'T', 'A');
}

// Big-endian values, tags and old coordinates.
TEST (BinStream, ValueReads)
{
    CBinStream in = StreamOverBytes ({ 0xFF, 0xFE, 0x00, 0x01, 0x00, 0x00, 'D', 'A', 'T', 'A',
                                0x00, 0x78, 0xFF, 0xFF, 0x00, 0x01, 0x00, 0x00, 0x00, 0x05 });
    EXPECT_EQ (in.ReadShort(), -2);
    EXPECT_EQ (in.ReadLong(), 0x10000);
    EXPECT_EQ (in.ReadTag(), TAG_DATA);
    EXPECT_EQ (in.ReadCoord(), 500);
    EXPECT_EQ (in.ReadCoord(), -4);
    EXPECT_EQ (in.ReadShort(), 1);
    EXPECT_EQ (in.ReadLong(), 5);
    EXPECT_EQ (in.Tell(), 20);
    EXPECT_EQ (in.ReadShort(), 0);   // past the end of the file
    EXPECT_EQ (CBinStream::ScaleOldCoord (1), 4);
}

// Count-prefixed strings: odd counts have no padding, even ones one byte;
// long strings are cut to the buffer and always terminated.
TEST (BinStream, PStrings)
{
    CBinStream in = StreamOverBytes ({ 3, 'a', 'b', 'c', 2, 'a', 'b', 0, 0, 0, 7 });
    char buffer[32];
    in.ReadPString (buffer, 32);
    EXPECT_STREQ (buffer, "abc");
    in.ReadPString (buffer, 32);
    EXPECT_STREQ (buffer, "ab");
    in.ReadPString (buffer, 32);     // the empty string and its padding byte
    EXPECT_STREQ (buffer, "");
    EXPECT_EQ (in.ReadByte(), 7);

    std::vector<std::uint8_t> longText { 40 };
    for (int i = 0; i < 40; ++i)
        longText.push_back (static_cast<std::uint8_t> ('A' + i % 26));
    longText.push_back (0);          // padding after an even count
    longText.push_back (9);
    CBinStream longIn = StreamOverBytes (longText);
    longIn.ReadPString (buffer, 32);
    EXPECT_EQ (std::string (buffer).size(), 31u);
    EXPECT_EQ (longIn.ReadByte(), 9);
}

// Chunks bound their readers: reads past the body yield 0 and consume
// nothing; a wrong tag bounds nothing, and an empty body is bounded so that
// an empty record does not read the bytes after it.
TEST (BinStream, Chunks)
{
    CBinStream in = StreamOverBytes ({ 'D', 'A', 'T', 'A', 0, 0, 0, 3, 0x12, 0x34, 0x56, 0xAB, 0xCD,
                                'X', 'X', 'X', 'X', 0, 0, 0, 0, 0x00, 0x2A });
    EXPECT_EQ (in.OpenChunk (TAG_DATA), 3);
    EXPECT_EQ (in.ReadShort(), 0x1234);
    EXPECT_EQ (in.ReadShort(), 0x5600);      // one byte left: the missing one reads as 0
    EXPECT_EQ (in.ReadShort(), 0);
    std::int16_t field = 77;
    in.ReadShort (field);
    EXPECT_EQ (field, 77);
    in.EndChunk();
    EXPECT_EQ (in.ReadShort(), static_cast<std::int16_t> (0xABCD));   // from the file again

    EXPECT_EQ (in.OpenChunk (TAG_DATA), 0);  // "XXXX" does not match; its bytes stay consumed
    EXPECT_FALSE (in.IsChunkExhausted());
    EXPECT_EQ (in.OpenChunk (0), 0);
    EXPECT_EQ (in.ReadShort(), 0);           // the empty body holds nothing
    in.EndChunk();
    EXPECT_EQ (in.ReadShort(), 42);
}

// A length from a damaged file never loads more than the file holds, and
// stepping back over a tag and length puts the position on the tag.
TEST (BinStream, DamagedLengthsAndSkips)
{
    CBinStream in = StreamOverBytes ({ 'D', 'A', 'T', 'A', 0x7F, 0xFF, 0xFF, 0xFF, 0x00, 0x05 });
    EXPECT_EQ (in.OpenChunk (TAG_DATA), 2);
    EXPECT_EQ (in.ReadShort(), 5);
    EXPECT_EQ (in.ReadLong(), 0);
    in.EndChunk();

    CBinStream back = StreamOverBytes ({ 'D', 'A', 'T', 'A', 0, 0, 0, 2, 0x00, 0x09 });
    std::uint32_t tag = 0;
    int length = 0;
    EXPECT_EQ (back.ReadChunkHeader (&tag, &length), 2);
    EXPECT_EQ (tag, TAG_DATA);
    back.Skip (-8);
    EXPECT_EQ (back.Tell(), 0);
    EXPECT_EQ (back.ReadTag(), TAG_DATA);

    CBinStream missing (juce::File ("/nonexistent/file.stv"));
    EXPECT_EQ (missing.ReadLong(), 0);
    EXPECT_EQ (missing.OpenChunk (TAG_DATA), 0);
}

// The end test: an open chunk ends with its body, an unbounded stream with
// its loaded block and the file.
TEST (BinStream, AtEnd)
{
    CBinStream in = StreamOverBytes ({ 'D', 'A', 'T', 'A', 0, 0, 0, 2, 0x12, 0x34, 0x56 });
    EXPECT_FALSE (in.IsAtEnd());
    ASSERT_EQ (in.OpenChunk (TAG_DATA), 2);
    EXPECT_FALSE (in.IsAtEnd());
    EXPECT_EQ (in.ReadShort(), 0x1234);
    EXPECT_TRUE (in.IsAtEnd());          // the body is read, the file is not
    in.EndChunk();
    EXPECT_FALSE (in.IsAtEnd());
    EXPECT_EQ (in.ReadByte(), 0x56);
    EXPECT_TRUE (in.IsAtEnd());

    CBinStream empty = StreamOverBytes ({});
    EXPECT_TRUE (empty.IsAtEnd());
}

// Flag bytes of the old formats fill from bit 7 down; converted they fill
// from bit 0 up with every field's value kept.
TEST (BinStream, ReorderBitFields)
{
    EXPECT_EQ (CBinStream::ReorderBitFields (0x80, { 1, 1, 6 }), 0x01);    // first field to bit 0
    EXPECT_EQ (CBinStream::ReorderBitFields (0x40, { 1, 1, 6 }), 0x02);    // second field to bit 1
    EXPECT_EQ (CBinStream::ReorderBitFields (0x05, { 1, 1, 6 }), 0x14);    // third to bits 7-2, value 5
    EXPECT_EQ (CBinStream::ReorderBitFields (0x0D, { 1, 1, 1, 1, 1, 3 }), 0xB0);   // hidden, voice 5
    EXPECT_EQ (CBinStream::ReorderBitFields (0x96, { 1, 1, 1, 1, 1, 1, 1, 1 }), 0x69);   // reversed
    EXPECT_EQ (CBinStream::ReorderBitFields (0x3C, { 4, 4 }), 0xC3);       // nibbles swapped
    EXPECT_EQ (CBinStream::ReorderBitFields (0xC1, { 2, 6 }), 0x07);       // rotated left by 2
}

// A string exactly as long as the buffer keeps all but its last character
// and ends inside the buffer; the stream goes on behind its padding byte.
TEST (BinStream, PStringAsLongAsTheBuffer)
{
    std::vector<std::uint8_t> bytes { 32 };
    for (int i = 0; i < 32; ++i)
        bytes.push_back (static_cast<std::uint8_t> ('a' + i % 26));
    bytes.push_back (0);
    bytes.push_back (5);
    CBinStream in = StreamOverBytes (bytes);
    char buffer[33];
    buffer[32] = 'X';
    in.ReadPString (buffer, 32);
    EXPECT_EQ (std::string (buffer), std::string ("abcdefghijklmnopqrstuvwxyzabcde"));
    EXPECT_EQ (buffer[32], 'X');
    EXPECT_EQ (in.ReadByte(), 5);
}

// Font records, text bytes and coordinate fields, inside a chunk and at its
// end: a font record at an exhausted chunk and a coordinate list stay as
// they were, a single coordinate field is rescaled even when nothing came.
TEST (BinStream, FontsTextAndCoordinateFields)
{
    CBinStream in = StreamOverBytes ({ 'D', 'A', 'T', 'A', 0, 0, 0, 12,
                                       0x00, 0x03, 0x00, 0x0C, 0x02, 0xEE,   // font 3, 12 pt, italic
                                       'h', 'i', 0x00, 0x78, 0x00, 0x18 });
    ASSERT_EQ (in.OpenChunk (TAG_DATA), 12);
    TFontInfo font;
    in.ReadFontRecord (font);
    EXPECT_EQ (font.m_id, 3);
    EXPECT_EQ (font.m_size, 12);
    EXPECT_EQ (font.m_style, 2);
    EXPECT_EQ (font.m_spare, 0);          // the stored spare byte is dropped

    char text[3] = { 0, 0, 0 };
    in.ReadChars (text, 2);
    EXPECT_STREQ (text, "hi");

    std::int16_t coords[2] = { 0, 0 };
    in.ReadCoords (coords, 2);
    EXPECT_EQ (coords[0], 500);
    EXPECT_EQ (coords[1], 100);

    TFontInfo kept { 7, 9, 1, 0 };
    in.ReadFontRecord (kept);
    EXPECT_EQ (kept.m_id, 7);
    EXPECT_EQ (kept.m_size, 9);

    std::int16_t untouched[2] = { 120, 24 };
    in.ReadCoords (untouched, 2);
    EXPECT_EQ (untouched[0], 120);
    EXPECT_EQ (untouched[1], 24);

    std::int16_t field = 120;
    in.ReadCoordInto (field);             // nothing read: the old value is rescaled
    EXPECT_EQ (field, 500);
    in.EndChunk();
}
