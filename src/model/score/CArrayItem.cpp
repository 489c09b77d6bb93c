#include "model/score/CArrayItem.h"

#include "model/items/CXmlAttr.h"

#include <cstring>

// Type code 0, length 16, number 0, no flags.
CArrayItem::CArrayItem() noexcept
    : m_number (0), m_elementFlags (0), m_classByte (0)
{
    m_length = ARRAY_ITEM_HEADER_SIZE;
}

// Sets or clears the last-element bit.
void CArrayItem::SetLastElement (bool last)
{
    m_elementFlags = static_cast<std::uint8_t> (last ? (m_elementFlags | ARRAY_ITEM_LAST)
                                                     : (m_elementFlags & ~ARRAY_ITEM_LAST));
}

// Nothing to release in the element header.
void CArrayItem::Ops::ReleaseData (CArrayItem&) {}

// Sets or clears the selected bit.
void CArrayItem::Ops::SetSelected (CArrayItem& self, bool selected)
{
    self.m_elementFlags = static_cast<std::uint8_t> (selected ? (self.m_elementFlags | ARRAY_ITEM_SELECTED)
                                                              : (self.m_elementFlags & ~ARRAY_ITEM_SELECTED));
}

// The selected bit.
bool CArrayItem::Ops::IsSelected (const CArrayItem& self) { return (self.m_elementFlags & ARRAY_ITEM_SELECTED) != 0; }
// Elements are never deleted.
bool CArrayItem::Ops::IsDeleted (const CArrayItem&) { return false; }

// Copies the record over the target, which keeps its own number and its own
// last-element bit and takes every other bit of the copied flag byte.
bool CArrayItem::Ops::CopyTo (const CArrayItem& self, CScoreItem& target)
{
    if (self.m_length < ARRAY_ITEM_HEADER_SIZE)
        return false;
    if (&target == &self)
        return true;
    auto& element = static_cast<CArrayItem&> (target);
    const auto number = element.m_number;
    const auto flags = element.m_elementFlags;
    std::memmove (target.GetBytes(), self.GetBytes(), static_cast<std::size_t> (self.m_length));
    element.m_number = number;
    element.m_elementFlags = static_cast<std::uint8_t> ((element.m_elementFlags & ~ARRAY_ITEM_LAST)
                                                        | (flags & ARRAY_ITEM_LAST));
    return true;
}

// Writes "number", then the header attributes.
void CArrayItem::Ops::WriteXml (const CArrayItem& self, juce::XmlElement& element)
{
    CXmlAttr::SetInt (element, "number", self.m_number);
    self.WriteHeaderXml (element);
}

// Reads "number" (kept when missing), then the header attributes; the
// record keeps its own type code whatever "status" the file gives, since the
// code picks the behaviour through the dispatch table.
void CArrayItem::Ops::ReadXml (CArrayItem& self, const juce::XmlElement& element)
{
    CXmlAttr::ReadInto (element, "number", self.m_number);
    const TItemType ownType = self.m_type;
    self.ReadHeaderXml (element);
    self.m_type = ownType;
}
