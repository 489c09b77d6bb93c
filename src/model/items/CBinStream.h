#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

struct TFontInfo;

// The reader of the program's big-endian binary formats (the current and the
// old Mac binary score files and the older setting libraries). It reads a
// file through a buffer, turns big-endian integers into host values, and
// frames the data in chunks: a chunk is a four-byte tag, a 32-bit big-endian
// body length and the body, and while a chunk is open no read passes the end
// of its body (such reads yield 0 or leave their target unchanged).
//
// A chunk or block length read from a file is never trusted: a block never
// loads more than the bytes left in the file, and a value read that finds
// fewer bytes than it needs reads the missing ones as 0.
class CBinStream
{
public:
    // Reads the file; a file that cannot be opened reads as an empty one.
    explicit CBinStream (const juce::File& file);

    // Reads an already opened stream (a memory block in tests, for example).
    explicit CBinStream (std::unique_ptr<juce::InputStream> input);

    ~CBinStream();

    CBinStream (const CBinStream&) = delete;
    CBinStream& operator= (const CBinStream&) = delete;

    // Releases the file and the buffer (the destructor does it too).
    void Close();

    // Loads the next n bytes of the file into the buffer (fewer at the end
    // of the file) and makes them the available block.
    void LoadBlock (int n);

    // Opens a chunk: reads and checks its tag (none when expectedTag is 0),
    // then its length, and loads its body. Returns the body length, 0 for a
    // tag that differs (its bytes stay consumed, nothing is bounded) or an
    // empty body (bounded: reads find nothing until EndChunk).
    int OpenChunk (std::uint32_t expectedTag);

    // Opens a record of the old formats that may start with its tag: with
    // the tag, its length follows and the body is read as a chunk (true; end
    // it with EndChunk); without it, the four bytes read belong to the
    // record and are given back (false).
    bool OpenTaggedRecord (std::uint32_t tag);

    // Throws away what is left of the loaded block and ends the chunk.
    void EndChunk();

    // Reads a tag and a length straight from the file and loads the body
    // without bounding later reads; tag and length go to the out values.
    int ReadChunkHeader (std::uint32_t* tag = nullptr, int* length = nullptr);

    // Moves the file position by n bytes (negative steps back) from the
    // logical read position, emptying the buffer.
    void Skip (int n);

    // The logical read position in the file.
    std::int64_t Tell() const;

    // The next big-endian 16-bit value without taking it; false when fewer
    // than two bytes are left (in the open chunk, or in the file).
    bool PeekShort (std::int16_t& value);

    // The bytes left to read: in the open chunk, else in the loaded block
    // and the file (the block alone when the file's length is unknown).
    std::int64_t GetBytesLeft() const;
    // The bytes of the file after the loaded block (after the open chunk's
    // body); -1 when the file's length is unknown.
    std::int64_t GetBytesAfterBlock() const;

    // Whether a chunk is open and has nothing left.
    bool IsChunkExhausted() const { return m_bounded && m_available == 0; }

    // Whether the next read finds nothing: an open chunk is exhausted, or no
    // chunk is open and neither the loaded block nor the file has bytes left.
    bool IsAtEnd() const;

    std::uint8_t ReadByte();
    void ReadByte (std::uint8_t& field);        // unchanged when nothing is left
    bool ReadBool();
    std::int16_t ReadShort();                    // signed
    void ReadShort (std::int16_t& field);       // unchanged when nothing is left
    void ReadShorts (std::int16_t* values, int n);
    std::int32_t ReadLong();
    void ReadLongInto (std::int32_t& field);    // unchanged when nothing is left

    // Four raw bytes in file order, as a value that equals MakeTag of them.
    std::uint32_t ReadTag();
    void ReadTagInto (std::uint8_t tag[4]);

    // n raw bytes; bytes that cannot be read keep their values.
    void ReadBytes (void* buffer, int n);
    // n bytes of 8-bit text, as ReadBytes (no terminator is added).
    void ReadChars (char* buffer, int n);

    // A six-byte font record: id and size (16-bit each), the style byte and a
    // skipped byte. At an exhausted chunk the record keeps its values.
    void ReadFontRecord (TFontInfo& font);

    // A count-prefixed string (one count byte, the text, a padding byte
    // after an even count) into a zero-terminated buffer of size bytes.
    void ReadPString (char* buffer, int size);

    // A coordinate of the old formats in current units (value × 500 / 120).
    std::int16_t ReadCoord();
    void ReadCoordInto (std::int16_t& field);
    void ReadCoords (std::int16_t* values, int n);

    // A rectangle stored as left, top, right, bottom (32-bit each).
    juce::Rectangle<int> ReadRect();

    // A point stored as x, y (32-bit each).
    juce::Point<int> ReadPoint();

    // The tag value of four characters, as ReadTag answers it.
    static constexpr std::uint32_t MakeTag (char a, char b, char c, char d)
    {
        return static_cast<std::uint32_t> (static_cast<std::uint8_t> (a))
             | static_cast<std::uint32_t> (static_cast<std::uint8_t> (b)) << 8
             | static_cast<std::uint32_t> (static_cast<std::uint8_t> (c)) << 16
             | static_cast<std::uint32_t> (static_cast<std::uint8_t> (d)) << 24;
    }

    // An old-format coordinate in current units: × 5 × 100 / 120, truncated.
    static std::int16_t ScaleOldCoord (int value);

    // Converts a flag byte of the old binary formats, whose fields fill it
    // from bit 7 downwards, into the current order, which fills it from bit 0
    // upwards; each field keeps its value. The layout is the field widths in
    // order, first field first (summing to 8 at most): { 1, 1, 6 } moves bit
    // 7 to bit 0, bit 6 to bit 1 and bits 5-0 to bits 7-2.
    static std::uint8_t ReorderBitFields (std::uint8_t value, std::initializer_list<int> widths);

private:
    // The framework's stream of the file, opened with plain C library
    // messages; null when the file cannot be opened.
    static std::unique_ptr<juce::InputStream> OpenInput (const juce::File& file);

    // Takes up to k bytes by the refill rule; false when a bounded chunk has
    // nothing left (nothing is taken then). Missing bytes read as 0.
    bool TakeBytes (std::uint8_t* out, int k);

    // Reads bytes straight from the file, bypassing the buffer.
    int ReadRaw (std::uint8_t* out, int k);

    // Gives the unread bytes of the buffer back to the file.
    void GiveBackBuffer();

    std::unique_ptr<juce::InputStream> m_input;
    std::vector<std::uint8_t> m_buffer;
    int m_position = 0;             // read position in the buffer
    std::int32_t m_available = 0;   // unread bytes of the loaded block
    bool m_bounded = false;         // reads stop at the end of the loaded chunk
    std::int32_t m_chunkLength = 0;
    // The file's length, asked once: the file does not change while it is
    // read, and a read past its end then costs no system call.
    std::int64_t m_totalLength = 0;   // -1: not known
};
