#include "model/score/TTitleText.h"

#include "model/items/CXmlAttr.h"
#include "model/score/TTextBlock.h"
#include "model/items/Utf8Field.h"

// The stored text.
juce::String TTitleText::GetText() const
{
    return ReadUtf8Field (m_text, TEXT_SIZE);
}

// Cut to fit the field.
void TTitleText::SetText (const juce::String& text)
{
    StoreUtf8Field (m_text, TEXT_SIZE, text);
}

// The four attributes in the file order.
void TTitleText::WriteXml (juce::XmlElement& element) const
{
    WriteTextPlacement (element, m_allPages, m_xOffset, m_yOffset);
    element.setAttribute ("text", GetText());
}

// Missing numbers keep their fields; the text is always replaced.
void TTitleText::ReadXml (const juce::XmlElement& element)
{
    ReadTextPlacement (element, m_allPages, m_xOffset, m_yOffset);
    SetText (element.getStringAttribute ("text"));
}
