#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// One entry of a score's font table: a font id as an older binary score file
// used it and the name of the font it stood for there. After such a file is
// read, the items map their font records through the table to the ids of
// this machine (the item operation UpdateFonts). Not a TFontInfo.
#pragma pack(push, 1)
struct TFontStorage
{
    // Bytes of the name field.
    static constexpr int NAME_SIZE = 32;

    std::int16_t m_id = 0;          // font id inside the file
    char m_name[NAME_SIZE] = {};    // the font's name as the file stored it, in the 8-bit
                                    // code page (not UTF-8), NUL-terminated when shorter;
                                    // a name of 32 characters fills the field without one
};
#pragma pack(pop)

static_assert (sizeof (TFontStorage) == 34);
static_assert (std::is_trivially_copyable_v<TFontStorage>);
static_assert (offsetof (TFontStorage, m_name) == 2);
