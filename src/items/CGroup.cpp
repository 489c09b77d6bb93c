#include "items/CGroup.h"

#include "items/ItemLinks.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/items/TDragInfo.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/CNote.h"
#include "notation/DragState.h"
#include "render/CArtist.h"

#include <algorithm>
#include <cstring>

namespace
{
    // Adds to an int16 field of a group.
    void AddToGroupField (std::int16_t& field, int delta)
    {
        field = static_cast<std::int16_t> (field + delta);
    }

    // A glyph as a string, for the artist's width fitting.
    juce::String GroupGlyph (std::uint16_t code)
    {
        return juce::String::charToString (static_cast<juce::juce_wchar> (code));
    }

    // Whether a point lies within d of another on both axes.
    bool GroupNear (juce::Point<int> a, juce::Point<int> b, int d)
    {
        return std::abs (a.x - b.x) <= d && std::abs (a.y - b.y) <= d;
    }

    // The group's glyph size changed by a step and held to its range.
    void StepGroupSize (CGroup& group, int step)
    {
        group.m_amount = static_cast<std::int8_t> (std::clamp (group.m_amount + step, CGroup::MIN_SIZE, CGroup::MAX_SIZE));
    }
}

// ---------------------------------------------------------------------------
// Making and geometry.

// Cleared, placed, typed; nothing else.
void CGroup::InitFromPlacement (int voice, int clock, int slot, int staff)
{
    std::memset (GetBytes() + BAR_ITEM_HEADER_SIZE, 0, RECORD_LENGTH - BAR_ITEM_HEADER_SIZE);
    IBarItem (voice, clock, slot);
    SetStaff (staff);
    SetType (GROUP_OBJ);
    SetLength (RECORD_LENGTH);
}

// See the header.
void CGroup::HoldEndAtStart()
{
    if (m_kind != BRACE && m_kind != VERTICAL_BRACKET)
        return;
    m_endSlot = m_slot;
    m_endBar = 0;
    m_endHOffset = m_startHOffset;
}

// The spanner's two ends (a brace's end is its start).
int CGroup::GetGroupPoints (juce::Point<int>* points, int capacity)
{
    if (capacity < 2)
        return 0;
    GetEndPoints (points[0], points[1]);
    return 2;
}

// At the zoom, the item's percent applied.
int CGroup::GlyphHeight() const
{
    float size = static_cast<float> (m_amount);
    if (m_scalePct != 0)
        size = size * static_cast<float> (m_scalePct) / 100.0f;
    return static_cast<int> (CScoreItem::ScaleForView (size, gChainView.zoom, gPrinting));
}

// The engraver's staff-line width on the item's staff.
float CGroup::LineThickness() const
{
    return gCurStaff != nullptr ? gCurStaff->PageToViewScaled (gChainView.staffLineUnits, GetStaff()) : 1.0f;
}

// The glyphs at the glyph height, or the bracket's three strokes; the drag
// anchor at the start (the end while a handle other than the whole moves).
void CGroup::DrawShape (const juce::Point<int>* points, int count)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || count < 2)
        return;
    const int f = static_cast<int> (staff->GetFontSize (GetStaff()));
    const auto h = static_cast<float> (GlyphHeight());
    juce::Point<int> p0 = points[0];
    const juce::Point<int> p1 = points[1];
    gArtist->PushFont();
    gTextAnchorX = p0.x;
    gTextAnchorY = p0.y;
    gArtist->SetMusicFont (h, 0);
    const auto x0 = static_cast<float> (p0.x);
    const auto y0 = static_cast<float> (p0.y);
    const auto x1 = static_cast<float> (p1.x);
    const auto y1 = static_cast<float> (p1.y);
    const auto k = static_cast<float> (IsAbove() ? -f : f);
    switch (m_kind)
    {
        case PARENTHESES:
            gArtist->FitTextWidth (GroupGlyph (OPEN_PAREN_GLYPH), static_cast<float> (2 * f) / 4.0f);
            gArtist->DrawGlyph (x0, y0, OPEN_PAREN_GLYPH);
            gArtist->DrawGlyph (x1, y0, CLOSE_PAREN_GLYPH);
            break;
        case BRACE:
            if (! IsAbove())
                gArtist->DrawGlyph (x0, y0 + 0.65f * h, BRACE_GLYPH);
            else
            {
                gArtist->SaveGraphicsState();
                gArtist->Rotate (180, { p0.x, p0.y });
                gArtist->SetMusicFont (h, 0);
                gArtist->FitTextWidth (GroupGlyph (BRACE_GLYPH), static_cast<float> (2 * f));
                p0.x += gArtist->GetGlyphWidth (BRACE_GLYPH);
                gArtist->DrawGlyph (static_cast<float> (p0.x), y0, BRACE_GLYPH);
                gArtist->RestoreGraphicsState();
            }
            break;
        case VERTICAL_BRACKET:
        {
            const float t = LineThickness();
            gArtist->DrawThickLine (x0 + k, y0, x0, y0, t);
            gArtist->DrawThickLine (x0, y0, x1, y1, t);
            gArtist->DrawThickLine (x1 + k, y1, x1, y1, t);
            break;
        }
        case HORIZONTAL_BRACKET:
        {
            const float t = LineThickness();
            gArtist->DrawThickLine (x0, y0 - k, x0, y0, t);
            gArtist->DrawThickLine (x0, y0, x1, y1, t);
            gArtist->DrawThickLine (x1, y1 - k, x1, y1, t);
            break;
        }
        default:
            break;
    }
    if (gDragging && ! gAnchorIsStart)
        gTextAnchorX = p1.x;
    gArtist->PopFont();
}

// From the notes found at its ends (notes only), the outer position on the
// group's side.
void CGroup::PlaceOnNotes()
{
    CTrkBar* trkBar = gCurTrkBar;
    if (trkBar == nullptr || trkBar->GetItems() == nullptr)
        return;
    CTrkBarSearch search (*trkBar);
    CBarItem* start = search.FindStartNote (*this);
    CBarItem* end = search.FindEndNote (*this);
    const bool above = IsAbove();
    if (start != nullptr && start->IsNote())
        m_startSPos = static_cast<std::int16_t> (static_cast<const CNote&> (*start).GetOuterSPos (above, false));
    if (end != nullptr && end->IsNote())
        m_endSPos = static_cast<std::int16_t> (static_cast<const CNote&> (*end).GetOuterSPos (above, false));
}

// ---------------------------------------------------------------------------
// Dispatched operations.

// "Edit Playback".
void CGroup::Ops::EditAction (CGroup&)
{
    if (gItemLinks.doCommand != nullptr)
        gItemLinks.doCommand (EDIT_PLAYBACK_COMMAND);
}

// The bend record without points.
int CGroup::Ops::GetSize (const CGroup&) { return RECORD_LENGTH; }

// A bracket's line with its hooks; a horizontal bracket a band of the glyph
// height around its start; a glyph's box grown by half the staff unit above
// and below.
void CGroup::Ops::GetBounds (const CGroup& self, juce::Rectangle<int>& bounds)
{
    bounds = {};
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return;
    auto& group = const_cast<CGroup&> (self);
    juce::Point<int> p[2];
    group.GetGroupPoints (p, 2);
    const int s = static_cast<int> (staff->GetFontSize (self.GetStaff()));
    const int h = self.GlyphHeight();
    const int g = h / 2;
    const int e = s / 2;
    const auto span = [] (int x0, int y0, int x1, int y1) {
        return juce::Rectangle<int>::leftTopRightBottom (std::min (x0, x1), std::min (y0, y1), std::max (x0, x1), std::max (y0, y1));
    };
    switch (self.m_kind)
    {
        case VERTICAL_BRACKET:
            bounds = span (self.IsAbove() ? p[0].x - s : p[0].x, p[0].y - s, p[1].x + s, p[1].y + s);
            return;
        case HORIZONTAL_BRACKET:
        {
            const int top = std::min (p[0].y + g, p[0].y - g) + e;
            const int height = std::max (0, 2 * g - 2 * e);
            bounds = { std::min (p[0].x, p[1].x), top, p[1].x > p[0].x ? p[1].x - p[0].x : 0, height };
            return;
        }
        default:
        {
            gArtist->PushFont();
            gArtist->SetMusicFont (static_cast<float> (h), 0);
            const int right = self.m_kind == BRACE ? p[0].x + gArtist->GetGlyphWidth (BRACE_GLYPH)
                                                   : p[1].x + gArtist->GetGlyphWidth (CLOSE_PAREN_GLYPH);
            gArtist->PopFont();
            const int top = std::min (p[0].y + g, p[0].y - g);
            bounds = span (p[0].x, top - e, right, top + 2 * g + e);
            return;
        }
    }
}

// A bracket's ends and middle; a glyph's box near its left or right edge,
// by thirds.
bool CGroup::Ops::HitTestPart (CGroup& self, juce::Point<int> point)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return false;
    const auto hit = [] (int part) {
        gHitPart = part;
        return true;
    };
    if (self.m_kind == VERTICAL_BRACKET || self.m_kind == HORIZONTAL_BRACKET)
    {
        juce::Point<int> p[2];
        self.GetGroupPoints (p, 2);
        const int tol = std::min (static_cast<int> (CScoreItem::ScaleForView (2.0f, gChainView.zoom, gPrinting)), 6);
        if (GroupNear (point, p[0], tol))
            return hit (0);
        if (GroupNear (point, p[1], tol))
            return hit (BRACKET_END);
        if (GroupNear (point, { (p[0].x + p[1].x) / 2, (p[0].y + p[1].y) / 2 }, tol))
            return hit (WHOLE_ITEM_PART);
        return false;
    }
    juce::Rectangle<int> b;
    GetBounds (self, b);
    const int s = static_cast<int> (staff->GetFontSize (self.GetStaff()));
    if (! b.contains (point) || (point.x - b.getX() > s && b.getRight() - point.x > s))
        return false;
    const int third = b.getHeight() / 3;
    int part = MIDDLE_THIRD;
    if (point.y < b.getY() + third)
        part = TOP_THIRD;
    else if (point.y >= b.getBottom() - third)
        part = BOTTOM_THIRD;
    if (self.m_kind == PARENTHESES && point.x >= b.getCentreX())
        part += CLOSING;
    return hit (part);
}

// By kind (see the handles in the header); the glyph size stays 6 ... 99.
void CGroup::Ops::MoveTo (CGroup& self, const TDragInfo& step)
{
    if (gCtrlDown || (gHitPart == 0 && gAltDown))
        gHitPart = WHOLE_ITEM_PART;
    const int h = gHitPart;
    if (h == WHOLE_ITEM_PART)
    {
        AddToGroupField (self.m_slot, step.slotDelta);
        AddToGroupField (self.m_endSlot, step.slotDelta);
        AddToGroupField (self.m_startVOffset, step.unitDelta[1]);
        AddToGroupField (self.m_endVOffset, step.unitDelta[1]);
        self.HoldEndAtStart();
        return;
    }
    switch (self.m_kind)
    {
        case VERTICAL_BRACKET:
            AddToGroupField (self.m_slot, step.slotDelta);
            AddToGroupField (h == 0 ? self.m_startVOffset : self.m_endVOffset, step.unitDelta[1]);
            self.m_endSlot = self.m_slot;
            return;
        case HORIZONTAL_BRACKET:
            if (h == 0)
            {
                AddToGroupField (self.m_slot, step.slotDelta);
                AddToGroupField (self.m_startVOffset, step.unitDelta[1]);
            }
            else
            {
                AddToGroupField (self.m_endSlot, step.slotDelta);
                AddToGroupField (self.m_endVOffset, step.unitDelta[1]);
            }
            return;
        case BRACE:
            if (h == MIDDLE_THIRD)
            {
                AddToGroupField (self.m_slot, step.slotDelta);
                AddToGroupField (self.m_startVOffset, step.unitDelta[1]);
            }
            else if (h == TOP_THIRD)
                StepGroupSize (self, step.unitDelta[1] >= 1 ? -1 : (step.unitDelta[1] < 0 ? 1 : 0));
            else if (h == BOTTOM_THIRD)
                StepGroupSize (self, step.unitDelta[1] < 0 ? -1 : (step.unitDelta[1] > 0 ? 1 : 0));
            StepGroupSize (self, 0);
            return;
        default:
        {
            const bool closing = h >= CLOSING;
            AddToGroupField (closing ? self.m_endHOffset : self.m_startHOffset, step.unitDelta[0]);
            const int third = h % CLOSING;
            if (third == MIDDLE_THIRD)
            {
                AddToGroupField (self.m_startVOffset, step.unitDelta[1]);
                self.m_endVOffset = self.m_startVOffset;
            }
            else if (third == TOP_THIRD)
                StepGroupSize (self, step.unitDelta[1] > 0 ? -1 : (step.unitDelta[1] < 0 ? 1 : 0));
            else
                StepGroupSize (self, step.unitDelta[1] > 0 ? 1 : (step.unitDelta[1] < 0 ? -1 : 0));
            StepGroupSize (self, 0);
            return;
        }
    }
}

// The spanner's drop; a vertical bracket then takes its staff positions
// (and the fine rest in its offsets) from where its ends stood, its end on
// the staff row nearest to it.
void CGroup::Ops::Drop (CGroup& self, TDropState& drop)
{
    juce::Point<int> p[2];
    const bool vertical = self.m_kind == VERTICAL_BRACKET && gCurStaff != nullptr;
    if (vertical)
        self.GetGroupPoints (p, 2);
    CBend::Ops::Drop (self, drop);
    CBarItem* placed = drop.m_pItem != nullptr ? drop.m_pItem : &self;
    const CStaff* staff = gCurStaff;
    if (! vertical || staff == nullptr || ! placed->IsGroup() || placed->m_length < RECORD_LENGTH)
        return;
    auto& group = static_cast<CGroup&> (*placed);
    const int row = group.GetStaff();
    std::int16_t fine = 0;
    group.m_startSPos = static_cast<std::int16_t> (staff->YToPosClamped (p[0].y, row, fine));
    group.m_startVOffset = fine;
    const int endRow = staff->NearestStaffRow (p[1]);
    group.SetEndStaffBits (endRow);
    group.m_endSPos = static_cast<std::int16_t> (staff->YToPosClamped (p[1].y, endRow, fine));
    group.m_endVOffset = fine;
    group.SetNeedsUpdate (true);
}

// Turned to the other side unless kept; a horizontal bracket then lies on
// its notes' outer positions, its offsets mirrored when turned.
void CGroup::Ops::Flip (CGroup& self, bool keep)
{
    if (! keep)
        self.SetAbove (! self.IsAbove());
    if (self.m_kind != HORIZONTAL_BRACKET)
        return;
    self.PlaceOnNotes();
    if (keep)
        return;
    self.m_startVOffset = static_cast<std::int16_t> (-self.m_startVOffset);
    self.m_endVOffset = static_cast<std::int16_t> (-self.m_endVOffset);
}

// The bend's element, its amount a glyph size (not a bend's -12 ... 12,
// which would shrink every saved group); a group keeps no points whatever
// the file says.
void CGroup::Ops::ReadXml (CGroup& self, const juce::XmlElement& element)
{
    // No room for points: the bend's reader writes none past the record.
    self.m_length = static_cast<std::int16_t> (std::min<int> (self.m_length, RECORD_LENGTH));
    CBend::Ops::ReadXml (self, element);
    if (self.m_length < RECORD_LENGTH)
        return;
    self.m_amount = static_cast<std::int8_t> (CXmlAttr::GetIntInRange (element, "amount", self.m_amount, 0, MAX_SIZE));
    self.m_numPoints = 0;
    self.SetLength (RECORD_LENGTH);
}
