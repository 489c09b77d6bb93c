#include "platform/CXmlAppender.h"

// A new child held until the flush.
juce::XmlElement& CXmlAppender::Add (const juce::String& name)
{
    m_pending.push_back (std::make_unique<juce::XmlElement> (name));
    return *m_pending.back();
}

// The same with the identifier's name.
juce::XmlElement& CXmlAppender::Add (const juce::Identifier& name)
{
    m_pending.push_back (std::make_unique<juce::XmlElement> (name));
    return *m_pending.back();
}

// The element held until the flush.
void CXmlAppender::Add (std::unique_ptr<juce::XmlElement> child)
{
    m_pending.push_back (std::move (child));
}

// In front of the first child, last to first; behind the others (walking
// the list) when the element has children of its own.
void CXmlAppender::Flush()
{
    if (m_parent.getFirstChildElement() == nullptr)
    {
        for (auto child = m_pending.rbegin(); child != m_pending.rend(); ++child)
            m_parent.prependChildElement (child->release());
    }
    else
    {
        for (auto& child : m_pending)
            m_parent.addChildElement (child.release());
    }
    m_pending.clear();
}
