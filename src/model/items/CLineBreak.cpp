#include "model/items/CLineBreak.h"

#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CStaff.h"

#include <algorithm>

// Kept invisible in every view.
void CLineBreak::Ops::Draw (CLineBreak&) {}
// No editor.
void CLineBreak::Ops::EditAction (CLineBreak&) {}

// A small box below the staff at the measure's right edge; a system start
// in the score's first measure sits at the system's right edge instead.
void CLineBreak::Ops::GetBounds (const CLineBreak& self, juce::Rectangle<int>& bounds)
{
    const CBar* bar = gCurBar;
    const CStaff* staff = gCurStaff;
    if (bar == nullptr || staff == nullptr)
    {
        bounds = {};
        return;
    }
    const int w = static_cast<int> (self.Scale (14.0f));
    const int h = static_cast<int> (self.Scale (16.0f));
    int right = bar->GetRight();
    if (self.m_breakType == 3 && bar->m_number == 0 && gCurLine != nullptr)
        right = gCurLine->GetRight();
    bounds = { right - w, staff->GetBottomLineY (-1) + h, w, h };
}

// "type" and "numBars", always.
void CLineBreak::Ops::WriteXml (const CLineBreak& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    CXmlAttr::SetInt (element, "type", self.m_breakType);
    CXmlAttr::SetInt (element, "numBars", self.m_numBars);
}

// Absent attributes keep the record's values.
void CLineBreak::Ops::ReadXml (CLineBreak& self, const juce::XmlElement& element)
{
    const int capacity = self.m_length;
    CBarItem::Ops::ReadXml (self, element);
    self.m_length = static_cast<std::int16_t> (std::min (capacity, RECORD_LENGTH));
    if (capacity < RECORD_LENGTH)
        return;
    CXmlAttr::ReadInto (element, "type", self.m_breakType);
    CXmlAttr::ReadInto (element, "numBars", self.m_numBars);
}

// The user's delete leaves it: it belongs to a part score's layout.
void CLineBreak::Ops::Delete (CLineBreak&) {}
