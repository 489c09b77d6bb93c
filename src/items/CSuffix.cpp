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

    // The record seen as the bar item its buffer holds it as.
    CBarItem& BarView (CSuffix& self) { return static_cast<CBarItem&> (static_cast<CScoreItem&> (self)); }
    const CBarItem& BarView (const CSuffix& self) { return static_cast<const CBarItem&> (static_cast<const CScoreItem&> (self)); }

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

// Draw on the header, as the bar item answers it.
void CSuffix::Ops::Draw (CSuffix& self) { return CBarItem::Ops::Draw (BarView (self)); }
// DrawDragging on the header, as the bar item answers it.
void CSuffix::Ops::DrawDragging (CSuffix& self) { return CBarItem::Ops::DrawDragging (BarView (self)); }
// HitTest on the header, as the bar item answers it.
bool CSuffix::Ops::HitTest (CSuffix& self, juce::Point<int> point, int part) { return CBarItem::Ops::HitTest (BarView (self), point, part); }
// Select on the header, as the bar item answers it.
void CSuffix::Ops::Select (CSuffix& self) { return CBarItem::Ops::Select (BarView (self)); }
// SelectPart on the header, as the bar item answers it.
void CSuffix::Ops::SelectPart (CSuffix& self, int part) { return CBarItem::Ops::SelectPart (BarView (self), part); }
// DeSelect on the header, as the bar item answers it.
void CSuffix::Ops::DeSelect (CSuffix& self) { return CBarItem::Ops::DeSelect (BarView (self)); }
// DeSelectPart on the header, as the bar item answers it.
void CSuffix::Ops::DeSelectPart (CSuffix& self, int part) { return CBarItem::Ops::DeSelectPart (BarView (self), part); }
// SetSelected on the header, as the bar item answers it.
void CSuffix::Ops::SetSelected (CSuffix& self, bool selected) { return CBarItem::Ops::SetSelected (BarView (self), selected); }
// IsSelected on the header, as the bar item answers it.
bool CSuffix::Ops::IsSelected (const CSuffix& self) { return CBarItem::Ops::IsSelected (BarView (self)); }
// SetClock on the header, as the bar item answers it.
void CSuffix::Ops::SetClock (CSuffix& self, int clock) { return CBarItem::Ops::SetClock (BarView (self), clock); }
// IsDeleted on the header, as the bar item answers it.
bool CSuffix::Ops::IsDeleted (const CSuffix& self) { return CBarItem::Ops::IsDeleted (BarView (self)); }
// HitsRect on the header, as the bar item answers it.
bool CSuffix::Ops::HitsRect (const CSuffix& self, const juce::Rectangle<int>& rect) { return CBarItem::Ops::HitsRect (BarView (self), rect); }
// GetClock on the header, as the bar item answers it.
int CSuffix::Ops::GetClock (const CSuffix& self) { return CBarItem::Ops::GetClock (BarView (self)); }
// GetSlot on the header, as the bar item answers it.
int CSuffix::Ops::GetSlot (const CSuffix& self) { return CBarItem::Ops::GetSlot (BarView (self)); }
// GetPlayClock on the header, as the bar item answers it.
int CSuffix::Ops::GetPlayClock (const CSuffix& self) { return CBarItem::Ops::GetPlayClock (BarView (self)); }
// GetColor on the header, as the bar item answers it.
int CSuffix::Ops::GetColor (const CSuffix& self) { return CBarItem::Ops::GetColor (BarView (self)); }
// SetColor on the header, as the bar item answers it.
void CSuffix::Ops::SetColor (CSuffix& self, int color) { return CBarItem::Ops::SetColor (BarView (self), color); }
// GetItemSV on the header, as the bar item answers it.
TItemSV CSuffix::Ops::GetItemSV (const CSuffix& self) { return CBarItem::Ops::GetItemSV (BarView (self)); }
// GetSVCode on the header, as the bar item answers it.
int CSuffix::Ops::GetSVCode (const CSuffix& self) { return CBarItem::Ops::GetSVCode (BarView (self)); }
// IsCollisionAware on the header, as the bar item answers it.
bool CSuffix::Ops::IsCollisionAware (const CSuffix& self) { return CBarItem::Ops::IsCollisionAware (BarView (self)); }
// IsMuted on the header, as the bar item answers it.
bool CSuffix::Ops::IsMuted (const CSuffix& self) { return CBarItem::Ops::IsMuted (BarView (self)); }
// IsValid on the header, as the bar item answers it.
bool CSuffix::Ops::IsValid (const CSuffix& self) { return CBarItem::Ops::IsValid (BarView (self)); }
// Scale on the header, as the bar item answers it.
float CSuffix::Ops::Scale (const CSuffix& self, float value) { return CBarItem::Ops::Scale (BarView (self), value); }
// ReadMacHeader on the header, as the bar item answers it.
void CSuffix::Ops::ReadMacHeader (CSuffix& self, CBinStream& stream, int capacity) { return CBarItem::Ops::ReadMacHeader (BarView (self), stream, capacity); }
// ReadMacBody on the header, as the bar item answers it.
void CSuffix::Ops::ReadMacBody (CSuffix& self, CBinStream& stream, int capacity) { return CBarItem::Ops::ReadMacBody (BarView (self), stream, capacity); }
// ReadMac on the header, as the bar item answers it.
void CSuffix::Ops::ReadMac (CSuffix& self, CScore* score, CBinStream& stream, int capacity) { return CBarItem::Ops::ReadMac (BarView (self), score, stream, capacity); }
// SwapMacFields on the header, as the bar item answers it.
void CSuffix::Ops::SwapMacFields (CSuffix& self, int fileVersion, int capacity) { return CBarItem::Ops::SwapMacFields (BarView (self), fileVersion, capacity); }
// UpgradeMacRecord on the header, as the bar item answers it.
void CSuffix::Ops::UpgradeMacRecord (CSuffix& self, int fileVersion, int capacity) { return CBarItem::Ops::UpgradeMacRecord (BarView (self), fileVersion, capacity); }
