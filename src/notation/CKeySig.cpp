#include "notation/CKeySig.h"
#include "notation/EditActionLinks.h"

#include "model/items/CXmlAttr.h"
#include "model/items/OldRecordReading.h"
#include "model/items/CTrkBar.h"
#include "notation/CTrkBarKeys.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "render/CArtist.h"

namespace
{
    // The key signature's flag attributes written when set, in writing order.
    constexpr CXmlAttr::TFlagBit KEY_FLAG_ATTRS[] = {
        { "dontShow", CKeySig::DONT_SHOW }, { "warning", CKeySig::WARNING },
        { "beforeBar", CKeySig::BEFORE_BAR }, { "opaque", CKeySig::OPAQUE },
        { "courtesy", CKeySig::COURTESY },   { "minor", CKeySig::MINOR },
    };

    // The key signature's attributes after the bar-item ones, in writing
    // order, for the writer and the reader alike (the reader clears what the
    // element lacks; keys and the clef are kept to their tables).
    template <typename TKeySig, typename TVisitor>
    void ForEachKeySigField (TKeySig& key, TVisitor&& f)
    {
        f.Int ("key", CXmlAttr::Checked (key.m_key, ValidKeyIndex));
        f.Int ("prevKey", CXmlAttr::Checked (key.m_prevKey, ValidKeyIndex));
        f.Int ("concertKey", CXmlAttr::Checked (key.m_concertKey, ValidKeyIndex));
        f.Int ("clef", CXmlAttr::Checked (key.m_clef, ValidClefIndex));
        f.Int ("numSpaces", key.m_numSpaces);
        for (const auto& flag : KEY_FLAG_ATTRS)
            f.FlagIfOn (flag.name, key.m_flags2, flag.bit);
        f.IntIfNonZero ("cancelType", CXmlAttr::Accessor ([&key] { return key.GetCancelType(); }, [&key] (auto value) { key.SetCancelType (value); }));
        f.FlagIfOn ("atonal", CXmlAttr::Accessor ([&key] { return key.m_atonal != 0; }, [&key] (auto value) { key.m_atonal = value != 0 ? 1 : 0; }), 1);
        f.IntIfNonZero ("hOffset", CXmlAttr::Packed (&key.m_hOffset));
    }
}

// ---------------------------------------------------------------------------
// Plain members.

// Sets or clears a bit of the flag byte.
void CKeySig::SetFlag (std::uint8_t bit, bool on)
{
    m_flags2 = static_cast<std::uint8_t> (on ? (m_flags2 | bit) : (m_flags2 & ~bit));
}

// Stores the cancel type in bits 3-4.
void CKeySig::SetCancelType (int type)
{
    m_flags2 = static_cast<std::uint8_t> ((m_flags2 & ~CANCEL_MASK) | ((type << CANCEL_SHIFT) & CANCEL_MASK));
}

// The new accidentals and the naturals the cancel type asks for.
int CKeySig::GetNumSymbols() const
{
    return KeySigSymbolCount (m_key, m_prevKey, GetCancelType(), m_atonal != 0);
}

// Sixteenths of a space on the signature's staff row, in view units.
static float SixteenthsToView (const CStaff& staff, int row, int sixteenths)
{
    return static_cast<float> (sixteenths) * staff.GetSpaceSize (row) / 16.0f;
}

// In the room the measure keeps for it between its left edge and its note
// area (after the leading gap), or back from the measure's right edge into
// the room kept there for a courtesy signature. The note area's edges are
// where the notes begin and end: a signature drawn from them stands on the
// measure's first or last note. Without a measure on a system (a lone
// track-bar being drawn) the note area's edges are all there is.
float CKeySig::GetDrawX (const CStaff& staff) const
{
    const int row = GetStaff();
    const CBar* bar = gCurBar != nullptr && gCurBar->GetScore() != nullptr && gCurBar->GetLine() != nullptr ? gCurBar : nullptr;
    if (HasFlag (COURTESY))
    {
        const int right = bar != nullptr ? bar->GetRight() : ChainSlotToX (1024);
        const int barLine = gCurBar != nullptr ? gCurBar->GetRightType() : 0;
        const int gap = (barLine == 3 || barLine == 10) ? 300 : 100;
        return static_cast<float> (right) - SixteenthsToView (staff, row, GetNumSymbols() * 100 + gap);
    }
    const int left = bar != nullptr ? bar->GetLeft() + bar->GetSlotGap() : ChainSlotToX (0);
    return static_cast<float> (left) + SixteenthsToView (staff, row, m_hOffset);
}

// ---------------------------------------------------------------------------
// Behaviour.

// On every shown track staff, with naturals unless the signature stands
// The measures up to the next change.
void CKeySig::GetAffectedBars (int& first, int& last) const
{
    CTrkBarKeys::GetAffectedBars (*this, first, last);
}

// Every key signature at this slot goes; the measures, the clocks and the
// accidentals of the current track-bar are worked out again.
void CKeySig::Ops::Delete (CKeySig& self)
{
    CTrkBar* trkBar = gCurTrkBar;
    if (trkBar == nullptr)
    {
        self.MarkDeleted();
        return;
    }
    const int slot = self.m_slot;
    CBarItem* cursor = nullptr;
    while (trkBar->FindNextOfType (cursor, KEYSIG_OBJ))
        if (cursor->m_slot == slot)
            cursor->MarkDeleted();
    self.MarkDeleted();
    CTrkBarKeys::RecalcCurrent();
}

// before the bar line or this or the track's measure is without key.
// "Set Key Signature" (0x2420) through the command router.
void CKeySig::Ops::EditAction (CKeySig&)
{
    constexpr int SET_KEY_SIGNATURE = 0x2420;
    if (gEditActionLinks.doCommand)
        gEditActionLinks.doCommand (SET_KEY_SIGNATURE, -1);
}

void CKeySig::Ops::Draw (CKeySig& self)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || self.HasFlag (DONT_SHOW) || (staff->m_flagsB & CStaff::FLAGB_SHOW_KEY_SIG) == 0)
        return;
    if (self.HasFlag (COURTESY))
        self.SetFlag (BEFORE_BAR, false);
    const int x = static_cast<int> (self.GetDrawX (*staff));
    const bool noKeyHere = self.m_atonal != 0 || (gCurTrkBar != nullptr && gCurTrkBar->m_noKey != 0);
    const int style = (self.HasFlag (BEFORE_BAR) || noKeyHere) ? 1 : 2;
    const int key = self.m_atonal != 0 ? 0 : self.m_key;
    self.SetDrawColor (self.IsSelected() && ! gPrinting, -1);
    for (int row = 0; row < staff->GetRowCount(); ++row)
        staff->DrawKeySig (x, x, key, self.m_prevKey, self.m_clef, self.GetCancelType(), style,
                           self.HasFlag (BEFORE_BAR), row, self.GetColor());
    self.ResetDrawColor();
}

// The horizontal offset, sixteenths of a space.
int CKeySig::Ops::GetHOffset (const CKeySig& self) { return self.m_hOffset; }
// Stores the horizontal offset.
void CKeySig::Ops::SetHOffset (CKeySig& self, int value) { self.m_hOffset = static_cast<std::int16_t> (value); }
// The new key.
int CKeySig::Ops::GetValue (const CKeySig& self) { return self.m_key; }
// Stores the new key, kept to the table.
void CKeySig::Ops::SetValue (CKeySig& self, int value) { self.m_key = static_cast<std::int8_t> (ValidKeyIndex (value)); }
// A key signature belongs to no voice.
void CKeySig::Ops::SetVoice (CKeySig& self, int) { CBarItem::Ops::SetVoice (self, 0); }
// Key signatures are not dragged.
bool CKeySig::Ops::IsMovable (const CKeySig&) { return false; }
// Range selection leaves key signatures alone.
bool CKeySig::Ops::IsRangeSelectable (const CKeySig&) { return false; }

// The header's conversion; the flag bits reversed, the two offsets big-endian
// in the new units, the sharp keys one row further (the extra key came later).
void CKeySig::Ops::SwapMacFields (CKeySig& self, int fileVersion, int capacity)
{
    CBarItem::Ops::SwapMacFields (self, fileVersion, capacity);
    if (self.m_length < RECORD_LENGTH || capacity < RECORD_LENGTH)
        return;
    auto* bytes = reinterpret_cast<std::uint8_t*> (&self);
    self.m_flags2 = ReverseBitOrder (self.m_flags2);
    self.m_hOffset = static_cast<std::int16_t> (static_cast<std::int16_t> (BigEndianUInt16 (bytes + 26)) * 500 / 120);
    self.m_oldOffset = static_cast<std::int16_t> (static_cast<std::int16_t> (BigEndianUInt16 (bytes + 28)) * 500 / 120);
    if (self.m_key > 7)
        ++self.m_key;
    if (self.m_concertKey > 7)
        ++self.m_concertKey;
    self.m_key = static_cast<std::int8_t> (ValidKeyIndex (self.m_key));
    self.m_concertKey = static_cast<std::int8_t> (ValidKeyIndex (self.m_concertKey));
    self.m_atonal = 0;
    self.SetLength (RECORD_LENGTH);
}

// Keys, clef and width always; flags, cancel type, atonal and offset when set.
void CKeySig::Ops::WriteXml (const CKeySig& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    ForEachKeySigField (self, CXmlAttr::CFieldWriter { element });
}

// Missing attributes read as 0; keys and the clef are kept to their tables.
void CKeySig::Ops::ReadXml (CKeySig& self, const juce::XmlElement& element)
{
    CBarItem::Ops::ReadXml (self, element);
    if (self.m_length < RECORD_LENGTH)
        return;
    self.m_flags2 = 0;
    ForEachKeySigField (self, CXmlAttr::CFieldReader { element, CXmlAttr::TMissing::ZERO });
}
