#include "model/items/CItemAltered.h"

#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "model/items/XmlListAttributes.h"
#include "model/score/CBar.h"
#include "model/score/CStaff.h"

#include <algorithm>
#include <cstring>

// A count above 16 (a caller's or a file's) stores 16: the record has no
// room for more.
void CItemAltered::SetValues (int count, const std::int16_t* values)
{
    if (count < 1 || values == nullptr)
        return;
    count = std::min (count, MAX_VALUES);
    m_numOffsets = static_cast<std::int16_t> (count);
    std::memcpy (m_values, values, sizeof (std::int16_t) * static_cast<std::size_t> (count));
}

// Values past the array read 0.
int CItemAltered::GetValue (int n) const
{
    if (n < 0 || n >= MAX_VALUES)
        return 0;
    std::int16_t values[MAX_VALUES];
    std::memcpy (values, m_values, sizeof (values));
    return values[n];
}

// Every byte past the header zero, the header's voice in the flag byte and
// the alteration id in the staff byte.
void CItemAltered::InitAlteration (int alteredType, int index, int voice, int alterId)
{
    std::memset (static_cast<void*> (this), 0, RECORD_LENGTH);
    m_length = RECORD_LENGTH;
    m_type = ITEMALTERED_OBJ;
    m_flags = static_cast<std::uint8_t> ((voice & 7) << BAR_ITEM_VOICE_SHIFT);
    m_staffByte = static_cast<std::uint8_t> ((alterId & 15) << BAR_ITEM_ALTER_SHIFT);
    m_alteredType = static_cast<std::int16_t> (alteredType);
    m_index = static_cast<std::int16_t> (index);
}

// Kept invisible in every view.
void CItemAltered::Ops::Draw (CItemAltered&) {}
// No editor.
void CItemAltered::Ops::EditAction (CItemAltered&) {}

// A thin band at the measure's right edge over the staff's lines, so a box
// selection can take it.
void CItemAltered::Ops::GetBounds (const CItemAltered& self, juce::Rectangle<int>& bounds)
{
    const CBar* bar = gCurBar;
    const CStaff* staff = gCurStaff;
    if (bar == nullptr || staff == nullptr)
    {
        bounds = {};
        return;
    }
    const int w = static_cast<int> (self.Scale (4.0f));
    const int top = staff->GetTopLineY (-1);
    const int bottom = staff->GetBottomLineY (-1);
    bounds = { bar->GetRight() - w, top, w, std::max (0, bottom - top) };
}

// The altered item's type code.
int CItemAltered::Ops::GetKind (const CItemAltered& self) { return self.m_alteredType; }
// See GetKind.
void CItemAltered::Ops::SetKind (CItemAltered& self, int kind) { self.m_alteredType = static_cast<std::int16_t> (kind); }

// "type", "index" and "numOffsets" always, then the values in use as one list.
void CItemAltered::Ops::WriteXml (const CItemAltered& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    CXmlAttr::SetInt (element, "type", self.m_alteredType);
    CXmlAttr::SetInt (element, "index", self.m_index);
    CXmlAttr::SetInt (element, "numOffsets", self.m_numOffsets);
    std::int16_t values[MAX_VALUES];
    std::memcpy (values, self.m_values, sizeof (values));
    SetShortListAttribute (element, "values", values, std::clamp<int> (self.m_numOffsets, 0, MAX_VALUES));
}

// An absent "numOffsets" reads as the whole array; a larger one than the
// record holds is capped at 16 and its surplus values are dropped.
void CItemAltered::Ops::ReadXml (CItemAltered& self, const juce::XmlElement& element)
{
    const int capacity = self.m_length;
    CBarItem::Ops::ReadXml (self, element);
    self.m_length = static_cast<std::int16_t> (std::min (capacity, RECORD_LENGTH));
    if (capacity < RECORD_LENGTH)
        return;
    CXmlAttr::ReadInto (element, "type", self.m_alteredType);
    CXmlAttr::ReadInto (element, "index", self.m_index);
    const int count = std::clamp (CXmlAttr::GetInt (element, "numOffsets", MAX_VALUES), 0, MAX_VALUES);
    self.m_numOffsets = static_cast<std::int16_t> (count);
    std::int16_t values[MAX_VALUES] = {};
    GetShortListAttribute (element, "values", values, count);
    std::memcpy (self.m_values, values, sizeof (values));
}

// The user's delete leaves it: it belongs to a part score's layout.
void CItemAltered::Ops::Delete (CItemAltered&) {}
