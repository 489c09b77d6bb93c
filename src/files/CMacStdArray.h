#pragma once

// The base of the list readers of the old Mac score files. A list is a
// chunk of a four-byte tag and a 32-bit length whose body starts with three
// fields (a version, a count and a size) and holds the list's elements, or,
// for some lists, is followed by them. Each list has one reader object,
// which reads its elements straight into the score's existing tracks,
// pages, systems or bars; a list never creates elements, so records beyond
// those the file's header made are not read.

#include <cstdint>
#include <vector>

class CBinStream;
class CScore;

class CMacStdArray
{
public:
    virtual ~CMacStdArray() = default;

    // Reads the whole list: by default a tagged list whose elements lie in
    // its chunk. False for another tag or an empty list chunk.
    virtual bool ReadList (CScore& score, CBinStream& stream);

    // Reads the chunk header (its tag not checked), then the three list
    // fields; always true.
    virtual bool ReadHeader (CScore& score, CBinStream& stream);

    // Reads the list's count elements; true unless an element failed.
    virtual bool ReadElements (CScore& score, CBinStream& stream);

    int GetVersion() const { return m_version; }
    int GetCount() const { return m_count; }

protected:
    // A reader of the list with this tag (0: a list without a tag).
    explicit CMacStdArray (std::uint32_t tag) : m_tag (tag) {}

    // Opens the list's chunk by its tag and reads the three list fields;
    // false (the chunk ended) for another tag or an empty body.
    bool OpenList (CBinStream& stream);

    // Ends the chunk open before and opens the next one by its tag; false
    // (nothing left open) for another tag or an empty body.
    static bool OpenTaggedChunk (CBinStream& stream, std::uint32_t tag);

    // Reads the version, the count (below 0 read as 0) and the size.
    void ReadListFields (CBinStream& stream);

    // The element count limited to the elements there are.
    int CountWithin (int available) const;

    // Reads n bytes of the stream into the list's buffer; false when the
    // stream holds fewer (the buffer then holds what there was, zero-filled).
    bool ReadIntoBuffer (CBinStream& stream, int n);

    std::uint32_t m_tag;
    std::int16_t m_version = 0;
    std::int16_t m_count = 0;
    std::int32_t m_size = 0;
    // The list's scratch bytes, released with the reader.
    std::vector<std::uint8_t> m_buffer;
};
