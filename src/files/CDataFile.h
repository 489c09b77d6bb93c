#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

// The file the version-2 score reader reads: the framework's file input
// stream and nothing else. Values are taken in file order, so 16- and 32-bit
// values are little-endian. A read that finds fewer bytes than it needs
// reads the missing ones as 0 and marks the file as run out; nothing read
// from it is trusted beyond the bytes the file holds.
class CDataFile
{
public:
    // Opens the file; one that cannot be opened reads as an empty file.
    explicit CDataFile (const juce::File& file);
    // Reads an already opened stream (a memory block, for example).
    explicit CDataFile (std::unique_ptr<juce::InputStream> input);
    ~CDataFile();

    CDataFile (const CDataFile&) = delete;
    CDataFile& operator= (const CDataFile&) = delete;

    // Releases the stream; later reads find nothing (the destructor closes too).
    void Close();

    // The read position from the start of the file, in bytes.
    std::int64_t GetPosition() const;
    // Moves the read position, kept between 0 and the end of the file.
    void SetPosition (std::int64_t position);
    // Moves the read position by n bytes (negative steps back), kept in the file.
    void Skip (std::int64_t n);
    // The bytes between the read position and the end of the file.
    std::int64_t GetBytesLeft() const;
    // Whether some read found fewer bytes than it needed.
    bool HasRunOut() const { return m_ranOut; }

    std::uint8_t ReadByte();
    std::int16_t ReadShort();
    std::int32_t ReadLong();
    // n raw bytes into the buffer; those the file lacks are 0. Answers the
    // number of bytes the file had.
    int ReadBytes (void* buffer, int n);
    // A block of size bytes into out; false, reading nothing and leaving out
    // empty, when the size is below 0 or more than the file holds, or the
    // file has already run out.
    bool ReadBlock (std::int32_t size, std::vector<std::uint8_t>& out);
    // Four raw bytes, as a tag that equals CBinStream::MakeTag of them.
    std::uint32_t ReadTag();

private:
    std::unique_ptr<juce::InputStream> m_input;
    bool m_ranOut = false;
};
