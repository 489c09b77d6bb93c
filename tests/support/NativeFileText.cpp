#include "support/NativeFileText.h"

#include <algorithm>

// One zlib stream read to its end.
juce::String NativeFileText::Inflated (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};
    juce::GZIPDecompressorInputStream zip (&in, false, juce::GZIPDecompressorInputStream::zlibFormat);
    return zip.readEntireStreamAsString();
}

// Line by line, so a failure shows the element that changed.
std::string NativeFileText::FirstDifference (const juce::File& expected, const juce::File& actual)
{
    juce::StringArray x;
    juce::StringArray y;
    x.addLines (Inflated (expected));
    y.addLines (Inflated (actual));
    for (int i = 0; i < std::max (x.size(), y.size()); ++i)
        if (x[i] != y[i])
            return "line " + std::to_string (i + 1) + "\n  expected: " + x[i].toStdString() + "\n  actual:   "
                   + y[i].toStdString();
    return "the texts are equal; only the compressed bytes differ";
}
