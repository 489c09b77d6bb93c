#pragma once

#include <cstdint>

// A channel message handed to the MIDI module: status 0x80..0xEF with the
// channel in its low nibble; data[0] and data[1] are the two data bytes
// (both must be readable, also for one-byte messages).
struct TMidMessage
{
    std::uint8_t port = 0;              // the module's port index (0 for the GM Player)
    std::uint8_t status = 0;
    const std::uint8_t* data = nullptr;
};
