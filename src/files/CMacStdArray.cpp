#include "files/CMacStdArray.h"

#include "model/items/CBinStream.h"

#include <algorithm>

// The tagged list: its chunk, its fields, its elements inside the chunk.
bool CMacStdArray::ReadList (CScore& score, CBinStream& stream)
{
    if (! OpenList (stream))
        return false;
    ReadElements (score, stream);
    stream.EndChunk();
    return true;
}

// The chunk's tag and length, loaded unbounded, then the list fields.
bool CMacStdArray::ReadHeader (CScore&, CBinStream& stream)
{
    stream.EndChunk();
    stream.ReadChunkHeader();
    ReadListFields (stream);
    return true;
}

// A list without elements of its own reads none.
bool CMacStdArray::ReadElements (CScore&, CBinStream&)
{
    return true;
}

// The tag compared, the body bounded, the fields read.
bool CMacStdArray::OpenList (CBinStream& stream)
{
    if (! OpenTaggedChunk (stream, m_tag))
        return false;
    ReadListFields (stream);
    return true;
}

// A failed open leaves no chunk bounded.
bool CMacStdArray::OpenTaggedChunk (CBinStream& stream, std::uint32_t tag)
{
    stream.EndChunk();
    if (stream.OpenChunk (tag) > 0)
        return true;
    stream.EndChunk();
    return false;
}

// Version, count, size.
void CMacStdArray::ReadListFields (CBinStream& stream)
{
    m_version = stream.ReadShort();
    m_count = std::max<std::int16_t> (0, stream.ReadShort());
    m_size = stream.ReadLong();
}

// Never more than the elements the score has.
int CMacStdArray::CountWithin (int available) const
{
    return std::clamp<int> (m_count, 0, std::max (0, available));
}

// Bytes read one block at a time, never more than the stream holds.
bool CMacStdArray::ReadIntoBuffer (CBinStream& stream, int n)
{
    m_buffer.clear();
    if (n < 0 || n > stream.GetBytesLeft())
        return false;
    m_buffer.assign (static_cast<std::size_t> (n), 0);
    stream.ReadBytes (m_buffer.data(), n);
    return true;
}
