#include "files/CDataFile.h"

#include "platform/ScopedCMessages.h"

#include <algorithm>
#include <cstring>

// Opens the file for reading.
CDataFile::CDataFile (const juce::File& file)
{
    const ScopedCMessages cMessages;
    auto input = std::make_unique<juce::FileInputStream> (file);
    if (input->openedOk())
        m_input = std::move (input);
}

// Takes over an open stream.
CDataFile::CDataFile (std::unique_ptr<juce::InputStream> input) : m_input (std::move (input)) {}

// The handle is given back on every way out of a read.
CDataFile::~CDataFile() { Close(); }

// Drops the stream.
void CDataFile::Close() { m_input.reset(); }

// Where the next read starts.
std::int64_t CDataFile::GetPosition() const { return m_input != nullptr ? m_input->getPosition() : 0; }

// The stream's own position call, clamped to the file.
void CDataFile::SetPosition (std::int64_t position)
{
    if (m_input == nullptr)
        return;
    const std::int64_t total = m_input->getTotalLength();
    m_input->setPosition (std::clamp<std::int64_t> (position, 0, std::max<std::int64_t> (0, total)));
}

// Relative to the read position.
void CDataFile::Skip (std::int64_t n) { SetPosition (GetPosition() + n); }

// What the file still holds.
std::int64_t CDataFile::GetBytesLeft() const
{
    return m_input != nullptr ? std::max<std::int64_t> (0, m_input->getTotalLength() - m_input->getPosition()) : 0;
}

// Raw bytes; the missing ones are zero and mark the file run out.
int CDataFile::ReadBytes (void* buffer, int n)
{
    if (n <= 0)
        return 0;
    int got = m_input != nullptr ? m_input->read (buffer, n) : 0;
    got = std::max (0, got);
    if (got < n)
    {
        std::memset (static_cast<std::uint8_t*> (buffer) + got, 0, static_cast<std::size_t> (n - got));
        m_ranOut = true;
    }
    return got;
}

// A checked size, then the bytes.
bool CDataFile::ReadBlock (std::int32_t size, std::vector<std::uint8_t>& out)
{
    out.clear();
    if (m_ranOut || size < 0 || size > GetBytesLeft())
        return false;
    out.resize (static_cast<std::size_t> (size));
    ReadBytes (out.data(), size);
    return true;
}

// One byte.
std::uint8_t CDataFile::ReadByte()
{
    std::uint8_t b = 0;
    ReadBytes (&b, 1);
    return b;
}

// A little-endian 16-bit value.
std::int16_t CDataFile::ReadShort()
{
    std::uint8_t b[2];
    ReadBytes (b, 2);
    return static_cast<std::int16_t> (b[0] | (b[1] << 8));
}

// A little-endian 32-bit value.
std::int32_t CDataFile::ReadLong()
{
    std::uint8_t b[4];
    ReadBytes (b, 4);
    return static_cast<std::int32_t> (static_cast<std::uint32_t> (b[0]) | (static_cast<std::uint32_t> (b[1]) << 8)
                                      | (static_cast<std::uint32_t> (b[2]) << 16) | (static_cast<std::uint32_t> (b[3]) << 24));
}

// The bytes in file order as a tag value.
std::uint32_t CDataFile::ReadTag() { return static_cast<std::uint32_t> (ReadLong()); }
