#include "items/CBend.h"

#include "items/ItemLinks.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "model/items/FileVersion.h"
#include "model/items/OldRecordReading.h"
#include "model/items/TDragInfo.h"
#include "model/items/TPlaybackRequest.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/BeamLayout.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/DragState.h"
#include "render/CArtist.h"
#include "render/FontTable.h"
#include "platform/AsciiCase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

TFontInfo gBendTextFont;

namespace
{
    // Adds to an int16 field.
    void AddToBendField (std::int16_t& field, int delta)
    {
        field = static_cast<std::int16_t> (field + delta);
    }

    // An amount held to the range the texts cover.
    int ClampBendAmount (int amount)
    {
        return std::clamp (amount, -CBend::MAX_AMOUNT, CBend::MAX_AMOUNT);
    }

    // A page point as the artist's point.
    CPoint BendCPoint (juce::Point<int> p)
    {
        return CPoint { p.x, p.y };
    }

    // The amount texts' font, filled on first use.
    const TFontInfo& BendTextFont()
    {
        if (gBendTextFont.m_size == 0)
            gBendTextFont = TFontInfo { static_cast<std::int16_t> (GetFontId ("Times New Roman", true)), 7, 0, 0 };
        return gBendTextFont;
    }

    // The box of an amount text whose left end stands at a point: a square
    // of the staff's font size above it.
    juce::Rectangle<int> AmountTextBox (juce::Point<int> at, int size)
    {
        return { at.x, at.y - size, size, size };
    }

    // A note's mark of one end: a slide's on the head part, the note's own
    // bend bit for the other kinds; nothing on anything but a note.
    bool BendMark (const CBend& bend, const CBarItem& note, int part, bool end)
    {
        if (note.m_type != NOTE_OBJ)
            return false;
        const auto& raw = static_cast<const CRawNote&> (note);
        if (bend.IsSlide())
        {
            const THeadPart* head = raw.GetPart (part);
            return head != nullptr && (head->m_slide & (end ? THeadPart::SLIDE_IN : THeadPart::SLIDE_OUT)) != 0;
        }
        return raw.HasLink (end ? CRawNote::BEND_IN : CRawNote::BEND_OUT);
    }

    // Sets or clears that mark.
    void SetBendMark (const CBend& bend, CBarItem& note, int part, bool end, bool on)
    {
        if (note.m_type != NOTE_OBJ)
            return;
        auto& raw = static_cast<CRawNote&> (note);
        if (! bend.IsSlide())
        {
            raw.SetLink (end ? CRawNote::BEND_IN : CRawNote::BEND_OUT, on);
            return;
        }
        if (THeadPart* head = raw.GetPart (part))
        {
            const std::uint8_t bit = end ? THeadPart::SLIDE_IN : THeadPart::SLIDE_OUT;
            head->m_slide = static_cast<std::uint8_t> (on ? (head->m_slide | bit) : (head->m_slide & ~bit));
        }
    }

    // Old binary records: the fields the file stores big-endian or in the
    // old unit, and the room the record grows by.
    constexpr int OLD_COUNT_AT = 42;
    constexpr int OLD_TEXT_OFFSETS_AT = 46;
    constexpr int OLD_PLAYBACK_VALUES_AT = 74;
    constexpr int OLD_PLAYBACK_AT = 50;
    constexpr int OLD_CHILD_OFFSETS_AT = 82;
    // Bends of files before this release of version 4.0 play their two
    // offset clocks 10 early (both bytes 0xF6).
    constexpr int OLD_OFFSET_CLOCKS_AT = 61;
    constexpr int FIRST_TIMED_RELEASE = 2;

    // The files whose points keep their bar apart from their slot.
    constexpr int FIRST_BAR_POINT_VERSION = 1285;
    constexpr int LAST_BAR_POINT_VERSION = 1295;
}

const char* const CBend::AMOUNT_TEXTS[NUM_AMOUNT_TEXTS] = {
    " ", "1/4", "1/2", "3/4", "Full", "1 1/4", "1 1/2", "1 3/4", "2", "2 1/4", "2 1/2", "2 3/4", "3",
};

// The table's text, "-" before a negative amount's.
juce::String CBend::AmountText (int amount)
{
    const int clamped = ClampBendAmount (amount);
    const juce::String text (AMOUNT_TEXTS[std::abs (clamped)]);
    return clamped < 0 ? "-" + text : text;
}

// U+EAB4, U+EAB5, U+EAB8 ... U+EABB, then U+EAAA.
std::uint16_t CBend::VibratoGlyph (int kind)
{
    static constexpr std::uint16_t GLYPHS[] = { 0xEAB4, 0xEAB5, 0xEAB8, 0xEAB9, 0xEABA, 0xEABB, 0xEAAA };
    if (kind < FIRST_VIBRATO || kind > LAST_VIBRATO)
        return 0;
    return GLYPHS[kind - FIRST_VIBRATO];
}

// Behind the 90 fixed bytes.
CBendPoint& CBend::GetPoint (int i)
{
    return reinterpret_cast<CBendPoint*> (GetBytes() + RECORD_LENGTH)[i];
}

// The same, read only.
const CBendPoint& CBend::GetPoint (int i) const
{
    return reinterpret_cast<const CBendPoint*> (GetBytes() + RECORD_LENGTH)[i];
}

// The linked bend's part offsets, or none.
void CBend::CopyChildOffset (const CBend* other)
{
    for (int i = 0; i < NUM_CHILD_OFFSETS; ++i)
        m_childOffsets[i] = other != nullptr ? other->m_childOffsets[i] : static_cast<std::int16_t> (0);
}

// Ten bytes into point 0.
void CBend::SetFirstPoint (const CBendPoint& point)
{
    if (PointCount() > 0)
        GetPoint (0) = point;
}

// ---------------------------------------------------------------------------
// Making.

// See the header: the kind's points and ends.
void CBend::InitFromPlacement (int voice, int clock, int slot, int staff, int staffPos, int kind)
{
    std::memset (GetBytes() + BAR_ITEM_HEADER_SIZE, 0, RECORD_LENGTH - BAR_ITEM_HEADER_SIZE);
    IBarItem (voice, clock, slot);
    SetStaff (staff);
    SetType (BEND_OBJ);
    SetLength (RECORD_LENGTH);
    m_kind = static_cast<std::uint8_t> (kind);
    m_amount = static_cast<std::int8_t> (kind <= BEND_HOLD ? 2 : 0);
    SetAbove (true);
    m_startSPos = static_cast<std::int16_t> (staffPos);
    m_endSlot = static_cast<std::int16_t> (slot);
    m_endSPos = m_startSPos;
    SetEndStaffBits (staff);
    m_txHOffset = 50;
    m_txVOffset = -37;
    if (kind == PRE_BEND)
        m_endVOffset = -300;
    else if (kind == BEND_UP)
    {
        m_endHOffset = 300;
        m_endVOffset = -300;
    }
    if (kind >= FIRST_VIBRATO)
        m_endSlot = static_cast<std::int16_t> (slot + 256);
    if (kind < PRE_BEND_RELEASE || kind > TREMOLO_DIP)
        return;
    m_endSlot = static_cast<std::int16_t> (slot + 256);
    const int m = m_endBar * 1024 - slot + m_endSlot;
    AddLength (POINT_LENGTH);
    m_numPoints = 1;
    GetPoint (0) = CBendPoint { 0, 0, 0, -300, -50, -37 };
    if (kind == BEND_RELEASE || kind == TREMOLO_DIP)
        GetPoint (0).m_slot = static_cast<std::int16_t> (m / 2);
    if (kind == PRE_BEND_HOLD || kind == BEND_HOLD)
    {
        AddLength (POINT_LENGTH);
        m_numPoints = 2;
        GetPoint (1) = CBendPoint { 0, 0, static_cast<std::int16_t> ((m / 3) * 2), -300, 37, -37 };
        if (kind == BEND_HOLD)
            GetPoint (0).m_slot = static_cast<std::int16_t> (m / 3);
    }
}

// ---------------------------------------------------------------------------
// Amounts.

// The own amount for the start and end, a point's for the others.
int CBend::GetAmount (int handle) const
{
    if (handle == 0 || handle == END_HANDLE)
        return m_amount;
    const int i = handle < 0 ? -2 - handle : handle - 1;
    return i >= 0 && i < PointCount() ? GetPoint (i).m_amount : 0;
}

// Held to -12 ... 12.
void CBend::SetAmount (int handle, int amount)
{
    const auto value = static_cast<std::int8_t> (ClampBendAmount (amount));
    if (handle == 0 || handle == END_HANDLE)
    {
        m_amount = value;
        return;
    }
    const int i = handle < 0 ? -2 - handle : handle - 1;
    if (i >= 0 && i < PointCount())
        GetPoint (i).m_amount = value;
}

// Up raises it one step, down lowers it; half the offset units make a step.
void CBend::DragAmount (int dV)
{
    const int handle = gHitPart;
    if (handle == 0 && gHitArea != TEXT_AREA)
        return;
    const int s = dV / 2;
    if (s == 0)
        return;
    SetAmount (handle, GetAmount (handle) + (s < 0 ? 1 : -1));
}

// The 13 texts, the current one ticked, shown modally (or through the
// tests' menu seam).
int CBend::ChooseAmount (juce::Point<int> screenPoint, int handle) const
{
    juce::PopupMenu menu;
    const int current = GetAmount (handle);
    for (int i = 0; i < NUM_AMOUNT_TEXTS; ++i)
        menu.addItem (i + 1, AMOUNT_TEXTS[i], true, i == current);
    int chosen = 0;
    if (gItemLinks.showMenu)
        chosen = gItemLinks.showMenu (menu, screenPoint.x, screenPoint.y);
#if JUCE_MODAL_LOOPS_PERMITTED
    else
        chosen = menu.showMenu (juce::PopupMenu::Options().withTargetScreenArea ({ screenPoint.x, screenPoint.y, 10, 1 }));
#endif
    return chosen >= 1 && chosen <= NUM_AMOUNT_TEXTS ? chosen - 1 : -1;
}

// ---------------------------------------------------------------------------
// Geometry and drawing.

// The stored offsets; the part offsets added to the start in a part score.
void CBend::GetBendOffsets (int& startH, int& startV, int& endH, int& endV) const
{
    startH = m_startHOffset;
    startV = m_startVOffset;
    endH = m_endHOffset;
    endV = m_endVOffset;
    if (InPartScore())
    {
        startH += m_childOffsets[0] + m_childOffsets[2];
        startV += m_childOffsets[1] + m_childOffsets[3];
    }
}

// See the header; a slide whose ends coincide has its midpoint at the start.
int CBend::GetShapePoints (juce::Point<int>* points, int capacity)
{
    const int n = PointCount();
    if (capacity < std::max (n + 2, 3))
        return 0;
    juce::Point<int> start, end;
    GetEndPoints (start, end);
    points[0] = start;
    if (m_type == PEDAL_OBJ && m_kind != 0)
        end.y = start.y;
    if (n == 0)
    {
        if (! IsSlide() || m_type != BEND_OBJ)
        {
            points[1] = end;
            return 2;
        }
        points[2] = end;
        const double d = std::hypot (static_cast<double> (end.x - start.x), static_cast<double> (end.y - start.y));
        if (d <= 0.0)
            points[1] = start;
        else
        {
            const double t = static_cast<double> (static_cast<int> (d) / 2) / d;
            points[1] = { start.x + static_cast<int> (t * (end.x - start.x)), start.y + static_cast<int> (t * (end.y - start.y)) };
        }
        return 3;
    }
    points[n + 1] = end;
    const CStaff* staff = gCurStaff;
    const int row = GetStartStaffBits();
    int startH = 0, startV = 0, endH = 0, endV = 0;
    GetBendOffsets (startH, startV, endH, endV);
    const int shift = staff != nullptr ? static_cast<int> (staff->Scale (static_cast<float> (startH), row) * 0.0625f) : 0;
    for (int i = 1; i <= n; ++i)
    {
        const CBendPoint& p = GetPoint (i - 1);
        const int s = m_slot + p.m_slot;
        const int bar = s >= 0 ? s / 1024 : 0;
        points[i].x = ChainBarSlotToX (bar, s - bar * 1024) + shift;
        points[i].y = start.y + (staff != nullptr ? staff->ScaleFont (p.m_vOffset, row) : 0);
    }
    if (m_type == BEND_OBJ && (m_kind == PRE_BEND || m_kind == PRE_BEND_RELEASE || m_kind == PRE_BEND_HOLD))
        points[1].x = points[0].x;
    return n + 2;
}

// Draws "-" and the table's text with its left end at the point.
void CBend::DrawAmountText (int x, int y, int amount)
{
    gArtist->TextLeft (static_cast<float> (x), static_cast<float> (y), AmountText (amount));
}

// See the header: texts in the bend font, then the kind's lines.
void CBend::DrawShape (const juce::Point<int>* points, int count)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || count < 2)
        return;
    const int row = GetStaff();
    float thickness = staff->PageToViewScaled (11, row);
    if (gRaziroFontSetActive)
        thickness *= 1.25f;
    const float arrow = static_cast<float> (static_cast<int> (staff->GetFontSize (row)));
    const bool connector = InPartScore() && ! gPrinting
        && std::any_of (std::begin (m_childOffsets), std::end (m_childOffsets), [] (std::int16_t v) { return v != 0; });
    if (connector)
        gArtist->SetColour (juce::Colour (PART_OFFSET_COLOUR));

    gArtist->PushFont();
    const int n = std::min (PointCount(), count - 2);
    const juce::Point<int> last = points[count - 1];
    bool fontSet = false;
    const auto drawText = [&] (juce::Point<int> at, int amount, int dx, int dy) {
        if (amount == 0)
            return;
        if (! fontSet)
            gArtist->SetFontInfo (BendTextFont());
        fontSet = true;
        DrawAmountText (at.x + staff->ScaleFont (dx, row), at.y + staff->ScaleFont (dy, row), amount);
    };
    drawText (last, m_amount, m_txHOffset, m_txVOffset);
    for (int i = 1; i <= n; ++i)
        drawText (points[i], GetPoint (i - 1).m_amount, GetPoint (i - 1).m_txHOffset, GetPoint (i - 1).m_txVOffset);
    gArtist->SetFontInfo (gMusicFont);

    const auto drawArrow = [&] (int from, int to, bool straight) {
        if (to >= count)
            return;
        CPoint a = BendCPoint (points[from]);
        CPoint b = BendCPoint (points[to]);
        gArtist->DrawArrow (a, b, straight, arrow, thickness);
    };
    const auto line = [&] (int from, int to, float width) {
        if (to < count)
            gArtist->DrawThickLine (static_cast<float> (points[from].x), static_cast<float> (points[from].y),
                                    static_cast<float> (points[to].x), static_cast<float> (points[to].y), width);
    };
    switch (m_kind)
    {
        case PRE_BEND: drawArrow (0, 1, true); break;
        case BEND_UP: drawArrow (0, 1, false); break;
        case PRE_BEND_RELEASE: drawArrow (0, 1, true); drawArrow (1, 2, false); break;
        case BEND_RELEASE: drawArrow (0, 1, false); drawArrow (1, 2, false); break;
        case PRE_BEND_HOLD:
        case BEND_HOLD:
            drawArrow (0, 1, m_kind == PRE_BEND_HOLD);
            if (count > 2)
                gArtist->DrawStyledLine (static_cast<float> (points[1].x), static_cast<float> (points[1].y),
                                         static_cast<float> (points[2].x), static_cast<float> (points[2].y), 1, thickness);
            drawArrow (2, 3, false);
            break;
        case TREMOLO_DIP: line (0, 1, thickness); line (1, 2, thickness); break;
        case SLIDE_KIND:
            if (count >= 3)
            {
                const float wide = staff->PageToViewScaled (16, row);
                gArtist->DrawThickLine (static_cast<float> (points[0].x), points[0].y - wide / 2.0f,
                                        static_cast<float> (points[2].x), points[2].y - wide / 2.0f, wide);
            }
            break;
        default:
            if (m_kind >= FIRST_VIBRATO && m_kind <= LAST_VIBRATO)
            {
                CPoint a = BendCPoint (points[0]);
                CPoint b = BendCPoint (points[1]);
                gArtist->DrawGlyphLine (a, b, VibratoGlyph (m_kind));
            }
            break;
    }

    if (gHitPart == WHOLE_ITEM_PART)
    {
        gTextAnchorX = points[0].x;
        gTextAnchorY = points[0].y;
    }
    else if (m_kind >= FIRST_VIBRATO && ! IsSlide() && (gHitPart == END_HANDLE || (gHitPart >= 0 && gHitPart < count)))
    {
        const juce::Point<int> p = gHitPart == END_HANDLE ? last : points[gHitPart];
        gTextAnchorX = p.x;
        gTextAnchorY = p.y;
    }
    gArtist->PopFont();
    if (connector)
        DrawPartConnector (thickness);
}

// ---------------------------------------------------------------------------
// Dispatched operations.

// The main score's bend takes the part's adjustments.
void CBend::Ops::SyncFromPart (CBend& self, const CBarItem& partItem) { self.CopyChildOffset (&static_cast<const CBend&> (partItem)); }

// Hands "Edit Playback" to the command router.
void CBend::Ops::EditAction (CBend&)
{
    if (gItemLinks.doCommand != nullptr)
        gItemLinks.doCommand (EDIT_PLAYBACK_COMMAND);
}

// 90 bytes and ten per point.
int CBend::Ops::GetSize (const CBend& self)
{
    return RECORD_LENGTH + POINT_LENGTH * std::max (0, static_cast<int> (self.m_numPoints));
}

// The kind byte.
int CBend::Ops::GetKind (const CBend& self) { return self.m_kind; }
// Stores the kind byte.
void CBend::Ops::SetKind (CBend& self, int kind) { self.m_kind = static_cast<std::uint8_t> (kind); }
// All but a slide.
bool CBend::Ops::IsMovable (const CBend& self) { return ! self.IsSlide(); }

// The segments, the amount texts' boxes and a margin.
void CBend::Ops::GetBounds (const CBend& self, juce::Rectangle<int>& bounds)
{
    auto& bend = const_cast<CBend&> (self);
    std::array<juce::Point<int>, MAX_SHAPE_POINTS> points {};
    const int count = bend.GetShapePoints (points.data(), MAX_SHAPE_POINTS);
    if (count < 2)
    {
        bounds = {};
        return;
    }
    const auto span = [] (juce::Point<int> a, juce::Point<int> b) {
        return juce::Rectangle<int>::leftTopRightBottom (std::min (a.x, b.x), std::min (a.y, b.y), std::max (a.x, b.x),
                                                         std::max (a.y, b.y));
    };
    juce::Rectangle<int> box = span (points[static_cast<std::size_t> (count - 1)], points[0]).expanded (1);
    for (int i = 1; i + 1 < count; ++i)
        box = box.getUnion (span (points[static_cast<std::size_t> (i)], points[static_cast<std::size_t> (i + 1)]));
    if (const CStaff* staff = gCurStaff)
    {
        const int row = self.GetStaff();
        const int size = static_cast<int> (staff->GetFontSize (row));
        const auto at = [&] (juce::Point<int> p, int dx, int dy) {
            return juce::Point<int> (p.x + staff->ScaleFont (dx, row), p.y + staff->ScaleFont (dy, row));
        };
        if (self.m_amount != 0)
            box = box.getUnion (AmountTextBox (at (points[static_cast<std::size_t> (count - 1)], self.m_txHOffset, self.m_txVOffset), size));
        for (int i = 1; i <= std::min (self.PointCount(), count - 2); ++i)
            if (const CBendPoint& p = self.GetPoint (i - 1); p.m_amount != 0)
                box = box.getUnion (AmountTextBox (at (points[static_cast<std::size_t> (i)], p.m_txHOffset, p.m_txVOffset), size));
    }
    box = box.expanded (2);
    bounds = box.withSize (std::max (0, box.getWidth()), std::max (0, box.getHeight()));
}

// A selected bend answers with the handle under the point; otherwise, and
// between its handles, its box hits it whole.
bool CBend::Ops::PointInside (CBend& self, juce::Point<int> point)
{
    if (self.IsSelected() && HitTestPart (self, point))
        return true;
    return CBarItem::Ops::PointInside (self, point);
}

// Start, a slide's midpoint, end, the points, then the amount texts.
bool CBend::Ops::HitTestPart (CBend& self, juce::Point<int> point)
{
    std::array<juce::Point<int>, MAX_SHAPE_POINTS> points {};
    const int count = self.GetShapePoints (points.data(), MAX_SHAPE_POINTS);
    const CStaff* staff = gCurStaff;
    if (count < 2 || staff == nullptr)
        return false;
    const int tolerance = std::min (static_cast<int> (self.ScaleLength (2.0f)), 6);
    const auto near = [&] (int i) {
        const auto p = points[static_cast<std::size_t> (i)];
        return std::abs (p.x - point.x) <= tolerance && std::abs (p.y - point.y) <= tolerance;
    };
    const auto hit = [] (int part, bool text) {
        gHitPart = part;
        gHitArea = text ? TEXT_AREA : 0;
        return true;
    };
    if (near (0))
        return hit (0, false);
    if (self.IsSlide() && count == 3 && near (1))
        return hit (WHOLE_ITEM_PART, false);
    if (near (count - 1))
        return hit (END_HANDLE, false);
    const int n = std::min (self.PointCount(), count - 2);
    for (int i = 1; i <= n; ++i)
        if (near (i))
            return hit (i, false);
    const int row = self.GetStaff();
    const int size = static_cast<int> (staff->GetFontSize (row));
    const auto textBox = [&] (juce::Point<int> p, int dx, int dy) {
        return AmountTextBox ({ p.x + staff->ScaleFont (dx, row), p.y + staff->ScaleFont (dy, row) }, size);
    };
    if (self.m_amount != 0 && textBox (points[static_cast<std::size_t> (count - 1)], self.m_txHOffset, self.m_txVOffset).contains (point))
        return hit (0, true);
    for (int i = 1; i <= n; ++i)
        if (const CBendPoint& p = self.GetPoint (i - 1);
            p.m_amount != 0 && textBox (points[static_cast<std::size_t> (i)], p.m_txHOffset, p.m_txVOffset).contains (point))
            return hit (i, true);
    return false;
}

// One drag step of the handle in gHitPart (see the header's rules).
void CBend::Ops::MoveTo (CBend& self, const TDragInfo& step)
{
    const int h = gHitPart;
    const bool text = gHitArea == TEXT_AREA;
    if (gCtrlDown || (! self.IsSlide() && h == 0 && ! text))
        gHitPart = WHOLE_ITEM_PART;
    if (gAltDown && h != WHOLE_ITEM_PART)
    {
        self.DragAmount (step.unitDelta[1]);
        return;
    }
    const int n = self.PointCount();
    if (text)
    {
        if (h == 0)
        {
            AddToBendField (self.m_txHOffset, step.unitDelta[0]);
            AddToBendField (self.m_txVOffset, step.unitDelta[1]);
        }
        else if (h >= 1 && h <= n)
        {
            AddToBendField (self.GetPoint (h - 1).m_txHOffset, step.unitDelta[0]);
            AddToBendField (self.GetPoint (h - 1).m_txVOffset, step.unitDelta[1]);
        }
        return;
    }
    if (h == WHOLE_ITEM_PART)
    {
        if (step.bHorizontal)
        {
            AddToBendField (self.m_startHOffset, step.unitDelta[0]);
            AddToBendField (self.m_endHOffset, step.unitDelta[0]);
        }
        else
        {
            AddToBendField (self.m_startVOffset, step.unitDelta[1]);
            AddToBendField (self.m_endVOffset, step.unitDelta[1]);
        }
        return;
    }
    if (h == 0)
    {
        AddToBendField (self.m_startHOffset, step.unitDelta[0]);
        AddToBendField (self.m_startVOffset, step.unitDelta[1]);
        if (self.IsSlide())
            return;
        if (n == 0)
        {
            AddToBendField (self.m_endHOffset, step.unitDelta[0]);
            AddToBendField (self.m_endVOffset, step.unitDelta[1]);
        }
        else if (n == 2)
        {
            AddToBendField (self.GetPoint (1).m_slot, -step.slotDelta);
            AddToBendField (self.GetPoint (1).m_vOffset, -step.unitDelta[1]);
        }
        return;
    }
    if (h == END_HANDLE)
    {
        // A slide's end leaves its note: the note's mark goes with it (the
        // drop marks the note the end is let go on).
        CTrkBar* own = step.pTrkBar != nullptr ? step.pTrkBar : gCurTrkBar;
        if (step.bFirstStep && self.IsSlide() && own != nullptr && own->GetItems() != nullptr)
        {
            int head = 0;
            if (CBarItem* end = CTrkBarSearch (*own).FindTiedHead (self, head, false))
                self.SetNoteLinkIn (*end, false, head);
            own->LinkChain();
        }
        // The end stands under the pointer (the measure and slot there and
        // the pointer's distance from the slot), as it follows it over
        // measures; without the pointer's measure it moves by the step.
        const int before = self.m_endBar * 1024 + self.m_endSlot;
        int slotDelta = step.slotDelta;
        int bar = 0, slot = 0, offset = 0;
        if (gItemLinks.barUnderPointer != nullptr && own != nullptr && gItemLinks.barUnderPointer (step, bar, slot, offset)
            && bar >= own->GetResolvedBarIndex())
        {
            self.m_endBar = static_cast<std::int16_t> (bar - own->GetResolvedBarIndex());
            self.m_endSlot = static_cast<std::int16_t> (slot);
            self.m_endHOffset = static_cast<std::int16_t> (std::clamp (offset, -32768, 32767));
            slotDelta = self.m_endBar * 1024 + self.m_endSlot - before;
        }
        else
            AddToBendField (self.m_endHOffset, step.unitDelta[0]);
        AddToBendField (self.m_endVOffset, step.unitDelta[1]);
        if (self.m_kind >= FIRST_VIBRATO && ! self.IsSlide() && self.m_endBar == 0 && self.m_endSlot < self.m_slot + MIN_VIBRATO_SLOTS)
            self.m_endSlot = static_cast<std::int16_t> (self.m_slot + MIN_VIBRATO_SLOTS);
        if ((self.m_kind == PRE_BEND_HOLD || self.m_kind == BEND_HOLD) && n > 0)
            AddToBendField (self.GetPoint (n - 1).m_slot, slotDelta);
        return;
    }
    if (h < 1 || h > n)
        return;
    CBendPoint& point = self.GetPoint (h - 1);
    const int length = self.m_endBar * 1024 + self.m_endSlot - self.m_slot;
    point.m_slot = static_cast<std::int16_t> (std::max (POINT_MARGIN, std::min (point.m_slot + step.slotDelta, length - POINT_MARGIN)));
    const bool level = self.m_kind == PRE_BEND_HOLD || self.m_kind == BEND_HOLD;
    if (level)
    {
        for (int i = 0; i < std::min (n, 2); ++i)
            AddToBendField (self.GetPoint (i).m_vOffset, step.unitDelta[1]);
    }
    else if (! (h == 2 && (self.m_kind == PRE_BEND || self.m_kind == PRE_BEND_RELEASE)))
        AddToBendField (point.m_vOffset, step.unitDelta[1]);
}

// A bend's dragged end is let go on a note (JoinEndToNote), never placed
// by the bend's box, which would put both its ends off their notes; the
// other drops, and the family's other kinds, are the bar item's.
void CBend::Ops::Drop (CBend& self, TDropState& drop)
{
    CTrkBar* own = gCurTrkBar;
    if (self.m_type == BEND_OBJ && gHitPart == END_HANDLE && drop.m_pending && ! InPartScore() && own != nullptr
        && own->GetItems() != nullptr)
    {
        self.JoinEndToNote (*own);
        drop.m_pItem = &self;
        return;
    }
    CBarItem::Ops::Drop (self, drop);
}

// See the header.
bool CBend::JoinEndToNote (CTrkBar& own)
{
    const int first = own.GetResolvedBarIndex();
    const int span = std::clamp (static_cast<int> (m_endBar), 0, 1);
    const int slot = m_endBar > 1 ? MAX_SLOT : m_endSlot;
    CTrkBar* reached = own.GetSibling (first + span);
    own.LinkChain();
    if (reached == nullptr || reached->GetItems() == nullptr)
        return false;
    int measure = first + span;
    CBarItem* note = CTrkBarSearch (*reached).FindPrevNote ({ GetStaff(), GetVoice() }, slot + 1, &measure);
    own.LinkChain();
    if (note == nullptr || measure < first || (measure == first && note->m_slot <= m_slot) || note->m_type != NOTE_OBJ)
        return false;
    auto& raw = static_cast<CRawNote&> (*note);
    if (raw.m_numParts <= 0)
        return false;
    int head = 0;
    for (int i = 1; i < raw.m_numParts; ++i)
        if (std::abs (raw.GetPart (i)->m_sPos - m_endSPos) < std::abs (raw.GetPart (head)->m_sPos - m_endSPos))
            head = i;
    m_endBar = static_cast<std::int16_t> (measure - first);
    m_endSlot = note->m_slot;
    m_endHOffset = END_NOTE_H_OFFSET;
    m_endSPos = raw.GetPart (head)->m_sPos;
    if (IsSlide())
    {
        raw.GetPart (head)->m_slide |= THeadPart::SLIDE_IN;
        LiftSlide (*this);
    }
    return true;
}

// See the header.
void CBend::LiftSlide (CTieType& slide)
{
    slide.m_startVOffset = 0;
    slide.m_endVOffset = 0;
    if (slide.m_startSPos > slide.m_endSPos)
        slide.m_startVOffset = SLIDE_LIFT;
    else
        slide.m_endVOffset = SLIDE_LIFT;
}

// The marks of both notes cleared, the accidentals redone, the item deleted.
void CBend::Ops::Delete (CBend& self)
{
    CTrkBar* trkBar = gCurTrkBar;
    if (trkBar != nullptr && trkBar->GetItems() != nullptr)
    {
        CTrkBarSearch search (*trkBar);
        int head = 0;
        if (CBarItem* end = search.FindTiedHead (self, head, false))
        {
            self.SetNoteLinkIn (*end, false, head);
            if (self.m_endBar != 0 && gFoundTrkBar != nullptr && gFoundTrkBar != trkBar)
            {
                CTrkBarKeys (*gFoundTrkBar).RedoAccidentals();
                trkBar->LinkChain();
            }
        }
        head = 0;
        if (CBarItem* start = search.FindTiedHead (self, head, true))
            self.SetNoteLinkOut (*start, false, head);
        CTrkBarKeys (*trkBar).RedoAccidentals();
    }
    self.m_flags |= BAR_ITEM_DELETED;
}

// The end note's mark.
bool CBend::Ops::IsNoteLinkedIn (const CBend& self, const CBarItem& note, int part) { return BendMark (self, note, part, true); }
// The start note's mark.
bool CBend::Ops::IsNoteLinkedOut (const CBend& self, const CBarItem& note, int part) { return BendMark (self, note, part, false); }
// Sets or clears the end note's mark.
void CBend::Ops::SetNoteLinkIn (CBend& self, CBarItem& note, bool linked, int part) { SetBendMark (self, note, part, true, linked); }
// Sets or clears the start note's mark.
void CBend::Ops::SetNoteLinkOut (CBend& self, CBarItem& note, bool linked, int part) { SetBendMark (self, note, part, false, linked); }

// Copies the 32-byte record out; a pedal answers 2, the others 1.
int CBend::Ops::GetPlayback (const CBend& self, TPlayback& out)
{
    out = self.m_playback;
    return self.m_type == PEDAL_OBJ ? 2 : 1;
}

// Copies 32 bytes in.
void CBend::Ops::SetPlayback (CBend& self, const TPlayback& in) { self.m_playback = in; }

// A bend plays through its record alone: where it stands and the record.
int CBend::FillPlaybackSpan (CTrkBar& trkBar, TPlaybackRequest& request) const
{
    request.bar = trkBar.GetResolvedBarIndex();
    request.startClock = m_clock + m_playback.m_offsetClock[0];
    request.startClock2 = request.startClock;
    request.slot = m_slot;
    request.voice = GetVoice();
    request.playback = m_playback;
    return 1;
}

// The span of the bend (a pedal adds its end, see CPedal).
int CBend::Ops::GetPlaybackEvent (CBend& self, CTrkBar& trkBar, TPlaybackRequest& request)
{
    return self.FillPlaybackSpan (trkBar, request);
}

// ---------------------------------------------------------------------------
// XML.

// The header, the block, the bend's attributes, "Playback" and the points.
void CBend::Ops::WriteXml (const CBend& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    if (self.m_length < RECORD_LENGTH)
        return;
    self.WriteBlockXml (element);
    CXmlAttr::SetInt (element, "type", self.m_kind);
    CXmlAttr::SetInt (element, "amount", self.m_amount);
    if (self.m_txHOffset != 0)
        CXmlAttr::SetInt (element, "txHOffset", self.m_txHOffset);
    if (self.m_txVOffset != 0)
        CXmlAttr::SetInt (element, "txVOffset", self.m_txVOffset);
    if (self.m_usesPitchBend != 0)
        CXmlAttr::SetInt (element, "usesPitchBend", 1);
    if (self.m_subType != 0)
        CXmlAttr::SetInt (element, "subType", self.m_subType);
    self.m_playback.WriteXml (*element.createNewChildElement ("Playback"));
    const int n = std::min (self.PointCount(), (self.m_length - RECORD_LENGTH) / POINT_LENGTH);
    if (n <= 0)
        return;
    CXmlAttr::SetInt (element, "numMidPoints", n);
    for (int i = 0; i < n; ++i)
    {
        const CBendPoint& p = self.GetPoint (i);
        auto* child = element.createNewChildElement ("BendPt" + juce::String (i));
        CXmlAttr::SetInt (*child, "amount", p.m_amount);
        CXmlAttr::SetInt (*child, "slot", p.m_slot);
        CXmlAttr::SetInt (*child, "vOffset", p.m_vOffset);
        if (p.m_txHOffset != 0)
            CXmlAttr::SetInt (*child, "txHOffset", p.m_txHOffset);
        if (p.m_txVOffset != 0)
            CXmlAttr::SetInt (*child, "txVOffset", p.m_txVOffset);
    }
}

// See the header: the points counted by "numMidPoints", held to the room
// the record has and to the "BendPt" children present; amounts held to
// -12 ... 12; the old files' point bars folded into their slots.
void CBend::Ops::ReadXml (CBend& self, const juce::XmlElement& element)
{
    const int capacity = self.m_length;
    if (! self.BeginReadXml (element, RECORD_LENGTH))
        return;
    self.m_kind = static_cast<std::uint8_t> (CXmlAttr::GetInt (element, "type", self.m_kind));
    self.m_amount = static_cast<std::int8_t> (ClampBendAmount (CXmlAttr::GetInt (element, "amount", self.m_amount)));
    self.m_txHOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "txHOffset", 0));
    self.m_txVOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "txVOffset", 0));
    self.m_usesPitchBend = CXmlAttr::GetInt (element, "usesPitchBend", 0) != 0 ? 1 : 0;
    self.m_subType = static_cast<std::uint8_t> (CXmlAttr::GetInt (element, "subType", 0));
    int present = 0;
    for (const auto* child : element.getChildIterator())
    {
        if (AsciiCase::Equal (child->getTagName(), "Playback"))
        {
            TPlayback record = self.m_playback;
            record.ReadXml (*child);
            self.m_playback = record;
        }
        else if (AsciiCase::StartsWith (child->getTagName(), "BendPt"))
            ++present;
    }
    int n = std::max (0, CXmlAttr::GetInt (element, "numMidPoints", 0));
    n = std::min ({ n, present, std::max (0, (capacity - RECORD_LENGTH) / POINT_LENGTH) });
    const bool foldBars = gFileVersion >= FIRST_BAR_POINT_VERSION && gFileVersion <= LAST_BAR_POINT_VERSION;
    for (int i = 0; i < n; ++i)
    {
        CBendPoint point {};
        const juce::String name = "BendPt" + juce::String (i);
        const juce::XmlElement* child = nullptr;
        for (const auto* c : element.getChildIterator())
            if (AsciiCase::Equal (c->getTagName(), name))
            {
                child = c;
                break;
            }
        if (child != nullptr)
        {
            const int bar = CXmlAttr::GetInt (*child, "bar", 0);
            point.m_amount = static_cast<std::int8_t> (ClampBendAmount (CXmlAttr::GetInt (*child, "amount", 0)));
            point.m_slot = static_cast<std::int16_t> (CXmlAttr::GetInt (*child, "slot", 0) + (foldBars ? bar * 1024 : 0));
            point.m_bar = static_cast<std::uint8_t> (foldBars ? 0 : bar);
            point.m_vOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (*child, "vOffset", 0));
            point.m_txHOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (*child, "txHOffset", 0));
            point.m_txVOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (*child, "txVOffset", 0));
        }
        std::memcpy (self.GetBytes() + RECORD_LENGTH + i * POINT_LENGTH, &point, sizeof (point));
    }
    self.m_numPoints = static_cast<std::int16_t> (n);
    self.SetLength (GetSize (self));
}

// ---------------------------------------------------------------------------
// Records of the older binary files.

// After the line part: the point count and playback values big-endian, the
// text offsets and the points' offsets in the old unit; records before
// version 4.0 had no playback record, none had the part offsets. A count
// the record cannot hold is cut to what it holds.
void CBend::Ops::SwapMacFields (CBend& self, int fileVersion, int capacity)
{
    CTieType::Ops::SwapMacFields (self, fileVersion, capacity);
    if (capacity < RECORD_LENGTH)
        return;
    SwapRecordShorts (self, OLD_COUNT_AT, 1, capacity);
    RescaleRecordShorts (self, OLD_TEXT_OFFSETS_AT, 2, capacity);
    if (fileVersion >= FILE_VERSION_4_0)
        SwapRecordShorts (self, OLD_PLAYBACK_VALUES_AT, 4, capacity);
    else if (! self.InsertBytes (OLD_PLAYBACK_AT, static_cast<int> (sizeof (TPlayback)), capacity))
    {
        MarkRecordUnreadable (self);
        return;
    }
    if (! self.InsertBytes (OLD_CHILD_OFFSETS_AT, NUM_CHILD_OFFSETS * 2, capacity))
    {
        MarkRecordUnreadable (self);
        return;
    }
    const int room = (std::min (static_cast<int> (self.m_length), capacity) - RECORD_LENGTH) / POINT_LENGTH;
    const int n = std::clamp (static_cast<int> (self.m_numPoints), 0, std::max (0, room));
    self.m_numPoints = static_cast<std::int16_t> (n);
    for (int i = 0; i < n; ++i)
    {
        const int at = RECORD_LENGTH + i * POINT_LENGTH;
        SwapRecordShorts (self, at + 2, 1, capacity);
        RescaleRecordShorts (self, at + 4, 3, capacity);
    }
    AddToBendField (self.m_txVOffset, -32);
    self.m_subType = 0;
    self.SetLength (RECORD_LENGTH + POINT_LENGTH * n);
}

// The common widening; records of files before release 2 of version 4.0
// play both offset clocks 10 early. The length follows the points.
void CBend::Ops::UpgradeMacRecord (CBend& self, int fileVersion, int capacity)
{
    CTieType::Ops::UpgradeMacRecord (self, fileVersion, capacity);
    if (capacity < RECORD_LENGTH || self.m_length < RECORD_LENGTH)
        return;
    if (fileVersion < FILE_VERSION_4_0 || (fileVersion == FILE_VERSION_4_0 && gBinaryRelease < FIRST_TIMED_RELEASE))
    {
        self.GetBytes()[OLD_OFFSET_CLOCKS_AT] = 0xF6;
        self.GetBytes()[OLD_OFFSET_CLOCKS_AT + 1] = 0xF6;
    }
    self.SetLength (GetSize (self));
}
