#include "files/CXmlSink.h"

// The first child is taken off the list in one step each time.
void CXmlSink::AddChildrenOf (juce::XmlElement& scratch)
{
    while (juce::XmlElement* child = scratch.getFirstChildElement())
    {
        scratch.removeChildElement (child, false);
        Add (std::unique_ptr<juce::XmlElement> (child));
    }
}
