#pragma once

#include "model/items/CBinStream.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

// Builds the bytes of an old binary record: big-endian values appended in order.
struct TBigEndianBytes
{
    std::vector<std::uint8_t> bytes;

    // Appends one byte.
    TBigEndianBytes& Byte (int v) { bytes.push_back (static_cast<std::uint8_t> (v)); return *this; }
    // Appends a 16-bit value, high byte first.
    TBigEndianBytes& Short (int v) { Byte (v >> 8); return Byte (v); }
    // Appends a 32-bit value, high bytes first.
    TBigEndianBytes& Long (int v) { Short (v >> 16); return Short (v); }
    // Appends the characters of a text, without a terminator.
    TBigEndianBytes& Text (const char* t) { while (*t != 0) Byte (*t++); return *this; }
    // Appends the bytes of another list.
    TBigEndianBytes& Append (const TBigEndianBytes& other)
    {
        bytes.insert (bytes.end(), other.bytes.begin(), other.bytes.end());
        return *this;
    }

    // A stream that reads these bytes.
    std::unique_ptr<CBinStream> MakeStream() const
    {
        return std::make_unique<CBinStream> (std::make_unique<juce::MemoryInputStream> (bytes.data(), bytes.size(), true));
    }
};
