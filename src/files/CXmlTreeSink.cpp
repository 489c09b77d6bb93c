#include "files/CXmlTreeSink.h"

// The root takes the head's attributes; any other element is a copy of the
// head, held by its parent's appender.
void CXmlTreeSink::Begin (const juce::XmlElement& head)
{
    if (m_open.empty())
    {
        for (int i = 0; i < head.getNumAttributes(); ++i)
            m_root.setAttribute (head.getAttributeName (i), head.getAttributeValue (i));
        m_open.push_back (std::make_unique<CXmlAppender> (m_root));
        return;
    }
    auto element = std::make_unique<juce::XmlElement> (head.getTagName());
    for (int i = 0; i < head.getNumAttributes(); ++i)
        element->setAttribute (head.getAttributeName (i), head.getAttributeValue (i));
    juce::XmlElement& opened = *element;
    m_open.back()->Add (std::move (element));
    m_open.push_back (std::make_unique<CXmlAppender> (opened));
}

// Held by the open element's appender.
void CXmlTreeSink::Add (std::unique_ptr<juce::XmlElement> element)
{
    if (! m_open.empty())
        m_open.back()->Add (std::move (element));
}

// The innermost element gets its children.
void CXmlTreeSink::End()
{
    if (! m_open.empty())
        m_open.pop_back();
}
