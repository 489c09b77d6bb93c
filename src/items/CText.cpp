#include "items/CText.h"

#include "items/CTextLayout.h"
#include "items/ItemLinks.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CXmlAttr.h"
#include "model/items/FileVersion.h"
#include "model/items/CBinStream.h"
#include "model/items/OldRecordReading.h"
#include "model/items/HitState.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/TDragInfo.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "notation/DragState.h"
#include "render/FontTable.h"

#include <algorithm>
#include <cstring>

CText* gDragText = nullptr;
int gDragTextDX = 0;

// See the header.
void ResetTextDrag()
{
    gDragText = nullptr;
    gDragTextDX = 0;
}

namespace
{
    // The kind names the text dialog lists.
    constexpr const char* TEXT_KIND_NAMES[CText::NUM_KINDS] = {
        "Measure Text", "System Text", "Rehearsal Text", "Page Text", "Expression Text", "Extract Part Text",
    };

    // The field of a 16-bit attribute, kept as read.
    void ReadTextInt16 (const juce::XmlElement& element, const char* name, std::int16_t& field)
    {
        CXmlAttr::ReadInto (element, name, field);
    }

    // The attribute name of a style or break entry: prefix, index, "-", field.
    juce::String TextEntryName (const char* prefix, int index, const char* field)
    {
        return juce::String (prefix) + juce::String (index) + "-" + field;
    }

    // Whether a count read from a file fits its table.
    bool TextCountFits (int count)
    {
        return count > 0 && count <= CText::MAX_ENTRIES;
    }
}

// See the header.
juce::String CText::GetKindName (int kind)
{
    return kind >= 0 && kind < NUM_KINDS ? juce::String (TEXT_KIND_NAMES[kind]) : juce::String();
}

// Styles 0 and 2 repeat the letter once per round of the alphabet; 1 and 3
// add the number n - 25 from the second round on; 2 and 3 are small letters.
juce::String CText::GetRehearsalSymbol (int sequenceNumber, int sequenceType)
{
    if (sequenceType < 0 || sequenceType > 3 || sequenceNumber < 0)
        return {};
    const juce::juce_wchar letter = (sequenceType >= 2 ? 'a' : 'A') + sequenceNumber % 26;
    if (sequenceType == 0 || sequenceType == 2)
        return juce::String::repeatedString (juce::String::charToString (letter), sequenceNumber / 26 + 1);
    juce::String symbol = juce::String::charToString (letter);
    if (sequenceNumber >= 26)
        symbol << (sequenceNumber - 25);
    return symbol;
}

// See the header.
void CText::SetText (const juce::String& text)
{
    const char* utf8 = text.toRawUTF8();
    const int bytes = static_cast<int> (std::strlen (utf8)) + 1;
    const int stored = std::min (bytes, 32766);
    std::memcpy (GetBytes() + RECORD_LENGTH, utf8, static_cast<std::size_t> (stored - 1));
    GetBytes()[RECORD_LENGTH + stored - 1] = 0;
    m_dataLength = static_cast<std::int16_t> ((stored + 1) & ~1);
}

// Up to the NUL, never past dataLength or the record.
juce::String CText::GetText() const
{
    const int room = std::min<int> (m_dataLength, m_length - RECORD_LENGTH);
    if (room <= 0)
        return {};
    const char* start = reinterpret_cast<const char*> (GetBytes() + RECORD_LENGTH);
    return juce::String::fromUTF8 (start, static_cast<int> (strnlen (start, static_cast<std::size_t> (room))));
}

// The stored text, the rehearsal symbol (or number) and the bar number.
juce::String CText::GetDisplayText (int barIndex) const
{
    juce::String text = GetText();
    if (m_textKind == REHEARSAL_TEXT && m_sequenceStart != -1)
    {
        if (m_sequenceType >= 4)
            text = juce::String (m_sequenceNumber + 1);
        else
            text += GetRehearsalSymbol (m_sequenceNumber, m_sequenceType);
    }
    if (m_appendBarNumber != 0)
    {
        if (m_sequenceType >= 4)
            text = GetText();
        if (gScore != nullptr)
        {
            const int index = barIndex >= 0 ? barIndex : gScore->GetContext().m_measure;
            if (CBar* bar = gScore->GetBar (index))
                text << (bar->m_actualNumber + bar->GetBarNumberOffset() + 1);
        }
    }
    return text;
}

// Behind the text of a single-font text.
TFontInfo* CText::GetSingleFont()
{
    return const_cast<TFontInfo*> (std::as_const (*this).GetSingleFont());
}

// See the header.
const TFontInfo* CText::GetSingleFont() const
{
    if (m_noStyles == 0 || m_dataLength < 0 || RECORD_LENGTH + m_dataLength + 6 > m_length)
        return nullptr;
    return reinterpret_cast<const TFontInfo*> (GetBytes() + RECORD_LENGTH + m_dataLength);
}

// The count at the block's start, when the block begins inside the record.
int CText::GetNumStyles() const
{
    const int at = RECORD_LENGTH + m_dataLength;
    if (m_noStyles != 0 || m_dataLength < 0 || at + 2 > m_length)
        return 0;
    std::int16_t count = 0;
    std::memcpy (&count, GetBytes() + at, 2);
    return std::clamp<int> (count, 0, (m_length - at - 2) / 8);
}

// The count behind the style entries, when it lies inside the record.
int CText::GetNumBreaks() const
{
    const int at = RECORD_LENGTH + m_dataLength + 2 + 8 * GetNumStyles();
    if (m_noStyles != 0 || m_dataLength < 0 || at + 2 > m_length)
        return 0;
    std::int16_t count = 0;
    std::memcpy (&count, GetBytes() + at, 2);
    return std::clamp<int> (count, 0, (m_length - at - 2) / 8);
}

// See the header.
TTextStyle* CText::GetStyle (int index)
{
    return const_cast<TTextStyle*> (std::as_const (*this).GetStyle (index));
}

// See the header.
const TTextStyle* CText::GetStyle (int index) const
{
    if (index < 0 || index >= GetNumStyles())
        return nullptr;
    return reinterpret_cast<const TTextStyle*> (GetBytes() + RECORD_LENGTH + m_dataLength + 2 + 8 * index);
}

// See the header.
TTextBreak* CText::GetBreak (int index)
{
    return const_cast<TTextBreak*> (std::as_const (*this).GetBreak (index));
}

// See the header.
const TTextBreak* CText::GetBreak (int index) const
{
    if (index < 0 || index >= GetNumBreaks())
        return nullptr;
    return reinterpret_cast<const TTextBreak*> (GetBytes() + RECORD_LENGTH + m_dataLength + 4 + 8 * (GetNumStyles() + index));
}

// See the header.
int CText::StyledLength (int numStyles, int numBreaks) const
{
    return m_dataLength + 84 + 8 * (numStyles + numBreaks);
}

// System texts and rehearsal marks of the whole system are not.
bool CText::IsStaffBound() const
{
    if (m_textKind == SYSTEM_TEXT || m_textKind == REHEARSAL_TEXT)
        return m_inConductor == 0;
    return true;
}

// See the header.
void CText::LinkOffsets (const CItemAltered* altered)
{
    m_mainHOffset = m_hOffset;
    m_mainVOffset = m_vOffset;
    const auto* record = reinterpret_cast<const CScoreItem*> (altered);
    if (record == nullptr || record->GetType() != ITEMALTERED_OBJ)
        return;
    m_hOffset = static_cast<std::int16_t> (m_hOffset + record->GetRecordInt16 (ItemAlteredField::VALUES));
    m_vOffset = static_cast<std::int16_t> (m_vOffset + record->GetRecordInt16 (ItemAlteredField::VALUES + 2));
}

// The two deltas from the main score's offsets, under the inConductor flag.
void CText::RecordAlteration() const
{
    RecordPartAlteration (*this, m_inConductor, { m_hOffset - m_mainHOffset, m_vOffset - m_mainVOffset });
}

// ---------------------------------------------------------------------------
// Dispatched operations.

// Laid out and drawn (CTextLayout).
void CText::Ops::DrawBody (CText& self, bool) { CTextLayout (self).Draw(); }

// The page view edits the text in place.
void CText::Ops::EditAction (CText& self)
{
    if (gItemLinks.editText)
        gItemLinks.editText (self);
}

// The cached box, or a fresh layout; the layout caches a styled text's size
// in the record.
void CText::Ops::GetBounds (const CText& self, juce::Rectangle<int>& bounds)
{
    bounds = CTextLayout (const_cast<CText&> (self)).GetBounds();
}

// The inside or a corner handle.
bool CText::Ops::HitTestPart (CText& self, juce::Point<int> point) { return CTextLayout (self).HitHandle (point); }
// The handle test decides.
bool CText::Ops::PointInside (CText& self, juce::Point<int> point) { return HitTestPart (self, point); }
// Staff-bound texts lie in track-bars, system-wide ones in the measure's list.
bool CText::Ops::IsTrackItem (const CText& self) { return self.IsStaffBound(); }

// In a part score the horizontal distance joins hOffset and the move is
// kept as an alteration; in the main score a text that is not a page item
// is placed where it was dropped. Page items keep the offsets the drag
// changed. The drag is over either way.
void CText::Ops::Drop (CText& self, TDropState& drop)
{
    const CScore* score = gChainScore;
    if (score != nullptr && score->m_pParent != nullptr)
    {
        if (! self.IsPageAnchored())
            self.m_hOffset = static_cast<std::int16_t> (self.m_hOffset + gDragTextDX);
        self.RecordAlteration();
    }
    else if (! self.IsPageAnchored())
        CBarItemPlacement (self).DropAt (drop);
    ResetTextDrag();
}

// Page texts never go into a measure. A system text or rehearsal mark of
// the whole system copied (the copy modifier held) onto a track below the
// system's first shown staff becomes a staff text of that track; otherwise
// texts go where the bar item's placement puts them.
CBarItem* CText::Ops::MoveToBar (CText& self, const TItemPlace& place)
{
    if (self.IsPageAnchored())
        return nullptr;
    const CScore* score = gChainScore;
    const CBar* bar = score != nullptr ? const_cast<CScore*> (score)->GetBar (place.m_bar) : nullptr;
    const CLine* line = bar != nullptr ? bar->GetLine() : nullptr;
    if (self.IsStaffBound() || ! gCopyDrag || line == nullptr || place.m_track <= line->GetFirstStaff())
        return CBarItem::Ops::MoveToBar (self, place);
    self.m_inConductor = 0;
    CBarItem* copy = CBarItem::Ops::MoveToBar (self, place);
    self.m_inConductor = 1;
    return copy;
}

// Page texts are never placed into a measure; staff-bound texts take the
// bar item's placement. A text of the whole system keeps its height; copied
// (the copy modifier held) onto a track below the system's first shown
// staff it becomes a staff text of that track.
CBarItem* CText::Ops::PlaceAt (CText& self, TScoreContext& start, TScoreContext& end, const TDropState& drop)
{
    if (self.IsPageAnchored())
        return nullptr;
    if (self.IsStaffBound())
        return CBarItem::Ops::PlaceAt (self, start, end, drop);
    CScore* score = gChainScore;
    if (score == nullptr)
        return nullptr;
    TScoreContext probe = start;
    score->HitTest ({ start.m_point[0], start.m_point[1] }, probe);
    const CBar* bar = probe.GetBar (*score);
    const CLine* line = bar != nullptr ? bar->GetLine() : nullptr;
    const bool toStaff = gCopyDrag && line != nullptr && probe.m_track > line->GetFirstStaff();
    const std::int16_t height = self.m_vOffset;
    if (toStaff)
        self.m_inConductor = 0;
    CBarItem* placed = CBarItem::Ops::PlaceAt (self, start, end, drop);
    if (toStaff)
        self.m_inConductor = 1;
    if (placed != nullptr && ! toStaff)
        placed->SetVOffset (height);
    return placed;
}

// Each font through the file's font table; files before 1280 had larger
// sizes, line heights and ascents.
void CText::Ops::ConvertOldFont (CText& self, std::span<const TFontStorage> fontTable)
{
    constexpr int SMALLER_FONTS_VERSION = 1280;
    const bool older = gFileVersion < SMALLER_FONTS_VERSION;
    const auto remap = [&] (TFontInfo& font) {
        font.m_id = static_cast<std::int16_t> (MapFileFontId (fontTable, font.m_id));
        if (older)
            font.m_size = static_cast<std::int16_t> (font.m_size * 0.7 + 0.5);
    };
    if (TFontInfo* single = self.GetSingleFont())
    {
        remap (*single);
        return;
    }
    for (int i = 0; i < self.GetNumStyles(); ++i)
        remap (self.GetStyle (i)->font);
    if (! older)
        return;
    for (int j = 0; j < self.GetNumBreaks(); ++j)
    {
        TTextBreak* line = self.GetBreak (j);
        line->height = static_cast<std::int16_t> (line->height * 0.8);
        line->ascent = static_cast<std::int16_t> (line->ascent * 0.9);
    }
}

// See LinkOffsets.
void CText::Ops::ApplyAlteredOffsets (CText& self, const CItemAltered& altered) { self.LinkOffsets (&altered); }

// See the header.
int CText::Ops::GetSize (const CText& self)
{
    if (self.m_noStyles != 0)
        return self.m_dataLength + 86;
    return self.StyledLength (self.GetNumStyles(), self.GetNumBreaks());
}

// See the header.
int CText::Ops::GetKind (const CText& self) { return self.m_textKind; }
// See the header.
void CText::Ops::SetKind (CText& self, int kind) { self.m_textKind = static_cast<std::int16_t> (kind); }
// See the header.
int CText::Ops::GetHOffset (const CText& self) { return self.m_hOffset; }
// See the header.
int CText::Ops::GetVOffset (const CText& self) { return self.m_vOffset; }
// See the header.
void CText::Ops::SetHOffset (CText& self, int value) { self.m_hOffset = static_cast<std::int16_t> (value); }
// See the header.
void CText::Ops::SetVOffset (CText& self, int value) { self.m_vOffset = static_cast<std::int16_t> (value); }
// See the header.
bool CText::Ops::IsRehearsalText (const CText& self) { return self.m_textKind == REHEARSAL_TEXT; }
// See the header.
bool CText::Ops::IsSystemText (const CText& self) { return self.m_textKind == SYSTEM_TEXT; }
// See the header.
int CText::Ops::GetPageNumber (const CText& self) { return self.m_pageNumber; }
// See the header.
void CText::Ops::SetPageNumber (CText& self, int page) { self.m_pageNumber = static_cast<std::int16_t> (page); }

// The 12-byte enclosure out.
void CText::Ops::GetTextBlock (const CText& self, std::uint8_t* block)
{
    std::memcpy (block, &self.m_enclosure, sizeof (TEnclosure));
}

// The 12-byte enclosure in.
void CText::Ops::SetTextBlock (CText& self, const std::uint8_t* block)
{
    std::memcpy (&self.m_enclosure, block, sizeof (TEnclosure));
}

// See the header.
void CText::Ops::ClearRepel (CText& self)
{
    self.m_repelHOffset = 0;
    self.m_repelVOffset = 0;
}

// Adds to the automatic displacement (16-bit).
void CText::Ops::Repel (CText& self, int dx, int dy)
{
    self.m_repelHOffset = static_cast<std::int16_t> (self.m_repelHOffset + dx);
    self.m_repelVOffset = static_cast<std::int16_t> (self.m_repelVOffset + dy);
}

// Single-font texts only; styled texts keep their styles. A size of 0
// keeps the text's own size.
void CText::Ops::StoreFont (CText& self, const TFontInfo& font)
{
    if (TFontInfo* single = self.GetSingleFont())
    {
        // The record's font may lie unaligned in it.
        TFontInfo stored;
        std::memcpy (&stored, single, sizeof (TFontInfo));
        stored.Take (font);
        std::memcpy (single, &stored, sizeof (TFontInfo));
    }
}

// Strict overlap with positive width and height on both.
bool CText::Ops::OverlapsRect (const CText& self, const juce::Rectangle<int>& rect)
{
    juce::Rectangle<int> bounds;
    self.GetBounds (bounds);
    return ! bounds.getIntersection (rect).isEmpty();
}

// The text becomes the dragged text; no anchor yet.
void CText::Ops::BeginDrag (CText& self, const TDragInfo&)
{
    gDragText = &self;
    gTextAnchorX = 0;
    gTextAnchorY = 0;
}

// A page text moves at once; other texts collect the horizontal distance in
// gDragTextDX. Alt puts the vertical move into the repel offset.
void CText::Ops::MoveTo (CText& self, const TDragInfo& step)
{
    gDragText = &self;
    if (self.IsPageAnchored())
        self.m_hOffset = static_cast<std::int16_t> (self.m_hOffset + step.unitDelta[0]);
    else
        gDragTextDX += step.unitDelta[0];
    std::int16_t& vertical = gAltDown ? self.m_repelVOffset : self.m_vOffset;
    vertical = static_cast<std::int16_t> (vertical + step.unitDelta[1]);
}

// ---------------------------------------------------------------------------
// The "Text" element.

// See the header (the attribute table's order).
void CText::Ops::WriteXml (const CText& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    CXmlAttr::SetInt (element, "type", self.m_textKind);
    CXmlAttr::SetInt (element, "align", self.m_align);
    CXmlAttr::SetFlagIfOn (element, "showEnclosure", self.m_showEnclosure != 0);
    CXmlAttr::SetFlagIfOn (element, "opaque", self.m_opaque != 0);
    CXmlAttr::SetFlagIfOn (element, "noStyles", self.m_noStyles != 0);
    CXmlAttr::SetFlagIfOn (element, "inConductor", self.m_inConductor != 0);
    CXmlAttr::SetFlagIfOn (element, "appendBarNumber", self.m_appendBarNumber != 0);
    CXmlAttr::SetInt (element, "location", self.m_location);
    CXmlAttr::SetInt (element, "pageAlign", self.m_pageAlign);
    CXmlAttr::SetIntIfNonZero (element, "hOffset", self.m_hOffset);
    CXmlAttr::SetIntIfNonZero (element, "vOffset", self.m_vOffset);
    CXmlAttr::SetIntIfNonZero (element, "baseLine", self.m_baseLine);
    CXmlAttr::SetInt (element, "lineSpacing", self.m_lineSpacing);
    CXmlAttr::SetIntIfNonZero (element, "repelHOffset", self.m_repelHOffset);
    CXmlAttr::SetIntIfNonZero (element, "repelVOffset", self.m_repelVOffset);
    CXmlAttr::SetInt (element, "boxWidth", self.m_boxWidth);
    CXmlAttr::SetInt (element, "boxHeight", self.m_boxHeight);
    self.m_enclosure.WriteXml (element);
    CXmlAttr::SetInt (element, "pageNumber", self.m_pageNumber);
    CXmlAttr::SetInt (element, "dataLength", self.m_dataLength);
    CXmlAttr::SetInt (element, "sequenceStart", self.m_sequenceStart);
    CXmlAttr::SetInt (element, "sequenceType", self.m_sequenceType);
    if (self.m_noStyles != 0)
    {
        if (const TFontInfo* font = self.GetSingleFont())
            SetFontAttribute (element, "font", *font);
    }
    else
    {
        auto& styles = CXmlAttr::NewChild (element, "Styles");
        const int numStyles = self.GetNumStyles();
        CXmlAttr::SetInt (styles, "numStyles", numStyles);
        for (int i = 0; i < numStyles; ++i)
        {
            const TTextStyle* style = self.GetStyle (i);
            styles.setAttribute (TextEntryName ("style", i, "startPosition"), style->startPosition);
            SetFontAttribute (styles, TextEntryName ("style", i, "font"), style->font);
        }
        const int numBreaks = self.GetNumBreaks();
        CXmlAttr::SetInt (styles, "numBreaks", numBreaks);
        for (int j = 0; j < numBreaks; ++j)
        {
            const TTextBreak* line = self.GetBreak (j);
            styles.setAttribute (TextEntryName ("break", j, "position"), line->position);
            styles.setAttribute (TextEntryName ("break", j, "width"), line->width);
            styles.setAttribute (TextEntryName ("break", j, "height"), line->height);
            styles.setAttribute (TextEntryName ("break", j, "ascent"), line->ascent);
        }
    }
    element.setAttribute (CXmlAttr::Name ("text"), self.GetText());
}

// Reads into the storage the record has (its length on entry): the text
// first, then the font or the style block behind it, and the record's
// length becomes what was read. A text, font or style block that does not
// fit, counts outside 1-256, a style block without its first line at 0 and
// an empty text that is not a rehearsal mark leave the item deleted.
void CText::Ops::ReadXml (CText& self, const juce::XmlElement& element)
{
    const int capacity = self.m_length;
    CBarItem::Ops::ReadXml (self, element);
    self.m_length = static_cast<std::int16_t> (std::min (capacity, RECORD_LENGTH));
    if (capacity < RECORD_LENGTH)
        return;

    ReadTextInt16 (element, "type", self.m_textKind);
    ReadTextInt16 (element, "align", self.m_align);
    self.m_showEnclosure = CXmlAttr::GetBool (element, "showEnclosure", false) ? 1 : 0;
    self.m_opaque = CXmlAttr::GetBool (element, "opaque", false) ? 1 : 0;
    self.m_noStyles = CXmlAttr::GetBool (element, "noStyles", false) ? 1 : 0;
    self.m_inConductor = CXmlAttr::GetBool (element, "inConductor", false) ? 1 : 0;
    self.m_appendBarNumber = CXmlAttr::GetBool (element, "appendBarNumber", false) ? 1 : 0;
    ReadTextInt16 (element, "location", self.m_location);
    ReadTextInt16 (element, "pageAlign", self.m_pageAlign);
    self.m_hOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "hOffset", 0));
    self.m_vOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "vOffset", 0));
    self.m_baseLine = CXmlAttr::GetInt (element, "baseLine", 0);
    self.m_lineSpacing = CXmlAttr::GetInt (element, "lineSpacing", 100);
    self.m_repelHOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "repelHOffset", 0));
    self.m_repelVOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "repelVOffset", 0));
    ReadTextInt16 (element, "boxWidth", self.m_boxWidth);
    ReadTextInt16 (element, "boxHeight", self.m_boxHeight);
    self.m_enclosure.ReadXml (element);
    ReadTextInt16 (element, "pageNumber", self.m_pageNumber);
    self.m_sequenceStart = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "sequenceStart", -1));
    CXmlAttr::ReadInto (element, "sequenceType", self.m_sequenceType);

    // The text decides where the block behind it begins, whatever the file's
    // "dataLength" says.
    const juce::String* textAttr = CXmlAttr::Find (element, "text");
    const juce::String text = textAttr != nullptr ? *textAttr : juce::String();
    const int textBytes = static_cast<int> (text.getNumBytesAsUTF8()) + 1;
    const int blockStart = RECORD_LENGTH + ((textBytes + 1) & ~1);
    if (blockStart > capacity)
    {
        self.m_dataLength = 0;
        self.MarkDeleted();
        return;
    }
    self.m_length = static_cast<std::int16_t> (blockStart);
    self.SetText (text);

    if (self.m_noStyles != 0)
    {
        if (blockStart + static_cast<int> (sizeof (TFontInfo)) > capacity)
        {
            self.MarkDeleted();
            return;
        }
        self.m_length = static_cast<std::int16_t> (blockStart + sizeof (TFontInfo));
        TFontInfo font {};
        GetFontAttribute (element, "font", font);
        std::memcpy (self.GetBytes() + blockStart, &font, sizeof (TFontInfo));
    }
    else
    {
        const auto* styles = CXmlAttr::FindChild (element, "Styles");
        const int numStyles = styles != nullptr ? CXmlAttr::GetInt (*styles, "numStyles", 0) : 0;
        const int numBreaks = styles != nullptr ? CXmlAttr::GetInt (*styles, "numBreaks", 0) : 0;
        const bool fits = TextCountFits (numStyles) && TextCountFits (numBreaks)
                          && self.StyledLength (numStyles, numBreaks) <= capacity;
        if (! fits)
        {
            self.MarkDeleted();
            return;
        }
        std::uint8_t* block = self.GetBytes() + blockStart;
        std::memset (block, 0, static_cast<std::size_t> (self.StyledLength (numStyles, numBreaks) - blockStart));
        const auto styleCount = static_cast<std::int16_t> (numStyles);
        const auto breakCount = static_cast<std::int16_t> (numBreaks);
        std::memcpy (block, &styleCount, 2);
        std::memcpy (block + 2 + 8 * numStyles, &breakCount, 2);
        self.m_length = static_cast<std::int16_t> (self.StyledLength (numStyles, numBreaks));
        for (int i = 0; i < numStyles; ++i)
        {
            TTextStyle* style = self.GetStyle (i);
            ReadTextInt16 (*styles, TextEntryName ("style", i, "startPosition").toRawUTF8(), style->startPosition);
            GetFontAttribute (*styles, TextEntryName ("style", i, "font"), style->font);
        }
        for (int j = 0; j < numBreaks; ++j)
        {
            TTextBreak* line = self.GetBreak (j);
            ReadTextInt16 (*styles, TextEntryName ("break", j, "position").toRawUTF8(), line->position);
            ReadTextInt16 (*styles, TextEntryName ("break", j, "width").toRawUTF8(), line->width);
            ReadTextInt16 (*styles, TextEntryName ("break", j, "height").toRawUTF8(), line->height);
            ReadTextInt16 (*styles, TextEntryName ("break", j, "ascent").toRawUTF8(), line->ascent);
        }
        if (self.GetBreak (0)->position != 0)
        {
            self.MarkDeleted();
            return;
        }
    }
    if (text.isEmpty() && self.m_textKind != REHEARSAL_TEXT)
        self.MarkDeleted();
}

// ---------------------------------------------------------------------------
// The text body of the binary score files.

namespace
{
    // The stored body of a text, read whole; values outside it read as 0.
    struct TStoredTextBody
    {
        std::vector<std::uint8_t> bytes;

        bool Holds (int at, int count) const { return at >= 0 && count >= 0 && at + count <= static_cast<int> (bytes.size()); }
        int Short (int at) const { return Holds (at, 2) ? static_cast<std::int16_t> (BigEndianUInt16 (bytes.data() + at)) : 0; }
        int Long (int at) const
        {
            if (! Holds (at, 4))
                return 0;
            return static_cast<std::int32_t> ((static_cast<std::uint32_t> (bytes[static_cast<std::size_t> (at)]) << 24)
                                              | (static_cast<std::uint32_t> (bytes[static_cast<std::size_t> (at + 1)]) << 16)
                                              | (static_cast<std::uint32_t> (bytes[static_cast<std::size_t> (at + 2)]) << 8)
                                              | bytes[static_cast<std::size_t> (at + 3)]);
        }
        // A 32-bit coordinate of the old unit in current units, held to the
        // 16-bit fields it goes to.
        int Coord32 (int at) const
        {
            const float scaled = static_cast<float> (Long (at)) * 5.0f * 100.0f / 120.0f;
            return static_cast<int> (std::clamp (scaled, -32768.0f, 32767.0f));
        }
    };

    constexpr int STORED_TEXT_LIMIT = 4131;   // stored records this long were never written
    constexpr int MAX_STORED_TEXT = 4096;
    constexpr int BODY_TEXT_AT = 34;
}

// Reads the body into scratch, checks every length and count against the
// stored body and the record's room before a byte is copied, then lays the
// fields, the text and its font or style and break tables out as the
// current record. A body that does not add up drops the text (marked
// deleted), with the stream kept in step behind its stored bytes.
void CText::Ops::ReadMacBody (CText& self, CBinStream& stream, int capacity)
{
    const int length = std::min<int> (self.m_length, capacity);
    const int bodyLength = std::max (0, length - BAR_ITEM_HEADER_SIZE);
    self.SetStaff (0);
    if (self.m_length >= STORED_TEXT_LIMIT || capacity < RECORD_LENGTH)
    {
        SkipStreamBytes (stream, bodyLength);
        MarkRecordUnreadable (self);
        return;
    }
    TStoredTextBody body;
    body.bytes.assign (static_cast<std::size_t> (bodyLength), 0);
    for (std::uint8_t& b : body.bytes)
    {
        if (stream.IsAtEnd())
        {
            MarkRecordUnreadable (self);
            return;
        }
        b = stream.ReadByte();
    }
    std::memset (self.GetBytes() + BAR_ITEM_HEADER_SIZE, 0, RECORD_LENGTH - BAR_ITEM_HEADER_SIZE);
    if (bodyLength == 0)
    {
        self.m_dataLength = 0;
        return;
    }

    const std::uint8_t flagsA = CBinStream::ReorderBitFields (body.bytes[0], { 1, 1, 1, 2, 3 });
    const std::uint8_t flagsB = body.Holds (1, 1) ? body.bytes[1] : 0;
    self.m_showEnclosure = flagsA & 1;
    self.m_opaque = (flagsA >> 1) & 1;
    self.m_noStyles = (flagsA >> 2) & 1;
    self.m_align = static_cast<std::int16_t> ((flagsA >> 3) & 3);
    self.m_textKind = static_cast<std::int16_t> (flagsA >> 5);
    self.m_location = static_cast<std::int16_t> ((flagsB >> 2) & 7);
    self.m_pageAlign = static_cast<std::int16_t> (flagsB & 3);
    self.m_accidentalText = (flagsB >> 5) & 1;
    self.m_inConductor = 0;
    self.m_hOffset = static_cast<std::int16_t> (body.Coord32 (2));
    self.m_vOffset = static_cast<std::int16_t> (body.Coord32 (6) + 50);
    self.m_boxWidth = static_cast<std::int16_t> (body.Coord32 (10) - 50);
    self.m_boxHeight = 0;
    self.m_enclosure.enclType = static_cast<std::int8_t> (body.Holds (18, 1) ? body.bytes[18] : 0);
    self.m_enclosure.hMargin = CBinStream::ScaleOldCoord (body.Short (20));
    self.m_enclosure.vMargin = CBinStream::ScaleOldCoord (body.Short (22));
    self.m_enclosure.hShift = self.m_enclosure.vShift = 0;
    self.m_enclosure.enclThickness = static_cast<std::int16_t> (body.Short (28) / 9);
    self.m_pageNumber = static_cast<std::int16_t> (body.Short (30));

    // The text, then one font or the two tables, all inside the body.
    const int textLength = body.Short (32);
    int tailLength = 0;
    bool fits = body.Holds (32, 2) && textLength >= 1 && textLength <= MAX_STORED_TEXT && textLength % 2 == 0
                && body.Holds (BODY_TEXT_AT, textLength);
    const int tailAt = BODY_TEXT_AT + textLength;
    if (fits && self.m_noStyles != 0)
    {
        tailLength = 6;
        fits = body.Holds (tailAt, tailLength);
    }
    else if (fits)
    {
        const int styles = body.Short (tailAt);
        const int breaksAt = tailAt + 2 + 8 * std::max (0, styles);
        const int breaks = body.Short (breaksAt);
        tailLength = 4 + 8 * (styles + breaks);
        fits = styles >= 0 && styles <= MAX_ENTRIES && breaks >= 0 && breaks <= MAX_ENTRIES && body.Holds (tailAt, tailLength);
    }
    if (! fits || RECORD_LENGTH + textLength + tailLength > capacity)
    {
        MarkRecordUnreadable (self);
        return;
    }

    self.m_dataLength = static_cast<std::int16_t> (textLength);
    std::uint8_t* out = self.GetBytes() + RECORD_LENGTH;
    std::memcpy (out, body.bytes.data() + BODY_TEXT_AT, static_cast<std::size_t> (textLength));
    out[textLength - 1] = 0;
    std::memcpy (out + textLength, body.bytes.data() + tailAt, static_cast<std::size_t> (tailLength));
    // The 16-bit values of the tail in host order: a font's id and size, or
    // each style's position, id and size and each break's four values.
    const auto swapAt = [out, textLength] (int at) {
        std::uint8_t* p = out + textLength + at;
        const auto v = static_cast<std::int16_t> (BigEndianUInt16 (p));
        std::memcpy (p, &v, sizeof (v));
    };
    if (self.m_noStyles != 0)
    {
        swapAt (0);
        swapAt (2);
    }
    else
    {
        swapAt (0);
        const int styles = body.Short (tailAt);
        for (int i = 0; i < styles; ++i)
            for (const int at : { 0, 2, 4 })
                swapAt (2 + 8 * i + at);
        const int breaksAt = 2 + 8 * styles;
        swapAt (breaksAt);
        const int breaks = body.Short (tailAt + breaksAt);
        for (int i = 0; i < breaks; ++i)
            for (const int at : { 0, 2, 4, 6 })
                swapAt (breaksAt + 2 + 8 * i + at);
    }
    self.m_baseLine = 0;
    self.m_lineSpacing = 100;

    if (self.m_textKind == PAGE_TEXT
        && (self.m_pageNumber < 0 || (gChainScore != nullptr && self.m_pageNumber >= gChainScore->GetNumPages())))
        MarkRecordUnreadable (self);
    self.m_appendBarNumber = 0;
    self.m_repelHOffset = self.m_repelVOffset = 0;
    self.m_sequenceNumber = 0;
    self.m_sequenceType = 0;
    self.m_sequenceStart = -1;
    self.SetLength (GetSize (self));
}
