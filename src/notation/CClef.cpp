#include "notation/CClef.h"

#include "model/items/CXmlAttr.h"
#include "model/items/OldRecordReading.h"
#include "model/items/CTrkBar.h"
#include "notation/CTrkBarKeys.h"
#include "model/items/CurrentChain.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "music/PitchTables.h"
#include "render/CArtist.h"
#include "model/score/CScoreTask.h"
#include "notation/DragState.h"
#include "model/items/TError.h"
#include "model/items/TDragInfo.h"

#include <algorithm>

CClef* gDraggedClef = nullptr;
int gClefDragDx = 0;
int gClefDragStartSlot = 0;
int gClefDragStartPos = 0;
int gMouseTool = 0;

namespace
{
    // The clef's attributes after the bar-item ones, in writing order, for
    // the writer and the reader alike (the reader clears what the element
    // lacks and keeps the index to the clef table).
    template <typename TClef, typename TVisitor>
    void ForEachClefField (TClef& clef, TVisitor&& f)
    {
        f.Int ("index", CXmlAttr::Checked (clef.m_index, ValidClefIndex));
        f.Int ("scalePos", clef.m_scalePos);
        f.Int ("hOffset", CXmlAttr::Packed (&clef.m_hOffset));
    }

    // The tool with which range selection picks up clefs.
    constexpr int CLEF_RANGE_TOOL = 3;

    // The x at which the glyph starts (it ends at the slot) and its width,
    // view units, on the current staff. The offset is in sixteenths of the
    // staff's scaled unit, as every item's offset is (100 make a space at
    // the normal staff size): the -100 that the arrangement gives a clef
    // inside a measure sets it a space before its note. Read as sixteenths
    // of a space it was six spaces, which put a clef at beat 2 over the
    // first chord of its measure, or before the measure's barline.
    float GlyphLeft (const CClef& clef, const CStaff& staff, float& width)
    {
        const int row = clef.GetStaff();
        // The running drag total is in view units already.
        const float x = static_cast<float> (ChainSlotToX (clef.GetSlot())) + staff.Scale (static_cast<float> (clef.m_hOffset), row) / 16.0f
                        + (gDraggedClef == &clef ? static_cast<float> (gClefDragDx) : 0.0f);
        gArtist->PushFont();
        gArtist->SetMusicFont (staff.GetMusicFontSize (row), 0);
        width = gArtist->GetGlyphWidthF (static_cast<std::uint16_t> (ClefInfo (clef.m_index).glyph));
        gArtist->PopFont();
        return x - width;
    }

    // Whether a clef index is a G clef (treble, treble 8va, treble 8vb).
    bool IsGClef (int index)
    {
        return index == 0 || index == 7 || index == 9;
    }
}

// Forgets the clef being dragged and its movement.
void ResetClefGlobals()
{
    gDraggedClef = nullptr;
    gClefDragDx = 0;
    gClefDragStartSlot = 0;
    gClefDragStartPos = 0;
    gMouseTool = 0;
}

// ---------------------------------------------------------------------------
// Plain members.

// The C clefs are the rows 2-6 of the clef table.
bool CClef::IsCClef() const
{
    return m_index >= FIRST_C_CLEF && m_index <= LAST_C_CLEF;
}

// (position + 4) / 2 counts the lines from the bottom; the rows follow the lines.
int CClef::CClefIndexForPos (int scalePos)
{
    static constexpr int BY_LINE[5] = { 4, 5, 2, 3, 6 };
    const int pos = std::clamp (scalePos, -4, 4);
    return BY_LINE[(pos + 4) / 2];
}

// The index follows the anchor position.
void CClef::SetIndexFromPos()
{
    m_index = static_cast<std::uint8_t> (CClefIndexForPos (m_scalePos));
}

// Shift is taken as held so the drag keeps to one direction.
void CClef::Ops::BeginDrag (CClef& self, const TDragInfo&)
{
    gShiftDown = true;
    gDraggedClef = &self;
    gClefDragDx = 0;
    gClefDragStartSlot = self.GetSlot();
    gClefDragStartPos = self.m_scalePos;
}

// Horizontal steps run up a total; a C clef follows the pointer to a line.
void CClef::Ops::MoveTo (CClef& self, const TDragInfo& step)
{
    if (step.bHorizontal)
    {
        gClefDragDx += step.pixelDelta[0];
        return;
    }
    if (! self.IsCClef())
        return;
    const int d = step.staffPos - gClefDragStartPos;
    if (d < -4 || d > 4)
        return;
    // Rounded down to an even position, a line (also below 0).
    self.m_scalePos = static_cast<std::int8_t> (d & ~1);
}

// A drag that ran up no movement and left the position as it began.
bool CClef::DragMovedAnything()
{
    return gDraggedClef != nullptr
           && (gClefDragDx != 0 || gDraggedClef->m_scalePos != gClefDragStartPos);
}

// Saves a track's track-bars of a range of measures in the task.
static void SaveBars (CScoreTask* task, int track, int first, int last)
{
    if (task == nullptr)
        return;
    for (int b = std::min (first, last); b <= std::max (first, last); ++b)
        task->SaveTrkBar (track, b);
}

// The measures up to the next change.
void CClef::GetAffectedBars (int& first, int& last) const
{
    CTrkBarKeys::GetAffectedBars (*this, first, last);
}

// The drag is over: the clef lands and the notes follow it.
void CClef::DropAt (CScoreTask* task, int targetBar, int targetSlot, int targetClock)
{
    CTrkBar* trkBar = gCurTrkBar;
    if (! DragMovedAnything() || trkBar == nullptr)
    {
        ResetClefGlobals();
        return;
    }
    CTrkBar* target = trkBar;
    if (gClefDragDx != 0)
    {
        MoveToPlacement (task, targetBar, targetSlot, targetClock);
        if (CScore* score = trkBar->GetScore())
            if (CTrkBar* landed = score->GetTrkBar (trkBar->GetResolvedTrackIndex(), targetBar))
                target = landed;
    }
    else
        ApplyVerticalMove (task);
    // The clef may lie elsewhere now; nothing of it is read from here on.
    ResetClefGlobals();
    for (CTrkBar* touched : { trkBar, target })
    {
        touched->RecalcClocks (nullptr, nullptr);
        touched->UpdateMarkedItems (0);
        CTrkBarKeys (*touched).RedoAccidentals();
        if (touched == target)
            break;
    }
    if (CScore* score = trkBar->GetScore())
        score->RecalcBars();
}

// Deleted at its place, a copy inserted at the target; the notes after the
// old place go back to the clef before, those after the new one take it.
void CClef::MoveToPlacement (CScoreTask* task, int targetBar, int targetSlot, int targetClock)
{
    CTrkBar* source = gCurTrkBar;
    CScore* score = source->GetScore();
    const int track = source->GetResolvedTrackIndex();
    CTrkBar* target = score != nullptr ? score->GetTrkBar (track, targetBar) : nullptr;
    if (target == nullptr)
        return;
    SaveBars (task, track, source->GetResolvedBarIndex(), targetBar);

    CClef copy = *this;
    copy.m_slot = static_cast<std::int16_t> (std::clamp (targetSlot, 0, 1023));
    copy.m_clock = static_cast<std::int16_t> (std::max (targetClock, 0));
    copy.m_flags = static_cast<std::uint8_t> (copy.m_flags & ~BAR_ITEM_SELECTED);
    // Delete walks the notes; this record is not read after it.
    Delete();

    target->LinkChain();
    int before = 0;
    int key = 0;
    CTrkBarKeys (*target).GetClefAndKey (copy.m_slot, copy.GetStaff(), before, key, nullptr);
    if (target->InsertItem (copy, false) == nullptr)
        ThrowMemoryError();
    target->LinkChain();
    CTrkBarKeys (*target).ApplyClefChange (copy.m_slot, copy.GetStaff(), before);
    source->LinkChain();
}

// The index follows the line; the notes keep their pitches.
void CClef::ApplyVerticalMove (CScoreTask* task)
{
    CTrkBar* trkBar = gCurTrkBar;
    const int oldIndex = m_index;
    SetIndexFromPos();
    int first = 0;
    int last = 0;
    GetAffectedBars (first, last);
    SaveBars (task, trkBar->GetResolvedTrackIndex(), first, last);
    CTrkBarKeys (*trkBar).ApplyClefChange (m_slot, GetStaff(), oldIndex);
}

// ---------------------------------------------------------------------------
// Behaviour.

// Marked deleted; the notes after it are written for the clef before it.
void CClef::Ops::Delete (CClef& self)
{
    const int slot = self.m_slot;
    const int staff = self.GetStaff();
    const int index = self.m_index;
    self.MarkDeleted();
    if (CTrkBar* trkBar = gCurTrkBar)
        CTrkBarKeys (*trkBar).ApplyClefChange (slot, staff, index);
}

// The glyph ends at the slot, anchored on its position of the clef's staff.
void CClef::Ops::Draw (CClef& self)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return;
    const int row = self.GetStaff();
    float width = 0.0f;
    const float x = GlyphLeft (self, *staff, width);
    const int y = staff->PosToY (self.m_scalePos, row, 0);

    gArtist->PushFont();
    gArtist->SetMusicFont (staff->GetMusicFontSize (row), 0);
    self.SetDrawColor (self.IsSelected() && ! gPrinting, -1);
    gArtist->DrawGlyph (x, static_cast<float> (y), static_cast<std::uint16_t> (ClefInfo (self.m_index).glyph));
    self.ResetDrawColor();
    gArtist->PopFont();
}

// The glyph's width; one font size above and below the anchor, two above for G clefs.
void CClef::Ops::GetBounds (const CClef& self, juce::Rectangle<int>& bounds)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
    {
        bounds = {};
        return;
    }
    const int row = self.GetStaff();
    float width = 0.0f;
    const float x = GlyphLeft (self, *staff, width);
    const int y = staff->PosToY (self.m_scalePos, row, 0);
    const float f = staff->GetFontSize (row);
    const float top = static_cast<float> (y) - (IsGClef (self.m_index) ? 2.0f * f : f);
    const float bottom = static_cast<float> (y) + f;
    bounds = juce::Rectangle<float> (x, top, width, bottom - top).getSmallestIntegerContainer();
}

// The horizontal offset, sixteenths of a space.
int CClef::Ops::GetHOffset (const CClef& self) { return self.m_hOffset; }
// Stores the horizontal offset.
void CClef::Ops::SetHOffset (CClef& self, int value) { self.m_hOffset = static_cast<std::int16_t> (value); }
// The anchor position.
int CClef::Ops::GetStaffPos (const CClef& self) { return self.m_scalePos; }
// Stores the anchor position.
void CClef::Ops::SetStaffPos (CClef& self, int position) { self.m_scalePos = static_cast<std::int8_t> (position); }
// The clef index.
int CClef::Ops::GetValue (const CClef& self) { return self.m_index; }
// Stores the clef index, kept to the table.
void CClef::Ops::SetValue (CClef& self, int value) { self.m_index = static_cast<std::uint8_t> (ValidClefIndex (value)); }
// A clef belongs to no voice.
void CClef::Ops::SetVoice (CClef& self, int) { CBarItem::Ops::SetVoice (self, 0); }
// Clefs move only through their own drag.
bool CClef::Ops::IsMovable (const CClef&) { return false; }
// Only the range tool picks up clefs.
bool CClef::Ops::IsRangeSelectable (const CClef&) { return gMouseTool == CLEF_RANGE_TOOL; }

// The header's conversion, then the big-endian offset in the new units.
void CClef::Ops::SwapMacFields (CClef& self, int fileVersion, int capacity)
{
    CBarItem::Ops::SwapMacFields (self, fileVersion, capacity);
    if (self.m_length < RECORD_LENGTH)
        return;
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (&self);
    self.m_hOffset = static_cast<std::int16_t> (static_cast<std::int16_t> (BigEndianUInt16 (bytes + ClefField::H_OFFSET)) * 500 / 120);
}

// The header, then "index", "scalePos" and "hOffset", always.
void CClef::Ops::WriteXml (const CClef& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    ForEachClefField (self, CXmlAttr::CFieldWriter { element });
}

// Missing attributes read as 0; an index outside the table becomes the treble clef.
void CClef::Ops::ReadXml (CClef& self, const juce::XmlElement& element)
{
    CBarItem::Ops::ReadXml (self, element);
    if (self.m_length < RECORD_LENGTH)
        return;
    ForEachClefField (self, CXmlAttr::CFieldReader { element, CXmlAttr::TMissing::ZERO });
}
