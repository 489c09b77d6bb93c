#include "model/items/Utf8Field.h"

#include <cstring>

namespace
{
    // The length of the longest prefix of at most limit bytes that ends on
    // a character boundary of the UTF-8 text.
    int WholeCharacterPrefix (const char* text, int length, int limit)
    {
        if (length <= limit)
            return length;
        int end = limit;
        // Step back over continuation bytes (10xxxxxx) to the start of the
        // character that the limit cuts; that character is dropped.
        while (end > 0 && (static_cast<unsigned char> (text[end]) & 0xC0) == 0x80)
            --end;
        return end;
    }
}

// Zero-fills the field and copies the whole characters that fit.
void StoreUtf8Field (char* field, int size, const juce::String& text)
{
    if (field == nullptr || size <= 0)
        return;
    std::memset (field, 0, static_cast<std::size_t> (size));
    const char* utf8 = text.toRawUTF8();
    const int length = static_cast<int> (std::strlen (utf8));
    const int n = WholeCharacterPrefix (utf8, length, size - 1);
    std::memcpy (field, utf8, static_cast<std::size_t> (n));
}

// Reads up to the NUL or the field's end, dropping a character cut by the end.
juce::String ReadUtf8Field (const char* field, int size)
{
    if (field == nullptr || size <= 0)
        return {};
    int length = 0;
    while (length < size && field[length] != 0)
        ++length;
    if (length == size)
    {
        // No terminator: keep only the characters that end inside the field.
        int start = length;
        while (start > 0 && (static_cast<unsigned char> (field[start - 1]) & 0xC0) == 0x80)
            --start;
        if (start > 0)
        {
            const auto lead = static_cast<unsigned char> (field[start - 1]);
            const int need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (length - (start - 1) < need)
                length = start - 1;
        }
    }
    return juce::String::fromUTF8 (field, length);
}
