// Case mapping of ASCII letters only.

#include "platform/AsciiCase.h"

// The character lowered when it is one of A to Z, else as it is.
juce::juce_wchar AsciiCase::LowerLetter (juce::juce_wchar c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// The character raised when it is one of a to z, else as it is.
juce::juce_wchar AsciiCase::UpperLetter (juce::juce_wchar c)
{
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

// The text with A to Z lowered; every other character kept.
juce::String AsciiCase::Lower (const juce::String& text)
{
    juce::String lowered;
    lowered.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        lowered += juce::String::charToString (LowerLetter (*p));
    return lowered;
}

// The text with a to z raised; every other character kept.
juce::String AsciiCase::Upper (const juce::String& text)
{
    juce::String raised;
    raised.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        raised += juce::String::charToString (UpperLetter (*p));
    return raised;
}

// Where the part first stands from that index on (an empty part stands
// there); lowering both keeps every
// index, as only single characters change.
int AsciiCase::IndexOf (const juce::String& text, const juce::String& part, int from)
{
    if (from < 0 || from > text.length())
        return -1;
    if (part.isEmpty())
        return from;
    return Lower (text).indexOf (from, Lower (part));
}

// True when the part stands anywhere in the text.
bool AsciiCase::Contains (const juce::String& text, const juce::String& part)
{
    return IndexOf (text, part) >= 0;
}

// True when the text begins with the part.
bool AsciiCase::StartsWith (const juce::String& text, const juce::String& part)
{
    return part.length() <= text.length() && Equal (text.substring (0, part.length()), part);
}

// The index of the first entry equal to the name.
int AsciiCase::IndexIn (const juce::StringArray& names, const juce::String& name)
{
    for (int n = 0; n < names.size(); ++n)
        if (Equal (names[n], name))
            return n;
    return -1;
}

// True when the texts are equal once A to Z are lowered in both.
bool AsciiCase::Equal (const juce::String& a, const juce::String& b)
{
    auto p = a.getCharPointer();
    auto q = b.getCharPointer();
    for (;; ++p, ++q)
    {
        const juce::juce_wchar x = *p;
        const juce::juce_wchar y = *q;
        if (LowerLetter (x) != LowerLetter (y))
            return false;
        if (x == 0)
            return true;
    }
}

// True when the file's extension is one of the list in any case of A to Z.
bool AsciiCase::HasExtension (const juce::File& file, juce::StringRef extensions)
{
    const juce::String extension = file.getFileExtension();
    if (extension.isEmpty())
        return false;
    for (const juce::String& wanted : juce::StringArray::fromTokens (extensions.text, ";", ""))
    {
        const juce::String bare = wanted.trim().trimCharactersAtStart (".");
        if (bare.isNotEmpty() && Equal (extension, "." + bare))
            return true;
    }
    return false;
}
