#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <memory>

namespace XmlText
{
    // Parses an element text; a text that is no XML fails the test.
    inline std::unique_ptr<juce::XmlElement> Parse (const juce::String& text)
    {
        auto element = juce::parseXML (text);
        EXPECT_NE (element, nullptr) << text;
        return element;
    }

    // The element as one line of text, without the XML header.
    inline juce::String Line (const juce::XmlElement& element)
    {
        return element.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
    }
}
