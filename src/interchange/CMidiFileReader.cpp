#include "interchange/CMidiFileReader.h"

#include <algorithm>
#include <cstring>

namespace
{
    // A big-endian 32-bit number.
    std::int32_t ReadBig32 (const std::uint8_t* p)
    {
        return static_cast<std::int32_t> ((std::uint32_t (p[0]) << 24) | (std::uint32_t (p[1]) << 16)
                                          | (std::uint32_t (p[2]) << 8) | std::uint32_t (p[3]));
    }

    // A big-endian 16-bit number.
    std::int16_t ReadBig16 (const std::uint8_t* p)
    {
        return static_cast<std::int16_t> ((p[0] << 8) | p[1]);
    }
}

// Every track starts in bar 0 with the given bar length and the plain multiplier.
void TMIDIEvent::Reset (int firstBarLength)
{
    *this = TMIDIEvent {};
    barLength = static_cast<std::int16_t> (firstBarLength);
}

// Every pending note free, every channel without a voice.
void TMidiTrackState::Reset (int filter, int scoreTrackIndex, int split, bool sustain, bool volume)
{
    const int keptQuantize = quantize;
    *this = TMidiTrackState {};
    quantize = keptQuantize;
    channelFilter = filter;
    channel = filter;
    scoreTrack = scoreTrackIndex;
    splitPoint = split;
    sustainAsPedal = sustain ? 1 : 0;
    volumeFromModWheel = volume ? 1 : 0;
    channelVoices.fill (255);
}

// Nothing from an earlier file survives: data, header, flags and running status.
void CMidiFileReader::InitMidiReader (CScore* score)
{
    m_data.clear();
    m_score = score;
    m_header = {};
    m_karaoke = false;
    m_readPos = m_chunkStart = nullptr;
    m_runningStatus = 0;
    m_overrun = false;
}

// The whole file in memory; a file that cannot be read answers false.
bool CMidiFileReader::LoadMidiFileData (const juce::File& file)
{
    juce::MemoryBlock block;
    if (! file.existsAsFile() || ! file.loadFileAsData (block))
        return false;
    SetMidiFileData (block.getData(), block.getSize());
    return true;
}

// Tests and the drop hand their bytes over directly.
void CMidiFileReader::SetMidiFileData (const void* bytes, size_t size)
{
    const auto* p = static_cast<const std::uint8_t*> (bytes);
    m_data.assign (p, p + size);
    m_readPos = m_chunkStart = m_data.data();
}

// Whether a read of n bytes at p stays inside the data.
bool CMidiFileReader::Fits (const std::uint8_t* p, std::int64_t n) const
{
    return p != nullptr && p >= m_data.data() && n >= 0 && p <= GetEnd() && (GetEnd() - p) >= n;
}

// A file shorter than the header has none; the magic is checked by the first pass.
bool CMidiFileReader::OpenMidiReader (TMidiFileHeader& header)
{
    m_runningStatus = 0;
    m_header = {};
    if (GetSize() < HEADER_SIZE)
    {
        header = m_header;
        return false;
    }
    const std::uint8_t* p = m_data.data();
    std::memcpy (m_header.magic, p, 4);
    m_header.length = ReadBig32 (p + 4);
    m_header.format = ReadBig16 (p + 8);
    m_header.numTracks = ReadBig16 (p + 10);
    m_header.division = ReadBig16 (p + 12);
    header = m_header;
    return true;
}

// Chunk ids are compared only where four bytes remain.
const std::uint8_t* CMidiFileReader::IsTrackChunk (const std::uint8_t* p) const
{
    return Fits (p, 4) && std::memcmp (p, "MTrk", 4) == 0 ? p : nullptr;
}

// Walks the chunks from the first, each "MTrk" with a length inside the file;
// a longer header moves the first chunk on.
const std::uint8_t* CMidiFileReader::SeekMidiTrack (int n)
{
    m_chunkStart = m_data.data();
    std::int64_t offset = HEADER_SIZE;
    if (m_header.length > 6)
        offset += static_cast<std::int64_t> (m_header.length) - 6;
    if (n < 0 || offset > GetSize())
        return nullptr;
    const std::uint8_t* chunk = m_data.data() + offset;
    for (int i = 0; i < n; ++i)
    {
        if (! Fits (chunk, CHUNK_HEADER_SIZE) || IsTrackChunk (chunk) == nullptr)
            return nullptr;
        const std::int64_t length = static_cast<std::uint32_t> (ReadBig32 (chunk + 4));
        if ((chunk - m_data.data()) + length > GetSize() || ! Fits (chunk, CHUNK_HEADER_SIZE + length))
            return nullptr;
        chunk += CHUNK_HEADER_SIZE + length;
    }
    if (! Fits (chunk, CHUNK_HEADER_SIZE) || IsTrackChunk (chunk) == nullptr)
        return nullptr;
    m_readPos = chunk + CHUNK_HEADER_SIZE;
    return m_readPos;
}

// Four bytes at most: seven bits each, the high bit marking one more.
std::uint32_t CMidiFileReader::ReadMidiVarLen()
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (! Fits (m_readPos, 1))
            break;
        const std::uint8_t byte = *m_readPos++;
        value = (value << 7) | (byte & 0x7F);
        if ((byte & 0x80) == 0)
            return value;
    }
    m_overrun = true;
    return 0;
}

// The file's time in 480ths of a quarter: the product in 64 bits, the
// remainder of the division carried into later events.
void CMidiFileReader::AddDelta (TMIDIEvent& event, std::uint32_t delta) const
{
    const std::int64_t division = std::max<std::int64_t> (1, m_header.division);
    const std::int64_t product = static_cast<std::int64_t> (delta) * event.multiplier;
    std::int64_t tick = event.tick + product / division;
    std::int64_t remainder = event.remainder + product % division;
    if (remainder >= division)
    {
        ++tick;
        remainder -= division;
    }
    event.tick = static_cast<std::int32_t> (std::min<std::int64_t> (tick, MAX_TICK + 1));
    event.remainder = static_cast<std::int16_t> (remainder);
}

// A var-len length and that many bytes, the record pointing at them (the
// length held to 32767 in the record); false when they run past the end.
bool CMidiFileReader::ReadDataBlock (TMIDIEvent& event)
{
    const std::uint32_t length = ReadMidiVarLen();
    if (m_overrun || ! Fits (m_readPos, length))
        return false;
    event.length = static_cast<std::int16_t> (std::min<std::uint32_t> (length, 0x7FFF));
    event.data = m_readPos;
    m_readPos += length;
    return true;
}

// A cut or runaway track ends here as if its end-of-track event had come.
bool CMidiFileReader::EndTrack (TMIDIEvent& event)
{
    event.status = 0xFF;
    event.metaType = 0x2F;
    event.length = 0;
    event.data = nullptr;
    m_readPos = GetEnd();
    return false;
}

// Delta, status (running status kept across the file's tracks), then the
// event's data by its kind; anything that does not fit ends the track.
bool CMidiFileReader::ReadMidiEvent (TMIDIEvent& event)
{
    m_overrun = false;
    if (! Fits (m_readPos, 1))
        return EndTrack (event);
    const std::uint32_t delta = ReadMidiVarLen();
    if (m_overrun)
        return EndTrack (event);
    AddDelta (event, delta);
    if (event.tick > MAX_TICK || ! Fits (m_readPos, 1))
        return EndTrack (event);

    int status = *m_readPos;
    if ((status & 0x80) != 0)
    {
        ++m_readPos;
        if (status >= 0x80 && status <= 0xEF)
            m_runningStatus = status;
    }
    else if (m_runningStatus != 0)
        status = m_runningStatus;
    else
        return EndTrack (event);   // a data byte with no status before it

    event.status = static_cast<std::int16_t> (status);
    event.metaType = 0;
    if (status == 0xFF)
    {
        if (! Fits (m_readPos, 1))
            return EndTrack (event);
        event.metaType = *m_readPos++;
        if (! ReadDataBlock (event))
            return EndTrack (event);
        return event.metaType != 0x2F;
    }
    if (status == 0xF0 || status == 0xF7)
        return ReadDataBlock (event) || EndTrack (event);
    const int dataBytes = (status >= 0xC0 && status <= 0xDF) ? 1 : 2;
    if (status < 0x80 || status > 0xEF || ! Fits (m_readPos, dataBytes))
        return EndTrack (event);   // system common and real-time bytes have no place in a file
    event.data = m_readPos;
    event.data1 = m_readPos[0];
    event.data2 = dataBytes == 2 ? m_readPos[1] : 0;
    m_readPos += dataBytes;
    return true;
}

// Reads the rest of the track with a record of its own and puts the
// reader's place and running status back.
std::int32_t CMidiFileReader::ReadLastTick()
{
    const std::uint8_t* const place = m_readPos;
    const int runningStatus = m_runningStatus;
    const bool overrun = m_overrun;
    TMIDIEvent event;
    event.Reset (1920);
    while (ReadMidiEvent (event))
        ;
    m_readPos = place;
    m_runningStatus = runningStatus;
    m_overrun = overrun;
    return event.tick;
}
