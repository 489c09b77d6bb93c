#include "model/score/CBeatChartCache.h"

#include "model/items/CTrkBar.h"

#include <cstring>

namespace
{
    constexpr std::uint64_t DIGEST_PRIME_1 = 0x9E3779B185EBCA87ULL;
    constexpr std::uint64_t DIGEST_PRIME_2 = 0xC2B2AE3D27D4EB4FULL;

    // One word mixed into the running digest.
    std::uint64_t MixWord (std::uint64_t h, std::uint64_t word)
    {
        word *= DIGEST_PRIME_2;
        word = (word << 31) | (word >> 33);
        h ^= word * DIGEST_PRIME_1;
        return ((h << 27) | (h >> 37)) * DIGEST_PRIME_1 + 0x85EBCA77C2B2AE63ULL;
    }
}

// Turning the parts off also forgets them.
void CBeatChartCache::SetEnabled (bool enabled)
{
    m_enabled = enabled;
    if (! enabled)
        m_measures.clear();
}

// Made empty on first use.
CBeatChartCache::TMeasure& CBeatChartCache::At (int measure)
{
    return m_measures[measure];
}

// Every measure builds from all its track-bars next time.
void CBeatChartCache::Clear()
{
    m_measures.clear();
}

// Eight bytes at a time, the tail and the length last, then spread over all bits.
std::uint64_t CBeatChartCache::Digest (const void* data, std::size_t size, std::uint64_t seed)
{
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    std::uint64_t h = seed ^ (size * DIGEST_PRIME_1);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8)
    {
        std::uint64_t word = 0;
        std::memcpy (&word, bytes + i, 8);
        h = MixWord (h, word);
    }
    std::uint64_t tail = 0;
    std::memcpy (&tail, bytes + i, size - i);
    h = MixWord (h, tail ^ size);
    h ^= h >> 33;
    h *= DIGEST_PRIME_2;
    h ^= h >> 29;
    return h;
}

// The record's bytes and those of its buffer.
std::uint64_t CBeatChartCache::DigestTrkBar (const CTrkBar& trkBar)
{
    std::uint64_t h = Digest (&trkBar, sizeof (CTrkBar), 0);
    if (const CItemArray* items = trkBar.GetItems(); items != nullptr && items->GetData() != nullptr)
        h = Digest (items->GetData(), static_cast<std::size_t> (items->GetSize()), h);
    return h;
}
