#include "items/CBarre.h"

#include "items/ItemLinks.h"
#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "music/FlagBits.h"
#include "model/items/HitState.h"
#include "model/items/OldRecordReading.h"
#include "model/items/TDragInfo.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "model/score/TFontSet.h"
#include "notation/DragState.h"
#include "render/CArtist.h"
#include "render/FontTable.h"

#include <algorithm>
#include <cstring>

namespace
{
    // Adds to an int16 field of a barre.
    void AddToBarreField (std::int16_t& field, int delta)
    {
        field = static_cast<std::int16_t> (field + delta);
    }

    // Where the old records kept the fret and flag bytes once the part
    // offsets are in place.
    constexpr int BARRE_OLD_FRET_AT = 90;
    // The old point count, cleared so that the bend's conversion finds none.
    constexpr int BARRE_OLD_COUNT_AT = 42;

    // One number of the fraction: a digit, or the number's text past 9.
    void DrawBarreNumber (float x, float y, int n)
    {
        if (n >= 0 && n <= 9)
            gArtist->DrawCharAt (x, y, static_cast<std::uint16_t> ('0' + n));
        else
            gArtist->TextLeft (x, y, juce::String (n));
    }

    // The width of that number.
    float BarreNumberWidth (int n)
    {
        if (n >= 0 && n <= 9)
            return gArtist->GetCharWidthF (static_cast<std::uint16_t> ('0' + n));
        return static_cast<float> (gArtist->GetStringWidth (juce::String (n)));
    }

    // The text font: the active set's guitar font, or the fallback font.
    TFontInfo BarreFont()
    {
        if (gChainScore != nullptr)
            if (TFontInfo font = gChainScore->GetActiveFont (TFontSet::GUITAR); font.m_size > 0)
                return font;
        TFontInfo font = gFallbackFont;
        font.m_size = 10;
        return font;
    }
}

// ---------------------------------------------------------------------------
// Fields.

// Bits 3-7 of the fret byte; bits 0-2 are kept.
void CBarre::SetFret (int fret)
{
    m_fretByte = static_cast<std::uint8_t> ((m_fretByte & 7) | ((fret & 31) << FRET_SHIFT));
}

// Bits 2-4 of the flag byte.
void CBarre::SetLineType (int type)
{
    m_barreFlags = static_cast<std::uint8_t> ((m_barreFlags & ~(7 << LINE_TYPE_SHIFT)) | ((type & 7) << LINE_TYPE_SHIFT));
}

// Bits 5-7 of the flag byte.
void CBarre::SetLetterStyle (int style)
{
    m_barreFlags = static_cast<std::uint8_t> ((m_barreFlags & ~(7 << LETTER_STYLE_SHIFT)) | ((style & 7) << LETTER_STYLE_SHIFT));
}

// One bit of the flag byte.
void CBarre::SetFlag (std::uint8_t flag, bool on)
{
    m_barreFlags = static_cast<std::uint8_t> (on ? (m_barreFlags | flag) : (m_barreFlags & ~flag));
}

// See the header.
juce::String CBarre::RomanFret (int fret)
{
    juce::String text;
    for (int tens = fret / 10; tens > 0; --tens)
        text << "X";
    const int units = fret % 10;
    if (units == 9)
        text << "IX";
    else if (units >= 5)
        text << "V" << juce::String::repeatedString ("I", units - 5);
    else if (units == 4)
        text << "IV";
    else
        text << juce::String::repeatedString ("I", std::max (0, units));
    return text;
}

// See the header.
void CBarre::Fraction (int amount, int& numerator, int& denominator)
{
    numerator = denominator = 0;
    switch (amount)
    {
        case 0: return;
        case 2: numerator = 1; denominator = 3; return;
        case 3: numerator = 1; denominator = 2; return;
        case 4: numerator = 2; denominator = 3; return;
        default: numerator = amount; denominator = 6; return;
    }
}

// The letter (none for style 0) and the fret numeral.
juce::String CBarre::GetText() const
{
    juce::String text;
    if (const int style = GetLetterStyle(); style != 0)
        text << juce::String::charToString (static_cast<juce::juce_wchar> ('A' + style));
    return text + RomanFret (GetFret());
}

// ---------------------------------------------------------------------------
// Making, geometry and drawing.

// See the header: fret 1, the bracket on, line style 1, letter style 1,
// the text 37 up, the half barre; the text shown for the ordinary kind.
void CBarre::InitFromPlacement (int voice, int clock, int slot, int staff, int staffPos, int kind)
{
    std::memset (GetBytes() + BAR_ITEM_HEADER_SIZE, 0, BARRE_LENGTH - BAR_ITEM_HEADER_SIZE);
    IBarItem (voice, clock, slot);
    SetStaff (staff);
    SetType (BARRE_OBJ);
    SetLength (BARRE_LENGTH);
    m_kind = static_cast<std::uint8_t> (kind);
    SetAbove (true);
    m_startSPos = static_cast<std::int16_t> (staffPos);
    m_endSPos = m_startSPos;
    SetEndStaffBits (staff);
    m_endSlot = static_cast<std::int16_t> (slot + 256);
    SetFret (1);
    SetFlag (SHOW_BRACKETS, true);
    SetLineType (1);
    SetLetterStyle (1);
    m_txVOffset = -37;
    m_amount = 3;
    SetFlag (SHOW_TEXT, kind == ORDINARY);
}

// The spanner's ends and the point halfway at the end's height.
int CBarre::GetBarrePoints (juce::Point<int>* points, int capacity)
{
    if (capacity < 3)
        return 0;
    GetEndPoints (points[0], points[2]);
    points[1] = { points[0].x + (points[2].x - points[0].x) / 2, points[2].y };
    return 3;
}

// See the header.
void CBarre::DrawShape (const juce::Point<int>* points, int count)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || count < 3)
        return;
    if (m_endBar == 0 && m_endSlot < m_slot + MIN_SLOTS)
        m_endSlot = static_cast<std::int16_t> (m_slot + MIN_SLOTS);
    const int row = GetStaff();
    const juce::Point<int> p0 = points[0];
    const juce::Point<int> p1 = points[1];
    const juce::Point<int> p2 = points[2];
    const int h = static_cast<int> (0.5f * staff->GetFontSize (row));
    float thickness = staff->PageToViewScaled (11, row);
    if (gRaziroFontSetActive)
        thickness *= 1.25f;
    auto x = static_cast<float> (p0.x);
    const auto y0 = static_cast<float> (p0.y);
    if (HasFlag (SHOW_TEXT))
    {
        gArtist->PushFont();
        const TFontInfo font = BarreFont();
        const auto size = static_cast<float> (static_cast<int> (staff->Scale (static_cast<float> (font.m_size), row)));
        gArtist->SetFont (font.m_id, size, font.m_style, 0);
        int numerator = 0, denominator = 0;
        Fraction (m_amount, numerator, denominator);
        if (denominator != 0)
        {
            TFontMetrics full;
            gArtist->GetFontMetrics (full);
            const auto y = static_cast<float> (static_cast<int> (y0 - (full.m_ascent + 1.0f) * 0.5f));
            gArtist->SetFontHeight (0.75f * size);
            TFontMetrics small;
            gArtist->GetFontMetrics (small);
            DrawBarreNumber (x, y, numerator);
            const float bar = gRaziroFontSetActive ? x - 0.5f * staff->Scale (1.0f, row) : x;
            gArtist->DrawCharAt (bar, y, static_cast<std::uint16_t> ('_'));
            DrawBarreNumber (x, y + small.m_ascent + small.m_descent, denominator);
            x = static_cast<float> (static_cast<int> (x + staff->Scale (1.0f, row) + BarreNumberWidth (denominator)));
            gArtist->SetFont (font.m_id, size, font.m_style, 0);
        }
        const juce::String text = GetText();
        gArtist->TextLeft (x, y0, text);
        x += static_cast<float> (gArtist->GetStringWidth (text) + h);
        gArtist->PopFont();
    }
    const auto lineY = static_cast<float> (m_kind == ORDINARY ? p1.y : p0.y);
    const auto ex = static_cast<float> (p2.x);
    const auto ey = static_cast<float> (p2.y);
    if (ex > x && (m_endBar > 0 || m_endSlot > m_slot + MIN_SLOTS))
        gArtist->DrawStyledLine (x, lineY, ex, ey, GetLineType(), thickness);
    if (HasFlag (SHOW_BRACKETS))
        gArtist->DrawThickLine (ex, m_kind == ORDINARY ? ey : ey - static_cast<float> (h), ex, ey + static_cast<float> (h), thickness);
    if (! gDragging)
        return;
    if (! gAnchorIsStart)
        gTextAnchorX = p2.x;
    else if (gAltDown && gHitPart != WHOLE_ITEM_PART)
        gTextAnchorX = p0.x;
}

// ---------------------------------------------------------------------------
// Dispatched operations.

// The ordinary barre opens the barre editor ("Edit Barre"); other kinds
// nothing.
void CBarre::Ops::EditAction (CBarre& self)
{
    if (self.m_kind == ORDINARY && gItemLinks.doCommand != nullptr)
        gItemLinks.doCommand (EDIT_BARRE_COMMAND);
}

// 92 bytes and ten per point (a barre keeps none).
int CBarre::Ops::GetSize (const CBarre& self)
{
    return BARRE_LENGTH + POINT_LENGTH * std::max (0, static_cast<int> (self.m_numPoints));
}

// The text at the start is handle 0, the line's middle the whole barre, its
// end handle 100; nothing left of the start.
bool CBarre::Ops::HitTestPart (CBarre& self, juce::Point<int> point)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return false;
    juce::Point<int> start, end;
    self.GetEndPoints (start, end);
    const int s = static_cast<int> (staff->GetFontSize (self.GetStaff()));
    const int tol = std::min (static_cast<int> (CScoreItem::ScaleForView (2.0f, gChainView.zoom, gPrinting)), 6);
    const auto near = [&] (int x, int y) { return std::abs (point.x - x) <= tol && std::abs (point.y - y) <= tol; };
    const auto hit = [] (int part) {
        gHitPart = part;
        return true;
    };
    if (point.x < start.x)
        return false;
    if (point.x <= start.x + s && point.y >= start.y - s && point.y <= start.y)
        return hit (0);
    if (near (start.x + (end.x - start.x) / 2, start.y))
        return hit (WHOLE_ITEM_PART);
    if (near (end.x, end.y))
        return hit (END_HANDLE);
    return false;
}

// Ctrl takes the whole barre; the text moves the start sideways, the end
// handle the end; the whole barre moves both ends both ways.
void CBarre::Ops::MoveTo (CBarre& self, const TDragInfo& step)
{
    if (gCtrlDown)
        gHitPart = WHOLE_ITEM_PART;
    const int h = gHitPart;
    if (h == 0)
        AddToBarreField (self.m_startHOffset, step.unitDelta[0]);
    else if (h == WHOLE_ITEM_PART)
    {
        AddToBarreField (self.m_startHOffset, step.unitDelta[0]);
        AddToBarreField (self.m_endHOffset, step.unitDelta[0]);
        AddToBarreField (self.m_startVOffset, step.unitDelta[1]);
        AddToBarreField (self.m_endVOffset, step.unitDelta[1]);
    }
    else if (h == END_HANDLE)
        AddToBarreField (self.m_endHOffset, step.unitDelta[0]);
    gAnchorIsStart = h == 0 || h == WHOLE_ITEM_PART;
}

// The bend's element, then the barre's own attributes ("style" the letter
// style: a barre's spanner line style stays 0 and is not written).
void CBarre::Ops::WriteXml (const CBarre& self, juce::XmlElement& element)
{
    CBend::Ops::WriteXml (self, element);
    if (self.m_length < BARRE_LENGTH)
        return;
    CXmlAttr::SetInt (element, "style", self.GetLetterStyle());
    CXmlAttr::SetFlagIfOn (element, "showBrackets", self.HasFlag (SHOW_BRACKETS));
    CXmlAttr::SetFlagIfOn (element, "showText", self.HasFlag (SHOW_TEXT));
    CXmlAttr::SetInt (element, "lineType", self.GetLineType());
    CXmlAttr::SetInt (element, "fret", self.GetFret());
}

// The bend's element without points: a count in the file would place
// points over the fret and flag bytes, so the barre keeps those bytes and
// reads no points. Missing attributes keep their values.
void CBarre::Ops::ReadXml (CBarre& self, const juce::XmlElement& element)
{
    const int capacity = self.m_length;
    if (capacity < BARRE_LENGTH)
    {
        CBend::Ops::ReadXml (self, element);
        return;
    }
    const std::uint8_t fretByte = self.m_fretByte;
    const std::uint8_t flags = self.m_barreFlags;
    const std::uint8_t lineStyle = self.m_style;
    // The bend's reader is given no room for points, so it writes none
    // beyond the bend's own bytes.
    self.m_length = static_cast<std::int16_t> (CBend::RECORD_LENGTH);
    CBend::Ops::ReadXml (self, element);
    // "style" is the barre's letter style; the spanner block's line style of
    // the same name stays unused by a barre (its line has "lineType").
    self.m_style = lineStyle;
    self.m_numPoints = 0;
    self.m_fretByte = fretByte;
    self.m_barreFlags = flags;
    self.SetLength (BARRE_LENGTH);
    self.SetLetterStyle (CXmlAttr::GetInt (element, "style", self.GetLetterStyle()));
    self.SetFlag (SHOW_BRACKETS, CXmlAttr::GetBool (element, "showBrackets", self.HasFlag (SHOW_BRACKETS)));
    self.SetFlag (SHOW_TEXT, CXmlAttr::GetBool (element, "showText", self.HasFlag (SHOW_TEXT)));
    self.SetLineType (CXmlAttr::GetInt (element, "lineType", self.GetLineType()));
    self.SetFret (CXmlAttr::GetInt (element, "fret", self.GetFret()));
}

// The bend's conversion without points (a barre keeps none); its old fret
// byte, moved behind the part offsets, turns three bits left, and its flag
// byte is rebuilt from the old bit order.
void CBarre::Ops::SwapMacFields (CBarre& self, int fileVersion, int capacity)
{
    if (capacity < BARRE_LENGTH)
    {
        CBend::Ops::SwapMacFields (self, fileVersion, capacity);
        return;
    }
    self.GetBytes()[BARRE_OLD_COUNT_AT] = 0;
    self.GetBytes()[BARRE_OLD_COUNT_AT + 1] = 0;
    CBend::Ops::SwapMacFields (self, fileVersion, capacity);
    if (self.IsMarkedDeleted())
        return;
    const std::uint8_t oldFret = self.GetBytes()[BARRE_OLD_FRET_AT];
    const std::uint8_t old = self.GetBytes()[BARRE_OLD_FRET_AT + 1];
    self.m_fretByte = static_cast<std::uint8_t> ((oldFret << 3) | (oldFret >> 5));
    self.m_barreFlags = static_cast<std::uint8_t> (((old >> 7) & 1) | (((old >> 6) & 1) << 1) | (((old >> 3) & 7) << 2)
                                                   | ((old & 7) << 5));
    self.m_numPoints = 0;
    self.SetLength (BARRE_LENGTH);
}

// The bend's widening; the length stays the barre's.
void CBarre::Ops::UpgradeMacRecord (CBarre& self, int fileVersion, int capacity)
{
    CBend::Ops::UpgradeMacRecord (self, fileVersion, capacity);
    if (capacity >= BARRE_LENGTH && self.m_length >= CBend::RECORD_LENGTH)
        self.SetLength (BARRE_LENGTH);
}
