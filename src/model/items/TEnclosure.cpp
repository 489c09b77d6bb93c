#include "model/items/TEnclosure.h"

#include "model/items/CXmlAttr.h"

// Writes the enclosure's type, thickness and frame as attributes.
void TEnclosure::WriteXml (juce::XmlElement& element) const
{
    CXmlAttr::SetInt (element, "enclType", enclType);
    CXmlAttr::SetInt (element, "enclThickness", enclThickness);
    element.setAttribute ("enclBounds", juce::String (hShift) + " " + juce::String (vShift) + " "
                                            + juce::String (hMargin) + " " + juce::String (vMargin));
}

// Reads the enclosure's attributes; the four numbers of "enclBounds" follow
// atoi rules and a missing one reads as 0.
void TEnclosure::ReadXml (const juce::XmlElement& element)
{
    enclType = static_cast<std::int8_t> (CXmlAttr::GetInt (element, "enclType", 0));
    CXmlAttr::ReadInto (element, "enclThickness", enclThickness);

    if (CXmlAttr::Has (element, "enclBounds"))
    {
        juce::StringArray parts;
        parts.addTokens (element.getStringAttribute ("enclBounds"), " ", "");
        parts.removeEmptyStrings();
        auto part = [&parts] (int i) { return static_cast<std::int16_t> (i < parts.size() ? CXmlAttr::ParseInt (parts[i]) : 0); };
        hShift = part (0);
        vShift = part (1);
        hMargin = part (2);
        vMargin = part (3);
    }
}
