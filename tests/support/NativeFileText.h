#pragma once

#include <juce_core/juce_core.h>

#include <string>

// The text inside native score files, for tests that compare saved files.
namespace NativeFileText
{
    // The inflated document text of a native file (empty when unreadable).
    juce::String Inflated (const juce::File& file);

    // Where the texts of two native files first differ: the line number and
    // both lines; when the texts agree, a note that only the compressed
    // bytes differ.
    std::string FirstDifference (const juce::File& expected, const juce::File& actual);
}
