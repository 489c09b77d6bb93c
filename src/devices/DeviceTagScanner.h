#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <string_view>

// The small scanner the device-definition files are read with: it hands out
// one tag at a time and finds attributes by searching the tag's text. The
// files are not parsed as XML; these rules are their format.

// The text of a definition file as the scanner reads it: UTF-8. A file that
// is valid UTF-8 (after an optional byte-order mark) is kept as it is; any
// other is taken as 8-bit Latin-1 text, as older editors wrote these files,
// and converted, so that no byte sequence reaching the readers is broken.
std::string DecodeDefinitionText (std::string_view fileBytes);

// The length of the longest prefix of bytes that is well-formed UTF-8 (no
// overlong forms, surrogates or code points past U+10FFFF).
std::size_t ValidUtf8Length (std::string_view bytes);

// The bytes of a value as text: well-formed UTF-8 decoded, every byte of a
// broken sequence read as U+FFFD; nothing is read past the value.
juce::String DefinitionString (std::string_view bytes);

// A position in a zero-terminated file text.
struct TScanCursor
{
    const char* pos = nullptr;
};

// One tag from its "<" to its ">", kept to its first 255 bytes.
struct TDeviceTag
{
    char text[256] {};
    int length = 0;
    bool closed = false; // the byte before ">" was "/" or "-"

    std::string_view View() const { return { text, static_cast<std::size_t> (length) }; }
};

// The next tag; false at the end of the text. Double quotes anywhere flip a
// quoted state in which ">" does not end a tag; bytes past 255 are dropped
// while the scan goes on to the real ">".
bool NextTag (TScanCursor& cursor, TDeviceTag& tag);

// True when the tag begins with prefix, without regard to case.
bool TagIs (const TDeviceTag& tag, std::string_view prefix);

// Where the value of attr="..." begins in the tag (first occurrence of the
// name directly followed by "=" and a double quote), or npos.
std::size_t FindAttribute (const TDeviceTag& tag, std::string_view attr);

// The attribute's value with "&gt;", "&lt;" and "&amp;" decoded; false when
// it is absent or its closing quote lies past the tag.
bool GetAttribute (const TDeviceTag& tag, std::string_view attr, std::string& value);

// Advances past the next "-" directly followed by ">", or to the last byte.
void SkipComment (TScanCursor& cursor);

// A leading decimal integer (blanks, sign, digits); 0 without digits.
int ParseLeadingNumber (std::string_view text);

// The value conversions of the readers; each leaves target as it was when
// the attribute is absent (or, for switches, not one of its words).
bool ReadNumberAttribute (const TDeviceTag& tag, std::string_view attr, int& target);
bool ReadNoteAttribute (const TDeviceTag& tag, std::string_view attr, int middleC, int& target);
// "on", "yes", "1" give 1; "off", "no", "0" give 0.
bool ReadSwitchAttribute (const TDeviceTag& tag, std::string_view attr, int& target);
// "on", "yes" give 1; "off", "no" give 0.
bool ReadPortamentoAttribute (const TDeviceTag& tag, int& target);
// "middleC": "C3" 0, "C4" 1, "C5" 2.
bool ReadMiddleCAttribute (const TDeviceTag& tag, int& middleC);

// True when the two texts are equal without regard to (ASCII) case.
bool EqualsIgnoringCase (std::string_view a, std::string_view b);
