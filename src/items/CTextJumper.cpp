#include "items/CTextJumper.h"

#include "items/CTieType.h"
#include "items/ItemXmlReading.h"
#include "model/items/CChainKeeper.h"
#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "model/items/FileVersion.h"
#include "model/items/HitState.h"
#include "model/items/OldRecordReading.h"
#include "model/items/TDragInfo.h"
#include "model/items/Utf8Field.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TScoreContext.h"
#include "render/CArtist.h"
#include "render/FontTable.h"

#include <cmath>
#include <cstring>

namespace
{
    // The staff's standard five lines.
    constexpr std::uint16_t FIVE_LINE_MAP = 0x07C0;

    // Measures a run of plain characters at a point in the current font.
    CTextJumper::TPiece MeasureRun (const juce::String& text, int x, int y)
    {
        TFontMetrics metrics;
        gArtist->GetFontMetrics (metrics);
        const int width = gArtist->GetStringWidth (text);
        const int ascent = static_cast<int> (metrics.m_ascent);
        return { text, 0, { x, y - ascent, width, ascent + static_cast<int> (metrics.m_descent) } };
    }

    // A file font size made 0.7 of itself, rounded.
    std::int16_t SmallerFontSize (std::int16_t size)
    {
        return static_cast<std::int16_t> (static_cast<int> (size * 0.7 + 0.5));
    }
}

// The jump's defaults, then the marker's own.
void CTextJumper::InitType (int kind)
{
    CJumper::InitType (kind);
    m_length = RECORD_LENGTH;
    m_font = gTextFont;
    m_charFont = gMusicFont;
    std::memset (m_text, 0, sizeof (m_text));
    m_textHOffset = 0;
    m_textVOffset = NEW_TEXT_V_OFFSET;
    m_segnoHOffset = m_segnoVOffset = 0;
    m_codaHOffset = m_codaVOffset = 0;
}

// The stored text.
juce::String CTextJumper::GetText() const
{
    return ReadUtf8Field (m_text, TEXT_BYTES);
}

// At most 31 bytes, never cut inside a character.
void CTextJumper::SetText (const juce::String& text)
{
    StoreUtf8Field (m_text, TEXT_BYTES, text);
}

// The measure's start (segno, coda) or end (the instructions), on the line
// two spaces above the staff's middle line, or above its top line for other
// line maps.
juce::Point<int> CTextJumper::GetAnchor() const
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || gCurBar == nullptr)
        return {};
    const int lines = staff->m_lineMap == FIVE_LINE_MAP ? 2 : staff->GetTopLineIndex() - 8;
    const float spacing = static_cast<float> (staff->HalfSpacesToView (2, 0));
    const int y = staff->GetTop (0) - static_cast<int> (static_cast<float> (lines) * spacing + 0.499f);
    const int x = (IsAnchoredAtEnd() ? gCurBar->GetRight() : gCurBar->GetLeft())
                  + CTieType::ScaledSixteenths (*staff, static_cast<float> (m_textHOffset), 0, false);
    return { x, y };
}

// The runs and signs left to right from the anchor; the instructions end at it.
std::vector<CTextJumper::TPiece> CTextJumper::LayOut() const
{
    std::vector<TPiece> pieces;
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || gArtist == nullptr)
        return pieces;
    const int row = GetStaff();
    const juce::Point<int> anchor = GetAnchor();
    const int y = anchor.y - CTieType::ScaledSixteenths (*staff, static_cast<float> (m_textVOffset), row, true);
    const juce::String text = GetText();
    gArtist->PushFont();
    SetFont (m_font);
    int x = 0;
    juce::String run;
    auto flushRun = [&]
    {
        if (run.isNotEmpty())
        {
            pieces.push_back (MeasureRun (run, x, y));
            x += pieces.back().box.getWidth();
            run.clear();
        }
    };
    for (int i = 0; i < text.length(); ++i)
    {
        if (text[i] == '#' && (text[i + 1] == '1' || text[i + 1] == '2'))
        {
            flushRun();
            const bool segno = text[i + 1] == '1';
            const std::uint16_t glyph = segno ? SEGNO_GLYPH : CODA_GLYPH;
            gArtist->SetMusicFont (staff->Scale (static_cast<float> (m_charFont.m_size), row), 0);
            TFontMetrics metrics;
            gArtist->GetCharMetrics (metrics, glyph);
            const int width = gArtist->GetGlyphWidth (glyph);
            const int h = segno ? m_segnoHOffset : m_codaHOffset;
            const int v = segno ? m_segnoVOffset : m_codaVOffset;
            const int gx = x + CTieType::ScaledSixteenths (*staff, static_cast<float> (h), 0, false);
            const int gy = y + CTieType::ScaledSixteenths (*staff, static_cast<float> (v), row, true);
            const int ascent = static_cast<int> (metrics.m_ascent);
            pieces.push_back ({ {}, glyph, { gx, gy - ascent, width, ascent + static_cast<int> (metrics.m_descent) } });
            x += width;
            SetFont (m_font);
            ++i;
            continue;
        }
        run += juce::String::charToString (text[i]);
    }
    flushRun();
    gArtist->PopFont();
    const int shift = IsAnchoredAtEnd() ? anchor.x - x : anchor.x;
    for (TPiece& piece : pieces)
        piece.box.translate (shift, 0);
    return pieces;
}

// A sign's outline is the music font's glyph at the size DrawBody gives it,
// on the baseline DrawBody draws it on.
juce::Rectangle<int> CTextJumper::GetInkBounds() const
{
    const CStaff* staff = gCurStaff;
    juce::Rectangle<int> ink;
    if (staff == nullptr || gArtist == nullptr)
        return ink;
    const float size = staff->Scale (static_cast<float> (m_charFont.m_size), GetStaff());
    for (const TPiece& piece : LayOut())
    {
        juce::Rectangle<int> drawn = piece.box;
        if (piece.glyph != 0)
        {
            gArtist->PushFont();
            gArtist->SetMusicFont (size, 0);
            TFontMetrics metrics;
            gArtist->GetCharMetrics (metrics, piece.glyph);
            gArtist->PopFont();
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (MakeArtistFont (gMusicFont.m_id, size, 0), juce::String::charToString (piece.glyph),
                                  static_cast<float> (piece.box.getX()), static_cast<float> (piece.box.getY() + static_cast<int> (metrics.m_ascent)));
            juce::Path outline;
            glyphs.createPath (outline);
            drawn = outline.getBounds().getSmallestIntegerContainer();
        }
        if (! drawn.isEmpty())
            ink = ink.isEmpty() ? drawn : ink.getUnion (drawn);
    }
    return ink;
}

// The runs in the text font and the signs in the music font at charFont's size.
void CTextJumper::Ops::DrawBody (CTextJumper& self, bool)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return;
    const std::vector<TPiece> pieces = self.LayOut();
    gArtist->PushFont();
    self.SetDrawColor (self.IsSelected() && ! gPrinting, -1);
    const int row = self.GetStaff();
    for (const TPiece& piece : pieces)
    {
        if (piece.glyph != 0)
        {
            gArtist->SetMusicFont (staff->Scale (static_cast<float> (self.m_charFont.m_size), row), 0);
            TFontMetrics metrics;
            gArtist->GetCharMetrics (metrics, piece.glyph);
            gArtist->DrawGlyph (static_cast<float> (piece.box.getX()),
                                static_cast<float> (piece.box.getY() + static_cast<int> (metrics.m_ascent)), piece.glyph);
        }
        else
        {
            self.SetFont (self.m_font);
            TFontMetrics metrics;
            gArtist->GetFontMetrics (metrics);
            gArtist->TextLeft (static_cast<float> (piece.box.getX()),
                               static_cast<float> (piece.box.getY() + static_cast<int> (metrics.m_ascent)), piece.text);
        }
    }
    self.ResetDrawColor();
    gArtist->PopFont();
}

// The union of the runs' and signs' boxes.
void CTextJumper::Ops::GetBounds (const CTextJumper& self, juce::Rectangle<int>& bounds)
{
    bounds = {};
    for (const TPiece& piece : self.LayOut())
        bounds = bounds.isEmpty() ? piece.box : bounds.getUnion (piece.box);
}

// The piece under the point: 4 a run, 5 the segno, 6 the coda.
bool CTextJumper::Ops::PointInside (CTextJumper& self, juce::Point<int> point)
{
    for (const TPiece& piece : self.LayOut())
        if (piece.box.contains (point))
        {
            gHitPart = piece.glyph == SEGNO_GLYPH ? SEGNO_PART : (piece.glyph == CODA_GLYPH ? CODA_PART : TEXT_PART);
            return true;
        }
    return false;
}

// The same test as the handle test.
bool CTextJumper::Ops::HitTestPart (CTextJumper& self, juce::Point<int> point)
{
    return PointInside (self, point);
}

// The text moves, or the sign that was hit moves within it. A text that is
// only a sign moves as a whole.
void CTextJumper::Ops::MoveTo (CTextJumper& self, const TDragInfo& step)
{
    if (gHitPart == TEXT_PART || self.GetText().length() == 2)
    {
        self.m_textHOffset = static_cast<std::int16_t> (self.m_textHOffset + step.unitDelta[0]);
        self.m_textVOffset = static_cast<std::int16_t> (self.m_textVOffset - step.unitDelta[1]);
    }
    else if (gHitPart == SEGNO_PART)
    {
        self.m_segnoHOffset = static_cast<std::int16_t> (self.m_segnoHOffset + step.unitDelta[0]);
        self.m_segnoVOffset = static_cast<std::int16_t> (self.m_segnoVOffset + step.unitDelta[1]);
    }
    else
    {
        self.m_codaHOffset = static_cast<std::int16_t> (self.m_codaHOffset + step.unitDelta[0]);
        self.m_codaVOffset = static_cast<std::int16_t> (self.m_codaVOffset + step.unitDelta[1]);
    }
}

// Placed as every bar item is; the placed marker's text then stands at the
// drop point: its offsets become the distances from its measure's edge and
// from the anchor line to that point.
CBarItem* CTextJumper::Ops::PlaceAt (CTextJumper& self, TScoreContext& start, TScoreContext& end, const TDropState& drop)
{
    const juce::Point<int> target (start.m_point[0], start.m_point[1]);
    CBarItem* placed = CBarItem::Ops::PlaceAt (self, start, end, drop);
    CScore* score = gChainScore;
    if (placed == nullptr || placed->m_type != TEXTJUMPER_OBJ || placed->m_length < RECORD_LENGTH || score == nullptr)
        return placed;
    CBar* bar = start.GetBar (*score);
    CLine* line = bar != nullptr ? bar->GetLine() : nullptr;
    if (line == nullptr)
        return placed;
    const CChainKeeper keeper;
    bar->LinkChain();
    gCurStaff = line->GetStaff (CLine::FIRST_SHOWN_STAFF);
    if (gCurStaff == nullptr)
        return placed;
    auto& marker = static_cast<CTextJumper&> (*placed);
    marker.m_textHOffset = 0;
    const juce::Point<int> anchor = marker.GetAnchor();
    marker.m_textHOffset = static_cast<std::int16_t> (CTieType::ViewToSixteenths (*gCurStaff, target.x - anchor.x));
    int v = CTieType::ViewToSixteenths (*gCurStaff, anchor.y - target.y);
    if (marker.GetStaff() > 2)
        v = static_cast<int> (std::lround (static_cast<float> (v) / 0.75f));
    marker.m_textVOffset = static_cast<std::int16_t> (v);
    return placed;
}

// The text's horizontal offset.
int CTextJumper::Ops::GetHOffset (const CTextJumper& self) { return self.m_textHOffset; }
// Stores it.
void CTextJumper::Ops::SetHOffset (CTextJumper& self, int value) { self.m_textHOffset = static_cast<std::int16_t> (value); }
// The text's height above its anchor line.
int CTextJumper::Ops::GetVOffset (const CTextJumper& self) { return self.m_textVOffset; }
// Stores it.
void CTextJumper::Ops::SetVOffset (CTextJumper& self, int value) { self.m_textVOffset = static_cast<std::int16_t> (value); }

// The jump fields, the six offsets from the old unit, the two fonts, and
// the count-prefixed text made a terminated one of whole characters.
void CTextJumper::Ops::SwapMacFields (CTextJumper& self, int fileVersion, int capacity)
{
    CJumper::Ops::SwapMacFields (self, fileVersion, capacity);
    if (capacity < RECORD_LENGTH)
        return;
    RescaleRecordShorts (self, RecordPosition (self, &self.m_textHOffset), 6, capacity);
    SwapRecordShorts (self, RecordPosition (self, &self.m_font), 2, capacity);
    SwapRecordShorts (self, RecordPosition (self, &self.m_charFont), 2, capacity);
    const int count = std::min<int> (static_cast<std::uint8_t> (self.m_text[0]), TEXT_BYTES - 1);
    std::string latin (self.m_text + 1, static_cast<std::size_t> (count));
    juce::String converted;
    for (unsigned char c : latin)
        converted += juce::String::charToString (static_cast<juce::juce_wchar> (c));
    self.SetText (converted);
    self.SetLength (RECORD_LENGTH);
}

// Files before 5.0 measured the signs from a baseline 77 lower.
void CTextJumper::Ops::UpgradeMacRecord (CTextJumper& self, int fileVersion, int capacity)
{
    CJumper::Ops::UpgradeMacRecord (self, fileVersion, capacity);
    if (capacity < RECORD_LENGTH || fileVersion >= FILE_VERSION_5_0)
        return;
    self.m_segnoVOffset = static_cast<std::int16_t> (self.m_segnoVOffset + 77);
    self.m_codaVOffset = static_cast<std::int16_t> (self.m_codaVOffset + 77);
}

// Both fonts through the file's table; files before 5.0 drew them larger.
void CTextJumper::Ops::ConvertOldFont (CTextJumper& self, std::span<const TFontStorage> fontTable)
{
    self.m_font.m_id = static_cast<std::int16_t> (MapFileFontId (fontTable, self.m_font.m_id));
    self.m_charFont.m_id = static_cast<std::int16_t> (MapFileFontId (fontTable, self.m_charFont.m_id));
    if (gFileVersion < FILE_VERSION_5_0)
    {
        self.m_font.m_size = SmallerFontSize (self.m_font.m_size);
        self.m_charFont.m_size = SmallerFontSize (self.m_charFont.m_size);
    }
}

// The jump fields, the six offsets, the two fonts and the text.
void CTextJumper::Ops::WriteXml (const CTextJumper& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    if (self.m_length < RECORD_LENGTH)
        return;
    self.WriteJumpXml (element);
    CXmlAttr::SetInt (element, "textHOffset", self.m_textHOffset);
    CXmlAttr::SetInt (element, "textVOffset", self.m_textVOffset);
    CXmlAttr::SetInt (element, "segnoHOffset", self.m_segnoHOffset);
    CXmlAttr::SetInt (element, "segnoVOffset", self.m_segnoVOffset);
    CXmlAttr::SetInt (element, "codaHOffset", self.m_codaHOffset);
    CXmlAttr::SetInt (element, "codaVOffset", self.m_codaVOffset);
    SetFontAttribute (element, "font", self.m_font);
    SetFontAttribute (element, "charFont", self.m_charFont);
    element.setAttribute ("text", self.GetText());
}

// Missing offsets read 0, a missing text empty; the text keeps 31 bytes of
// whole characters.
void CTextJumper::Ops::ReadXml (CTextJumper& self, const juce::XmlElement& element)
{
    if (! BeginFixedReadXml (self, element, RECORD_LENGTH))
        return;
    self.ReadJumpXml (element);
    self.m_passCount = 0;
    self.m_textHOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "textHOffset", 0));
    self.m_textVOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "textVOffset", 0));
    self.m_segnoHOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "segnoHOffset", 0));
    self.m_segnoVOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "segnoVOffset", 0));
    self.m_codaHOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "codaHOffset", 0));
    self.m_codaVOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "codaVOffset", 0));
    TFontInfo font = self.m_font;
    GetFontAttribute (element, "font", font);
    self.m_font = font;
    font = self.m_charFont;
    GetFontAttribute (element, "charFont", font);
    self.m_charFont = font;
    self.SetText (element.getStringAttribute ("text"));
}
