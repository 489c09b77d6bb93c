#include "items/COttava.h"

#include "items/ItemLinks.h"
#include "items/ItemXmlReading.h"
#include "model/items/CBinStream.h"
#include "model/items/CTrkBar.h"
#include "model/items/CXmlAttr.h"
#include "model/items/OldRecordReading.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/items/TDragInfo.h"
#include "model/items/XmlListAttributes.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/BeamLayout.h"
#include "render/CArtist.h"
#include "render/MeterGlyphs.h"

#include <algorithm>
#include <cstring>

namespace
{
    // Adds to an int16 field.
    void AddToOttavaField (std::int16_t& field, int delta)
    {
        field = static_cast<std::int16_t> (field + delta);
    }

    // Offset units as page units on the current staff (a sixteenth each).
    int OttavaUnits (int value)
    {
        return gCurStaff != nullptr ? static_cast<int> (gCurStaff->Scale (static_cast<float> (value), 0) / 16.0f) : 0;
    }

    // The flag bits in their XML order and names.
    constexpr std::pair<const char*, std::uint8_t> OTTAVA_FLAG_NAMES[] = {
        { "dashed", COttava::DASHED }, { "showVA", COttava::SHOW_VA },
        { "showBrackets", COttava::SHOW_BRACKETS }, { "courtesy", COttava::COURTESY },
    };

    // The geometry of one segment on the current system.
    struct TOttavaLine
    {
        int startX = 0;
        int endX = 0;
        int y = 0;
        int f = 0;
    };

    TOttavaLine OttavaLineOf (const COttava& ottava)
    {
        TOttavaLine line;
        const CStaff* staff = gCurStaff;
        if (staff == nullptr)
            return line;
        const int segment = std::clamp (gContinuation, 0, COttava::NUM_SEGMENTS - 1);
        const bool dragged = gDraggedItem == &ottava;
        line.f = static_cast<int> (staff->GetFontSize (0));
        if (segment == 0)
            line.startX = ChainSlotToX (ottava.m_slot) + (dragged ? OttavaUnits (gOttavaStartDrag) : 0);
        else
            line.startX = ChainSlotToX (0) + OttavaUnits (ottava.m_lineXOffsets[segment]);
        const int row = ottava.GetStaff();
        const int v = segment == 0 ? ottava.m_vOffset : ottava.m_lineVOffsets[segment];
        const int s = static_cast<int> (staff->GetFontSize (row));
        const int product = v * s / 100;
        line.y = staff->GetTop (row) + product + (product > 0 && s > 6 ? 1 : 0);
        line.endX = ChainBarSlotToX (ottava.m_endBar, ottava.m_endSlot) + (dragged ? OttavaUnits (gOttavaEndDrag) : 0);
        return line;
    }
}

// ---------------------------------------------------------------------------
// Fields and kinds.

// Bits 6-7.
void COttava::SetOttavaType (int type)
{
    m_ottavaFlags = static_cast<std::uint8_t> ((m_ottavaFlags & 0x3F) | ((type & 3) << TYPE_SHIFT));
}

// Sets or clears a flag bit.
void COttava::SetFlag (std::uint8_t bit, bool on)
{
    m_ottavaFlags = static_cast<std::uint8_t> (on ? (m_ottavaFlags | bit) : (m_ottavaFlags & ~bit));
}

// An octave or two, up or down.
int COttava::PitchOffsetOf (int type)
{
    static constexpr int OFFSETS[] = { 12, -12, 24, -24 };
    return OFFSETS[type & 3];
}

// The table's sign; the 15mb has its own pair. Every font set draws its
// signs with the one music font the program loads, whose ottava bassa
// (U+E512) and quindicesima bassa (U+E516) read "8va" and "15ma": under the
// staff, an 8vb and a 15mb would be labelled as their upward kinds. They
// take the signs that read "8vb" (U+E51C) and "15mb" (U+E51D) in every set.
std::uint16_t COttava::SignOf (int type, bool showVA)
{
    static constexpr std::uint16_t SIGNS[] = { 0xE511, 0xE51C, 0xE515, 0xE510, 0xE510, 0xE514 };
    if (type == QUINDICESIMA_BASSA)
        return showVA ? 0xE51D : 0xE514;
    return SIGNS[(type & 3) + (showVA ? 0 : 3)];
}

// 0 the first system's, n the entry n.
int COttava::GetSegmentVOffset (int segment) const
{
    if (segment <= 0)
        return m_vOffset;
    return m_lineVOffsets[std::min (segment, NUM_SEGMENTS - 1)];
}

// The same, stored.
void COttava::SetSegmentVOffset (int segment, int value)
{
    if (segment <= 0)
        m_vOffset = static_cast<std::int16_t> (value);
    else
        m_lineVOffsets[std::min (segment, NUM_SEGMENTS - 1)] = static_cast<std::int16_t> (value);
}

// All sixteen entries.
void COttava::SetAllLineVOffsets (int value)
{
    std::fill (std::begin (m_lineVOffsets), std::end (m_lineVOffsets), static_cast<std::int16_t> (value));
}

// ---------------------------------------------------------------------------
// Geometry, drawing and editing.

// See the header: every part has the line's y and height f.
void COttava::GetOttavaBounds (juce::Rectangle<int>& bounds, int part) const
{
    const TOttavaLine line = OttavaLineOf (*this);
    const int left = std::min (line.startX, line.endX);
    int x = left;
    int width = line.endX - left;
    if (part == SIGN_HANDLE)
        width = gArtist != nullptr ? gArtist->GetGlyphWidth (GetOttavaType() == QUINDICESIMA_ALTA ? 0xE514 : 0xE511) : 0;
    else if (part == HOOK_HANDLE)
    {
        x = line.endX - line.f;
        width = line.f < 1 ? 0 : line.f;
    }
    bounds = { x, line.y, std::max (0, width), std::max (0, line.f) };
}

// A later bar or the own one; never before the own bar.
void COttava::DragEndTo (int barsOn, int slot, int pointerOffset)
{
    if (barsOn < 0)
        return;
    m_endSlot = static_cast<std::int16_t> (slot);
    gOttavaEndDrag = pointerOffset;
    m_endBar = static_cast<std::int16_t> (barsOn);
    if (barsOn == 0)
        m_endSlot = static_cast<std::int16_t> (std::max (slot, m_slot + MIN_END_SLOTS));
}

// See the header.
void COttava::ConvertV2 (int endPosition)
{
    const int p = endPosition & 0xFFFF;
    m_endSlot = static_cast<std::int16_t> (p % 1024);
    m_endBar = static_cast<std::int16_t> (p / 1024);
    m_pitchOffset = static_cast<std::int16_t> (PitchOffsetOf (GetOttavaType()));
    AddToOttavaField (m_vOffset, -100);
    SetLength (RECORD_LENGTH);
}

// Posts the ottava dialog's command.
void COttava::Ops::EditAction (COttava&)
{
    if (gItemLinks.doCommand != nullptr)
        gItemLinks.doCommand (EDIT_OTTAVA_COMMAND);
}

// The part's box on the current system.
void COttava::Ops::GetPartBounds (const COttava& self, juce::Rectangle<int>& bounds, int part)
{
    self.GetOttavaBounds (bounds, part);
}

// The whole line's box.
void COttava::Ops::GetBounds (const COttava& self, juce::Rectangle<int>& bounds)
{
    self.GetOttavaBounds (bounds, WHOLE_ITEM_PART);
}

// The type bits.
int COttava::Ops::GetKind (const COttava& self) { return self.GetOttavaType(); }
// Stores the type bits.
void COttava::Ops::SetKind (COttava& self, int kind) { self.SetOttavaType (kind); }
// The first system's vertical offset.
int COttava::Ops::GetVOffset (const COttava& self) { return self.m_vOffset; }
// Stores it.
void COttava::Ops::SetVOffset (COttava& self, int value) { self.m_vOffset = static_cast<std::int16_t> (value); }
// Bars to the end.
int COttava::Ops::GetBarSpan (const COttava& self) { return self.m_endBar; }
// Stores them.
void COttava::Ops::SetBarSpan (COttava& self, int value) { self.m_endBar = static_cast<std::int16_t> (value); }
// The end slot.
int COttava::Ops::GetEndSlot (const COttava& self) { return self.m_endSlot; }
// Stores it.
void COttava::Ops::SetEndSlot (COttava& self, int value) { self.m_endSlot = static_cast<std::int16_t> (value); }

// Both.
void COttava::Ops::SetEnd (COttava& self, int barSpan, int endSlot)
{
    self.m_endBar = static_cast<std::int16_t> (barSpan);
    self.m_endSlot = static_cast<std::int16_t> (endSlot);
}

// The sign (in parentheses on a continuation), then the line and its hook.
void COttava::Ops::DrawBody (COttava& self, bool continuation)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return;
    const bool selected = self.IsSelected() && ! gPrinting;
    self.SetDrawColor (selected, -1);
    const TOttavaLine line = OttavaLineOf (self);
    const int u = OttavaUnits (16);
    const std::uint16_t sign = SignOf (self.GetOttavaType(), self.HasFlag (SHOW_VA));
    int lineStart = line.startX;
    if (! continuation)
    {
        gArtist->DrawGlyph (static_cast<float> (line.startX), static_cast<float> (line.y), sign);
        lineStart += gArtist->GetGlyphWidth (sign);
    }
    else
    {
        const int shift = gRaziroFontSetActive ? u : 0;
        const int top = line.y - static_cast<int> (1.8f * static_cast<float> (line.f)) + shift;
        const int bottom = line.y + shift;
        int x = DrawMeterParen (line.startX, top, bottom, true);
        gArtist->DrawGlyph (static_cast<float> (x), static_cast<float> (line.y), sign);
        x += gArtist->GetGlyphWidth (sign);
        lineStart = DrawMeterParen (x, top, bottom, false);
    }
    if (self.HasFlag (SHOW_BRACKETS))
    {
        const int row = self.GetStaff();
        float pen = staff->PageToViewScaled (9, row);
        if (gRaziroFontSetActive)
            pen *= 1.5f;
        const int a = line.f;
        const int b = a / 2;
        const int c = line.y - u - b;
        const int hook = self.GetOttavaType() == OTTAVA_ALTA || self.m_vOffset < 1 ? c + a : c - a;
        // A line that ends before its sign does gets its hook just after the
        // sign: drawn back to its end, it ran through the sign's letters.
        const auto t = static_cast<float> (std::max (line.endX, lineStart + b));
        juce::Path path;
        path.startNewSubPath (static_cast<float> (lineStart + b), static_cast<float> (c));
        path.lineTo (t, static_cast<float> (c));
        juce::Path hookPath;
        hookPath.startNewSubPath (t, static_cast<float> (c));
        hookPath.lineTo (t, static_cast<float> (hook));
        if (self.HasFlag (DASHED))
        {
            gArtist->StrokePath (path, 1, pen, a, b);
            gArtist->DrawThickLine (t - static_cast<float> (b), static_cast<float> (c), t, static_cast<float> (c), pen);
        }
        else
            gArtist->StrokePath (path, 0, pen, 0, 0);
        gArtist->StrokePath (hookPath, 0, pen, 0, 0);
        if ((selected || (gChainScore != nullptr && gChainScore->m_pParent != nullptr)) && ! gPrinting && ! gExportingImage)
            gArtist->DrawHandle (line.endX, c, static_cast<int> (staff->Scale (3.0f, row)), false);
    }
    self.ResetDrawColor();
}

// The sign, the hook, then the whole line, each box one font size higher.
bool COttava::Ops::HitTestPart (COttava& self, juce::Point<int> point)
{
    juce::Rectangle<int> box;
    const auto inside = [&] (int part) {
        self.GetOttavaBounds (box, part);
        return box.translated (0, -box.getHeight()).contains (point);
    };
    if (inside (SIGN_HANDLE))
        gHitPart = SIGN_HANDLE;
    else if (inside (HOOK_HANDLE))
        gHitPart = HOOK_HANDLE;
    else if (inside (WHOLE_ITEM_PART))
        gHitPart = gContinuation >= 1 ? SEGMENT_HANDLE + std::min (gContinuation, NUM_SEGMENTS - 1) : WHOLE_ITEM_PART;
    else
        return false;
    return true;
}

// Remembers the dragged ottava; its totals start at 0.
void COttava::Ops::BeginDrag (COttava& self, const TDragInfo&)
{
    gDraggedItem = &self;
    gOttavaStartDrag = 0;
    gOttavaEndDrag = 0;
}

// One drag step of the part in gHitPart; the end's horizontal move goes
// through DragEndTo with the bar under the pointer.
void COttava::Ops::MoveTo (COttava& self, const TDragInfo& step)
{
    const int h = gHitPart;
    if (h > SEGMENT_HANDLE && h < SEGMENT_HANDLE + NUM_SEGMENTS)
    {
        AddToOttavaField (self.m_lineXOffsets[h - SEGMENT_HANDLE], step.unitDelta[0]);
        AddToOttavaField (self.m_lineVOffsets[h - SEGMENT_HANDLE], step.unitDelta[1]);
    }
    else if (h == WHOLE_ITEM_PART)
        AddToOttavaField (self.m_vOffset, step.unitDelta[1]);
    else if (h == SIGN_HANDLE)
    {
        gOttavaStartDrag += step.unitDelta[0];
        AddToOttavaField (self.m_vOffset, step.unitDelta[1]);
    }
    else if (h == HOOK_HANDLE && ! step.bHorizontal)
        AddToOttavaField (self.m_vOffset, step.unitDelta[1]);
    else if (h == HOOK_HANDLE)
    {
        // The ottava's own measure is the one the drag found it in: the
        // drag makes the measure under the pointer current as it follows it.
        int bar = 0, slot = 0, offset = 0;
        CTrkBar* own = step.pTrkBar != nullptr ? step.pTrkBar : gCurTrkBar;
        if (gItemLinks.barUnderPointer != nullptr && own != nullptr
            && gItemLinks.barUnderPointer (step, bar, slot, offset))
            self.DragEndTo (bar - own->GetResolvedBarIndex(), slot, offset);
    }
}

// The header, the flags, the fields and the two lists ("chainNumber" stays out).
void COttava::Ops::WriteXml (const COttava& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    if (self.m_length < RECORD_LENGTH)
        return;
    for (const auto& [name, bit] : OTTAVA_FLAG_NAMES)
        if (self.HasFlag (bit))
            CXmlAttr::SetInt (element, name, 1);
    CXmlAttr::SetInt (element, "type", self.GetOttavaType());
    CXmlAttr::SetInt (element, "vOffset", self.m_vOffset);
    CXmlAttr::SetInt (element, "lineVOffset", self.m_lineVOffset);
    CXmlAttr::SetInt (element, "pitchOffset", self.m_pitchOffset);
    CXmlAttr::SetInt (element, "endSlot", self.m_endSlot);
    CXmlAttr::SetInt (element, "endClock", self.m_endClock);
    if (self.m_endBar != 0)
        CXmlAttr::SetInt (element, "endBar", self.m_endBar);
    SetShortListAttribute (element, "lineXOffsets", self.m_lineXOffsets, NUM_SEGMENTS);
    SetShortListAttribute (element, "lineVOffsets", self.m_lineVOffsets, NUM_SEGMENTS);
}

// Missing attributes read 0; the lists keep their sixteen entries.
void COttava::Ops::ReadXml (COttava& self, const juce::XmlElement& element)
{
    if (! BeginFixedReadXml (self, element, RECORD_LENGTH))
        return;
    std::uint8_t flags = 0;
    for (const auto& [name, bit] : OTTAVA_FLAG_NAMES)
        if (CXmlAttr::GetInt (element, name, 0) != 0)
            flags |= bit;
    self.m_ottavaFlags = flags;
    self.SetOttavaType (CXmlAttr::GetInt (element, "type", 0));
    self.m_vOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "vOffset", 0));
    self.m_lineVOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "lineVOffset", 0));
    self.m_pitchOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "pitchOffset", 0));
    self.m_endSlot = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "endSlot", 0));
    self.m_endClock = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "endClock", 0));
    self.m_endBar = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "endBar", 0));
    ReadShortListInto (element, "lineXOffsets", self.m_lineXOffsets, NUM_SEGMENTS);
    ReadShortListInto (element, "lineVOffsets", self.m_lineVOffsets, NUM_SEGMENTS);
}

// The common fields; the flag byte from its top bits down (six flags, then
// the kind); the two vertical offsets in the old unit, the pitch offset, end
// slot and end clock big-endian; the pitch offset then follows the kind.
void COttava::Ops::SwapMacFields (COttava& self, int fileVersion, int capacity)
{
    CBarItem::Ops::SwapMacFields (self, fileVersion, capacity);
    if (capacity < RECORD_LENGTH)
        return;
    self.m_ottavaFlags = CBinStream::ReorderBitFields (self.m_ottavaFlags, { 1, 1, 1, 1, 1, 1, 2 });
    RescaleRecordShorts (self, RecordPosition (self, &self.m_vOffset), 2, capacity);
    SwapRecordShorts (self, RecordPosition (self, &self.m_pitchOffset), 3, capacity);
    self.m_pitchOffset = static_cast<std::int16_t> (PitchOffsetOf (self.GetOttavaType()));
}

// The common drop; then no ottava is being dragged and the totals are spent.
void COttava::Ops::Drop (COttava& self, TDropState& drop)
{
    CBarItem::Ops::Drop (self, drop);
    if (gDraggedItem == &self)
        gDraggedItem = nullptr;
    gOttavaStartDrag = 0;
    gOttavaEndDrag = 0;
}
