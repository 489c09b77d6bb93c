#include "model/score/THeaderFooter.h"

#include "model/items/CXmlAttr.h"
#include "model/score/TTextBlock.h"
#include "model/items/Utf8Field.h"
#include "render/FontTable.h"

// The stored text.
juce::String THeaderFooter::GetText() const
{
    return ReadUtf8Field (m_text, TEXT_SIZE);
}

// Cut to fit the field.
void THeaderFooter::SetText (const juce::String& text)
{
    StoreUtf8Field (m_text, TEXT_SIZE, text);
}

// The attributes in the file order.
void THeaderFooter::WriteXml (juce::XmlElement& element) const
{
    WriteTextPlacement (element, m_allPages, m_xOffset, m_yOffset);
    CXmlAttr::SetInt (element, "justification", m_justification);
    CXmlAttr::SetInt (element, "startingPage", m_startingPage);
    CXmlAttr::SetInt (element, "pageOffset", m_pageOffset);
    element.setAttribute ("text", GetText());
    SetFontAttribute (element, "font", m_font);
}

// Missing numbers and font keep their fields; the text is always replaced.
void THeaderFooter::ReadXml (const juce::XmlElement& element)
{
    ReadTextPlacement (element, m_allPages, m_xOffset, m_yOffset);
    CXmlAttr::ReadInto (element, "justification", m_justification);
    CXmlAttr::ReadInto (element, "startingPage", m_startingPage);
    CXmlAttr::ReadInto (element, "pageOffset", m_pageOffset);
    SetText (element.getStringAttribute ("text"));
    GetFontAttribute (element, "font", m_font);
}
