#pragma once

#include "files/CXmlSink.h"
#include "platform/CXmlAppender.h"

#include <memory>
#include <vector>

// Builds the document as the framework's element tree under a root element
// given empty: the first element opened is the root itself (its attributes
// are copied), every later one a child of the innermost open element,
// appended in constant time.
class CXmlTreeSink : public CXmlSink
{
public:
    explicit CXmlTreeSink (juce::XmlElement& root) : m_root (root) {}

    void Begin (const juce::XmlElement& head) override;
    void Add (std::unique_ptr<juce::XmlElement> element) override;
    void End() override;

private:
    juce::XmlElement& m_root;
    // The open elements from the root in, each with its appender.
    std::vector<std::unique_ptr<CXmlAppender>> m_open;
};
