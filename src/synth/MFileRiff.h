#pragma once

#include <cstdint>

class MFileMem;

// Walks the chunks and lists of a RIFF file held in memory, depth first,
// and reports each list and chunk to the handlers a derived class supplies.
// Ids and form types are four characters read as a little-endian 32-bit
// value (see FourCc); chunk data is padded to an even length. Codes: the
// source's own, 10 a chunk or list longer than what its list has left,
// 11 not "RIFF" or a form this walker does not accept.
class MFileRiff
{
public:
    MFileRiff() = default;
    virtual ~MFileRiff() = default;

    // The four characters as the little-endian value a file holds them.
    static constexpr std::uint32_t FourCc (const char (&id)[5])
    {
        return static_cast<std::uint32_t> (static_cast<unsigned char> (id[0]))
               | static_cast<std::uint32_t> (static_cast<unsigned char> (id[1])) << 8
               | static_cast<std::uint32_t> (static_cast<unsigned char> (id[2])) << 16
               | static_cast<std::uint32_t> (static_cast<unsigned char> (id[3])) << 24;
    }

    // Reads the 12-byte header of the source, checks id and form, then walks
    // the RIFF body.
    virtual int Parse (MFileMem* source, void* context);

protected:
    // A list begins; position and length (bytes) cover its body after its
    // type. Returns 0 to go on.
    virtual int ListBegin (std::uint32_t parentType, std::uint32_t listType, std::uint32_t position,
                           std::uint32_t length, int depth, void* context);
    // A chunk that is not a list, its data at position (bytes from the
    // file start) of size bytes. Returns 0 to go on.
    virtual int Chunk (std::uint32_t parentType, std::uint32_t chunkId, std::uint32_t position,
                       std::uint32_t size, int depth, void* context);
    virtual int Walk (std::uint32_t listType, std::uint32_t position, std::uint32_t length, int depth,
                      void* context);
    virtual int CheckId (std::uint32_t id);
    // No form is accepted here; a derived walker accepts its own.
    virtual int CheckForm (std::uint32_t form);

    std::uint32_t m_riffId = 0;
    std::uint32_t m_riffSize = 0;
    std::uint32_t m_formType = 0;
    MFileMem* m_pSource = nullptr;
};
