#pragma once

#include <cstdint>

// Music-font code points that several drawing modules use (the brackets
// and braces of systems, the barline glyphs), named once.
namespace MusicGlyphs
{
    constexpr std::uint16_t BRACE = 0xE000;
    constexpr std::uint16_t BRACKET_TOP = 0xE003;
    constexpr std::uint16_t BRACKET_BOTTOM = 0xE004;
    constexpr std::uint16_t REVERSE_BRACKET_TOP = 0xE005;
    constexpr std::uint16_t REVERSE_BRACKET_BOTTOM = 0xE006;
    constexpr std::uint16_t SINGLE_BARLINE = 0xE030;
    constexpr std::uint16_t FINAL_BARLINE = 0xE032;
    constexpr std::uint16_t REVERSE_FINAL_BARLINE = 0xE033;
    constexpr std::uint16_t HEAVY_BARLINE = 0xE034;
    constexpr std::uint16_t REPEAT_DOTS = 0xE043;
}
