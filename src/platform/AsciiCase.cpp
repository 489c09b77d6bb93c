// Case mapping of ASCII letters only.

#include "platform/AsciiCase.h"

namespace
{
    juce::juce_wchar LowerLetter (juce::juce_wchar c)
    {
        return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    }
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
