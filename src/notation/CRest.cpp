#include "notation/CRest.h"
#include "model/items/DragTaskLinks.h"
#include "notation/EditActionLinks.h"

#include "music/FlagBits.h"
#include "model/items/OldRecordReading.h"
#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "music/PitchTables.h"
#include "render/CArtist.h"
#include "notation/DragState.h"
#include "model/items/TDragInfo.h"
#include "notation/TPlacement.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr std::uint16_t GLYPH_DOT = 0xE4A2;

    // The box of a rest glyph in font units: width, height and the distance
    // from the drawing point up to its top, by value index.
    struct TRestExtent
    {
        float width;
        float height;
        float top;
    };

    constexpr TRestExtent REST_EXTENTS[9] = {
        { 0.7f, 1.0f, 1.0f },  { 1.0f, 0.5f, 1.0f },  { 1.0f, 0.5f, 0.5f },
        { 1.0f, 2.75f, 1.4f }, { 1.0f, 1.5f, 0.5f },  { 1.0f, 2.25f, 0.5f },
        { 1.0f, 3.35f, 1.5f }, { 1.5f, 4.35f, 1.5f }, { 1.75f, 5.0f, 2.25f },
    };

    // The staff's font unit, scaled by the rest's own percent.
    float RestFontUnit (const CRest& rest, const CStaff& staff)
    {
        float f = staff.GetFontSize (rest.GetStaff());
        if (rest.m_scalePct != 0 && rest.m_scalePct != 100)
            f = f * rest.m_scalePct / 100.0f;
        return f;
    }

    // The link attributes, in writing order.
    constexpr CXmlAttr::TFlagBit LINK_ATTRS[] = {
        { "slurIn", CRest::SLUR_IN }, { "slurOut", CRest::SLUR_OUT },
        { "bendIn", CRest::BEND_IN }, { "bendOut", CRest::BEND_OUT },
    };

    // The rest's attributes after the rhythm ones, in writing order, for the
    // writer and the reader alike (the reader clears what the element lacks).
    template <typename TRest, typename TVisitor>
    void ForEachRestField (TRest& rest, TVisitor&& f)
    {
        f.Int ("sPos", rest.m_sPos);
        for (const auto& link : LINK_ATTRS)
            f.FlagIfOn (link.name, rest.m_links, link.bit);
    }
}

// ---------------------------------------------------------------------------
// Plain members.

// The tool's value, dots, ratio and position; the rest is fixed where it stands.
void CRest::InitFromPlacement (const TPlacement& placement)
{
    m_type = REST_OBJ;
    IBarItem (placement.voice, placement.clock, placement.slot);
    SetStaff (placement.staff);
    // The input numbers the rests after the nine note values.
    SetValueIndex (ValidNoteValueIndex ((placement.noteValue + 7) & 0x0F));
    SetNumDots (placement.numDots);
    m_tupletTop = static_cast<std::uint8_t> (placement.tupletTop);
    m_tupletBot = static_cast<std::uint8_t> (placement.tupletBot);
    if (placement.atPosition)
        m_sPos = static_cast<std::int8_t> (placement.staffPos);
    else
        m_sPos = static_cast<std::int8_t> (placement.staffPos > 3 ? 8 : (placement.staffPos < -3 ? -8 : 0));
    SetMarked (true);
}

// Odd positions move away from 0 onto a line; a whole rest hangs two steps higher.
int CRest::GetDrawnPos() const
{
    int pos = m_sPos;
    if (pos % 2 != 0)
        pos += pos > 0 ? 1 : -1;
    if (GetValueIndex() == WHOLE_NOTE_INDEX)
        pos += 2;
    return pos;
}

// Sets or clears a link bit.
void CRest::SetLink (std::uint8_t bit, bool on)
{
    SetBits (m_links, bit, on);
}

// Moves by the slot delta, or one step toward the pointer's position.
void CRest::Ops::MoveTo (CRest& self, const TDragInfo& step)
{
    if (step.bHorizontal)
    {
        self.SetSlot (self.GetSlot() + step.slotDelta);
        return;
    }
    if (step.staffPos > self.m_sPos)
        ++self.m_sPos;
    else if (step.staffPos < self.m_sPos)
        --self.m_sPos;
}

// Moves the position by dy steps; horizontal steps need the bar's beat chart.
void CRest::Ops::Nudge (CRest& self, int, int dy)
{
    self.m_sPos = static_cast<std::int8_t> (std::clamp (self.m_sPos + dy, -128, 127));
}

// 26 + the kept marks.
int CRest::GetXmlRecordLength (const juce::XmlElement& element)
{
    return FIXED_SIZE + GetMarkListLength (element);
}

// ---------------------------------------------------------------------------
// Behaviour.

// The marks follow byte 26.
int CRest::Ops::GetFixedSize (const CRest&) { return FIXED_SIZE; }
// The rest's position.
int CRest::Ops::GetStaffPos (const CRest& self) { return self.m_sPos; }
// The rest's position, for any part.
int CRest::Ops::GetPartStaffPos (const CRest& self, int) { return self.m_sPos; }
// Stores the position.
void CRest::Ops::SetStaffPos (CRest& self, int position) { self.m_sPos = static_cast<std::int8_t> (position); }

// The glyph at the slot's x on the drawn position, a ledger line for whole
// and half rests outside the staff, and the dots.
// The marks' editor, through the command router.
void CRest::Ops::EditAction (CRest& self)
{
    if (gEditActionLinks.editMarks)
        gEditActionLinks.editMarks (self);
}

void CRest::Ops::Draw (CRest& self)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return;

    const int row = self.GetStaff();
    const float fs = staff->GetFontSize (row);
    const float size = self.m_scalePct != 0 ? 3.0f * fs * self.m_scalePct / 100.0f : 3.0f * fs;
    gArtist->PushFont();
    gArtist->SetMusicFont (size, 0);

    const int index = ValidNoteValueIndex (self.GetValueIndex());
    const auto glyph = static_cast<std::uint16_t> (FIRST_GLYPH + index);
    const float x = static_cast<float> (ChainSlotToX (self.GetSlot()));
    const int y = staff->PosToY (self.GetDrawnPos(), row, 0);
    const float width = gArtist->GetGlyphWidthAt (self.IsGrace() ? 0.0f : size, glyph);
    // The marks are placed around the glyph just measured.
    gChainView.headWidth = static_cast<int> (width);

    self.PickDrawColour (self.IsSelected());
    gArtist->DrawGlyph (x, static_cast<float> (y), glyph);

    const bool showLegers = (staff->m_flagsB & CStaff::FLAGB_SHOW_LEGERS) != 0;
    if (showLegers && (index == 1 || index == 2) && (self.m_sPos > 5 || self.m_sPos < -5))
    {
        const float overhang = staff->Scale (2.0f, row);
        gArtist->DrawHBar (x - overhang, static_cast<float> (y), x + width + overhang,
                           staff->PageToViewScaled (gChainView.staffLineUnits, row), 1);
    }

    const float dotY = static_cast<float> (y) - staff->PageToViewScaled (25, row);
    const float dotWidth = gArtist->GetGlyphWidthF (GLYPH_DOT);
    float dotX = x + width + (fs + 1.0f) / 4.0f;
    for (int dot = 0; dot < self.GetNumDots(); ++dot)
    {
        gArtist->DrawGlyph (dotX, dotY, GLYPH_DOT);
        dotX += dotWidth + fs / 2.0f;
    }

    self.DrawMarks (static_cast<int> (x));
    gArtist->SetColour (juce::Colours::black);
    gArtist->PopFont();
}

// The glyph's box from the value table, widened for dots.
void CRest::Ops::GetBounds (const CRest& self, juce::Rectangle<int>& bounds)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
    {
        bounds = {};
        return;
    }
    const float f = RestFontUnit (self, *staff);
    const auto& extent = REST_EXTENTS[ValidNoteValueIndex (self.GetValueIndex())];
    float width = extent.width * f;
    if (gGrooveSet)
        width += f / 2.0f;
    width += static_cast<float> (self.GetNumDots()) * f * (gGrooveSet ? 0.6f : 0.75f);

    const int y = staff->PosToY (self.GetDrawnPos(), self.GetStaff(), 0);
    const int x = ChainSlotToX (self.GetSlot());
    bounds = juce::Rectangle<int> (x, static_cast<int> (static_cast<float> (y) - extent.top * f),
                                   static_cast<int> (width), static_cast<int> (extent.height * f));
}

// A shown or selected rest hit inside its box.
bool CRest::Ops::PointInside (CRest& self, juce::Point<int> point)
{
    if (! self.IsVisible() && ! self.IsSelected())
        return false;
    gHitArea = HIT_AREA_HEAD;
    juce::Rectangle<int> bounds;
    self.GetBounds (bounds);
    if (bounds.contains (point))
    {
        gHitPart = WHOLE_ITEM_PART;
        return true;
    }
    return self.HitTestMarks (point, ChainSlotToX (self.GetSlot()));
}

// The rhythm, "sPos", the links set, and the marks.
void CRest::Ops::WriteXml (const CRest& self, juce::XmlElement& element)
{
    CRawHead::Ops::WriteXml (self, element);
    ForEachRestField (self, CXmlAttr::CFieldWriter { element });
    self.WriteMarkList (element);
}

// Reads into the storage the record has; the length becomes what was read.
void CRest::Ops::ReadXml (CRest& self, const juce::XmlElement& element)
{
    const int capacity = self.BeginReadXml (element, FIXED_SIZE);
    if (capacity < 0)
        return;
    self.m_links = 0;
    ForEachRestField (self, CXmlAttr::CFieldReader { element, CXmlAttr::TMissing::ZERO });
    self.SetLength (self.ReadMarkList (element, capacity));
}

// The old Mac bit order of the link byte, and the short rests' old heights.
void CRest::Ops::SwapMacFields (CRest& self, int fileVersion, int capacity)
{
    CRawHead::Ops::SwapMacFields (self, fileVersion, capacity);
    self.m_links = ReverseBitOrder (self.m_links);
    switch (self.GetValueIndex())
    {
        case 4: --self.m_sPos; break;
        case 5: ++self.m_sPos; break;
        case 6: if (self.m_sPos < 0) ++self.m_sPos; break;
        default: break;
    }
}

// The rest's mark, or the rest itself.
CDragTask* CRest::Ops::CreateDragTask (CRest&)
{
    const TDragTaskKind kind = gHitArea == HIT_AREA_MARK ? TDragTaskKind::mark : TDragTaskKind::plain;
    return gDragTaskLinks.create != nullptr ? gDragTaskLinks.create (kind) : nullptr;
}
