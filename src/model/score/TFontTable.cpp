#include "model/score/TFontTable.h"

#include "model/items/CBinStream.h"

namespace
{
    constexpr std::uint32_t FONT_TABLE_TAG = CBinStream::MakeTag ('F', 'N', 'T', 'S');

    // Reads the count and the entries of an opened chunk; every entry is
    // cleared first, so one the chunk ends before stays empty rather than
    // keeping an earlier table's name.
    void ReadEntries (TFontTable& table, CBinStream& stream, int count)
    {
        if (count < 0)
            throw EFontTableError::kNoStorage;
        table.SetCount (count);
        for (int i = 0; i < count; ++i)
        {
            TFontStorage& entry = table[i];
            entry = {};
            stream.ReadShort (entry.m_id);
            stream.ReadBytes (entry.m_name, TFontStorage::NAME_SIZE);
        }
    }
}

// The entries as a span over the table's storage.
std::span<const TFontStorage> FontTableEntries (const TFontTable& table)
{
    if (table.GetCount() == 0)
        return {};
    return { &table[0], static_cast<std::size_t> (table.GetCount()) };
}

// Count and entries of the current format's chunk.
void ReadFontTableChunk (TFontTable& table, CBinStream& stream)
{
    const int length = stream.OpenChunk (FONT_TABLE_TAG);
    const int count = length > 0 ? stream.ReadShort() : 0;
    try
    {
        ReadEntries (table, stream, count);
    }
    catch (...)
    {
        stream.EndChunk();
        throw;
    }
    stream.EndChunk();
}

// The old Mac chunk: two bytes skipped, the count, a 32-bit value ignored.
void ReadMacFontTableChunk (TFontTable& table, CBinStream& stream)
{
    const int length = stream.OpenChunk (FONT_TABLE_TAG);
    int count = 0;
    if (length > 0)
    {
        stream.ReadShort();
        count = stream.ReadShort();
        stream.ReadLong();
    }
    try
    {
        ReadEntries (table, stream, count);
    }
    catch (...)
    {
        stream.EndChunk();
        throw;
    }
    stream.EndChunk();
}
