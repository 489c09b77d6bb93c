#include "model/items/CScoreItem.h"

#include "model/items/CBinStream.h"
#include "model/items/CBarItem.h"
#include "model/items/CXmlAttr.h"
#include "model/items/ItemFactory.h"
#include "model/items/ItemOps.h"
#include "model/items/OldRecordReading.h"
#include "model/items/CurrentChain.h"
#include "model/items/RepaintLinks.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/items/TEnclosure.h"
#include "model/score/TChainView.h"
#include "prefs/PrefsColors.h"
#include "render/CArtist.h"
#include "render/TFontInfo.h"
#include "model/items/TError.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------
// Dispatchers: every one looks the type code up in the class table.

#define STAVERLY_DEFINE_SCORE_DISPATCHER(...) STAVERLY_DEFINE_ITEM_DISPATCHER (CScoreItem, __VA_ARGS__)
// Each dispatcher routes the operation to the class of the record's type code.
STAVERLY_SCORE_ITEM_OPS (STAVERLY_DEFINE_SCORE_DISPATCHER)
#undef STAVERLY_DEFINE_SCORE_DISPATCHER

namespace
{
    // The music-font glyphs of the glyph frames: the one whose width is the
    // step of the repeated glyphs, the box, and the brackets open at the
    // bottom and at the top (start, repeated middle, half-height end, end).
    constexpr std::uint16_t GLYPH_FRAME_STEP = 45;
    constexpr std::uint16_t GLYPH_BOX_START = 165;
    constexpr std::uint16_t GLYPH_BOX_MIDDLE = 166;
    constexpr std::uint16_t GLYPH_BOX_END = 167;
    constexpr std::uint16_t GLYPH_OPEN_BOTTOM_START = 91;
    constexpr std::uint16_t GLYPH_OPEN_BOTTOM_MIDDLE = 175;
    constexpr std::uint16_t GLYPH_OPEN_BOTTOM_HALF_END = 170;
    constexpr std::uint16_t GLYPH_OPEN_BOTTOM_END = 93;
    constexpr std::uint16_t GLYPH_OPEN_TOP_START = 162;
    constexpr std::uint16_t GLYPH_OPEN_TOP_MIDDLE = 163;
    constexpr std::uint16_t GLYPH_OPEN_TOP_HALF_END = 171;
    constexpr std::uint16_t GLYPH_OPEN_TOP_END = 164;

    // The enclosure types.
    constexpr int ENCLOSURE_RECTANGLE = 0;
    constexpr int ENCLOSURE_ROUNDED = 1;
    constexpr int ENCLOSURE_OVAL = 2;
    constexpr int ENCLOSURE_BOX = 4;
    constexpr int ENCLOSURE_LAST_OPEN_BOTTOM = 7;
    constexpr int ENCLOSURE_LAST_OPEN_TOP = 10;

    // The corner radius of a rounded enclosure drawn without an item.
    constexpr int SHAPE_CORNER_RADIUS = 6;

    // One enclosure to draw: its type, frame (view units), pen width, line
    // unit, the corner radius of the rounded rectangle, and the glyph row.
    struct TFrameShape
    {
        int type;
        CRect frame;
        int pen;
        int unit;
        int cornerRadius;
        int glyphRowY;
        bool glyphRow;
    };

    // Draws a glyph repeated every step from start + step while the next
    // position plus a step stays left of the right edge. A step that is not
    // positive (a font without the measuring glyph) repeats nothing.
    void DrawRepeatedGlyph (int start, int right, int step, int y, std::uint16_t code)
    {
        if (step <= 0)
            return;
        for (std::int64_t x = static_cast<std::int64_t> (start) + step; x + step < right; x += step)
            gArtist->DrawGlyph (static_cast<float> (x), static_cast<float> (y), code);
    }

    // Draws the glyph frames 4-10: the frame is first widened around the
    // measuring glyph, then drawn with glyphs on the glyph row or with lines.
    void DrawGlyphFrame (const TFrameShape& shape)
    {
        const int k = shape.unit;
        const int pen = shape.pen;
        const int g = gArtist->GetGlyphWidth (GLYPH_FRAME_STEP);
        int left = shape.frame.m_x - g / 6;
        int right = shape.frame.m_x + shape.frame.m_width + k / 2;
        int top = shape.frame.m_y;
        int bottom = shape.frame.m_y + shape.frame.m_height;

        // Widen by k, alternately on the right and on the left, until the
        // frame is wider than the glyph.
        if (g >= right - left)
        {
            const int steps = (g - (right - left)) / k + 1;
            right += (steps + 1) / 2 * k;
            left -= steps / 2 * k;
        }

        const auto y = static_cast<float> (shape.glyphRowY);
        if (shape.type == ENCLOSURE_BOX)
        {
            if (shape.glyphRow)
            {
                gArtist->DrawGlyph (static_cast<float> (left + k), y, GLYPH_BOX_START);
                DrawRepeatedGlyph (left, right, g, shape.glyphRowY, GLYPH_BOX_MIDDLE);
                gArtist->DrawGlyph (static_cast<float> (right - k), y, GLYPH_BOX_END);
            }
            else
            {
                const CRect box { left - k, top - k, right - left + 2 * k, bottom - top + 2 * k };
                gArtist->DrawRoundedRect (box, static_cast<float> (3 * k), 1.75f * static_cast<float> (pen));
            }
            return;
        }

        const bool openBottom = shape.type <= ENCLOSURE_LAST_OPEN_BOTTOM;
        const int kind = (shape.type - ENCLOSURE_BOX - 1) % 3;   // 0 open, 1 half-height end, 2 end
        if (shape.glyphRow)
        {
            const std::uint16_t start = openBottom ? GLYPH_OPEN_BOTTOM_START : GLYPH_OPEN_TOP_START;
            const std::uint16_t middle = openBottom ? GLYPH_OPEN_BOTTOM_MIDDLE : GLYPH_OPEN_TOP_MIDDLE;
            const std::uint16_t ends[3] = {
                middle, openBottom ? GLYPH_OPEN_BOTTOM_HALF_END : GLYPH_OPEN_TOP_HALF_END,
                openBottom ? GLYPH_OPEN_BOTTOM_END : GLYPH_OPEN_TOP_END };
            gArtist->DrawGlyph (static_cast<float> (left), y, start);
            DrawRepeatedGlyph (left, right, g, shape.glyphRowY, middle);
            gArtist->DrawGlyph (static_cast<float> (right - g), y, ends[kind]);
            return;
        }

        left += pen / 5;
        top += pen - 1;
        right -= pen / 4;
        bottom += pen / 4;
        const auto p = static_cast<float> (pen);
        const auto l = static_cast<float> (left), r = static_cast<float> (right);
        const auto t = static_cast<float> (top), b = static_cast<float> (bottom);
        const auto middleY = static_cast<float> (top + (bottom - top) / 2);
        gArtist->DrawThickLine (l, t, l, b, p);
        if (openBottom)
        {
            gArtist->DrawThickLine (l, t, r, t, p);
            if (kind == 1)
                gArtist->DrawThickLine (r, t, r, middleY, p);
        }
        else
        {
            gArtist->DrawThickLine (l, b, r + p, b, p);
            if (kind == 1)
                gArtist->DrawThickLine (r, middleY, r, b, p);
        }
        if (kind == 2)
            gArtist->DrawThickLine (r, t, r, b, p);
    }

    // Draws an enclosure by its type; unknown types draw nothing.
    void DrawFrameShape (const TFrameShape& shape)
    {
        const auto pen = static_cast<float> (shape.pen);
        switch (shape.type)
        {
            case ENCLOSURE_RECTANGLE:
                gArtist->DrawRect (shape.frame, pen);
                return;
            case ENCLOSURE_ROUNDED:
                gArtist->DrawRoundedRect (shape.frame, static_cast<float> (shape.cornerRadius), pen);
                return;
            case ENCLOSURE_OVAL:
            {
                const int grow = 2 * shape.unit;
                const CRect& f = shape.frame;
                gArtist->DrawEllipse ({ f.m_x - grow, f.m_y - grow, f.m_width + 2 * grow, f.m_height + 2 * grow }, pen);
                return;
            }
            default:
                if (shape.type >= ENCLOSURE_BOX && shape.type <= ENCLOSURE_LAST_OPEN_TOP)
                    DrawGlyphFrame (shape);
                return;
        }
    }

    // A scaled size cut to a whole 16-bit number; sizes beyond the range
    // are held at its ends.
    std::int16_t TruncToInt16 (float value)
    {
        if (std::isnan (value))
            return 0;
        return static_cast<std::int16_t> (std::clamp (value, -32768.0f, 32767.0f));
    }
}

// Draws an enclosure shape without an item: line unit 1, corner radius 6,
// glyphs on the frame's bottom edge.
void DrawEnclosureShape (int type, const CRect& frame, int pen, bool glyphRow)
{
    DrawFrameShape ({ type, frame, pen, 1, SHAPE_CORNER_RADIUS, frame.m_y + frame.m_height, glyphRow });
}

// ---------------------------------------------------------------------------
// Plain members.

// Zeroes the header; the record has no class until a type code is set.
CScoreItem::CScoreItem() noexcept
    : m_classSlot (0), m_length (0), m_type {}, m_scalePct (0)
{
}

// Sets the type code, then the length.
void CScoreItem::Init (TItemType type, int length)
{
    SetType (type);
    SetLength (length);
}

// Zeroes the record behind the class slot and restores type code and length.
void CScoreItem::Clear()
{
    const auto type = m_type;
    const auto length = m_length;
    if (length > 8)
        std::memset (GetBytes() + 8, 0, static_cast<std::size_t> (length - 8));
    m_type = type;
    m_length = length;
}

// Adds delta to the length field.
void CScoreItem::AddLength (int delta)
{
    m_length = static_cast<std::int16_t> (m_length + delta);
}

// Stores the length field.
void CScoreItem::SetLength (int length)
{
    m_length = static_cast<std::int16_t> (length);
}

// Stores the type code.
void CScoreItem::SetType (TItemType type)
{
    m_type = type;
}


// Copies the record onto the heap; the copy is freed with std::free.
CScoreItem* CScoreItem::Clone() const
{
    if (m_length < SCORE_ITEM_HEADER_SIZE)
        return nullptr;
    void* bytes = std::malloc (static_cast<std::size_t> (m_length));
    if (bytes == nullptr)
        return nullptr;
    auto* copy = static_cast<CScoreItem*> (bytes);
    std::memcpy (bytes, GetBytes(), static_cast<std::size_t> (m_length));
    return copy;
}

// Scales item units to view units for a zoom or the printer.
float CScoreItem::ScaleForView (float value, int zoom, bool printing)
{
    if (printing)
        return value * 4.0f;
    return static_cast<float> (zoom + 25) * value / 100.0f;
}

// Turns view units back into item units for a zoom or the printer.
float CScoreItem::UnscaleForView (float value, int zoom, bool printing)
{
    if (printing)
        return value * 0.25f;
    return value * 100.0f / static_cast<float> (zoom + 25);
}

// View units back to item units at the zoom of the drawing in progress
// (zoom 75, where nothing is scaled, when no score is being drawn).
float CScoreItem::Unscale (float value) const
{
    return UnscaleForView (value, gChainView.zoom, gPrinting);
}

// Scales a number of sixteenths of an item unit and truncates.
int CScoreItem::ScaleSixteenths (int sixteenths) const
{
    return static_cast<int> (Scale (static_cast<float> (sixteenths) / 16.0f));
}

// The largest number of sixteenths whose scaled value stays within the value.
int CScoreItem::UnscaleSixteenths (int value) const
{
    int r = static_cast<int> (Unscale (static_cast<float> (value)) * 16.0f);
    // Scaling is monotonic; the two walks end within a few steps of r.
    for (int guard = 0; ScaleSixteenths (r) < value && guard < 65536; ++guard)
        ++r;
    for (int guard = 0; ScaleSixteenths (r) > value && guard < 65536; ++guard)
        --r;
    return r;
}

// Scale (n) / 16 as a floating value.
float CScoreItem::ScaleToSixteenths (int sixteenths) const
{
    return Scale (static_cast<float> (sixteenths)) / 16.0f;
}

// Chooses the palette colour for the item's state and sets it in the artist.
void CScoreItem::SetDrawColor (bool selected, int voice) const
{
    int colour = 0;
    if (selected)
        colour = gSelectionColor;
    else if (gDrawHidden)
        colour = gHiddenColor;
    else if (gChainView.showVoiceColors)
        colour = (voice >= 0 && voice < 8) ? gVoiceColors[voice] : GetColor();
    gArtist->SetPaletteColour (colour);
}

// Palette colour 0.
void CScoreItem::ResetDrawColor() const
{
    gArtist->SetPaletteColour (0);
}

// Frames the text box: margins, shift and pen at the item's scale.
void CScoreItem::DrawEnclosure (juce::Point<int> topLeft, juce::Point<int> bottomRight, int glyphRowY, bool onPage,
                                const TEnclosure& enclosure) const
{
    const int hMargin = ScaleSixteenths (enclosure.hMargin);
    const int vMargin = ScaleSixteenths (enclosure.vMargin);
    const int hShift = ScaleSixteenths (enclosure.hShift);
    const int vShift = ScaleSixteenths (enclosure.vShift);

    int left = std::min (bottomRight.x + hMargin, topLeft.x - hMargin);
    const int width = bottomRight.x + hMargin - left;
    int top = std::min (bottomRight.y + vMargin, topLeft.y - vMargin);
    const int height = bottomRight.y + vMargin - top;
    left += hShift;
    top += vShift;

    const int pen = std::max (1, ScaleSixteenths (enclosure.enclThickness));
    const int unit = std::max (1, static_cast<int> (TruncToInt16 (Scale (1.0f))));
    const CRect frame { left - pen, top - pen, std::max (0, width + 2 * pen), std::max (0, height + 2 * pen) };
    DrawFrameShape ({ enclosure.enclType, frame, pen, unit, 3 * unit, glyphRowY, onPage });
}

// The font's id, scaled size and style to the artist.
void CScoreItem::SetFont (const TFontInfo& font) const
{
    const std::int16_t size = TruncToInt16 (Scale (static_cast<float> (font.m_size)));
    gArtist->SetFont (font.m_id, static_cast<float> (size), font.m_style, 0);
}

// Writes "length" (without the class slot), "status" and a non-zero "scalePct".
void CScoreItem::WriteHeaderXml (juce::XmlElement& element) const
{
    CXmlAttr::SetInt (element, "length", m_length - 8);
    CXmlAttr::SetInt (element, "status", ItemTypeCode (m_type));
    CXmlAttr::SetIntIfNonZero (element, "scalePct", m_scalePct);
}

// Reads the header attributes; "length" is stored with the class slot added.
void CScoreItem::ReadHeaderXml (const juce::XmlElement& element)
{
    CXmlAttr::CAttributes attributes (element);
    if (attributes.Has ("length"))
        SetLength (std::clamp (attributes.GetInt ("length", 0), INT_MIN, INT_MAX - 8) + 8);
    if (const juce::String* status = attributes.Find ("status"))
        m_type = static_cast<decltype (m_type)> (CXmlAttr::ParseInt (*status));
    m_scalePct = static_cast<std::uint8_t> (attributes.GetInt ("scalePct", 0));
}

// Items bound to a voice: beams, hairpins, glissandi, lyrics, slurs, ties,
// tuplets, raw notes, rests and notes.
bool CScoreItem::IsVoiceItem() const
{
    return HasItemTrait (m_type, ITEM_TRAIT_VOICE);
}

// A key signature that is not a courtesy signature (byte 23, bit 6).
bool CScoreItem::IsNonCourtesyKeySig() const
{
    return m_type == KEYSIG_OBJ && (GetRecordByte (23) & 0x40) == 0;
}

// A byte of the record, 0 for positions outside its length.
std::uint8_t CScoreItem::GetRecordByte (int position) const
{
    if (position < 0 || position >= m_length)
        return 0;
    return GetBytes()[position];
}

// The int16 at a record position when both bytes lie in the record.
std::int16_t CScoreItem::GetRecordInt16 (int position) const
{
    if (position < 0 || position + 2 > m_length)
        return 0;
    std::int16_t value;
    std::memcpy (&value, GetBytes() + position, sizeof (value));
    return value;
}

// Stores a byte inside the record. The record runs past the header the
// compiler sees, which GCC takes as the bound of the write once this is
// inlined into a loop over a record's parts: that warning is wrong here.
#if defined (__GNUC__) && ! defined (__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
void CScoreItem::SetRecordByte (int position, int value)
{
    if (position >= SCORE_ITEM_HEADER_SIZE && position < m_length)
        GetBytes()[position] = static_cast<std::uint8_t> (value);
}
#if defined (__GNUC__) && ! defined (__clang__)
#pragma GCC diagnostic pop
#endif

// Stores an int16 inside the record.
void CScoreItem::SetRecordInt16 (int position, int value)
{
    if (position < SCORE_ITEM_HEADER_SIZE || position + 2 > m_length)
        return;
    const auto v = static_cast<std::int16_t> (value);
    std::memcpy (GetBytes() + position, &v, sizeof (v));
}

// Reads a text up to its terminator or the record's end, never past it.
juce::String CScoreItem::GetRecordText (int position) const
{
    if (position < 0 || position >= m_length)
        return {};
    const auto* start = reinterpret_cast<const char*> (GetBytes() + position);
    const auto* end = static_cast<const char*> (std::memchr (start, 0, static_cast<std::size_t> (m_length - position)));
    const auto size = end != nullptr ? end - start : m_length - position;
    // Drop a last character that the record cut in half.
    auto length = static_cast<std::size_t> (size);
    while (! juce::CharPointer_UTF8::isValidString (start, static_cast<int> (length)) && length > 0)
        --length;
    return juce::String::fromUTF8 (start, static_cast<int> (length));
}

// ---------------------------------------------------------------------------
// The base behaviour.

// Nothing to clear: a plain record owns nothing.
void CScoreItem::Ops::ReviveFields (CScoreItem&) {}
// Nothing to release: records in buffers own no heap memory.
void CScoreItem::Ops::ReleaseData (CScoreItem&) {}
// Draws nothing.
void CScoreItem::Ops::Draw (CScoreItem&) {}
// Draws as when not dragged.
void CScoreItem::Ops::DrawDragging (CScoreItem& self) { self.Draw(); }
// Selects nothing.
void CScoreItem::Ops::Select (CScoreItem&) {}
// Selects no part.
void CScoreItem::Ops::SelectPart (CScoreItem&, int) {}
// Deselects the whole item.
void CScoreItem::Ops::DeSelect (CScoreItem& self) { self.DeSelectPart (WHOLE_ITEM_PART); }
// Deselects nothing.
void CScoreItem::Ops::DeSelectPart (CScoreItem&, int) {}
// Opens no editor.
void CScoreItem::Ops::EditAction (CScoreItem&) {}
// Keeps no selection state.
void CScoreItem::Ops::SetSelected (CScoreItem&, bool) {}
// Keeps no clock.
void CScoreItem::Ops::SetClock (CScoreItem&, int) {}
// Never selected.
bool CScoreItem::Ops::IsSelected (const CScoreItem&) { return false; }
// Never deleted.
bool CScoreItem::Ops::IsDeleted (const CScoreItem&) { return false; }

// Copies the whole record (its length in bytes) over the target.
bool CScoreItem::Ops::CopyTo (const CScoreItem& self, CScoreItem& target)
{
    if (self.m_length < SCORE_ITEM_HEADER_SIZE)
        return false;
    if (&target != &self)
        std::memmove (target.GetBytes(), self.GetBytes(), static_cast<std::size_t> (self.m_length));
    return true;
}

// A point inside the bounds, right and bottom edges outside.
bool CScoreItem::Ops::HitTest (CScoreItem& self, juce::Point<int> point, int)
{
    juce::Rectangle<int> bounds;
    self.GetBounds (bounds);
    return bounds.contains (point);
}

// The bounds of the whole item.
void CScoreItem::Ops::GetBounds (const CScoreItem& self, juce::Rectangle<int>& bounds)
{
    self.GetPartBounds (bounds, WHOLE_ITEM_PART);
}

// The empty rectangle.
void CScoreItem::Ops::GetPartBounds (const CScoreItem&, juce::Rectangle<int>& bounds, int)
{
    bounds = {};
}

// Normalises the bounds (a negative width or height swaps the edges), then
// tests the overlap.
bool CScoreItem::Ops::HitsRect (const CScoreItem& self, const juce::Rectangle<int>& rect)
{
    juce::Rectangle<int> bounds;
    self.GetBounds (bounds);
    int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    if (w < 0) { x += w; w = -w; }
    if (h < 0) { y += h; h = -h; }
    return juce::Rectangle<int> (x, y, w, h).intersects (rect);
}

// The four corners of the bounds, clockwise from the top left.
int CScoreItem::Ops::GetOutline (const CScoreItem& self, juce::Point<int>* corners)
{
    juce::Rectangle<int> b;
    self.GetBounds (b);
    corners[0] = { b.getX(), b.getY() };
    corners[1] = { b.getX() + b.getWidth(), b.getY() };
    corners[2] = { b.getX() + b.getWidth(), b.getY() + b.getHeight() };
    corners[3] = { b.getX(), b.getY() + b.getHeight() };
    return 4;
}

// The bounds overlap the rectangle, both with positive size (no normalising).
bool CScoreItem::Ops::OverlapsRect (const CScoreItem& self, const juce::Rectangle<int>& rect)
{
    juce::Rectangle<int> bounds;
    self.GetBounds (bounds);
    return bounds.intersects (rect);
}

// The bounds, normalised, go to the shown score's running task (a record of
// kind 8 on the current page) and to its selection's repaint list.
void CScoreItem::Ops::AddUpdateRect (CScoreItem& self)
{
    juce::Rectangle<int> bounds;
    self.GetBounds (bounds);
    const int left = std::min (bounds.getX(), bounds.getRight());
    const int top = std::min (bounds.getY(), bounds.getBottom());
    const juce::Rectangle<int> area (left, top, std::abs (bounds.getWidth()), std::abs (bounds.getHeight()));
    if (gScore == nullptr)
        return;
    QueueRepaint (gScore, AREA_REPAINT_KIND, gCurPage != nullptr ? gCurPage->m_number : -1, area);
}
// Nothing to relink.
void CScoreItem::Ops::UpdateLinks (CScoreItem&) {}
// The default record length of the type code.
int CScoreItem::Ops::GetSize (const CScoreItem& self) { return GetItemLength (self); }
// No kind.
int CScoreItem::Ops::GetKind (const CScoreItem&) { return 0; }
// The record's own bytes.
int CScoreItem::Ops::GetDataSize (const CScoreItem& self) { return self.m_length; }

// The kind name of the type code; the legacy codes and hairpins name their kind.
juce::String CScoreItem::Ops::GetTypeName (const CScoreItem& self)
{
    switch (self.m_type)
    {
        case OLD_JUMPER_OBJ:
            switch (self.GetRecordByte (20))
            {
                case 9:  return "FirstEnding";
                case 10: return "FinalEnding";
                case 8:  return "Repeat";
                default: return "Jumper";
            }
        case HAIRPIN_OBJ:
            return self.GetKind() != 0 ? "Decrescendo" : "Crescendo";
        case OLD_GRAPHIC_OBJ:
            switch (self.GetRecordByte (20))
            {
                case 0:  return "GraphicRect";
                case 1:  return "GraphicRndRect";
                case 2:  return "GraphicOval";
                case 3:  return "GraphicLine";
                case 4:  return "GraphicCurve";
                default: return "Graphic";
            }
        default:
            return GetItemTypeInfo (self.m_type).name;
    }
}

// No clock.
int CScoreItem::Ops::GetClock (const CScoreItem&) { return 0; }
// No play clock.
int CScoreItem::Ops::GetPlayClock (const CScoreItem&) { return 0; }
// No slot.
int CScoreItem::Ops::GetSlot (const CScoreItem&) { return 0; }
// One part.
int CScoreItem::Ops::GetNumParts (const CScoreItem&) { return 1; }
// Palette colour 0.
int CScoreItem::Ops::GetColor (const CScoreItem&) { return 0; }
// Selected as a whole.
bool CScoreItem::Ops::IsAnySelected (const CScoreItem& self) { return self.IsSelected(); }
// No horizontal offset.
int CScoreItem::Ops::GetHOffset (const CScoreItem&) { return 0; }
// No vertical offset.
int CScoreItem::Ops::GetVOffset (const CScoreItem&) { return 0; }
// Spans no bars.
int CScoreItem::Ops::GetBarSpan (const CScoreItem&) { return 0; }
// No end slot.
int CScoreItem::Ops::GetEndSlot (const CScoreItem&) { return 0; }
// No end offset.
int CScoreItem::Ops::GetEndHOffset (const CScoreItem&) { return 0; }
// Keeps no horizontal offset.
void CScoreItem::Ops::SetHOffset (CScoreItem&, int) {}
// Keeps no vertical offset.
void CScoreItem::Ops::SetVOffset (CScoreItem&, int) {}
// Keeps no bar span.
void CScoreItem::Ops::SetBarSpan (CScoreItem&, int) {}
// Keeps no end slot.
void CScoreItem::Ops::SetEndSlot (CScoreItem&, int) {}
// Does nothing, in every class.
void CScoreItem::Ops::SpareOperation (CScoreItem&) {}
// Answers 0, in every class.
int CScoreItem::Ops::SpareQuery (const CScoreItem&) { return 0; }
// Keeps no auxiliary value.
void CScoreItem::Ops::SetAuxValue (CScoreItem&, int) {}
// Keeps no colour.
void CScoreItem::Ops::SetColor (CScoreItem&, int) {}
// Staff 0, voice 0.
TItemSV CScoreItem::Ops::GetItemSV (const CScoreItem&) { return { 0, 0 }; }
// Staff 0, voice 0 packed.
int CScoreItem::Ops::GetSVCode (const CScoreItem&) { return 0; }
// Keeps no kind.
void CScoreItem::Ops::SetKind (CScoreItem&, int) {}
// No option.
bool CScoreItem::Ops::QueryItemOption (const CScoreItem&) { return false; }
// Does not move.
void CScoreItem::Ops::MoveBy (CScoreItem&, int, int) {}
// Takes no altered offsets.
void CScoreItem::Ops::ApplyAlteredOffsets (CScoreItem&, const CItemAltered&) {}
// Not part of collision avoidance.
bool CScoreItem::Ops::IsCollisionAware (const CScoreItem&) { return false; }
// Not muted.
bool CScoreItem::Ops::IsMuted (const CScoreItem&) { return false; }
// Writes the header attributes.
void CScoreItem::Ops::WriteXml (const CScoreItem& self, juce::XmlElement& element) { self.WriteHeaderXml (element); }
// Reads the header attributes.
void CScoreItem::Ops::ReadXml (CScoreItem& self, const juce::XmlElement& element) { self.ReadHeaderXml (element); }
// Matches no controller.
bool CScoreItem::Ops::MatchesController (const CScoreItem&, int) { return false; }
// Anchored to a bar.
bool CScoreItem::Ops::IsBarAnchored (const CScoreItem&) { return true; }
// Copyable.
bool CScoreItem::Ops::IsCopyable (const CScoreItem&) { return true; }
// Not a rehearsal mark.
bool CScoreItem::Ops::IsRehearsalText (const CScoreItem&) { return false; }
// Not a system text.
bool CScoreItem::Ops::IsSystemText (const CScoreItem&) { return false; }
// Movable.
bool CScoreItem::Ops::IsMovable (const CScoreItem&) { return true; }
// Range-selectable.
bool CScoreItem::Ops::IsRangeSelectable (const CScoreItem&) { return true; }
// Not a valid bar item.
bool CScoreItem::Ops::IsValid (const CScoreItem&) { return false; }

// Same type code and same kind.
bool CScoreItem::Ops::IsSameKind (const CScoreItem& self, const CScoreItem& other)
{
    return self.m_type == other.m_type && self.GetKind() == other.GetKind();
}

// Not a tie-like line.
bool CScoreItem::Ops::IsTieType (const CScoreItem&) { return false; }
// Not a bend-like line.
bool CScoreItem::Ops::IsBendType (const CScoreItem&) { return false; }
// On no page.
bool CScoreItem::Ops::IsOnPage (const CScoreItem&, int) { return false; }
// Not anchored to a page.
bool CScoreItem::Ops::IsPageAnchored (const CScoreItem&) { return false; }
// Page 0.
int CScoreItem::Ops::GetPageNumber (const CScoreItem&) { return 0; }
// Keeps no page.
void CScoreItem::Ops::SetPageNumber (CScoreItem&, int) {}

// Item units to view units at the zoom of the drawing in progress (the chain
// score's; zoom 75, where nothing is scaled, when no score is being drawn).
float CScoreItem::Ops::Scale (const CScoreItem&, float value)
{
    return ScaleForView (value, gChainView.zoom, gPrinting);
}

// No text option.
bool CScoreItem::Ops::IsTextOption (const CScoreItem&) { return false; }
// Copies out no text block.
void CScoreItem::Ops::GetTextBlock (const CScoreItem&, std::uint8_t*) {}
// No text word.
int CScoreItem::Ops::GetTextWord (const CScoreItem&) { return 0; }
// Keeps no text block.
void CScoreItem::Ops::SetTextBlock (CScoreItem&, const std::uint8_t*) {}
// Keeps no text word.
void CScoreItem::Ops::SetTextWord (CScoreItem&, int) {}
// Keeps no text flag.
void CScoreItem::Ops::SetTextFlag (CScoreItem&, int) {}
// Keeps no text byte.
void CScoreItem::Ops::SetTextByte (CScoreItem&, int) {}
// Holds no font references.
void CScoreItem::Ops::UpdateFonts (CScoreItem&, std::span<const TFontStorage>) {}
// Nothing to convert.
void CScoreItem::Ops::ConvertOldFont (CScoreItem&, std::span<const TFontStorage>) {}
// Stores the scale percent.
void CScoreItem::Ops::SetScale (CScoreItem& self, int percent) { self.m_scalePct = static_cast<std::uint8_t> (percent); }

// ---------------------------------------------------------------------------
// Records of the older binary score files.

// Reads the stored length, type code and scale and gives the record the class
// of its code. A class whose record would not fit the room is refused as
// damaged (TError 10) before anything of it is touched.
void CScoreItem::Ops::ReadMacHeader (CScoreItem& self, CBinStream& stream, int capacity)
{
    if (capacity < MIN_READ_CAPACITY)
        ThrowReadError (ERROR_CORRUPTED_FILE);

    const int stored = stream.ReadShort();
    const auto type = static_cast<TItemType> (stream.ReadByte());
    const std::uint8_t scale = stream.ReadByte();
    if (RoomNeededFor (type) > capacity)
        ThrowReadError (ERROR_CORRUPTED_FILE);

    // The stored length counts a 4-byte class slot, ours has 8 bytes.
    const int length = std::min (stored + 4, MAX_READ_LENGTH);
    self.m_scalePct = scale;
    self.SetLength (std::clamp (length, 0, capacity));   // the class sees only its room
    ReviveItem (type, &self);
    self.SetLength (type == EOB_OBJ ? BAR_ITEM_HEADER_SIZE : length);
}

// Reads the rest of the record raw. Bytes from a file carry no owned
// pointers, and a record of a code that is none of ours stays deleted.
void CScoreItem::Ops::ReadMacBody (CScoreItem& self, CBinStream& stream, int capacity)
{
    const bool whole = ReadRecordBytes (self, stream, SCORE_ITEM_HEADER_SIZE, std::min<int> (self.m_length, capacity));
    self.ReviveFields();
    if (! whole || GetItemTypeInfo (self.m_type).family == TItemFamily::NONE)
        MarkRecordUnreadable (self);
}

// Reads a whole record: a length that does not even cover the header (zero
// and negative ones included) is not a record (TError 3).
void CScoreItem::Ops::ReadMac (CScoreItem& self, CScore*, CBinStream& stream, int capacity)
{
    self.ReadMacHeader (stream, capacity);
    if (self.m_length < SCORE_ITEM_HEADER_SIZE)
        ThrowReadError (ERROR_INVALID_FILE);
    const int stored = CapLengthToRoom (self, capacity);
    self.ReadMacBody (stream, capacity);
    FinishRecordRead (self, stream, stored, capacity);
}

// Nothing to convert in the common header.
void CScoreItem::Ops::SwapMacFields (CScoreItem&, int, int) {}
// Nothing to widen: only bar items carry the newer header bytes.
void CScoreItem::Ops::UpgradeMacRecord (CScoreItem&, int, int) {}
