#pragma once

// Case mapping of the names files and the program use (tags, attribute
// names, file extensions, clef signs, letters of shortcut keys): only the
// ASCII letters change. The
// framework's case mapping follows the C library's locale, where a Turkish
// one lowers "I" to a dotless "ı" and raises "i" to "İ", so "MIDI" and
// "midi" would differ there.

#include <juce_core/juce_core.h>

namespace AsciiCase
{
    // The text with A to Z lowered; every other character kept.
    juce::String Lower (const juce::String& text);

    // The text with a to z raised; every other character kept.
    juce::String Upper (const juce::String& text);

    // True when the texts are equal once A to Z are lowered in both.
    bool Equal (const juce::String& a, const juce::String& b);

    // Where the part first stands in the text from that index on, A to Z
    // in any case; -1 when nowhere (an empty part stands at that index).
    int IndexOf (const juce::String& text, const juce::String& part, int from = 0);

    // True when the part stands anywhere in the text, A to Z in any case.
    bool Contains (const juce::String& text, const juce::String& part);

    // True when the text begins with the part, A to Z in any case.
    bool StartsWith (const juce::String& text, const juce::String& part);

    // The index of the first entry equal to the name, A to Z in any case;
    // -1 when none is.
    int IndexIn (const juce::StringArray& names, const juce::String& name);

    // The character lowered when it is one of A to Z, else as it is.
    juce::juce_wchar LowerLetter (juce::juce_wchar c);

    // The character raised when it is one of a to z, else as it is.
    juce::juce_wchar UpperLetter (juce::juce_wchar c);

    // True when the file's extension is one of the list ("mid;stvx", each
    // with or without its dot) in any case of A to Z.
    bool HasExtension (const juce::File& file, juce::StringRef extensions);
}
