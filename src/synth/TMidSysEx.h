#pragma once

#include <cstdint>

// A system-exclusive message handed to the MIDI module: the bytes after
// 0xF0, including the closing 0xF7; data[0] is the manufacturer or
// universal ID. Nothing at or past data[count] is read.
struct TMidSysEx
{
    std::uint8_t port = 0;
    std::int32_t count = 0;
    const std::uint8_t* data = nullptr;
};
