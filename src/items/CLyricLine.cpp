#include "items/CLyricLine.h"

#include "model/items/CBinStream.h"
#include "render/FontTable.h"

#include <cstring>

namespace
{
    // Bytes of one run and one syllable in the stream.
    constexpr int STREAM_RUN_BYTES = 8;
    constexpr int STREAM_SYLLABLE_BYTES = 7;

    // Whether the stream still holds n bytes.
    bool StreamHolds (const CBinStream& stream, std::int64_t n)
    {
        return stream.GetBytesLeft() >= n;
    }
}

// 54 and the text, and with a table its count, runs and syllables.
int CLyricLine::ComputeLength() const
{
    if (m_textLength < 0 || m_numSyllables < 0)
        return -1;
    if (! HasTable())
        return RECORD_LENGTH + m_textLength;
    const int runs = GetRunCount();
    if (runs < 0)
        return -1;
    return RECORD_LENGTH + 2 + m_textLength + 8 * runs + 6 * m_numSyllables;
}

// The run count after the text, when the record reaches it.
std::int16_t* CLyricLine::GetNumRuns()
{
    if (! HasTable() || m_textLength < 0 || RECORD_LENGTH + m_textLength + 2 > m_length)
        return nullptr;
    return reinterpret_cast<std::int16_t*> (GetBytes() + RECORD_LENGTH + m_textLength);
}

// Copied out, as the count may stand at an odd place.
int CLyricLine::GetRunCount() const
{
    const std::int16_t* at = const_cast<CLyricLine*> (this)->GetNumRuns();
    if (at == nullptr)
        return 0;
    std::int16_t runs = 0;
    std::memcpy (&runs, at, sizeof (runs));
    return runs;
}

// The count stands in the record's room behind the fixed fields, which
// GCC takes for the end of the object (see ReadBody below); GetNumRuns
// has checked the room.
#if defined (__GNUC__) && ! defined (__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
// Copied in, as the count may stand at an odd place.
void CLyricLine::SetRunCount (int runs)
{
    if (std::int16_t* at = GetNumRuns())
    {
        const auto value = static_cast<std::int16_t> (runs);
        std::memcpy (at, &value, sizeof (value));
    }
}
#if defined (__GNUC__) && ! defined (__clang__)
#pragma GCC diagnostic pop
#endif

// Run i, when the record holds it.
TLyricRun* CLyricLine::GetRun (int index)
{
    if (GetNumRuns() == nullptr || index < 0 || index >= GetRunCount())
        return nullptr;
    const int at = RECORD_LENGTH + m_textLength + 2 + 8 * index;
    return at + 8 <= m_length ? reinterpret_cast<TLyricRun*> (GetBytes() + at) : nullptr;
}

// Syllable i, when the record holds it.
TLyricSyllable* CLyricLine::GetSyllable (int index)
{
    if (GetNumRuns() == nullptr || index < 0 || index >= m_numSyllables)
        return nullptr;
    const int at = RECORD_LENGTH + m_textLength + 2 + 8 * GetRunCount() + 6 * index;
    return at + 6 <= m_length ? reinterpret_cast<TLyricSyllable*> (GetBytes() + at) : nullptr;
}

// The body is stored in the record's room behind the fixed fields, which
// GCC takes for the end of the object when it checks the copies: that
// warning is wrong here (the room is checked before each copy).
#if defined (__GNUC__) && ! defined (__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
// See the header. Every count is checked against the stream and the room
// before a byte is stored, in 32-bit arithmetic.
void CLyricLine::ReadBody (CBinStream& stream, int room)
{
    stream.ReadByte (m_lineFlags0);
    stream.ReadByte (m_lineFlags1);
    stream.ReadByte (m_lineSlot);
    m_lineFlag = stream.ReadByte() != 0 ? 1 : 0;
    m_lineClock = stream.ReadShort();
    m_numSyllables = stream.ReadShort();
    m_textLength = stream.ReadShort();
    stream.Skip (6);
    stream.ReadBytes (m_lineName, NAME_BYTES);

    auto drop = [this]
    {
        m_numSyllables = 0;
        m_textLength = 0;
        m_length = RECORD_LENGTH;
    };
    if (m_numSyllables < 0 || m_textLength < 0)
        return drop();
    if (! HasTable())
    {
        // The text alone, when the room and the stream hold it.
        if (RECORD_LENGTH + m_textLength > room || ! StreamHolds (stream, m_textLength))
            return drop();
        stream.ReadBytes (GetBytes() + RECORD_LENGTH, m_textLength);
        m_length = static_cast<std::int16_t> (RECORD_LENGTH + m_textLength);
        return;
    }
    if (RECORD_LENGTH + m_textLength + 2 > room || ! StreamHolds (stream, m_textLength + 2))
        return drop();
    stream.ReadBytes (GetBytes() + RECORD_LENGTH, m_textLength);
    const int runs = stream.ReadShort();
    const std::int64_t total = std::int64_t { RECORD_LENGTH } + 2 + m_textLength + 8 * std::int64_t { runs }
                               + 6 * std::int64_t { m_numSyllables };
    if (runs < 0 || total > room || total > 32767
        || ! StreamHolds (stream, STREAM_RUN_BYTES * std::int64_t { runs } + STREAM_SYLLABLE_BYTES * std::int64_t { m_numSyllables }))
        return drop();
    m_length = static_cast<std::int16_t> (total);
    SetRunCount (runs);
    for (int i = 0; i < runs; ++i)
    {
        TLyricRun* run = GetRun (i);
        *run = TLyricRun {};
        run->start = stream.ReadShort();
        run->font.m_id = stream.ReadShort();
        run->font.m_size = stream.ReadShort();
        run->font.m_style = stream.ReadByte();
        run->font.m_spare = stream.ReadByte();
    }
    int kept = 0;
    const int count = m_numSyllables;
    for (int i = 0; i < count; ++i)
    {
        TLyricSyllable syllable {};
        syllable.textPos = stream.ReadShort();
        syllable.value2 = stream.ReadShort();
        syllable.value3 = stream.ReadByte();
        const std::uint8_t low = stream.ReadByte();
        const std::uint8_t high = stream.ReadByte();
        syllable.runBits = static_cast<std::uint8_t> ((low & 0x03) | (high << 2));
        // The syllable's length byte and its characters lie in the text,
        // and its run is one of the line's.
        const int pos = syllable.textPos;
        const bool inText = pos >= 0 && pos < m_textLength
                            && pos + 1 + static_cast<std::uint8_t> (GetBytes()[RECORD_LENGTH + pos]) <= m_textLength;
        if (! inText || RunOf (syllable) >= runs)
            continue;
        std::memcpy (GetBytes() + RECORD_LENGTH + 2 + m_textLength + 8 * runs + 6 * kept, &syllable, sizeof (syllable));
        ++kept;
    }
    m_numSyllables = static_cast<std::int16_t> (kept);
    if (kept == 0)
        m_length = static_cast<std::int16_t> (RECORD_LENGTH + m_textLength);
    else
        m_length = static_cast<std::int16_t> (ComputeLength());
}
#if defined (__GNUC__) && ! defined (__clang__)
#pragma GCC diagnostic pop
#endif

// See ComputeLength; a damaged record counts its fixed bytes.
int CLyricLine::Ops::GetSize (const CLyricLine& self)
{
    const int length = self.ComputeLength();
    return length < RECORD_LENGTH ? RECORD_LENGTH : length;
}

// The body from the chunk stream, within the record's room.
void CLyricLine::Ops::ReadMacBody (CLyricLine& self, CBinStream& stream, int capacity)
{
    if (capacity < RECORD_LENGTH)
        return;
    self.ReadBody (stream, capacity);
}

// The stored length and type, then the same body.
void CLyricLine::Ops::ReadMac (CLyricLine& self, CScore*, CBinStream& stream, int capacity)
{
    self.ReadMacHeader (stream, capacity);
    self.ReadMacBody (stream, capacity);
}

// Lines are never written.
void CLyricLine::Ops::WriteXml (const CLyricLine&, juce::XmlElement&) {}
// Nor read from the native file.
void CLyricLine::Ops::ReadXml (CLyricLine&, const juce::XmlElement&) {}

// The runs' fonts: size 0 the registered "Times New Roman" size, ids by
// name through the file's table (the old music fonts the music font in
// use, unknown names and ids the fallback font).
void CLyricLine::Ops::ConvertOldFont (CLyricLine& self, std::span<const TFontStorage> fontTable)
{
    if (self.GetNumRuns() == nullptr)
        return;
    const int runs = self.GetRunCount();
    for (int i = 0; i < runs; ++i)
        if (TLyricRun* run = self.GetRun (i))
        {
            if (run->font.m_size == 0)
                run->font.m_size = gFallbackFont.m_size;
            run->font.m_id = static_cast<std::int16_t> (MapFileFontId (fontTable, run->font.m_id));
        }
}
