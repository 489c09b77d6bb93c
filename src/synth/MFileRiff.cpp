#include "synth/MFileRiff.h"

#include "synth/MFileMem.h"

namespace
{
    // A little-endian 32-bit value from four bytes.
    std::uint32_t RiffWord (const unsigned char* bytes)
    {
        return static_cast<std::uint32_t> (bytes[0]) | static_cast<std::uint32_t> (bytes[1]) << 8
               | static_cast<std::uint32_t> (bytes[2]) << 16 | static_cast<std::uint32_t> (bytes[3]) << 24;
    }

    // Depth beyond which nested lists are refused, so a crafted file cannot
    // exhaust the stack.
    constexpr int kRiffMaxDepth = 64;
}

// Checks the file's header and walks everything inside the RIFF form.
int MFileRiff::Parse (MFileMem* source, void* context)
{
    if (source == nullptr)
        return 9;

    m_pSource = source;

    int result = source->Seek (0, 0);

    if (result != 0)
        return result;

    unsigned char header[12] {};
    result = source->Read (header, 12);

    if (result != 0)
        return result;

    m_riffId = RiffWord (header);
    m_riffSize = RiffWord (header + 4);
    m_formType = RiffWord (header + 8);

    result = CheckId (m_riffId);

    if (result != 0)
        return result;

    result = CheckForm (m_formType);

    if (result != 0)
        return result;

    if (m_riffSize < 4)
        return 10;

    return Walk (FourCc ("RIFF"), 12, m_riffSize - 4, 0, context);
}

// Nothing to do when a list begins.
int MFileRiff::ListBegin (std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, int, void*)
{
    return 0;
}

// Chunks are the derived walker's business.
int MFileRiff::Chunk (std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, int, void*)
{
    return 0;
}

// Reports every chunk of a list in file order, lists depth first; fewer
// than 8 bytes left in a list are ignored.
int MFileRiff::Walk (std::uint32_t listType, std::uint32_t position, std::uint32_t length, int depth, void* context)
{
    if (depth > kRiffMaxDepth)
        return 10;

    int result = m_pSource->Seek (static_cast<int> (position), 0);

    if (result != 0)
        return result;

    std::uint32_t remaining = length;

    while (remaining > 7)
    {
        unsigned char header[8] {};
        result = m_pSource->Read (header, 8);

        if (result != 0)
            return result;

        const std::uint32_t id = RiffWord (header);
        const std::uint32_t size = RiffWord (header + 4);
        const std::uint64_t padded = static_cast<std::uint64_t> (size) + (size & 1u);
        std::uint64_t skip = 0;
        std::uint32_t p = 0;

        if (id == FourCc ("LIST"))
        {
            // A list's size covers its 4-byte type; less cannot be a list.
            if (size < 4)
                return 10;

            unsigned char type[4] {};
            result = m_pSource->Read (type, 4);

            if (result != 0)
                return result;

            const std::uint32_t newType = RiffWord (type);
            p = static_cast<std::uint32_t> (m_pSource->Tell());
            result = ListBegin (listType, newType, p, size - 4, depth, context);

            if (result == 0)
                result = Walk (newType, p, size - 4, depth + 1, context);

            if (result != 0)
                return result;

            // A list must hold its 12-byte header before anything else.
            if (remaining < 12)
                return 10;

            remaining -= 12;
            skip = padded - 4;
        }
        else
        {
            p = static_cast<std::uint32_t> (m_pSource->Tell());
            result = Chunk (listType, id, p, size, depth, context);

            if (result != 0)
                return result;

            remaining -= 8;
            skip = padded;
        }

        // A chunk or list whose (padded) end lies beyond its list.
        if (static_cast<std::uint64_t> (p) + skip > 0x7fffffffu)
            return 10;

        result = m_pSource->Seek (static_cast<int> (p + skip), 0);

        if (remaining < skip)
            return 10;

        if (result != 0)
            return result;

        remaining -= static_cast<std::uint32_t> (skip);
    }

    return 0;
}

// Only a RIFF file is walked.
int MFileRiff::CheckId (std::uint32_t id)
{
    return id == FourCc ("RIFF") ? 0 : 11;
}

// The base walker accepts no form.
int MFileRiff::CheckForm (std::uint32_t)
{
    return 11;
}
