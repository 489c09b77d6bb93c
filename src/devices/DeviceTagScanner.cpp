#include "devices/DeviceTagScanner.h"

#include "notation/NoteNameParser.h"

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace
{
    // The letter in lower case when it is an ASCII capital. Not std::tolower:
    // under a Turkish locale that leaves 'I' as it is.
    char LowerAscii (char c)
    {
        return c >= 'A' && c <= 'Z' ? static_cast<char> (c - 'A' + 'a') : c;
    }

    // The length of the well-formed UTF-8 sequence at the start of bytes,
    // or 0 when it is broken, overlong, a surrogate or past U+10FFFF.
    std::size_t SequenceLength (std::string_view bytes)
    {
        const auto byte = [&bytes] (std::size_t i) { return static_cast<unsigned char> (bytes[i]); };
        const auto lead = byte (0);
        if (lead < 0x80)
            return 1;
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF; // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        else
            return 0;
        if (bytes.size() < length || byte (1) < low || byte (1) > high)
            return 0;
        for (std::size_t i = 2; i < length; ++i)
            if ((byte (i) & 0xC0) != 0x80)
                return 0;
        return length;
    }
}

// Sequence by sequence up to the first broken one.
std::size_t ValidUtf8Length (std::string_view bytes)
{
    std::size_t at = 0;
    while (at < bytes.size())
    {
        const auto length = SequenceLength (bytes.substr (at));
        if (length == 0)
            break;
        at += length;
    }
    return at;
}

// UTF-8 kept without its byte-order mark; anything else read as Latin-1.
std::string DecodeDefinitionText (std::string_view fileBytes)
{
    if (fileBytes.starts_with ("\xEF\xBB\xBF"))
        fileBytes.remove_prefix (3);
    if (ValidUtf8Length (fileBytes) == fileBytes.size())
        return std::string (fileBytes);

    std::string text;
    text.reserve (fileBytes.size() * 2);
    for (const char c : fileBytes)
    {
        const auto byte = static_cast<unsigned char> (c);
        if (byte < 0x80)
            text += c;
        else
        {
            text += static_cast<char> (0xC0 | (byte >> 6));
            text += static_cast<char> (0x80 | (byte & 0x3F));
        }
    }
    return text;
}

// Whole sequences decoded, each byte of a broken one a replacement character.
juce::String DefinitionString (std::string_view bytes)
{
    if (ValidUtf8Length (bytes) == bytes.size())
        return juce::String::fromUTF8 (bytes.data(), static_cast<int> (bytes.size()));

    juce::String text;
    std::size_t at = 0;
    while (at < bytes.size())
    {
        const auto valid = ValidUtf8Length (bytes.substr (at));
        if (valid > 0)
            text += juce::String::fromUTF8 (bytes.data() + at, static_cast<int> (valid));
        at += valid;
        if (at < bytes.size())
        {
            text += juce::String::charToString (0xFFFD);
            ++at;
        }
    }
    return text;
}

// Equal over their length, ASCII letters without case.
bool EqualsIgnoringCase (std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii (a[i]) != LowerAscii (b[i]))
            return false;
    return true;
}

// Gathers bytes from "<" to an unquoted ">", keeping 255 of them.
bool NextTag (TScanCursor& cursor, TDeviceTag& tag)
{
    tag.length = 0;
    tag.closed = false;
    bool quoted = false;
    bool storing = false;
    char previous = 0;

    for (;;)
    {
        const char c = *cursor.pos;
        if (c == 0)
        {
            tag.length = 0;
            tag.text[0] = 0;
            return false;
        }
        ++cursor.pos;

        if (c == '<')
            storing = true;
        if (storing && tag.length < 255)
            tag.text[tag.length++] = c;
        if (c == '"')
            quoted = ! quoted;

        if (c == '>' && ! quoted)
        {
            tag.closed = storing && (previous == '/' || previous == '-');
            if (! storing)
                tag.length = 0;
            tag.text[tag.length] = 0;
            return true;
        }
        previous = c;
    }
}

// Compares the tag's beginning, without case.
bool TagIs (const TDeviceTag& tag, std::string_view prefix)
{
    const auto text = tag.View();
    return text.size() >= prefix.size() && EqualsIgnoringCase (text.substr (0, prefix.size()), prefix);
}

// The first "attr=" in the tag, accepted only with a double quote after it.
std::size_t FindAttribute (const TDeviceTag& tag, std::string_view attr)
{
    const auto text = tag.View();
    std::string key (attr);
    key += '=';
    const auto at = text.find (key);
    if (at == std::string_view::npos)
        return std::string_view::npos;
    const auto quote = at + key.size();
    if (quote >= text.size() || text[quote] != '"')
        return std::string_view::npos;
    return quote + 1;
}

// The quoted value with the three entities decoded.
bool GetAttribute (const TDeviceTag& tag, std::string_view attr, std::string& value)
{
    value.clear();
    const auto start = FindAttribute (tag, attr);
    if (start == std::string_view::npos)
        return false;
    const auto text = tag.View();
    const auto end = text.find ('"', start);
    if (end == std::string_view::npos)
        return false;

    static constexpr std::pair<std::string_view, char> entities[] { { "&gt;", '>' }, { "&lt;", '<' }, { "&amp;", '&' } };
    for (auto i = start; i < end;)
    {
        bool decoded = false;
        if (text[i] == '&')
            for (const auto& [entity, character] : entities)
                if (text.substr (i, entity.size()) == entity && i + entity.size() <= end)
                {
                    value += character;
                    i += entity.size();
                    decoded = true;
                    break;
                }
        if (! decoded)
            value += text[i++];
    }
    return true;
}

// Stops just past "->", or on the last byte of the text.
void SkipComment (TScanCursor& cursor)
{
    char previous = 0;
    while (*cursor.pos != 0)
    {
        const char c = *cursor.pos;
        if (cursor.pos[1] == 0)
            return;
        ++cursor.pos;
        if (c == '>' && previous == '-')
            return;
        previous = c;
    }
}

// Blanks, an optional sign, then digits up to the first other byte.
int ParseLeadingNumber (std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100000000)
        value = value * 10 + (text[i++] - '0');
    return static_cast<int> (negative ? -value : value);
}

// The number, when present.
bool ReadNumberAttribute (const TDeviceTag& tag, std::string_view attr, int& target)
{
    std::string value;
    if (! GetAttribute (tag, attr, value))
        return false;
    target = ParseLeadingNumber (value);
    return true;
}

// A note name under the convention, or a plain number.
bool ReadNoteAttribute (const TDeviceTag& tag, std::string_view attr, int middleC, int& target)
{
    std::string value;
    if (! GetAttribute (tag, attr, value))
        return false;
    target = ParseNoteName (DefinitionString (value), middleC);
    return true;
}

// on/yes/1 and off/no/0; other words leave the target.
bool ReadSwitchAttribute (const TDeviceTag& tag, std::string_view attr, int& target)
{
    std::string value;
    if (! GetAttribute (tag, attr, value))
        return false;
    if (EqualsIgnoringCase (value, "on") || EqualsIgnoringCase (value, "yes") || value == "1")
        target = 1;
    else if (EqualsIgnoringCase (value, "off") || EqualsIgnoringCase (value, "no") || value == "0")
        target = 0;
    else
        return false;
    return true;
}

// on/yes and off/no only.
bool ReadPortamentoAttribute (const TDeviceTag& tag, int& target)
{
    std::string value;
    if (! GetAttribute (tag, "portamento", value))
        return false;
    if (EqualsIgnoringCase (value, "on") || EqualsIgnoringCase (value, "yes"))
        target = 1;
    else if (EqualsIgnoringCase (value, "off") || EqualsIgnoringCase (value, "no"))
        target = 0;
    else
        return false;
    return true;
}

// C3, C4, C5 to the three conventions.
bool ReadMiddleCAttribute (const TDeviceTag& tag, int& middleC)
{
    std::string value;
    if (! GetAttribute (tag, "middleC", value))
        return false;
    static constexpr std::string_view names[] { "C3", "C4", "C5" };
    for (int n = 0; n < 3; ++n)
        if (EqualsIgnoringCase (value, names[n]))
        {
            middleC = n;
            return true;
        }
    return false;
}
