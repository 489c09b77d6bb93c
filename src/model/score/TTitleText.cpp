#include "model/score/TTitleText.h"

#include "model/items/CXmlAttr.h"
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
    CXmlAttr::SetInt (element, "allPages", m_allPages != 0 ? 1 : 0);
    CXmlAttr::SetInt (element, "xOffset", m_xOffset);
    CXmlAttr::SetInt (element, "yOffset", m_yOffset);
    element.setAttribute ("text", GetText());
}

// Missing numbers keep their fields; the text is always replaced.
void TTitleText::ReadXml (const juce::XmlElement& element)
{
    if (CXmlAttr::Has (element, "allPages"))
        m_allPages = CXmlAttr::GetBool (element, "allPages", false) ? 1 : 0;
    CXmlAttr::ReadInto (element, "xOffset", m_xOffset);
    CXmlAttr::ReadInto (element, "yOffset", m_yOffset);
    SetText (element.getStringAttribute ("text"));
}
