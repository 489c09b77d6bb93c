#include "platform/XmlNames.h"

// Compares the whole tag, case included.
bool IsNamed (const juce::XmlElement& element, juce::StringRef name)
{
    return element.getTagName() == name;
}

// Walks the children in order.
juce::XmlElement* FindChildNamed (const juce::XmlElement& parent, juce::StringRef name)
{
    for (auto* child : parent.getChildIterator())
        if (IsNamed (*child, name))
            return child;
    return nullptr;
}

// The framework's sub-text of the child found exactly.
juce::String ChildTextNamed (const juce::XmlElement& parent, juce::StringRef name, const juce::String& fallback)
{
    if (const auto* child = FindChildNamed (parent, name))
        return child->getAllSubText();
    return fallback;
}
