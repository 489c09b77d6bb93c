#include "model/items/CBinStream.h"

#include "platform/ScopedCMessages.h"
#include "render/MacValues.h"
#include "render/TFontInfo.h"

#include <algorithm>
#include <cstring>

namespace
{
    constexpr int INITIAL_BUFFER_SIZE = 8196;

    // A big-endian 16-bit value.
    std::int16_t BigEndianShort (const std::uint8_t* b)
    {
        return static_cast<std::int16_t> (static_cast<std::uint16_t> ((b[0] << 8) | b[1]));
    }

    // A big-endian 32-bit value.
    std::int32_t BigEndianLong (const std::uint8_t* b)
    {
        return static_cast<std::int32_t> ((static_cast<std::uint32_t> (b[0]) << 24)
                                          | (static_cast<std::uint32_t> (b[1]) << 16)
                                          | (static_cast<std::uint32_t> (b[2]) << 8)
                                          | static_cast<std::uint32_t> (b[3]));
    }
}

// Opens the file for reading; a missing file reads as empty.
CBinStream::CBinStream (const juce::File& file)
    : CBinStream (OpenInput (file))
{
}

// The framework's stream of the file, opened with plain C library messages.
std::unique_ptr<juce::InputStream> CBinStream::OpenInput (const juce::File& file)
{
    const ScopedCMessages cMessages;
    return std::unique_ptr<juce::InputStream> (file.createInputStream().release());
}

// Reads from a stream the caller opened.
CBinStream::CBinStream (std::unique_ptr<juce::InputStream> input)
    : m_input (std::move (input)), m_buffer (INITIAL_BUFFER_SIZE, 0),
      m_totalLength (m_input != nullptr ? m_input->getTotalLength() : 0)
{
}

// Releases the file and the buffer.
CBinStream::~CBinStream()
{
    Close();
}

// Drops the file and the buffer; later reads find nothing.
void CBinStream::Close()
{
    m_input.reset();
    m_totalLength = 0;
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_position = 0;
    m_available = 0;
}

// Reads up to k bytes from the file past the buffer; answers how many came.
int CBinStream::ReadRaw (std::uint8_t* out, int k)
{
    if (m_input == nullptr || k <= 0)
        return 0;
    return std::max (0, m_input->read (out, k));
}

// Loads a block of n bytes, never more than the file still holds.
void CBinStream::LoadBlock (int n)
{
    n = std::max (0, n);
    if (m_input != nullptr)
    {
        if (m_totalLength >= 0)
            n = static_cast<int> (std::min<std::int64_t> (n, std::max<std::int64_t> (0, m_totalLength - m_input->getPosition())));
    }
    else
    {
        n = 0;
    }

    if (static_cast<int> (m_buffer.size()) < n)
        m_buffer.resize (static_cast<std::size_t> (n));

    m_position = 0;
    m_available = ReadRaw (m_buffer.data(), n);
}

// Takes k bytes for a value: from the block, refilled from the file when
// unbounded; a bounded chunk with nothing left yields nothing.
bool CBinStream::TakeBytes (std::uint8_t* out, int k)
{
    if (m_available == 0)
    {
        if (m_bounded)
            return false;
        LoadBlock (k);
    }

    for (int i = 0; i < k; ++i)
    {
        if (m_available > 0)
        {
            out[i] = m_buffer[static_cast<std::size_t> (m_position++)];
            --m_available;
        }
        else
        {
            out[i] = 0;
        }
    }
    return true;
}

// Moves the file back over the bytes loaded but not read.
void CBinStream::GiveBackBuffer()
{
    if (m_input != nullptr && m_available > 0)
        m_input->setPosition (m_input->getPosition() - m_available);
    m_available = 0;
    m_position = 0;
}

// Reads the tag; a tagged record opens its chunk, a bare one gets its first
// four bytes back. The logical position is made the file's, so that the
// length and the body come right after the tag.
bool CBinStream::OpenTaggedRecord (std::uint32_t tag)
{
    const bool tagged = ReadTag() == tag;
    Skip (tagged ? 0 : -4);
    if (tagged)
        OpenChunk (0);
    return tagged;
}

// Opens a chunk with its tag, its length and its body. An empty body is
// bounded too, so that the fields of an empty record read as nothing rather
// than as the bytes of the record after it.
int CBinStream::OpenChunk (std::uint32_t expectedTag)
{
    m_available = 0;
    m_position = 0;
    m_bounded = false;
    m_chunkLength = 0;

    if (expectedTag != 0 && ReadTag() != expectedTag)
        return 0;

    std::uint8_t lengthBytes[4] = {};
    ReadRaw (lengthBytes, 4);
    const std::int32_t length = std::max (0, BigEndianLong (lengthBytes));

    LoadBlock (length);
    m_chunkLength = m_available;
    m_bounded = true;
    return m_chunkLength;
}

// Ends the chunk and discards its unread bytes.
void CBinStream::EndChunk()
{
    m_available = 0;
    m_position = 0;
    m_bounded = false;
    m_chunkLength = 0;
}

// Reads a tag and a length from the file and loads the body, unbounded.
int CBinStream::ReadChunkHeader (std::uint32_t* tag, int* length)
{
    GiveBackBuffer();

    std::uint8_t header[8] = {};
    ReadRaw (header, 8);
    std::uint32_t tagValue = 0;
    std::memcpy (&tagValue, header, 4);
    const std::int32_t bodyLength = BigEndianLong (header + 4);

    if (bodyLength > 0)
        LoadBlock (bodyLength);

    if (tag != nullptr)
        *tag = tagValue;
    if (length != nullptr)
        *length = bodyLength;
    return bodyLength;
}

// Moves the file position relative to the logical read position.
void CBinStream::Skip (int n)
{
    GiveBackBuffer();
    if (m_input != nullptr)
        m_input->setPosition (std::max<std::int64_t> (0, m_input->getPosition() + n));
}

// The file position minus what is loaded but unread.
std::int64_t CBinStream::Tell() const
{
    return (m_input != nullptr ? m_input->getPosition() : 0) - m_available;
}

// Looks at the next two bytes, loading them when no chunk is open.
bool CBinStream::PeekShort (std::int16_t& value)
{
    if (m_available < 2 && ! m_bounded)
    {
        GiveBackBuffer();
        LoadBlock (2);
    }
    if (m_available < 2)
        return false;
    const auto* bytes = m_buffer.data() + m_position;
    value = static_cast<std::int16_t> ((bytes[0] << 8) | bytes[1]);
    return true;
}

// The chunk's unread bytes, or the block's and the file's.
std::int64_t CBinStream::GetBytesLeft() const
{
    if (m_bounded || m_input == nullptr)
        return m_available;
    if (m_totalLength < 0)
        return m_available;
    return m_available + std::max<std::int64_t> (0, m_totalLength - m_input->getPosition());
}

// Counted from the input's position, which the block has passed.
std::int64_t CBinStream::GetBytesAfterBlock() const
{
    if (m_input == nullptr)
        return 0;
    const std::int64_t total = m_totalLength;
    if (total < 0)
        return -1;
    return std::max<std::int64_t> (0, total - m_input->getPosition());
}

// Nothing left in the open chunk, or in the block and the file.
bool CBinStream::IsAtEnd() const
{
    if (m_available > 0)
        return false;
    if (m_bounded)
        return true;
    if (m_input == nullptr)
        return true;
    return m_totalLength >= 0 ? m_input->getPosition() >= m_totalLength : m_input->isExhausted();
}

// Reads one byte, 0 when nothing is left.
std::uint8_t CBinStream::ReadByte()
{
    std::uint8_t b = 0;
    TakeBytes (&b, 1);
    return b;
}

// Reads one byte into a field, which keeps its value when nothing is left.
void CBinStream::ReadByte (std::uint8_t& field)
{
    std::uint8_t b = 0;
    if (TakeBytes (&b, 1))
        field = b;
}

// Reads a byte as a flag.
bool CBinStream::ReadBool()
{
    return ReadByte() != 0;
}

// Reads a signed big-endian 16-bit value, 0 when nothing is left.
std::int16_t CBinStream::ReadShort()
{
    std::uint8_t b[2] = {};
    TakeBytes (b, 2);
    return BigEndianShort (b);
}

// Reads a 16-bit value into a field, which keeps its value when nothing is left.
void CBinStream::ReadShort (std::int16_t& field)
{
    std::uint8_t b[2] = {};
    if (TakeBytes (b, 2))
        field = BigEndianShort (b);
}

// Reads n 16-bit values in order.
void CBinStream::ReadShorts (std::int16_t* values, int n)
{
    for (int i = 0; i < n; ++i)
        ReadShort (values[i]);
}

// Reads a big-endian 32-bit value, 0 when nothing is left.
std::int32_t CBinStream::ReadLong()
{
    std::uint8_t b[4] = {};
    TakeBytes (b, 4);
    return BigEndianLong (b);
}

// Reads a 32-bit value into a field, which keeps its value when nothing is left.
void CBinStream::ReadLongInto (std::int32_t& field)
{
    std::uint8_t b[4] = {};
    if (TakeBytes (b, 4))
        field = BigEndianLong (b);
}

// Reads four raw bytes as a tag value.
std::uint32_t CBinStream::ReadTag()
{
    std::uint8_t b[4] = {};
    TakeBytes (b, 4);
    std::uint32_t tag = 0;
    std::memcpy (&tag, b, 4);
    return tag;
}

// Reads four raw bytes.
void CBinStream::ReadTagInto (std::uint8_t tag[4])
{
    ReadBytes (tag, 4);
}

// Reads raw bytes one by one; those a bounded chunk cannot give keep their values.
void CBinStream::ReadBytes (void* buffer, int n)
{
    auto* out = static_cast<std::uint8_t*> (buffer);
    for (int i = 0; i < n; ++i)
        ReadByte (out[i]);
}

// Reads text bytes the way ReadBytes reads raw ones.
void CBinStream::ReadChars (char* buffer, int n)
{
    ReadBytes (buffer, n);
}

// Reads id, size and style and drops the spare byte; nothing is taken when
// a bounded chunk has nothing left.
void CBinStream::ReadFontRecord (TFontInfo& font)
{
    if (IsChunkExhausted())
        return;
    font.m_id = ReadShort();
    font.m_size = ReadShort();
    font.m_style = ReadByte();
    ReadByte();
}

// Reads a count-prefixed string, cut to the buffer and always terminated.
void CBinStream::ReadPString (char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return;

    const int n = ReadByte();
    char scratch[256] = {};
    ReadBytes (scratch, n);

    const int kept = std::min (n, size - 1);
    std::memcpy (buffer, scratch, static_cast<std::size_t> (kept));
    buffer[kept] = 0;

    if (n % 2 == 0)
        ReadByte();
}

// Rescales an old-format coordinate: × 5, then × 100 / 120 in single precision.
std::int16_t CBinStream::ScaleOldCoord (int value)
{
    return ScaleMacCoord (value);
}

// Moves the fields of an old flag byte from the top bits to the bottom bits.
std::uint8_t CBinStream::ReorderBitFields (std::uint8_t value, std::initializer_list<int> widths)
{
    int from = 8;   // the old field ends below this bit
    int to = 0;     // the new field starts at this bit
    unsigned result = 0;
    for (const int width : widths)
    {
        if (width <= 0 || width > from)
            break;
        from -= width;
        const unsigned field = (static_cast<unsigned> (value) >> from) & ((1u << width) - 1u);
        result |= field << to;
        to += width;
    }
    return static_cast<std::uint8_t> (result);
}

// Reads a coordinate and rescales it.
std::int16_t CBinStream::ReadCoord()
{
    return ScaleOldCoord (ReadShort());
}

// Reads a coordinate into a field, then rescales the field (also when nothing was read).
void CBinStream::ReadCoordInto (std::int16_t& field)
{
    ReadShort (field);
    field = ScaleOldCoord (field);
}

// Reads n coordinates; nothing changes when a bounded chunk is already exhausted.
void CBinStream::ReadCoords (std::int16_t* values, int n)
{
    if (IsChunkExhausted())
        return;
    for (int i = 0; i < n; ++i)
        ReadShort (values[i]);
    for (int i = 0; i < n; ++i)
        values[i] = ScaleOldCoord (values[i]);
}

// Reads left, top, right, bottom as a rectangle.
juce::Rectangle<int> CBinStream::ReadRect()
{
    const std::int64_t left = ReadLong();
    const std::int64_t top = ReadLong();
    const std::int64_t right = ReadLong();
    const std::int64_t bottom = ReadLong();
    return { static_cast<int> (left), static_cast<int> (top),
             static_cast<int> (right - left), static_cast<int> (bottom - top) };
}

// Reads x, y as a point.
juce::Point<int> CBinStream::ReadPoint()
{
    const int x = ReadLong();
    const int y = ReadLong();
    return { x, y };
}
