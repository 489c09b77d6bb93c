#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Parses the text of a score file, which may come from anyone, with libxml2's
// reader and builds the framework's element tree from it (elements,
// attributes in file order, text that is not only white space). The text is
// refused as a whole when it is not well-formed, is not valid UTF-8, declares
// a document type or nests deeper than MAX_DEPTH; nothing is expanded but the
// predefined entities and character references, nothing is fetched. The tree
// is built in one loop over the reader's nodes, without recursion.
class CSafeXmlReader
{
public:
    // The deepest element the text may hold, the root at depth 1. The files
    // the program writes nest a few levels deep; libxml2 itself stops at 256.
    static constexpr int MAX_DEPTH = 200;

    // The root element of the text, or null when the text is refused.
    static std::unique_ptr<juce::XmlElement> Parse (const juce::MemoryBlock& text);
};
