#include "notation/CBeam.h"
#include "model/items/DragTaskLinks.h"

#include "model/items/CBinStream.h"
#include "model/items/FileVersion.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "music/FlagBits.h"
#include "model/score/CStaff.h"
#include "model/score/ScoreLinks.h"
#include "notation/AutoBeam.h"
#include "notation/BeamLayout.h"
#include "notation/CRawHead.h"
#include "notation/CRawNote.h"
#include "notation/DragState.h"
#include "model/items/TDragInfo.h"
#include "notation/TPlacement.h"

#include <algorithm>
#include <climits>

namespace
{
    // The option flags of the beam's element with their bits.
    constexpr CXmlAttr::TFlagBit OPTION_ATTRS[] = {
        { "beatBound", CBeam::BEAT_BOUND }, { "isGrace", CBeam::GRACE },
        { "isTremolo", CBeam::TREMOLO },    { "noStems", CBeam::NO_STEMS },
        { "broken", CBeam::BROKEN },        { "leftFeathered", CBeam::LEFT_FEATHERED },
        { "rightFeathered", CBeam::RIGHT_FEATHERED },
    };

    // The beam's attributes after the bar-item ones, in writing order, for
    // the writer and the reader alike. The reader clears what the element
    // lacks (the first secondary level and the end positions are kept); the
    // tremolo attributes are written only for a tremolo beam.
    template <typename TBeam, typename TVisitor>
    void ForEachBeamField (TBeam& beam, TVisitor&& f)
    {
        for (const auto& attr : OPTION_ATTRS)
            f.FlagIfOn (attr.name, beam.m_options, attr.bit);
        f.Int ("firstSecondary", CXmlAttr::Kept (beam.m_firstSecondary));
        f.Int ("startSPos", CXmlAttr::Kept (beam.m_startSPos));
        f.Int ("endSPos", CXmlAttr::Kept (beam.m_endSPos));
        f.IntIfNonZero ("startStaff", CXmlAttr::Accessor ([&beam] { return beam.GetStartStaff(); }, [&beam] (auto value) { beam.SetStartStaff (value); }));
        f.IntIfNonZero ("endStaff", CXmlAttr::Accessor ([&beam] { return beam.GetEndStaff(); }, [&beam] (auto value) { beam.SetEndStaff (value); }));
        f.FlagIfOn ("hideTuplet", beam.m_staves, CBeam::HIDE_TUPLET);
        if (! f.WRITES || beam.m_tremoloNotes > 0)
        {
            f.Int ("tremoloNotes", beam.m_tremoloNotes);
            f.FlagIfOn ("connectedToTremolos", beam.m_staves, CBeam::CONNECTED_TREMOLOS);
        }
        f.FlagIfOn ("fixedGrace", beam.m_options2, CBeam::FIXED_GRACE);
        f.FlagIfOn ("isTablature", beam.m_options2, CBeam::TABLATURE);
    }

    // A "Part" child (one beam level), for the writer and the reader alike
    // (the reader clears what the element lacks). The left side of a
    // fractional level is written only with the fractional flag.
    template <typename TLevel, typename TVisitor>
    void ForEachBeamLevelField (TLevel& level, TVisitor&& f)
    {
        f.Int ("level", CXmlAttr::Accessor ([&level] { return level.GetLevel(); }, [&level] (auto value) { level.SetLevel (value); }));
        f.Flag ("leftUp", level.m_flags, TBeamLevel::LEFT_UP);
        f.Flag ("rightUp", level.m_flags, TBeamLevel::RIGHT_UP);
        f.FlagIfOn ("fractional", level.m_flags, TBeamLevel::FRACTIONAL);
        if (! f.WRITES || level.Has (TBeamLevel::FRACTIONAL))
            f.Flag ("fractionalLeft", level.m_flags, TBeamLevel::FRACTIONAL_LEFT);
        f.FlagIfOn ("flipSide", level.m_flags, TBeamLevel::FLIP_SIDE);
        f.IntIfNonZero ("tuplet", level.m_tuplet);
        f.IntIfNonZero ("startBar", level.m_startBar);
        f.IntIfNonZero ("endBar", level.m_endBar);
        f.Int ("startSlot", CXmlAttr::Packed (&level.m_startSlot));
        f.Int ("endSlot", CXmlAttr::Packed (&level.m_endSlot));
        f.IntIfNonZero ("startHOffset", CXmlAttr::Packed (&level.m_startHOffset));
        f.IntIfNonZero ("endHOffset", CXmlAttr::Packed (&level.m_endHOffset));
        f.IntIfNonZero ("startVOffset", CXmlAttr::Packed (&level.m_startVOffset));
        f.IntIfNonZero ("endVOffset", CXmlAttr::Packed (&level.m_endVOffset));
    }

    // Swaps the two bytes of a 16-bit field.
    std::int16_t SwapBytes (std::int16_t value)
    {
        const auto v = static_cast<std::uint16_t> (value);
        return static_cast<std::int16_t> (static_cast<std::uint16_t> ((v >> 8) | (v << 8)));
    }

    // The vertical step of a Shift or Alt drag, fine units.
    constexpr int KEY_DRAG_STEP = 12;
}

// ---------------------------------------------------------------------------
// Level records.

// Sets or clears flag bits of the level.
void TBeamLevel::Set (std::uint8_t bit, bool on)
{
    SetBits (m_flags, bit, on);
}

// Keeps the level number in bits 5-7.
void TBeamLevel::SetLevel (int level)
{
    m_flags = static_cast<std::uint8_t> ((m_flags & 0x1F) | ((level & 7) << LEVEL_SHIFT));
}

// ---------------------------------------------------------------------------
// Plain members.

// Sets or clears bits of byte 20.
void CBeam::SetOption (std::uint8_t bit, bool on)
{
    SetBits (m_options, bit, on);
}

// Sets or clears bits of byte 21.
void CBeam::SetStaffFlag (std::uint8_t bit, bool on)
{
    SetBits (m_staves, bit, on);
}

// The stored count, cut to the levels that lie whole inside the record.
int CBeam::GetLevelCount() const
{
    const int room = std::max (0, (m_length - FIXED_SIZE) / LEVEL_SIZE);
    return std::min<int> (m_numLevels, room);
}

// Level n inside the count and the record, else null.
TBeamLevel* CBeam::GetLevel (int n)
{
    return (n >= 0 && n < GetLevelCount()) ? GetLevels() + n : nullptr;
}

// Level n inside the count and the record, else null.
const TBeamLevel* CBeam::GetLevel (int n) const
{
    return (n >= 0 && n < GetLevelCount()) ? GetLevels() + n : nullptr;
}

// Staff, voice, beam bit and grace state, then the slot (clock for grace
// beams) range of the first and the last bar.
bool CBeam::IsMember (const CBarItem& head, int barOffset) const
{
    if (! head.IsNoteOrRest() || head.IsDeleted())
        return false;
    if (head.GetStaff() != GetStaff() || head.GetVoice() != GetVoice())
        return false;
    const auto& rhythm = static_cast<const CRawHead&> (head);
    if (! rhythm.HasFlag (CRawHead::HAS_BEAM) || rhythm.HasFlag (CRawHead::GRACE) != Has (GRACE))
        return false;
    const TBeamLevel& primary = m_firstLevel;
    const bool grace = Has (GRACE);
    if (barOffset < 0 || barOffset > primary.m_endBar)
        return false;
    if (barOffset == 0)
    {
        if (grace ? head.m_clock < m_clock : head.m_slot < primary.m_startSlot)
            return false;
    }
    if (barOffset == primary.m_endBar)
    {
        if (grace ? head.m_clock != m_clock : head.m_slot > primary.m_endSlot)
            return false;
    }
    return true;
}

// Toggles the end's feather bit and clears the end's vertical offsets.
void CBeam::ToggleFeather (int side)
{
    const std::uint8_t bit = side == 0 ? LEFT_FEATHERED : RIGHT_FEATHERED;
    SetOption (bit, ! Has (bit));
    for (int i = 0; i < GetLevelCount(); ++i)
        (side == 0 ? GetLevels()[i].m_startVOffset : GetLevels()[i].m_endVOffset) = 0;
}

// The drag step on the levels (see the header).
void CBeam::DragStep (int hitPart, int fineStep, int dx, bool alt, bool ctrl, bool firstStep)
{
    const int count = GetLevelCount();
    if (count == 0)
        return;
    TBeamLevel* levels = GetLevels();
    const bool left = hitPart == 0;

    if (hitPart == 1)
    {
        levels[0].m_startVOffset = static_cast<std::int16_t> (levels[0].m_startVOffset + fineStep);
        levels[0].m_endVOffset = static_cast<std::int16_t> (levels[0].m_endVOffset + fineStep);
        return;
    }

    if (Has (TREMOLO))
    {
        const int first = (HasStaffFlag (CONNECTED_TREMOLOS) && ! ctrl) ? m_firstSecondary : 0;
        for (int i = first; i < count; ++i)
        {
            TBeamLevel& level = levels[i];
            if (left)
            {
                level.m_startHOffset = static_cast<std::int16_t> (level.m_startHOffset + dx);
                if (alt)
                    level.m_endHOffset = static_cast<std::int16_t> (level.m_endHOffset - dx);
            }
            else
            {
                level.m_endHOffset = static_cast<std::int16_t> (level.m_endHOffset + dx);
                if (alt)
                    level.m_startHOffset = static_cast<std::int16_t> (level.m_startHOffset - dx);
            }
            // The strokes may not cross their notes.
            level.m_startHOffset = static_cast<std::int16_t> (std::max<int> (0, level.m_startHOffset));
            level.m_endHOffset = static_cast<std::int16_t> (std::min<int> (0, level.m_endHOffset));
            std::int16_t& offset = left ? level.m_startVOffset : level.m_endVOffset;
            offset = static_cast<std::int16_t> (offset + fineStep);
        }
        return;
    }

    if (alt && count >= 2)
    {
        if (firstStep)
            ToggleFeather (left ? 0 : 1);
        return;
    }
    std::int16_t& offset = left ? levels[0].m_startVOffset : levels[0].m_endVOffset;
    // Alt moves by the key step in the drag's direction.
    const int keyStep = fineStep < 0 ? -KEY_DRAG_STEP : KEY_DRAG_STEP;
    offset = static_cast<std::int16_t> (offset + (alt ? keyStep : fineStep));
}

// Each end given a height takes it as a position and fine offset on its staff.
void CBeam::SetEndHeights (int leftY, int rightY)
{
    if (gCurStaff == nullptr)
        return;
    std::int16_t fine = 0;
    if (leftY != NO_HEIGHT)
    {
        m_startSPos = static_cast<std::int8_t> (gCurStaff->YToPosClamped (leftY, GetStartStaff(), fine));
        m_firstLevel.m_startVOffset = fine;
    }
    if (rightY != NO_HEIGHT)
    {
        m_endSPos = static_cast<std::int8_t> (gCurStaff->YToPosClamped (rightY, GetEndStaff(), fine));
        m_firstLevel.m_endVOffset = fine;
    }
}

// The ends at their old heights on the target staff, then the repaint.
void CBeam::DropAt (int leftY, int rightY)
{
    SetEndHeights (leftY, rightY);
    AddUpdateRect();
    if (gCurTrkBar != nullptr)
        for (const TBeamMemberAt& member : FindBeamMembers (*this, *gCurTrkBar, INT_MAX))
            member.item->AddUpdateRect();
}

// The drag step from the pointer (see the header).
void CBeam::Ops::MoveTo (CBeam& self, const TDragInfo& step)
{
    const int hitPart = gHitPart;
    const int dy = step.pixelDelta[1] == 0 ? 0 : (step.pixelDelta[1] + 1) / 2;
    int fineStep = 0;
    if (dy != 0 && (gShiftDown || gAltDown))
        fineStep = dy < 0 ? -KEY_DRAG_STEP : KEY_DRAG_STEP;
    else if (dy != 0 && gCurStaff != nullptr)
    {
        // The dragged ends follow the pointer, quantised on their staves.
        const TBeamEnds ends = GetBeamEnds (self);
        self.SetEndHeights (hitPart == 0 || hitPart == 1 ? ends.left.m_y + dy : NO_HEIGHT,
                            hitPart == 100 || hitPart == 1 ? ends.right.m_y + dy : NO_HEIGHT);
    }
    self.DragStep (hitPart, fineStep, step.unitDelta[0], gAltDown, gCtrlDown, step.bFirstStep);
}

// The new beam's header and flags (see the header).
void CBeam::InitFromPlacement (const TPlacement& placement)
{
    m_type = BEAM_OBJ;
    IBarItem (placement.voice, placement.clock, placement.slot);
    SetStaff (placement.staff);
    m_options = static_cast<std::uint8_t> (BEAT_BOUND | (placement.grace ? GRACE : 0));
    m_staves = 0;
    m_firstSecondary = 0;
    // One primary level from the slot; the builder fills the rest.
    m_numLevels = 1;
    m_firstLevel.SetLevel (1);
    SetSlot (placement.slot);
}

// The strokes' slots and the ends' offsets (see the header).
void CBeam::Ops::Nudge (CBeam& self, int dx, int dy)
{
    if (self.Has (TREMOLO) && dx != 0)
        for (int n = 1; n < self.GetLevelCount(); ++n)
        {
            TBeamLevel& level = self.GetLevels()[n];
            level.m_startSlot = static_cast<std::int16_t> (std::clamp (level.m_startSlot + dx, 0, MAX_SLOT));
            level.m_endSlot = static_cast<std::int16_t> (std::clamp (level.m_endSlot - dx, 0, MAX_SLOT));
        }
    if (dy != 0 && gCurStaff != nullptr)
    {
        const int before = self.m_firstLevel.m_startVOffset;
        const int after = gCurStaff->NudgeOffset (before, dy > 0 ? 1 : -1);
        self.m_firstLevel.m_startVOffset = static_cast<std::int16_t> (after);
        self.m_firstLevel.m_endVOffset = static_cast<std::int16_t> (self.m_firstLevel.m_endVOffset + after - before);
    }
    self.m_slot = self.m_firstLevel.m_startSlot;
}

// 34 + 16 per "Part" child of "Parts", within one and MAX_LEVELS.
int CBeam::GetXmlRecordLength (const juce::XmlElement& element)
{
    int parts = 0;
    if (const auto* list = CXmlAttr::FindChild (element, "Parts"))
        for (const auto* child : list->getChildIterator())
            if (CXmlAttr::HasName (*child, "Part"))
                ++parts;
    return FIXED_SIZE + LEVEL_SIZE * std::clamp (parts, 1, MAX_LEVELS);
}

// ---------------------------------------------------------------------------
// Dispatched behaviour.

// Beams have no editor.
void CBeam::Ops::EditAction (CBeam&) {}

// 34 + 16 per level, one level at least.
int CBeam::Ops::GetSize (const CBeam& self)
{
    return FIXED_SIZE + LEVEL_SIZE * std::max<int> (1, self.m_numLevels);
}

// Level 0's start slot.
int CBeam::Ops::GetSlot (const CBeam& self)
{
    return self.m_firstLevel.m_startSlot;
}

// The level count.
int CBeam::Ops::GetNumParts (const CBeam& self)
{
    return self.m_numLevels;
}

// Level 0's start offset.
int CBeam::Ops::GetVOffset (const CBeam& self)
{
    return self.m_firstLevel.m_startVOffset;
}

// Level 0's end bar.
int CBeam::Ops::GetBarSpan (const CBeam& self)
{
    return self.m_firstLevel.m_endBar;
}

// Level 0's end slot.
int CBeam::Ops::GetEndSlot (const CBeam& self)
{
    return self.m_firstLevel.m_endSlot;
}

// Sets level 0's end slot.
void CBeam::Ops::SetEndSlot (CBeam& self, int value)
{
    self.m_firstLevel.m_endSlot = static_cast<std::int16_t> (value);
}

// Level 0's start slot and the header slot, at most 1023.
void CBeam::Ops::SetSlot (CBeam& self, int slot)
{
    const auto s = static_cast<std::int16_t> (std::min (slot, MAX_SLOT));
    self.m_firstLevel.m_startSlot = s;
    self.m_slot = s;
}

// Bits 0-2 of byte 21.
int CBeam::Ops::GetStartStaff (const CBeam& self)
{
    return self.m_staves & START_STAFF_MASK;
}

// Bits 3-5 of byte 21.
int CBeam::Ops::GetEndStaff (const CBeam& self)
{
    return (self.m_staves >> END_STAFF_SHIFT) & START_STAFF_MASK;
}

// Stores bits 0-2 of byte 21.
void CBeam::Ops::SetStartStaff (CBeam& self, int staff)
{
    self.m_staves = static_cast<std::uint8_t> ((self.m_staves & ~START_STAFF_MASK) | (staff & START_STAFF_MASK));
}

// Stores bits 3-5 of byte 21.
void CBeam::Ops::SetEndStaff (CBeam& self, int staff)
{
    const std::uint8_t mask = START_STAFF_MASK << END_STAFF_SHIFT;
    self.m_staves = static_cast<std::uint8_t> ((self.m_staves & ~mask) | ((staff << END_STAFF_SHIFT) & mask));
}

// Level 0's end offset.
int CBeam::Ops::GetEndVOffset (const CBeam& self)
{
    return self.m_firstLevel.m_endVOffset;
}

// Beams have a right end.
bool CBeam::Ops::HasEndPoint (const CBeam&)
{
    return true;
}

// Level 0's bar span and end slot.
void CBeam::Ops::SetEnd (CBeam& self, int barSpan, int endSlot)
{
    self.m_firstLevel.m_endBar = static_cast<std::uint8_t> (barSpan);
    self.m_firstLevel.m_endSlot = static_cast<std::int16_t> (endSlot);
}

// Either end on a lower staff of the track.
bool CBeam::Ops::IsOnLowerStaff (const CBeam& self)
{
    return self.GetStartStaff() != 0 || self.GetEndStaff() != 0;
}

// The grace bit.
bool CBeam::Ops::IsGrace (const CBeam& self)
{
    return self.Has (GRACE);
}

// The generic drop does not move beams.
bool CBeam::Ops::IsMovable (const CBeam&)
{
    return false;
}

// Walks the track-bars from the beam's (the current one) through its span,
// takes the beam bit (and a tremolo beam's mute and tremolo bits) from every
// member and lets it be laid out again; then the beam is deleted.
void CBeam::Ops::Delete (CBeam& self)
{
    const bool tremolo = self.Has (TREMOLO);
    if (gCurTrkBar != nullptr)
        for (const TBeamMemberAt& member : FindBeamMembers (self, *gCurTrkBar, INT_MAX))
        {
            auto& head = static_cast<CRawHead&> (*member.item);
            head.SetRhythmFlag (CRawHead::HAS_BEAM, false);
            if (tremolo)
            {
                head.m_flags = static_cast<std::uint8_t> (head.m_flags & ~BAR_ITEM_MUTE);
                head.SetTremoloBeam (false);
            }
            // A note takes its voice's stem direction again, unless a task
            // is re-beaming the voice, and lays its heads out.
            if (head.IsNote())
            {
                if (! gBatchRelayout)
                    static_cast<CRawNote&> (head).SetStemDir (3, false);
                head.ArrangeHeads();
            }
        }
    self.MarkDeleted();
}

// The page draws a beam as its body.
void CBeam::Ops::Draw (CBeam& self)
{
    self.DrawBody (false);
}

// Draws the beam through the current artist (see BeamLayout).
void CBeam::Ops::DrawBody (CBeam& self, bool)
{
    DrawBeam (self);
}

// The rectangle of the end points (BeamLayout).
void CBeam::Ops::GetBounds (const CBeam& self, juce::Rectangle<int>& bounds)
{
    bounds = GetBeamBounds (self);
}

// The beam's own shape against the rectangle (BeamLayout).
bool CBeam::Ops::HitsRect (const CBeam& self, const juce::Rectangle<int>& rect)
{
    return BeamMeetsRect (self, rect);
}

// The handle under the point goes to gHitPart.
bool CBeam::Ops::HitTest (CBeam& self, juce::Point<int> point, int)
{
    const int part = HitTestBeam (self, point);
    if (part < 0)
        return false;
    gHitPart = part;
    return true;
}

// The bar-item conversion, then the bit order of bytes 20 and 21.
void CBeam::Ops::SwapMacFields (CBeam& self, int fileVersion, int capacity)
{
    CBarItem::Ops::SwapMacFields (self, fileVersion, capacity);
    for (std::uint8_t* byte : { &self.m_options, &self.m_staves })
    {
        std::uint8_t r = 0;
        for (int i = 0; i < 8; ++i)
            if ((*byte & (1 << i)) != 0)
                r = static_cast<std::uint8_t> (r | (0x80 >> i));
        *byte = r;
    }
}

// The older layouts of the header bytes and the levels (see the header).
void CBeam::Ops::ConvertOldVersion (CBeam& self, int version, int)
{
    auto* bytes = self.GetBytes();
    if (gReadingPcFile && version < FILE_VERSION_3_0)
    {
        // The two bytes after the header's clock held nothing of the beam.
        bytes[16] = 0;
        bytes[17] = 0;
    }
    if (version < FILE_VERSION_4_0)
        for (int at = 26; at < 34; at += 2)
            std::swap (bytes[at], bytes[at + 1]);

    const int count = self.GetLevelCount();
    if (version >= FILE_VERSION_3_0 || gReadingPcFile)
        for (int n = 0; n < count; ++n)
        {
            TBeamLevel& level = self.GetLevels()[n];
            // Old flag bytes held the five flags from bit 7 down, then the level.
            level.m_flags = CBinStream::ReorderBitFields (level.m_flags, { 1, 1, 1, 1, 1, 3 });
            level.m_startSlot = SwapBytes (level.m_startSlot);
            level.m_endSlot = SwapBytes (level.m_endSlot);
            for (std::int16_t* offset : { &level.m_startHOffset, &level.m_endHOffset, &level.m_startVOffset,
                                          &level.m_endVOffset })
                *offset = CBinStream::ScaleOldCoord (SwapBytes (*offset));
        }
    if (version < FILE_VERSION_4_0)
    {
        self.SetOption (BROKEN, false);
        if (self.Has (TREMOLO))
            self.m_tremoloNotes = static_cast<std::int8_t> (count);
    }

    // The stored count may promise more levels than the record holds.
    if (count == 0)
    {
        self.MarkDeleted();
        return;
    }
    self.m_numLevels = static_cast<std::uint8_t> (count);
    self.SetLength (FIXED_SIZE + LEVEL_SIZE * count);
}

// The flags when set, the positions always, then "Parts" with a "Part" per level.
void CBeam::Ops::WriteXml (const CBeam& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    ForEachBeamField (self, CXmlAttr::CFieldWriter { element });

    auto* parts = &CXmlAttr::NewChild (element, "Parts");
    for (int i = 0; i < self.GetLevelCount(); ++i)
    {
        const TBeamLevel& level = self.GetLevels()[i];
        auto* part = &CXmlAttr::NewChild (*parts, "Part");
        ForEachBeamLevelField (level, CXmlAttr::CFieldWriter { *part });
    }
}

// Reads into the storage the record has on entry (see the header).
void CBeam::Ops::ReadXml (CBeam& self, const juce::XmlElement& element)
{
    const int capacity = self.m_length;
    CBarItem::Ops::ReadXml (self, element);
    self.m_type = BEAM_OBJ;
    self.SetLength (capacity);
    if (capacity < NATURAL_SIZE)
    {
        self.MarkDeleted();
        return;
    }

    self.m_options = static_cast<std::uint8_t> (self.m_options & SAME_STAFF);
    self.m_staves = 0;
    self.m_options2 = 0;
    ForEachBeamField (self, CXmlAttr::CFieldReader { element, CXmlAttr::TMissing::ZERO });

    const int room = std::min (MAX_LEVELS, (capacity - FIXED_SIZE) / LEVEL_SIZE);
    int count = 0;
    if (const auto* list = CXmlAttr::FindChild (element, "Parts"))
        for (const auto* part : list->getChildIterator())
        {
            if (! CXmlAttr::HasName (*part, "Part") || count >= room)
                continue;
            TBeamLevel& level = self.GetLevels()[count++];
            level = TBeamLevel {};
            ForEachBeamLevelField (level, CXmlAttr::CFieldReader { *part, CXmlAttr::TMissing::ZERO });
        }

    if (count == 0)
    {
        self.m_numLevels = 1;
        self.SetLength (NATURAL_SIZE);
        self.MarkDeleted();
        return;
    }
    self.m_numLevels = static_cast<std::uint8_t> (count);
    self.SetLength (FIXED_SIZE + LEVEL_SIZE * count);
    // The header slot always follows level 0.
    self.m_slot = self.m_firstLevel.m_startSlot;
}

// A beam drag keeps its tuplets with it.
CDragTask* CBeam::Ops::CreateDragTask (CBeam&)
{
    return gDragTaskLinks.create != nullptr ? gDragTaskLinks.create (TDragTaskKind::beam) : nullptr;
}
