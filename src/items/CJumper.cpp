#include "items/CJumper.h"

#include "items/ItemLinks.h"
#include "items/ItemXmlReading.h"
#include "model/items/OldRecordReading.h"
#include "model/items/CXmlAttr.h"
#include "model/items/ItemFactory.h"

// A new jump of a kind: its type's length, target bar 1, one pass.
void CJumper::InitType (int kind)
{
    m_length = static_cast<std::int16_t> (GetItemLength (*this));
    m_targetBar = 1;
    m_kind = static_cast<std::uint8_t> (kind);
    m_numPasses = 1;
    m_passCount = 0;
}

// "type", "numEndings", "numPasses", "targetBar"; the pass counter is playback state.
void CJumper::WriteJumpXml (juce::XmlElement& element) const
{
    CXmlAttr::SetInt (element, "type", m_kind);
    CXmlAttr::SetInt (element, "numEndings", m_numEndings);
    CXmlAttr::SetInt (element, "numPasses", m_numPasses);
    CXmlAttr::SetInt (element, "targetBar", m_targetBar);
}

// The jump fields; each missing one keeps the record's value.
void CJumper::ReadJumpXml (const juce::XmlElement& element)
{
    m_kind = static_cast<std::uint8_t> (CXmlAttr::GetInt (element, "type", m_kind));
    m_numEndings = static_cast<std::uint8_t> (CXmlAttr::GetInt (element, "numEndings", m_numEndings));
    m_numPasses = static_cast<std::uint8_t> (CXmlAttr::GetInt (element, "numPasses", m_numPasses));
    m_targetBar = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "targetBar", m_targetBar));
}

// A repeat is shown by its bar line; the jump itself draws nothing.
void CJumper::Ops::DrawBody (CJumper&, bool) {}

// The repeat's edit for kind 8, the navigation marker's for the others.
void CJumper::Ops::EditAction (CJumper& self)
{
    if (gItemLinks.doCommand != nullptr)
        gItemLinks.doCommand (self.m_kind == REPEAT ? EDIT_REPEAT_COMMAND : EDIT_MARKER_COMMAND);
}

// The jump kind.
int CJumper::Ops::GetKind (const CJumper& self) { return self.m_kind; }
// Stores it.
void CJumper::Ops::SetKind (CJumper& self, int kind) { self.m_kind = static_cast<std::uint8_t> (kind); }
// Only the navigation markers are copied by a drag.
bool CJumper::Ops::IsCopyable (const CJumper& self) { return self.m_kind < REPEAT; }
// Only the navigation markers move; repeats and endings follow their bars.
bool CJumper::Ops::IsMovable (const CJumper& self) { return self.m_kind < REPEAT; }
// Jumps belong to the measure, not to a staff.
bool CJumper::Ops::IsTrackItem (const CJumper&) { return false; }

// The common fields, then the three 16-bit fields after the four bytes.
void CJumper::Ops::SwapMacFields (CJumper& self, int fileVersion, int capacity)
{
    CBarItem::Ops::SwapMacFields (self, fileVersion, capacity);
    SwapRecordShorts (self, RecordPosition (self, &self.m_spare1), 3, capacity);
}

// The header and the jump fields.
void CJumper::Ops::WriteXml (const CJumper& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    if (self.m_length >= RECORD_LENGTH)
        self.WriteJumpXml (element);
}

// The header and the jump fields; the counter starts at 0.
void CJumper::Ops::ReadXml (CJumper& self, const juce::XmlElement& element)
{
    if (! BeginFixedReadXml (self, element, RECORD_LENGTH))
        return;
    self.ReadJumpXml (element);
    self.m_passCount = 0;
}
