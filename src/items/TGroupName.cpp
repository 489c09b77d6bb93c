/*
 * Saves a group name's track range, offsets and texts as XML attributes and loads them again. Both
 * directions must use the same attribute names.
 */
#include "items/TGroupName.h"

#include "model/items/CXmlAttr.h"

// The range always, the offsets only when set, both texts always.
void TGroupName::WriteXml (juce::XmlElement& element) const
{
    CXmlAttr::SetInt (element, "topTrack", topTrack);
    CXmlAttr::SetInt (element, "bottomTrack", bottomTrack);
    // A zero offset leaves no attribute, and ReadXml keeps the old value for a missing one, so the
    // reading object should start with zero offsets.
    CXmlAttr::SetIntIfNonZero (element, "nameHOffset", nameHOffset);
    CXmlAttr::SetIntIfNonZero (element, "nameVOffset", nameVOffset);
    CXmlAttr::SetIntIfNonZero (element, "abbrHOffset", abbrHOffset);
    CXmlAttr::SetIntIfNonZero (element, "abbrVOffset", abbrVOffset);
    element.setAttribute ("name", name);
    element.setAttribute ("abbr", abbr);
}

// Whatever the element lacks stays as it was.
void TGroupName::ReadXml (const juce::XmlElement& element)
{
    CXmlAttr::ReadInto (element, "topTrack", topTrack);
    CXmlAttr::ReadInto (element, "bottomTrack", bottomTrack);
    CXmlAttr::ReadInto (element, "nameHOffset", nameHOffset);
    CXmlAttr::ReadInto (element, "nameVOffset", nameVOffset);
    CXmlAttr::ReadInto (element, "abbrHOffset", abbrHOffset);
    CXmlAttr::ReadInto (element, "abbrVOffset", abbrVOffset);
    // The test separates a missing name from an empty one: without it a missing attribute would
    // clear the text.
    if (element.hasAttribute ("name"))
        name = element.getStringAttribute ("name");
    if (element.hasAttribute ("abbr"))
        abbr = element.getStringAttribute ("abbr");
}
