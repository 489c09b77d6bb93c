#include "items/CSuffix.h"

#include "model/items/CXmlAttr.h"
#include "render/FontTable.h"

#include <algorithm>

namespace
{
    // The suffix's attributes after the header, for the writer and the
    // reader alike (a missing one keeps its field).
    template <typename TSuffix, typename TVisitor>
    void ForEachSuffixField (TSuffix& s, TVisitor&& f)
    {
        f.Int ("uniqueID", CXmlAttr::Packed (&s.m_uniqueID));
        f.Int ("upperRoot", s.m_upperRoot);
        f.Int ("numElements", s.m_numElements);
        f.Int ("numPitches", s.m_numPitches);
        f.Int ("scaleBits", CXmlAttr::Packed (&s.m_scaleBits));
    }

    // An element's attributes; its font goes apart under "xOffset".
    template <typename TElement, typename TVisitor>
    void ForEachElementField (TElement& e, TVisitor&& f)
    {
        f.Int ("hOffset", CXmlAttr::Packed (&e.hOffset));
        f.Int ("vOffset", CXmlAttr::Packed (&e.vOffset));
        f.Int ("eIndex", e.eIndex);
    }
}

// Whole elements between position 52 and the record's end.
int CSuffix::GetElementRoom() const { return std::max (0, (m_length - ELEMENTS_AT) / ELEMENT_SIZE); }

// The elements lie one after another from position 52.
TSuffixElement& CSuffix::Element (int i)
{
    return reinterpret_cast<TSuffixElement*> (GetBytes() + ELEMENTS_AT)[i];
}

// The same for reading.
const TSuffixElement& CSuffix::Element (int i) const
{
    return reinterpret_cast<const TSuffixElement*> (GetBytes() + ELEMENTS_AT)[i];
}

// The header, the suffix's numbers, and "Elements" with one "element" per
// element the record holds, its font under the attribute "xOffset".
void CSuffix::Ops::WriteXml (const CSuffix& self, juce::XmlElement& element)
{
    CScoreItem::Ops::WriteXml (self, element);
    if (self.m_length < RECORD_LENGTH)
        return;
    ForEachSuffixField (self, CXmlAttr::CFieldWriter { element });
    juce::XmlElement& elements = CXmlAttr::NewChild (element, "Elements");
    const int count = std::min<int> (self.m_numElements, self.GetElementRoom());
    for (int i = 0; i < count; ++i)
    {
        const TSuffixElement& e = self.Element (i);
        juce::XmlElement& child = CXmlAttr::NewChild (elements, "element");
        ForEachElementField (e, CXmlAttr::CFieldWriter { child });
        SetFontAttribute (child, "xOffset", e.font);
    }
}

// A file may announce up to 255 elements; only those the record has room
// for are read, and the count says how many it holds. The children of
// "Elements" are taken by place, whatever their names, while they last.
void CSuffix::Ops::ReadXml (CSuffix& self, const juce::XmlElement& element)
{
    const int capacity = self.m_length;
    CScoreItem::Ops::ReadXml (self, element);
    self.m_length = static_cast<std::int16_t> (capacity);
    if (capacity < RECORD_LENGTH)
        return;
    ForEachSuffixField (self, CXmlAttr::CFieldReader { element, CXmlAttr::TMissing::KEEP });
    const int count = std::min<int> (self.m_numElements, self.GetElementRoom());
    self.m_numElements = static_cast<std::uint8_t> (count);
    const juce::XmlElement* elements = CXmlAttr::FindChild (element, "Elements");
    if (elements == nullptr)
        return;
    for (int i = 0; i < count && i < elements->getNumChildElements(); ++i)
    {
        const juce::XmlElement& child = *elements->getChildElement (i);
        TSuffixElement& e = self.Element (i);
        ForEachElementField (e, CXmlAttr::CFieldReader { child, CXmlAttr::TMissing::KEEP });
        GetFontAttribute (child, "xOffset", e.font);
    }
}
