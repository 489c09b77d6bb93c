#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Where the score writer puts the elements of a document, in document
// order: an element may be opened (its name and attributes known, its
// children to follow one by one) or handed over whole. The tree sink builds
// the framework's element tree; the text writer streams the document text.
class CXmlSink
{
public:
    virtual ~CXmlSink() = default;

    // Opens an element with the name and attributes of the head (whose
    // children are ignored) as the next child of the open element.
    virtual void Begin (const juce::XmlElement& head) = 0;
    // The whole element as the next child of the open element.
    virtual void Add (std::unique_ptr<juce::XmlElement> element) = 0;
    // Closes the innermost open element.
    virtual void End() = 0;

    // Hands over the children of a scratch element in order, leaving it
    // without children.
    void AddChildrenOf (juce::XmlElement& scratch);
};
