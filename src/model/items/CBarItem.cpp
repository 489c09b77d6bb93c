#include "model/items/CBarItem.h"
#include "model/items/CBarItemDrawing.h"
#include "model/items/CBarItemPlacement.h"

#include "model/items/CBinStream.h"
#include "model/items/CurrentChain.h"
#include "model/items/DragTaskLinks.h"
#include "model/items/FileVersion.h"
#include "model/items/CXmlAttr.h"
#include "model/items/ItemFactory.h"
#include "model/items/ItemOps.h"
#include "model/items/OldRecordReading.h"
#include "model/items/TDragInfo.h"
#include "prefs/PrefsColors.h"
#include "prefs/TEngraverSettings.h"
#include "model/items/TError.h"
#include "model/score/CStaff.h"
#include "render/CArtist.h"

#include <algorithm>
#include <cstring>

bool gDrawHidden = false;
int gContinuation = 0;

// Clears the hidden-drawing flag and the continuation count.
void ResetBarItemGlobals()
{
    gDrawHidden = false;
    gContinuation = 0;
    gDragWhole = false;
}

// ---------------------------------------------------------------------------
// Dispatchers of the bar-item operations.

#define STAVERLY_DEFINE_BAR_DISPATCHER(...) STAVERLY_DEFINE_ITEM_DISPATCHER (CBarItem, __VA_ARGS__)
// Each dispatcher routes the operation to the class of the record's type code.
STAVERLY_BAR_ITEM_OPS (STAVERLY_DEFINE_BAR_DISPATCHER)
#undef STAVERLY_DEFINE_BAR_DISPATCHER

// ---------------------------------------------------------------------------
// Plain members.

// Makes an end-of-bar item: type 255, length 20, every other field 0.
CBarItem::CBarItem() noexcept
    : m_staffByte (0), m_flags (0), m_clock (0), m_slot (0), m_color (0), m_offsetClock (0)
{
    m_type = EOB_OBJ;
    m_length = BAR_ITEM_HEADER_SIZE;
}

// Not deleted, and staff and voice match the filter (-1 matches any).
bool CBarItem::PassesFilter (TItemSV filter) const
{
    if (IsDeleted())
        return false;
    return (filter.staff == -1 || filter.staff == GetStaff())
        && (filter.voice == -1 || filter.voice == GetVoice());
}

// Stores the part-alteration id (0-15) in bits 4-7 of the staff byte.
void CBarItem::SetAlterId (int alterId)
{
    m_staffByte = static_cast<std::uint8_t> ((m_staffByte & 0x0F) | ((alterId & 0x0F) << BAR_ITEM_ALTER_SHIFT));
}

// Sets or clears the hidden bit.
void CBarItem::SetHidden (bool hidden)
{
    m_flags = static_cast<std::uint8_t> (hidden ? (m_flags | BAR_ITEM_HIDDEN) : (m_flags & ~BAR_ITEM_HIDDEN));
}

// Sets or clears the marked bit.
void CBarItem::SetMarked (bool marked)
{
    m_flags = static_cast<std::uint8_t> (marked ? (m_flags | BAR_ITEM_MARKED) : (m_flags & ~BAR_ITEM_MARKED));
}

// Sets or clears the needs-update bit.
void CBarItem::SetNeedsUpdate (bool needsUpdate)
{
    m_staffByte = static_cast<std::uint8_t> (needsUpdate ? (m_staffByte | BAR_ITEM_NEEDS_UPDATE)
                                                         : (m_staffByte & ~BAR_ITEM_NEEDS_UPDATE));
}

// ---------------------------------------------------------------------------
// Bar-item answers to CScoreItem operations.

// Selects the item.
void CBarItem::Ops::Select (CBarItem& self) { self.SetSelected (true); }
// Selects the item (parts are the classes' own).
void CBarItem::Ops::SelectPart (CBarItem& self, int) { self.SetSelected (true); }
// Deselects the whole item.
void CBarItem::Ops::DeSelect (CBarItem& self) { self.DeSelectPart (WHOLE_ITEM_PART); }

// Deselects the item and clears its marked bit.
void CBarItem::Ops::DeSelectPart (CBarItem& self, int)
{
    self.SetSelected (false);
    self.SetMarked (false);
}

// Sets or clears the selected bit.
void CBarItem::Ops::SetSelected (CBarItem& self, bool selected)
{
    self.m_flags = static_cast<std::uint8_t> (selected ? (self.m_flags | BAR_ITEM_SELECTED)
                                                       : (self.m_flags & ~BAR_ITEM_SELECTED));
}

// The selected bit.
bool CBarItem::Ops::IsSelected (const CBarItem& self) { return (self.m_flags & BAR_ITEM_SELECTED) != 0; }
// Stores the clock, 0 when negative.
void CBarItem::Ops::SetClock (CBarItem& self, int clock) { self.m_clock = static_cast<std::int16_t> (std::max (clock, 0)); }
// The deleted bit.
bool CBarItem::Ops::IsDeleted (const CBarItem& self) { return (self.m_flags & BAR_ITEM_DELETED) != 0; }

// The bounds overlap the rectangle, both with positive size (no normalising).
bool CBarItem::Ops::HitsRect (const CBarItem& self, const juce::Rectangle<int>& rect)
{
    return self.OverlapsRect (rect);
}

// The clock.
int CBarItem::Ops::GetClock (const CBarItem& self) { return self.m_clock; }
// The slot.
int CBarItem::Ops::GetSlot (const CBarItem& self) { return self.m_slot; }
// The clock plus the playback offset.
int CBarItem::Ops::GetPlayClock (const CBarItem& self) { return self.m_clock + self.m_offsetClock; }

// The palette colour: the colour byte minus 1, else the colour of the voice.
int CBarItem::Ops::GetColor (const CBarItem& self)
{
    if (self.m_color != 0)
        return self.m_color - 1;
    return gVoiceColors[self.GetVoice() & 7];
}

// Stores the colour byte.
void CBarItem::Ops::SetColor (CBarItem& self, int color) { self.m_color = static_cast<std::uint8_t> (color); }
// The item's staff and voice.
TItemSV CBarItem::Ops::GetItemSV (const CBarItem& self) { return { self.GetStaff(), self.GetVoice() }; }
// Staff x 8 + voice.
int CBarItem::Ops::GetSVCode (const CBarItem& self) { return self.GetStaff() * 8 + self.GetVoice(); }

// Shown items of the kinds that collision avoidance moves: page texts,
// hairpins, dynamics, symbols, tempo marks, texts, tuplets, guitar frames,
// and expressions that print their text.
bool CBarItem::Ops::IsCollisionAware (const CBarItem& self)
{
    switch (self.m_type)
    {
        case PAGETEXT_OBJ: case HAIRPIN_OBJ: case DYNAMIC_OBJ: case SYMBOL_OBJ: case TEMPO_OBJ:
        case TEXT_OBJ: case TUPLET_OBJ: case GUITARFRAME_OBJ:
            return self.IsVisible();
        case EXPRESSION_OBJ:
            return (self.GetRecordByte (33) & 0x02) != 0;
        default:
            return false;
    }
}

// The mute bit.
bool CBarItem::Ops::IsMuted (const CBarItem& self) { return (self.m_flags & BAR_ITEM_MUTE) != 0; }

namespace
{
    // The bar-item attributes after the header, in writing order, for the
    // writer and the reader alike (the reader clears what the element
    // lacks). Voice, staff, alter id and the hidden and mute bits go through
    // their setters; clock and slot are packed fields.
    template <typename TItem, typename TVisitor>
    void ForEachBarItemField (TItem& item, TVisitor&& f)
    {
        f.IntIfNonZero ("voice", CXmlAttr::Accessor ([&item] { return item.GetVoice(); }, [&item] (auto value) { item.SetVoice (value); }));
        f.IntIfNonZero ("staff", CXmlAttr::Accessor ([&item] { return item.GetStaff(); }, [&item] (auto value) { item.SetStaff (value); }));
        f.FlagIfOn ("hidden", CXmlAttr::Accessor ([&item] { return item.IsHidden(); }, [&item] (auto value) { item.SetHidden (value != 0); }), 1);
        f.FlagIfOn ("mute", CXmlAttr::Accessor ([&item] { return item.IsMuted(); }, [&item] (auto value) { item.SetMute (value != 0); }), 1);
        f.IntIfNonZero ("alterId", CXmlAttr::Accessor ([&item] { return item.GetAlterId(); }, [&item] (auto value) { item.SetAlterId (value); }));
        f.IntIfNonZero ("color", item.m_color);
        f.Int ("clock", CXmlAttr::Packed (&item.m_clock));
        f.Int ("slot", CXmlAttr::Packed (&item.m_slot));
        f.IntIfNonZero ("offsetClock", item.m_offsetClock);
    }
}

// Writes the header attributes, then the bar-item attributes in their order.
void CBarItem::Ops::WriteXml (const CBarItem& self, juce::XmlElement& element)
{
    self.WriteHeaderXml (element);
    ForEachBarItemField (self, CXmlAttr::CFieldWriter { element });
}

// Reads the header and bar-item attributes; absent ones take their
// defaults, a negative clock becomes 0, and the marked and selected bits
// are cleared.
void CBarItem::Ops::ReadXml (CBarItem& self, const juce::XmlElement& element)
{
    self.ReadHeaderXml (element);
    ForEachBarItemField (self, CXmlAttr::CFieldReader { element, CXmlAttr::TMissing::ZERO });

    self.SetMarked (false);
    self.SetSelected (false);
    if (self.m_clock < 0)
        self.m_clock = 0;
}

// Valid while not deleted.
bool CBarItem::Ops::IsValid (const CBarItem& self) { return ! self.IsDeleted(); }

// The value at the item's own scale percent, then through the page (as
// score items scale) for a page-anchored item, else through the current
// staff's size and scale (the page's when no staff is current).
float CBarItem::Ops::Scale (const CBarItem& self, float value)
{
    if (self.m_scalePct != 0)
        value = value * static_cast<float> (self.m_scalePct) / 100.0f;
    if (! self.IsPageAnchored() && gCurStaff != nullptr)
        return gCurStaff->Scale (value, 0);
    return CScoreItem::Ops::Scale (self, value);
}

// ---------------------------------------------------------------------------
// The base behaviour of the bar-item operations.

// Initialises a new item in place: header flags cleared, voice, clock and
// slot set, the default length of its type.
void CBarItem::Ops::IBarItem (CBarItem& self, int voice, int clock, int slot)
{
    self.m_scalePct = 0;
    self.m_staffByte = 0;
    self.m_flags = 0;
    self.SetVoice (voice);
    self.SetClock (clock);
    self.SetSlot (slot);
    self.SetLength (GetItemLength (self));
    self.m_color = 0;
    self.m_offsetClock = 0;
}

// The current system's staff of the item's track, or its first shown staff.
void CBarItem::Ops::LinkStaff (CBarItem& self) { CBarItemDrawing (self).LinkStaff(); }
// The marker of a class without a drawing of its own.
void CBarItem::Ops::DrawBody (CBarItem& self, bool) { CBarItemDrawing (self).DrawMarker(); }
// The body, clipped to the current system when the span leaves it.
void CBarItem::Ops::Draw (CBarItem& self) { CBarItemDrawing (self).Draw(); }
// On every system of the span, or once with the drag anchor.
void CBarItem::Ops::DrawDragging (CBarItem& self) { CBarItemDrawing (self).DrawDragging(); }
// On the item's own system or a later one of its span.
bool CBarItem::Ops::HitTest (CBarItem& self, juce::Point<int> point, int) { return CBarItemDrawing (self).HitTest (point); }
// Music-font parentheses at 5/2 of the scaled size, the left one ending at
// the left x and the right one starting at the right x; the tall pair a
// little below the line, the plain pair raised by 5/16 of the size.
void CBarItem::Ops::DrawParens (CBarItem& self, int leftX, int rightX, int y, float size, bool large)
{
    if (gArtist == nullptr)
        return;
    const float scaled = self.Scale (size);
    const std::uint16_t open = large ? 0xE094 : 0xE092;
    const std::uint16_t close = large ? 0xE095 : 0xE093;
    const float line = large ? static_cast<float> (y) + self.Scale (2.0f)
                             : static_cast<float> (y) - scaled * 5.0f / 16.0f - self.Scale (1.0f);
    gArtist->PushFont();
    gArtist->SetMusicFont (scaled * 5.0f / 2.0f, 0);
    gArtist->DrawGlyph (static_cast<float> (leftX) - gArtist->GetGlyphWidthF (open), line, open);
    gArtist->DrawGlyph (static_cast<float> (rightX), line, close);
    gArtist->PopFont();
}
// Marks the item deleted.
void CBarItem::Ops::Delete (CBarItem& self) { self.MarkDeleted(); }
// Sets the deleted bit.
void CBarItem::Ops::MarkDeleted (CBarItem& self) { self.m_flags |= BAR_ITEM_DELETED; }

// Whether the point lies in the bounds; the hit part is the item itself.
bool CBarItem::Ops::PointInside (CBarItem& self, juce::Point<int> point)
{
    juce::Rectangle<int> bounds;
    self.GetBounds (bounds);
    return bounds.contains (point);
}

// Selects or deselects the item.
void CBarItem::Ops::SetPartSelected (CBarItem& self, int, bool selected) { self.SetSelected (selected); }
// The clock.
int CBarItem::Ops::GetPartClock (const CBarItem& self, int) { return self.GetClock(); }
// The clock.
int CBarItem::Ops::GetPartEndClock (const CBarItem& self, int) { return self.GetClock(); }
// Staff position 0.
int CBarItem::Ops::GetPartStaffPos (const CBarItem&, int) { return 0; }
// Staff position 0.
int CBarItem::Ops::GetStaffPos (const CBarItem&) { return 0; }
// The staff bits.
int CBarItem::Ops::GetStaff (const CBarItem& self) { return (self.m_staffByte >> BAR_ITEM_STAFF_SHIFT) & 7; }
// The staff bits.
int CBarItem::Ops::GetStartStaff (const CBarItem& self) { return (self.m_staffByte >> BAR_ITEM_STAFF_SHIFT) & 7; }
// The staff bits.
int CBarItem::Ops::GetEndStaff (const CBarItem& self) { return (self.m_staffByte >> BAR_ITEM_STAFF_SHIFT) & 7; }
// The staff bits.
int CBarItem::Ops::GetPartStaff (const CBarItem& self, int) { return (self.m_staffByte >> BAR_ITEM_STAFF_SHIFT) & 7; }
// The voice bits.
int CBarItem::Ops::GetVoice (const CBarItem& self) { return self.m_flags >> BAR_ITEM_VOICE_SHIFT; }

// Staff and voice equal the pair exactly.
bool CBarItem::Ops::MatchesSV (const CBarItem& self, TItemSV sv)
{
    return self.GetStaff() == sv.staff && self.GetVoice() == sv.voice;
}

// Keeps no option flag.
void CBarItem::Ops::SetOptionFlag (CBarItem&, bool) {}
// No option flag.
bool CBarItem::Ops::GetOptionFlag (const CBarItem&) { return false; }
// No value.
int CBarItem::Ops::GetValue (const CBarItem&) { return 0; }
// No end offset.
int CBarItem::Ops::GetEndVOffset (const CBarItem&) { return 0; }
// No end point.
bool CBarItem::Ops::HasEndPoint (const CBarItem&) { return false; }
// No points.
int CBarItem::Ops::GetPoints (const CBarItem&, juce::Point<int>*) { return 0; }
// No playback controller.
int CBarItem::Ops::GetPlayController (const CBarItem&, int) { return -1; }
// No playback controller value.
int CBarItem::Ops::GetPlayControllerValue (const CBarItem&, int) { return -1; }
// Keeps no play value.
void CBarItem::Ops::SetPlayValue (CBarItem&, int, int) {}
// Keeps no second play value.
void CBarItem::Ops::SetPlayValue2 (CBarItem&, int, int) {}
// No velocity.
int CBarItem::Ops::GetPlayVelocity (const CBarItem&) { return -1; }
// The playback offset in clocks.
int CBarItem::Ops::GetOffsetClock (const CBarItem& self) { return self.m_offsetClock; }
// No end offset.
int CBarItem::Ops::GetEndOffsetClock (const CBarItem&) { return 0; }
// No height.
int CBarItem::Ops::GetHeight (const CBarItem&) { return 0; }
// Stores the slot, at most 1023 (no lower bound).
void CBarItem::Ops::SetSlot (CBarItem& self, int slot) { self.m_slot = static_cast<std::int16_t> (std::min (slot, MAX_SLOT)); }
// Keeps no part staff position.
void CBarItem::Ops::SetPartStaffPos (CBarItem&, int, int) {}
// Keeps no staff position.
void CBarItem::Ops::SetStaffPos (CBarItem&, int) {}

// Stores the voice bits (0-7).
void CBarItem::Ops::SetVoice (CBarItem& self, int voice)
{
    self.m_flags = static_cast<std::uint8_t> ((self.m_flags & 0x1F) | ((voice & 7) << BAR_ITEM_VOICE_SHIFT));
}

// Keeps no value.
void CBarItem::Ops::SetValue (CBarItem&, int) {}

// Stores the staff bits (0-7).
void CBarItem::Ops::SetStaff (CBarItem& self, int staff)
{
    self.m_staffByte = static_cast<std::uint8_t> ((self.m_staffByte & 0xF1) | ((staff & 7) << BAR_ITEM_STAFF_SHIFT));
}

// Keeps no start staff.
void CBarItem::Ops::SetStartStaff (CBarItem&, int) {}
// Keeps no end staff.
void CBarItem::Ops::SetEndStaff (CBarItem&, int) {}
// Keeps no end offset.
void CBarItem::Ops::SetEndHOffset (CBarItem&, int) {}
// Keeps no end offset.
void CBarItem::Ops::SetEndVOffset (CBarItem&, int) {}
// Keeps no end.
void CBarItem::Ops::SetEnd (CBarItem&, int, int) {}
// Keeps no height.
void CBarItem::Ops::SetHeight (CBarItem&, int) {}
// No collision offsets to clear.
void CBarItem::Ops::ClearRepel (CBarItem&) {}
// Moves by the offsets.
void CBarItem::Ops::Repel (CBarItem& self, int dx, int dy) { self.AddOffset (dx, dy); }

// Adds to the horizontal and vertical offsets.
void CBarItem::Ops::AddOffset (CBarItem& self, int dx, int dy)
{
    self.SetHOffset (self.GetHOffset() + dx);
    self.SetVOffset (self.GetVOffset() + dy);
}

// Keeps no font.
void CBarItem::Ops::StoreFont (CBarItem&, const TFontInfo&) {}

// Sets or clears the mute bit.
void CBarItem::Ops::SetMute (CBarItem& self, bool mute)
{
    self.m_flags = static_cast<std::uint8_t> (mute ? (self.m_flags | BAR_ITEM_MUTE) : (self.m_flags & ~BAR_ITEM_MUTE));
}

// Keeps no points.
void CBarItem::Ops::SetPoints (CBarItem&, const juce::Point<int>*, int) {}
// Links no note in.
bool CBarItem::Ops::IsNoteLinkedIn (const CBarItem&, const CBarItem&, int) { return false; }
// Links no note out.
bool CBarItem::Ops::IsNoteLinkedOut (const CBarItem&, const CBarItem&, int) { return false; }
// Links no note in.
void CBarItem::Ops::SetNoteLinkIn (CBarItem&, CBarItem&, bool, int) {}
// Links no note out.
void CBarItem::Ops::SetNoteLinkOut (CBarItem&, CBarItem&, bool, int) {}
// No note layout to refresh.
void CBarItem::Ops::UpdateForNotes (CBarItem&) {}
// Nothing to turn over.
void CBarItem::Ops::Flip (CBarItem&, bool) {}
// Nothing to respell.
void CBarItem::Ops::Respell (CBarItem&) {}
// Changes no value.
void CBarItem::Ops::ChangeValue (CBarItem&, int, int, int) {}
// Changes no second value.
void CBarItem::Ops::ChangeValue2 (CBarItem&, int, int, int) {}

// The corners of the bounds.
void CBarItem::Ops::GetCorners (const CBarItem& self, juce::Point<int>& topLeft, juce::Point<int>& bottomRight)
{
    juce::Rectangle<int> b;
    self.GetBounds (b);
    topLeft = { b.getX(), b.getY() };
    bottomRight = { b.getX() + b.getWidth(), b.getY() + b.getHeight() };
}

// On a lower staff when the staff bits are not 0.
bool CBarItem::Ops::IsOnLowerStaff (const CBarItem& self) { return self.GetStaff() != 0; }
// Does not use an end staff.
bool CBarItem::Ops::UsesEndStaff (const CBarItem&) { return false; }
// Keeps to its staff.
bool CBarItem::Ops::IgnoresStaff (const CBarItem&) { return false; }
// Belongs to its track.
bool CBarItem::Ops::IsTrackItem (const CBarItem&) { return true; }
// Not a slur.
bool CBarItem::Ops::IsSlurType (const CBarItem&) { return false; }
// Its staff is shown, and it is not a hidden item the score does not show.
bool CBarItem::Ops::IsVisible (const CBarItem& self) { return CBarItemDrawing (const_cast<CBarItem&> (self)).IsVisible(); }
// The selected bit (notes look at their head parts).
bool CBarItem::Ops::IsPartSelected (const CBarItem& self, int) { return self.IsSelected(); }
// Not a grace note.
bool CBarItem::Ops::IsGrace (const CBarItem&) { return false; }
// No playback data.
void CBarItem::Ops::UpdatePlayback (CBarItem&, int) {}
// Stores the slot unclamped.
void CBarItem::Ops::SetSlotRaw (CBarItem& self, int slot) { self.m_slot = static_cast<std::int16_t> (slot); }
// A copy in the place's track-bar or measure; null when refused.
CBarItem* CBarItem::Ops::MoveToBar (CBarItem& self, const TItemPlace& place) { return CBarItemPlacement (self).MoveToBar (place); }
// Placed at the drop's measure, track, staff and clock.
void CBarItem::Ops::Drop (CBarItem& self, TDropState& drop) { CBarItemPlacement (self).DropAt (drop); }
// Nothing of an item reaches a later system but through its own drawing.
void CBarItem::Ops::DrawContinuation (CBarItem&, int) {}
// Placed by the bar item's rules.
CBarItem* CBarItem::Ops::PlaceAt (CBarItem& self, TScoreContext& start, TScoreContext& end, const TDropState& drop)
{
    return CBarItemPlacement (self).PlaceAt (start, end, drop);
}
// The main score's item this part item stands for, updated.
CBarItem* CBarItem::Ops::SyncToMainScore (CBarItem& self) { return CBarItemPlacement (self).SyncToMainScore(); }
// The anchor line towards the staff.
void CBarItem::Ops::DrawDragAnchor (CBarItem& self, int y) { CBarItemDrawing (self).DrawDragAnchor (y); }
// Nothing to repair after reading.
void CBarItem::Ops::AfterRead (CBarItem&) {}

// Opens a zeroed gap of count bytes at a record position, moving the rest
// of the record up and adding count to the length. The storage holding the
// record must have capacity bytes from its start; a gap that would not fit,
// or a position outside the record, changes nothing and answers false.
bool CBarItem::Ops::InsertBytes (CBarItem& self, int position, int count, int capacity)
{
    const int length = self.m_length;
    if (count < 0 || position < SCORE_ITEM_HEADER_SIZE || position > length
        || length + count > capacity || length + count > 0x7FFF)
        return false;
    auto* bytes = self.GetBytes();
    std::memmove (bytes + position + count, bytes + position, static_cast<std::size_t> (length - position));
    std::memset (bytes + position, 0, static_cast<std::size_t> (count));
    self.AddLength (count);
    return true;
}

// Fills mute, hidden, voice, clock and slot from an oldest-PC-format header.
bool CBarItem::Ops::ConvertPcHeader (CBarItem& self, const std::uint8_t* oldRecord, int oldLength)
{
    constexpr int OLD_HEADER_SIZE = 10;
    if (oldRecord == nullptr || oldLength < OLD_HEADER_SIZE)
        return false;
    const auto littleEndian = [oldRecord] (int at)
    {
        return static_cast<std::int16_t> (oldRecord[at] | (oldRecord[at + 1] << 8));
    };
    self.SetMute ((oldRecord[4] & 0x02) != 0);
    self.SetHidden ((oldRecord[5] & 0x10) != 0);
    self.SetVoice (oldRecord[5] >> 5);
    self.SetClock (littleEndian (6));
    self.SetSlot (littleEndian (8));
    return true;
}

// Stores the playback offset.
void CBarItem::Ops::SetOffsetClock (CBarItem& self, int value) { self.m_offsetClock = static_cast<std::int8_t> (value); }
// Keeps no end offset.
void CBarItem::Ops::SetEndOffsetClock (CBarItem&, int) {}
// Copies nothing from a part's item.
void CBarItem::Ops::SyncFromPart (CBarItem&, const CBarItem&) {}
// Items without a stored channel have nothing to convert.
void CBarItem::Ops::ConvertVoiceToChannel (CBarItem&, const CTrack&) {}
// Most kinds play the same in any track.
void CBarItem::Ops::ChangeTrack (CBarItem&, const CTrack&) {}
// Nothing to do.
void CBarItem::Ops::SpanHook (CBarItem&) {}
// Only notes lay out their heads.
void CBarItem::Ops::ArrangeHeads (CBarItem&) {}
// The whole default record: plain bar items carry no marks.
int CBarItem::Ops::GetFixedSize (const CBarItem& self) { return GetItemLength (self); }
// Nothing of a plain bar item changed between versions.
void CBarItem::Ops::ConvertOldVersion (CBarItem&, int, int) {}

// ---------------------------------------------------------------------------
// Records of the older binary score files.

// Reads the common header, then, for a bar item, its flag bytes (stored from
// their top bit down), clock and slot, and, unless the file is older than
// version 4.0, its colour and offset clock.
void CBarItem::Ops::ReadMacHeader (CBarItem& self, CBinStream& stream, int capacity)
{
    CScoreItem::Ops::ReadMacHeader (self, stream, capacity);
    if (! HasStoredBarHeader (self.m_type) || self.m_length <= 0)
        return;

    self.m_staffByte = CBinStream::ReorderBitFields (stream.ReadByte(), { 1, 1, 6 });
    self.m_flags = CBinStream::ReorderBitFields (stream.ReadByte(), { 1, 1, 1, 1, 1, 3 });
    self.m_clock = stream.ReadShort();
    self.m_slot = stream.ReadShort();
    // Bit 1 of the staff byte is the old mute bit; bits 1-3 are cleared.
    self.SetMute ((self.m_staffByte & 0x02) != 0);
    self.m_staffByte = static_cast<std::uint8_t> (self.m_staffByte & ~0x0E);
    // The slot field of a MIDI data item of a Mac file holds two bytes, not a number.
    if (gReadingMacFile && self.IsData())
    {
        const auto slot = static_cast<std::uint16_t> (self.m_slot);
        self.m_slot = static_cast<std::int16_t> ((slot >> 8) | (slot << 8));
    }
    if (! gOldBinaryHeader)
    {
        self.m_color = stream.ReadByte();
        self.m_offsetClock = static_cast<std::int8_t> (stream.ReadByte());
    }
}

// Reads the body behind the bar-item header raw, puts the item on staff 0
// and converts the common fields.
void CBarItem::Ops::ReadMacBody (CBarItem& self, CBinStream& stream, int capacity)
{
    bool whole = true;
    if (self.m_length > BAR_ITEM_HEADER_SIZE)
        whole = ReadRecordBytes (self, stream, BAR_ITEM_HEADER_SIZE, std::min<int> (self.m_length, capacity));
    self.SetStaff (0);
    self.SwapMacFields (gFileVersion, capacity);
    if (! whole)
        MarkRecordUnreadable (self);
}

// Reads a whole bar-item record. A length that does not cover the common
// header (0 or less among them), a code that cannot stand in a bar, or a bar
// item whose length does not cover its own header: the record is damaged
// (TError 10).
void CBarItem::Ops::ReadMac (CBarItem& self, CScore*, CBinStream& stream, int capacity)
{
    self.ReadMacHeader (stream, capacity);
    if (self.m_length < SCORE_ITEM_HEADER_SIZE)
        ThrowReadError (ERROR_CORRUPTED_FILE);

    // Codes from the measure's (8) to the last MIDI data code, and the end of bar.
    const TItemType type = self.m_type;
    if (type != EOB_OBJ && (type < BAR_OBJ || type > DATA_LAST_OBJ))
        ThrowReadError (ERROR_CORRUPTED_FILE);

    if (HasStoredBarHeader (type) && type != EOB_OBJ)
    {
        // Files before 4.0 store no colour and offset clock.
        if (gOldBinaryHeader)
        {
            self.m_color = 0;
            self.m_offsetClock = 0;
            self.SetLength (std::min (self.m_length + 2, MAX_READ_LENGTH));
        }
        if (self.m_length < BAR_ITEM_HEADER_SIZE)
            ThrowReadError (ERROR_CORRUPTED_FILE);
    }

    const int stored = CapLengthToRoom (self, capacity);
    self.ReadMacBody (stream, capacity);
    if (self.m_length > 0)
        self.ConvertOldRecord (gOldBinaryHeader ? 768 : 1024, capacity);
    FinishRecordRead (self, stream, stored, capacity);
}

// Before version 768 the staff byte held only the needs-update bit and the
// old mute bit; records of Mac files are widened to the newer header here.
void CBarItem::Ops::SwapMacFields (CBarItem& self, int fileVersion, int capacity)
{
    if (fileVersion >= 768)
        return;
    if ((self.m_staffByte & 0x02) != 0)
        self.m_flags |= BAR_ITEM_MUTE;
    self.m_staffByte &= BAR_ITEM_NEEDS_UPDATE;
    if (gReadingMacFile && IsWidenedOldCode (self.m_type)
        && ! self.InsertBytes (18, 2, capacity))
        MarkRecordUnreadable (self);
}

// Records of files before version 768 lack the colour and offset clock: two
// zero bytes go in at the colour position, unless a Mac file is read (its
// records were widened when their fields were converted). A record that has
// no room to grow is marked unreadable.
void CBarItem::Ops::UpgradeMacRecord (CBarItem& self, int fileVersion, int capacity)
{
    if (fileVersion >= 768 || gReadingMacFile || ! IsWidenedOldCode (self.m_type))
        return;
    if (! self.InsertBytes (18, 2, capacity))
        MarkRecordUnreadable (self);
}

// Widens the record, then lets its class upgrade its own fields, unless the
// widening dropped it or made it a record of another class.
void CBarItem::ConvertOldRecord (int version, int capacity)
{
    const TItemType type = m_type;
    UpgradeMacRecord (version, capacity);
    if (m_type == type && ! IsMarkedDeleted() && m_length > 0)
        ConvertOldVersion (version, gBinaryRelease);
}

// The scale percent a cue-sized item of this kind takes from the engraver settings.
static int CuePercent (const CBarItem& item)
{
    return item.m_type == TEXT_OBJ || item.m_type == PAGETEXT_OBJ ? gEngraver.cueTextPct : gEngraver.cueNotePct;
}

// Makes the item cue-sized and silent, or gives it its own size and sound back.
void CBarItem::Ops::SetCue (CBarItem& self, bool cue)
{
    self.SetScale (cue ? CuePercent (self) : 0);
    self.SetMute (cue);
}

// Tells whether the item is at its kind's cue percent and muted.
bool CBarItem::Ops::IsCue (const CBarItem& self)
{
    return self.GetScale() == CuePercent (self) && self.IsMuted();
}

// No handles: nothing under the point.
bool CBarItem::Ops::HitTestPart (CBarItem&, juce::Point<int>) { return false; }
// Nothing to remember when a drag starts.
void CBarItem::Ops::BeginDrag (CBarItem&, const TDragInfo&) {}

// The drag's slots move the item.
void CBarItem::Ops::MoveTo (CBarItem& self, const TDragInfo& step)
{
    if (step.slotDelta != 0)
        self.SetSlot (self.GetSlot() + step.slotDelta);
}

// The offsets take the steps.
void CBarItem::Ops::Nudge (CBarItem& self, int dx, int dy) { self.AddOffset (dx, dy); }
// A drag may move an item.
bool CBarItem::Ops::MayDrop (const CBarItem&) { return true; }
// A plain drag: the item moves by its own drag operations.
CDragTask* CBarItem::Ops::CreateDragTask (CBarItem&)
{
    return gDragTaskLinks.create != nullptr ? gDragTaskLinks.create (TDragTaskKind::plain) : nullptr;
}
// A drag may copy an item.
bool CBarItem::Ops::MayDropCopy (const CBarItem&) { return true; }
// No playback record.
int CBarItem::Ops::GetPlayback (const CBarItem&, TPlayback&) { return 0; }
// No playback record to take it.
void CBarItem::Ops::SetPlayback (CBarItem&, const TPlayback&) {}
// Nothing to play.
int CBarItem::Ops::GetPlaybackEvent (CBarItem&, CTrkBar&, TPlaybackRequest&) { return 0; }
