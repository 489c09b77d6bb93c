#include "items/CGlissando.h"

#include "items/ItemLinks.h"
#include "items/ItemXmlReading.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CItemArray.h"
#include "model/items/CXmlAttr.h"
#include "model/items/FileVersion.h"
#include "model/items/OldRecordReading.h"
#include "model/items/CurrentChain.h"
#include "model/items/TDragInfo.h"
#include "model/items/Utf8Field.h"
#include "model/items/XmlListAttributes.h"
#include "model/score/CScore.h"
#include "model/score/CScoreFonts.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "render/CArtist.h"
#include "render/FontTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace
{
    // Adds to an int16 field.
    void AddToGlissField (std::int16_t& field, int delta)
    {
        field = static_cast<std::int16_t> (field + delta);
    }

    // The length of the line between two points.
    double GlissLength (juce::Point<int> a, juce::Point<int> b)
    {
        return std::hypot (static_cast<double> (b.x - a.x), static_cast<double> (b.y - a.y));
    }

    // Clears a note head part's glissando bit and unmutes the note.
    void ClearGlissMark (CBarItem& note, int part, std::uint8_t bit)
    {
        if (note.m_type != NOTE_OBJ)
            return;
        if (THeadPart* head = static_cast<CRawNote&> (note).GetPart (part))
            head->SetLinkBits (bit, false);
        note.SetMute (false);
    }
}

// ---------------------------------------------------------------------------
// Fields.

// The field up to its terminator.
juce::String CGlissando::GetText() const
{
    return ReadUtf8Field (m_text, TEXT_BYTES);
}

// Whole characters that fit before the terminator.
void CGlissando::SetText (const juce::String& text)
{
    StoreUtf8Field (m_text, TEXT_BYTES, text);
}

// 0 straight, 1 wavy.
void CGlissando::SetWavy (int style)
{
    if (style == STRAIGHT || style == WAVY)
        m_style = static_cast<std::uint8_t> (style);
}

// "gliss." and the default text font at 9.
void CGlissando::FillDefaults()
{
    if (m_font.m_size == 0)
    {
        m_font = gTextFont;
        m_font.m_size = DEFAULT_FONT_SIZE;
    }
    if (m_text[0] == 0)
        SetText (DEFAULT_TEXT);
}

// ---------------------------------------------------------------------------
// Geometry and drawing.

// The stored offsets, the first four child offsets added in a part score.
void CGlissando::GetGlissandoOffsets (int& startH, int& startV, int& endH, int& endV) const
{
    startH = m_startHOffset;
    startV = m_startVOffset;
    endH = m_endHOffset;
    endV = m_endVOffset;
    if (InPartScore())
    {
        startH += m_childOffsets[CHILD_START_H];
        startV += m_childOffsets[CHILD_START_V];
        endH += m_childOffsets[CHILD_END_H];
        endV += m_childOffsets[CHILD_END_V];
    }
}

// See the header; ends that coincide put the middle and the text anchor on
// the start.
int CGlissando::GetShapePoints (juce::Point<int>* points, int capacity)
{
    if (capacity < 4)
        return 0;
    juce::Point<int> start, end;
    GetEndPoints (start, end);
    points[0] = start;
    points[2] = end;
    const double d = GlissLength (start, end);
    const int h = static_cast<int> (d) / 2;
    if (d <= 0.0)
        points[1] = start;
    else
        points[1] = { start.x + static_cast<int> (h / d * (end.x - start.x)), start.y + static_cast<int> (h / d * (end.y - start.y)) };
    if (m_hasText == 0)
        return 3;
    const CStaff* staff = gCurStaff;
    const int row = GetStaff();
    const double r = staff != nullptr ? -1.1 * staff->GetFontSize (row) : 0.0;
    const int dx = end.x - start.x;
    const int dy = end.y - start.y;
    points[3] = start;
    if (d > 0.0)
        points[3] = { start.x + static_cast<int> ((h * dx - r * dy) / d), start.y + static_cast<int> ((r * dx + h * dy) / d) };
    if (staff != nullptr)
    {
        points[3].x += staff->ScaleFont (m_txHOffset, row);
        points[3].y -= staff->ScaleFont (m_txVOffset, row);
    }
    return 4;
}

// See the header: the glyph line or a stroke, then the rotated text with
// the defaults filled in.
void CGlissando::DrawShape (const juce::Point<int>* points, int count)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || count < 3)
        return;
    const bool connector = InPartScore() && ! gPrinting
        && std::any_of (m_childOffsets, m_childOffsets + 4, [] (std::int16_t v) { return v != 0; });
    if (connector)
        gArtist->SetColour (juce::Colour (PART_OFFSET_COLOUR));
    const int row = GetStaff();
    const juce::Point<int> p0 = points[0];
    const juce::Point<int> p2 = points[2];
    const float t = staff->PageToViewScaled (m_lineThickness, row);
    if (m_style == WAVY)
    {
        CPoint a { p0.x, p0.y };
        CPoint b { p2.x, p2.y };
        gArtist->DrawGlyphLine (a, b, WAVY_GLYPH);
    }
    else if (t > 0.0f)
        gArtist->DrawThickLine (static_cast<float> (p0.x), static_cast<float> (p0.y) - t, static_cast<float> (p2.x),
                                static_cast<float> (p2.y) - t, t);
    gTextAnchorX = p0.x;
    gTextAnchorY = p0.y;
    if (m_hasText != 0)
        DrawText (p0, p2);
    if (connector)
        DrawPartConnector (std::max (1.0f, static_cast<float> (static_cast<int> (staff->Scale (16.0f, 0) / 16.0f))));
}

// The text along the line from p0 to p2, rotated by its angle, standing
// halfway along it above the line.
void CGlissando::DrawText (juce::Point<int> p0, juce::Point<int> p2)
{
    const CStaff* staff = gCurStaff;
    const int row = GetStaff();

    const double angle = std::atan2 (p2.y - p0.y, p2.x - p0.x) * 180.0 / 3.14159;
    const double d = GlissLength (p0, p2);
    const int length = static_cast<int> (d);
    FillDefaults();
    gArtist->PushFont();
    TFontInfo font = m_font;
    if (gRaziroFontSetActive && gScoreFontLinks.raziroTextFont != nullptr)
    {
        // The groove set writes its texts in its own text face, a point larger.
        font.m_id = gScoreFontLinks.raziroTextFont->m_id;
        font.m_size = static_cast<std::int16_t> (font.m_size + 1);
    }
    gArtist->SetFontInfo (font);
    const juce::String text = GetText();
    const int w = gArtist->GetStringWidth (text);
    const int size = static_cast<int> (staff->GetFontSize (row));
    const int k = -static_cast<int> (size * 1.1);
    const int s = std::max ((length - w + 1) / 2, 1) + size / 6;
    const int dx = p2.x - p0.x;
    const int dy = p2.y - p0.y;
    int x = p0.x;
    int y = p0.y;
    if (d > 0.0)
    {
        x += static_cast<int> ((dx * s - dy * k) / d);
        y += static_cast<int> ((dy * s + dx * k) / d);
    }
    x += staff->ScaleFont (m_txHOffset, row);
    y -= staff->ScaleFont (m_txVOffset, row);
    gArtist->DrawRotatedText (text, static_cast<float> (x), static_cast<float> (y), static_cast<int> (angle));
    gArtist->PopFont();
}

// The linked glissando's child offsets, or none.
void CGlissando::CopyChildOffset (const CGlissando* other)
{
    for (int i = 0; i < NUM_CHILD_OFFSETS; ++i)
        m_childOffsets[i] = other != nullptr ? other->m_childOffsets[i] : static_cast<std::int16_t> (0);
}

// ---------------------------------------------------------------------------
// Dispatched operations.

// The main score's glissando takes the part's adjustments.
void CGlissando::Ops::SyncFromPart (CGlissando& self, const CBarItem& partItem)
{
    self.CopyChildOffset (&static_cast<const CGlissando&> (partItem));
}

// Hands "Edit Glissando" to the command router.
void CGlissando::Ops::EditAction (CGlissando&)
{
    if (gItemLinks.doCommand != nullptr)
        gItemLinks.doCommand (EDIT_GLISSANDO_COMMAND);
}

// Start, middle, end, then the text's square.
bool CGlissando::Ops::HitTestPart (CGlissando& self, juce::Point<int> point)
{
    std::array<juce::Point<int>, 4> points {};
    const int count = self.GetShapePoints (points.data(), 4);
    if (count < 3)
        return false;
    const int tolerance = std::min (static_cast<int> (self.ScaleLength (2.0f)), 6);
    const std::pair<int, int> handles[] = { { 0, 0 }, { 1, MIDDLE_HANDLE }, { 2, END_HANDLE } };
    for (const auto& [index, handle] : handles)
        if (std::abs (points[static_cast<std::size_t> (index)].x - point.x) <= tolerance
            && std::abs (points[static_cast<std::size_t> (index)].y - point.y) <= tolerance)
        {
            gHitPart = handle;
            return true;
        }
    if (count < 4)
        return false;
    const int c = static_cast<int> (self.ScaleLength (4.0f));
    if (juce::Rectangle<int> (points[3].x - c, points[3].y - c, 2 * c, 2 * c).contains (point))
    {
        gHitPart = TEXT_HANDLE;
        return true;
    }
    return false;
}

// The start (handles 0 and 1), the end (1 and 100) or the text (3); in a
// part score the child offsets, and the text stays.
void CGlissando::Ops::MoveTo (CGlissando& self, const TDragInfo& step)
{
    const int h = gHitPart;
    const bool part = InPartScore();
    TOffsetFields fields = self.OffsetFields (part ? self.m_childOffsets : nullptr);
    if (h == 0 || h == MIDDLE_HANDLE)
    {
        AddToGlissField (fields.startH, step.unitDelta[0]);
        AddToGlissField (fields.startV, step.unitDelta[1]);
    }
    if (h == MIDDLE_HANDLE || h == END_HANDLE)
    {
        AddToGlissField (fields.endH, step.unitDelta[0]);
        AddToGlissField (fields.endV, step.unitDelta[1]);
    }
    if (h == TEXT_HANDLE && ! part)
    {
        AddToGlissField (self.m_txHOffset, step.unitDelta[0]);
        AddToGlissField (self.m_txVOffset, -step.unitDelta[1]);
    }
}

// Both notes' marks cleared; everything from the earlier note up to the
// later one unmuted, whichever comes first.
void CGlissando::Ops::Delete (CGlissando& self)
{
    CTrkBar* trkBar = gCurTrkBar;
    if (trkBar != nullptr && trkBar->GetItems() != nullptr)
    {
        CTrkBarSearch search (*trkBar);
        int head = 0;
        long long startAt = -1;
        long long endAt = -1;
        CTrkBar* startBar = nullptr;
        CTrkBar* endBar = nullptr;
        if (CBarItem* start = search.FindTiedHead (self, head, true))
        {
            startBar = gFoundTrkBar != nullptr ? gFoundTrkBar : trkBar;
            startAt = start->m_slot + 65536LL * startBar->GetResolvedBarIndex();
            ClearGlissMark (*start, head, THeadPart::GLISS_OUT);
        }
        head = 0;
        if (CBarItem* end = search.FindTiedHead (self, head, false))
        {
            endBar = gFoundTrkBar != nullptr ? gFoundTrkBar : trkBar;
            endAt = end->m_slot + 65536LL * endBar->GetResolvedBarIndex();
            ClearGlissMark (*end, head, THeadPart::GLISS_IN);
        }
        if (startBar != nullptr && endBar != nullptr)
        {
            const long long from = std::min (startAt, endAt);
            const long long to = std::max (startAt, endAt);
            CTrkBar* bar = startAt <= endAt ? startBar : endBar;
            for (int b = bar->GetResolvedBarIndex(); bar != nullptr && 65536LL * b <= to; bar = bar->GetSibling (++b))
                if (bar->GetItems() != nullptr)
                    for (CBarItem* item : bar->GetItems()->GetLiveRecords())
                        if (const long long at = item->m_slot + 65536LL * b; at >= from && at < to && item != &self)
                            item->SetMute (false);
            trkBar->LinkChain();
        }
    }
    self.m_flags |= BAR_ITEM_DELETED;
}

// The block, then the glissando's attributes.
void CGlissando::Ops::WriteXml (const CGlissando& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    if (self.m_length < RECORD_LENGTH)
        return;
    self.WriteBlockXml (element);
    if (self.m_style == WAVY)
        CXmlAttr::SetInt (element, "wavy", 1);
    if (self.m_hasText != 0)
        CXmlAttr::SetInt (element, "hasText", 1);
    CXmlAttr::SetInt (element, "scaleType", self.m_scaleType);
    CXmlAttr::SetInt (element, "lineThickness", self.m_lineThickness);
    if (self.m_txHOffset != 0)
        CXmlAttr::SetInt (element, "txHOffset", self.m_txHOffset);
    if (self.m_txVOffset != 0)
        CXmlAttr::SetInt (element, "txVOffset", self.m_txVOffset);
    SetFontAttribute (element, "font", self.m_font);
    element.setAttribute ("text", self.GetText());
    SetShortListAttribute (element, "childOffsets", self.m_childOffsets, NUM_CHILD_OFFSETS);
}

// Missing numbers read 0, a missing text keeps the record's; the text
// keeps at most 31 bytes of whole characters.
void CGlissando::Ops::ReadXml (CGlissando& self, const juce::XmlElement& element)
{
    if (! self.BeginReadXml (element, RECORD_LENGTH))
        return;
    if (CXmlAttr::GetInt (element, "wavy", 0) != 0)
        self.m_style = WAVY;
    self.m_hasText = CXmlAttr::GetInt (element, "hasText", 0) != 0 ? 1 : 0;
    self.m_scaleType = static_cast<std::uint8_t> (CXmlAttr::GetInt (element, "scaleType", 0));
    self.m_lineThickness = static_cast<std::uint8_t> (CXmlAttr::GetInt (element, "lineThickness", 0));
    self.m_txHOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "txHOffset", 0));
    self.m_txVOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "txVOffset", 0));
    TFontInfo font = self.m_font;
    GetFontAttribute (element, "font", font);
    self.m_font = font;
    if (element.hasAttribute ("text"))
        self.SetText (element.getStringAttribute ("text"));
    ReadShortListInto (element, "childOffsets", self.m_childOffsets, NUM_CHILD_OFFSETS);
}

// ---------------------------------------------------------------------------
// Records of the older binary files.

// After the line part: from version 4.0 on the text offsets (old unit) and
// the font's id and size big-endian; the thickness was kept in quarters,
// any style but 0 was wavy, and "has text" stood in the rhythmic bit.
void CGlissando::Ops::SwapMacFields (CGlissando& self, int fileVersion, int capacity)
{
    CTieType::Ops::SwapMacFields (self, fileVersion, capacity);
    if (capacity < RECORD_LENGTH)
        return;
    if (fileVersion >= FILE_VERSION_4_0)
    {
        RescaleRecordShorts (self, RecordPosition (self, &self.m_txHOffset), 2, capacity);
        SwapRecordShorts (self, RecordPosition (self, &self.m_font), 2, capacity);
    }
    self.m_lineThickness = static_cast<std::uint8_t> (self.m_lineThickness * 4);
    if (self.m_style != STRAIGHT)
        self.m_style = WAVY;
    self.m_hasText = static_cast<std::uint8_t> (self.m_pitchByte & RHYTHMIC);
    self.SetLength (RECORD_LENGTH);
}

// Records before version 4.0 ended with the line part: what a glissando
// adds starts empty, then takes the old program's look (a straight line of
// thickness 16, "gliss." in the text font at 9).
void CGlissando::Ops::UpgradeMacRecord (CGlissando& self, int fileVersion, int capacity)
{
    CTieType::Ops::UpgradeMacRecord (self, fileVersion, capacity);
    if (capacity < RECORD_LENGTH)
        return;
    if (fileVersion < FILE_VERSION_4_0)
    {
        // Inserting the glissando's bytes at the end of the line part and
        // cutting the record to its size leaves them all zero.
        std::memset (self.GetBytes() + BLOCK_END, 0, RECORD_LENGTH - BLOCK_END);
        self.m_lineThickness = 16;
        self.m_font = gTextFont;
        self.m_font.m_size = DEFAULT_FONT_SIZE;
        self.SetText (DEFAULT_TEXT);
        self.m_style = STRAIGHT;
    }
    self.SetLength (RECORD_LENGTH);
}

// The font through the file's table; files before 1280 sized fonts larger.
void CGlissando::Ops::ConvertOldFont (CGlissando& self, std::span<const TFontStorage> fontTable)
{
    self.m_font.m_id = static_cast<std::int16_t> (MapFileFontId (fontTable, self.m_font.m_id));
    if (gFileVersion < 1280)
        self.m_font.m_size = static_cast<std::int16_t> (static_cast<int> (self.m_font.m_size * 0.7 + 0.5));
}
