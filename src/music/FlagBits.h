#pragma once

// The one helper that sets or clears bits of a record's flag byte.

#include <cstdint>

// Sets the bits in a flag byte (on) or clears them.
inline void SetBits (std::uint8_t& flags, std::uint8_t bits, bool on)
{
    flags = static_cast<std::uint8_t> (on ? (flags | bits) : (flags & ~bits));
}
