#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// Appends children to an element in constant time each. The framework's
// element keeps its children in a singly linked list, so each
// addChildElement or createNewChildElement walks the whole list and a
// section of N children costs N * N / 2 steps. The appender holds the new
// children until Flush (or its end) and then links them in front of the
// element's first child from the last to the first, which takes one step
// each; an element that already had children gets them one by one.
class CXmlAppender
{
public:
    explicit CXmlAppender (juce::XmlElement& parent) : m_parent (parent) {}
    ~CXmlAppender() { Flush(); }

    CXmlAppender (const CXmlAppender&) = delete;
    CXmlAppender& operator= (const CXmlAppender&) = delete;

    // A new empty child of the name, after those added before.
    juce::XmlElement& Add (const juce::String& name);
    // A new empty child named by an identifier.
    juce::XmlElement& Add (const juce::Identifier& name);
    // Takes an element as the next child.
    void Add (std::unique_ptr<juce::XmlElement> child);
    // Links the held children to the element, in the order they were added.
    void Flush();

private:
    juce::XmlElement& m_parent;
    std::vector<std::unique_ptr<juce::XmlElement>> m_pending;
};
