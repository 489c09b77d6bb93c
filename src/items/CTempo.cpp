#include "items/CTempo.h"

#include "items/CTempoDrawing.h"
#include "items/ItemLinks.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/items/CXmlAttr.h"
#include "model/items/FileVersion.h"
#include "model/items/HitState.h"
#include "model/items/CBinStream.h"
#include "model/items/OldRecordReading.h"
#include "render/TextHelpers.h"
#include "model/items/TDragInfo.h"
#include "model/items/Utf8Field.h"
#include "model/score/CScore.h"
#include "model/score/TTempoMap.h"
#include "render/FontTable.h"

#include <cstring>
#include <algorithm>

CTempo* gTempoInEdit = nullptr;

namespace
{
    // The flags in their XML order, with their byte (1 or 2) and bit.
    struct TTempoFlagName
    {
        const char* name;
        int byte;
        std::uint8_t bit;
    };

    constexpr TTempoFlagName TEMPO_FLAG_NAMES[] = {
        { "showText", 1, CTempo::SHOW_TEXT },   { "showMetro", 1, CTempo::SHOW_METRO },
        { "hasDot", 1, CTempo::HAS_DOT },       { "hasParen", 1, CTempo::HAS_PAREN },
        { "isReal", 2, CTempo::IS_REAL },       { "showSwing", 2, CTempo::SHOW_SWING },
        { "useEndNote", 2, CTempo::USE_END_NOTE }, { "endHasDot", 2, CTempo::END_HAS_DOT },
    };

    // The first version whose files keep the metronome's vertical offset.
    constexpr int METRO_V_OFFSET_VERSION = 1344;

    // Sets or clears a bit of a flag byte.
    void SetTempoBit (std::uint8_t& byte, std::uint8_t bit, bool on)
    {
        byte = static_cast<std::uint8_t> (on ? (byte | bit) : (byte & ~bit));
    }

    // A note value index read from a 4-bit field, within the note tables.
    int ClampTempoNoteHead (int index)
    {
        return std::clamp (index, 0, CTempo::MAX_NOTE_HEAD);
    }
}

// See the header.
void CTempo::InitTempo (int value, int noteHead, bool dotted)
{
    Init (TEMPO_OBJ, RECORD_LENGTH);
    Clear();
    SetFlag2 (IS_REAL, true);
    SetFlag2 (SHOW_SWING, false);
    SetHidden (false);
    m_displayedValue = static_cast<std::uint16_t> (value);
    m_musicFontSize = 14;
    m_hOffset = 0;
    m_vOffset = -400;
    SetFlag1 (SHOW_TEXT, false);
    SetFlag1 (SHOW_METRO, true);
    SetFlag1 (HAS_DOT, dotted);
    SetNoteHead (noteHead);
    m_font = gScore != nullptr ? gScore->GetActiveFont (TFontSet::TEMPO) : gFallbackFont;
    m_metroFont = gScore != nullptr ? gScore->GetActiveFont (TFontSet::METRONOME) : gFallbackFont;
    m_font.m_spare = 0;
    m_metroHOffset = 50;
    m_metroVOffset = 0;
    SetEndNoteHead (4);
}

// See the header.
void CTempo::SetFlag1 (std::uint8_t bit, bool on) { SetTempoBit (m_flags1, bit, on); }
// See the header.
void CTempo::SetFlag2 (std::uint8_t bit, bool on) { SetTempoBit (m_flags2, bit, on); }
// See the header.
int CTempo::GetNoteHead() const { return ClampTempoNoteHead (m_flags1 >> 4); }
// See the header.
int CTempo::GetEndNoteHead() const { return ClampTempoNoteHead (m_flags2 >> 4); }

// Bits 4-7 of the first flag byte.
void CTempo::SetNoteHead (int index)
{
    m_flags1 = static_cast<std::uint8_t> ((m_flags1 & 0x0F) | (ClampTempoNoteHead (index) << 4));
}

// Bits 4-7 of the second flag byte.
void CTempo::SetEndNoteHead (int index)
{
    m_flags2 = static_cast<std::uint8_t> ((m_flags2 & 0x0F) | (ClampTempoNoteHead (index) << 4));
}

// See the header.
int CTempo::GetQuarterTempo() const
{
    return TempoToQuarterBpm (m_displayedValue, GetNoteHead(), HasFlag1 (HAS_DOT));
}

// See the header.
juce::String CTempo::GetMetroText() const { return ReadUtf8Field (m_metroText, TEXT_FIELD_SIZE); }
// See the header.
juce::String CTempo::GetValueText() const { return ReadUtf8Field (m_valueText, TEXT_FIELD_SIZE); }
// See the header.
void CTempo::SetMetroText (const juce::String& text) { StoreUtf8Field (m_metroText, TEXT_FIELD_SIZE, text); }
// See the header.
void CTempo::SetValueText (const juce::String& text) { StoreUtf8Field (m_valueText, TEXT_FIELD_SIZE, text); }

// Whole tempos without decimals, others with two; the value text; the
// integer part.
juce::String CTempo::GetNumberText() const
{
    switch (m_showMetroType)
    {
        case SHOW_TEMPO:
            return m_displayedValue % 100 == 0 ? juce::String (m_displayedValue / 100)
                                               : juce::String (m_displayedValue / 100.0, 2);
        case SHOW_VALUE_TEXT:  return GetValueText();
        case SHOW_WHOLE_TEMPO: return juce::String (m_displayedValue / 100);
        default:               return {};
    }
}

// See the header.
void CTempo::LinkOffsets (const CItemAltered* altered)
{
    m_mainHOffset = m_hOffset;
    m_mainVOffset = m_vOffset;
    m_mainMetroHOffset = m_metroHOffset;
    m_mainMetroVOffset = m_metroVOffset;
    const auto* record = reinterpret_cast<const CScoreItem*> (altered);
    if (record == nullptr || record->GetType() != ITEMALTERED_OBJ)
        return;
    std::int16_t* offsets[] = { &m_hOffset, &m_vOffset, &m_metroHOffset, &m_metroVOffset };
    for (int i = 0; i < 4; ++i)
        *offsets[i] = static_cast<std::int16_t> (*offsets[i] + record->GetRecordInt16 (ItemAlteredField::VALUES + 2 * i));
}

// The four deltas from the main score's offsets, under the isReal flag.
void CTempo::RecordAlteration() const
{
    RecordPartAlteration (*this, HasFlag2 (IS_REAL) ? 1 : 0,
                          { m_hOffset - m_mainHOffset, m_vOffset - m_mainVOffset, m_metroHOffset - m_mainMetroHOffset,
                            m_metroVOffset - m_mainMetroVOffset });
}

// ---------------------------------------------------------------------------
// Dispatched operations.

// Drawn by CTempoDrawing.
void CTempo::Ops::DrawBody (CTempo& self, bool) { CTempoDrawing (self).Draw(); }

// The whole mark with its parentheses.
void CTempo::Ops::GetBounds (const CTempo& self, juce::Rectangle<int>& bounds)
{
    bounds = CTempoDrawing (const_cast<CTempo&> (self)).GetPartBounds (CTempoDrawing::WHOLE_MARK);
}

// 0 the text, 1 the metronome part, any other the whole mark.
void CTempo::Ops::GetPartBounds (const CTempo& self, juce::Rectangle<int>& bounds, int part)
{
    const int which = part == CTempoDrawing::TEXT_PART || part == CTempoDrawing::METRONOME_PART ? part : CTempoDrawing::WHOLE_MARK;
    bounds = CTempoDrawing (const_cast<CTempo&> (self)).GetPartBounds (which);
}

// The text or the metronome part (handle 1 when there is a text too).
bool CTempo::Ops::HitTestPart (CTempo& self, juce::Point<int> point) { return CTempoDrawing (self).HitHandle (point); }
// The handle test decides.
bool CTempo::Ops::PointInside (CTempo& self, juce::Point<int> point) { return HitTestPart (self, point); }
// A mark of the whole system lies in the measure's list.
bool CTempo::Ops::IsTrackItem (const CTempo& self) { return ! self.HasFlag2 (IS_REAL); }

// A part score keeps the move as an alteration; a moved metronome part
// stays with its mark; otherwise the mark is placed where it was dropped.
void CTempo::Ops::Drop (CTempo& self, TDropState& drop)
{
    const CScore* score = gChainScore;
    if (score != nullptr && score->m_pParent != nullptr)
    {
        self.RecordAlteration();
        return;
    }
    if (gHitPart != 0 && gHitPart != WHOLE_ITEM_PART)
        return;
    CBarItemPlacement (self).DropAt (drop);
}

// A moved metronome part leaves the mark where it is; the mark keeps its
// height and takes the bar item's placement.
CBarItem* CTempo::Ops::PlaceAt (CTempo& self, TScoreContext& start, TScoreContext& end, const TDropState& drop)
{
    if (gHitPart != 0 && gHitPart != WHOLE_ITEM_PART)
        return nullptr;
    const std::int16_t height = self.m_vOffset;
    CBarItem* placed = CBarItem::Ops::PlaceAt (self, start, end, drop);
    if (placed != nullptr)
        placed->SetVOffset (height);
    return placed;
}

// A mark placed past the end of its measure (slot 1024 or more) starts the
// next measure, at the same x, unless its measure ends the system, is
// covered by a multi-measure rest, or the next one belongs to such a rest.
CBarItem* CTempo::Ops::MoveToBar (CTempo& self, const TItemPlace& place)
{
    TItemPlace target = place;
    CScore* score = gChainScore;
    CBar* bar = score != nullptr ? score->GetBar (place.m_bar) : nullptr;
    CBar* next = score != nullptr ? score->GetBar (place.m_bar + 1) : nullptr;
    const CLine* line = bar != nullptr ? bar->GetLine() : nullptr;
    const bool endsSystem = line == nullptr || bar->m_number >= line->m_firstBar + line->m_numBars - 1;
    if (place.m_slot >= 1024 && bar != nullptr && next != nullptr && ! bar->IsHidden() && ! endsSystem
        && next->m_multiBarAmount == 0 && ! next->IsHidden())
    {
        const int x = bar->PosToX (place.m_slot);
        target.m_bar = place.m_bar + 1;
        target.m_clock = 0;
        target.m_slot = 0;
        target.m_hOffset = next->GetItemXOffset (x, 0, nullptr);
    }
    return CBarItem::Ops::MoveToBar (self, target);
}

// Both fonts through the file's font table; files before 1280 had larger
// sizes.
void CTempo::Ops::ConvertOldFont (CTempo& self, std::span<const TFontStorage> fontTable)
{
    constexpr int SMALLER_FONTS_VERSION = 1280;
    const bool older = gFileVersion < SMALLER_FONTS_VERSION;
    const auto shrink = [] (int size) { return static_cast<int> (size * 0.7 + 0.5); };
    for (TFontInfo* font : { &self.m_font, &self.m_metroFont })
    {
        font->m_id = static_cast<std::int16_t> (MapFileFontId (fontTable, font->m_id));
        if (older)
            font->m_size = static_cast<std::int16_t> (shrink (font->m_size));
    }
    if (older)
        self.m_musicFontSize = static_cast<std::uint8_t> (shrink (self.m_musicFontSize));
}

// See LinkOffsets.
void CTempo::Ops::ApplyAlteredOffsets (CTempo& self, const CItemAltered& altered) { self.LinkOffsets (&altered); }

// The tempo dialog edits this mark.
void CTempo::Ops::EditAction (CTempo& self)
{
    gTempoInEdit = &self;
    if (gItemLinks.doCommand != nullptr)
        gItemLinks.doCommand (TEMPO_COMMAND);
}

// See the header.
int CTempo::Ops::GetHOffset (const CTempo& self) { return self.m_hOffset; }
// See the header.
int CTempo::Ops::GetVOffset (const CTempo& self) { return self.m_vOffset; }
// See the header.
void CTempo::Ops::SetHOffset (CTempo& self, int value) { self.m_hOffset = static_cast<std::int16_t> (value); }
// See the header.
void CTempo::Ops::SetVOffset (CTempo& self, int value) { self.m_vOffset = static_cast<std::int16_t> (value); }
// See the header.
int CTempo::Ops::GetValue (const CTempo& self) { return self.m_displayedValue; }

// Kept within 1000-30000.
void CTempo::Ops::SetValue (CTempo& self, int value)
{
    self.m_displayedValue = static_cast<std::uint16_t> (std::clamp (value, MIN_VALUE, MAX_VALUE));
}

// See the header.
void CTempo::Ops::ClearRepel (CTempo& self)
{
    self.m_repelHOffset = 0;
    self.m_repelVOffset = 0;
}

// Adds to the automatic displacement (16-bit).
void CTempo::Ops::Repel (CTempo& self, int dx, int dy)
{
    self.m_repelHOffset = static_cast<std::int16_t> (self.m_repelHOffset + dx);
    self.m_repelVOffset = static_cast<std::int16_t> (self.m_repelVOffset + dy);
}

// The text's font (the metronome's is given by the score's font set).
void CTempo::Ops::StoreFont (CTempo& self, const TFontInfo& font)
{
    TFontInfo stored;
    std::memcpy (&stored, &self.m_font, sizeof (TFontInfo));
    stored.Take (font);
    std::memcpy (&self.m_font, &stored, sizeof (TFontInfo));
}

// The metronome part moves alone when it was grabbed, else the whole mark.
void CTempo::Ops::MoveTo (CTempo& self, const TDragInfo& step)
{
    std::int16_t& h = gHitPart != 0 && gHitPart != WHOLE_ITEM_PART ? self.m_metroHOffset : self.m_hOffset;
    std::int16_t& v = gHitPart != 0 && gHitPart != WHOLE_ITEM_PART ? self.m_metroVOffset : self.m_vOffset;
    h = static_cast<std::int16_t> (h + step.unitDelta[0]);
    v = static_cast<std::int16_t> (v + step.unitDelta[1]);
}

// ---------------------------------------------------------------------------
// The "Tempo" element.

// See the header (flags, values, offsets, fonts, texts).
void CTempo::Ops::WriteXml (const CTempo& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    for (const auto& flag : TEMPO_FLAG_NAMES)
        CXmlAttr::SetFlagIfOn (element, flag.name, flag.byte == 1 ? self.HasFlag1 (flag.bit) : self.HasFlag2 (flag.bit));
    CXmlAttr::SetInt (element, "noteHead", self.m_flags1 >> 4);
    CXmlAttr::SetInt (element, "endNoteHead", self.m_flags2 >> 4);
    CXmlAttr::SetInt (element, "displayedValue", self.m_displayedValue);
    CXmlAttr::SetInt (element, "musicFontSize", self.m_musicFontSize);
    CXmlAttr::SetIntIfNonZero (element, "hOffset", self.m_hOffset);
    CXmlAttr::SetIntIfNonZero (element, "vOffset", self.m_vOffset);
    CXmlAttr::SetIntIfNonZero (element, "repelHOffset", self.m_repelHOffset);
    CXmlAttr::SetIntIfNonZero (element, "repelVOffset", self.m_repelVOffset);
    SetFontAttribute (element, "font", self.m_font);
    CXmlAttr::SetInt (element, "showMetroType", self.m_showMetroType);
    CXmlAttr::SetIntIfNonZero (element, "metroHOffset", self.m_metroHOffset);
    CXmlAttr::SetIntIfNonZero (element, "metroVOffset", self.m_metroVOffset);
    SetFontAttribute (element, "metroFont", self.m_metroFont);
    element.setAttribute (CXmlAttr::Name ("metroText"), self.GetMetroText());
    element.setAttribute (CXmlAttr::Name ("valueText"), self.GetValueText());
}

// The older "xOffset" and "yOffset" stand for the offsets when the newer
// names are missing; note values outside the note tables are clamped;
// files before the metronome's vertical offset existed get 0. A record
// shorter than the class reads its header only.
void CTempo::Ops::ReadXml (CTempo& self, const juce::XmlElement& element)
{
    const int capacity = self.m_length;
    CBarItem::Ops::ReadXml (self, element);
    self.m_length = static_cast<std::int16_t> (std::min (capacity, RECORD_LENGTH));
    if (capacity < RECORD_LENGTH)
        return;
    for (const auto& flag : TEMPO_FLAG_NAMES)
    {
        const bool on = CXmlAttr::GetBool (element, flag.name, false);
        flag.byte == 1 ? self.SetFlag1 (flag.bit, on) : self.SetFlag2 (flag.bit, on);
    }
    self.SetNoteHead (CXmlAttr::GetIntInRange (element, "noteHead", self.m_flags1 >> 4, 0, MAX_NOTE_HEAD));
    self.SetEndNoteHead (CXmlAttr::GetIntInRange (element, "endNoteHead", self.m_flags2 >> 4, 0, MAX_NOTE_HEAD));
    CXmlAttr::ReadInto (element, "displayedValue", self.m_displayedValue);
    CXmlAttr::ReadInto (element, "musicFontSize", self.m_musicFontSize);
    self.m_hOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "xOffset", 0));
    self.m_vOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "yOffset", 0));
    CXmlAttr::ReadInto (element, "hOffset", self.m_hOffset);
    CXmlAttr::ReadInto (element, "vOffset", self.m_vOffset);
    GetFontAttribute (element, "font", self.m_font);
    CXmlAttr::ReadInto (element, "showMetroType", self.m_showMetroType);
    self.m_metroHOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "metroHOffset", 0));
    self.m_metroVOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "metroVOffset", 0));
    GetFontAttribute (element, "metroFont", self.m_metroFont);
    const juce::String* metroText = CXmlAttr::Find (element, "metroText");
    self.SetMetroText (metroText != nullptr ? *metroText : juce::String());
    const juce::String* valueText = CXmlAttr::Find (element, "valueText");
    self.SetValueText (valueText != nullptr ? *valueText : juce::String());
    if (gFileVersion < METRO_V_OFFSET_VERSION)
        self.m_metroVOffset = 0;
}

// ---------------------------------------------------------------------------
// Records of the older binary files.

// The flag bytes from their top bit down, the value, the fonts' ids and
// sizes big-endian, the offsets also in the old unit.
void CTempo::Ops::SwapMacFields (CTempo& self, int fileVersion, int capacity)
{
    CBarItem::Ops::SwapMacFields (self, fileVersion, capacity);
    const int limit = std::min<int> (self.m_length, capacity);
    if (self.IsMarkedDeleted() || limit < RECORD_LENGTH)
        return;
    self.m_flags1 = CBinStream::ReorderBitFields (self.m_flags1, { 1, 1, 1, 1, 4 });
    SwapRecordShorts (self, RecordPosition (self, &self.m_displayedValue), 1, limit);
    RescaleRecordShorts (self, RecordPosition (self, &self.m_hOffset), 2, limit);
    SwapRecordShorts (self, RecordPosition (self, &self.m_font), 2, limit);
    RescaleRecordShorts (self, RecordPosition (self, &self.m_metroHOffset), 2, limit);
    SwapRecordShorts (self, RecordPosition (self, &self.m_metroFont), 2, limit);
    self.m_flags2 = CBinStream::ReorderBitFields (self.m_flags2, { 1, 1, 1, 1, 4 });
}

// Files before 1024 stored whole beats per minute (held at the largest
// tempo rather than wrapping), had no value text and kept the metronome
// kind in the end-note bit; no file had the automatic displacement. The
// tempo text was 8-bit and becomes UTF-8 within its field.
void CTempo::Ops::ConvertOldVersion (CTempo& self, int, int)
{
    if (self.m_length < RECORD_LENGTH)
        return;
    if (gFileVersion < 1024)
    {
        self.m_displayedValue = static_cast<std::uint16_t> (std::min (self.m_displayedValue * 100, MAX_VALUE));
        self.m_valueText[0] = 0;
        self.m_showMetroType = self.HasFlag2 (USE_END_NOTE) ? 1 : 0;
        self.m_flags2 = static_cast<std::uint8_t> (self.m_flags2 & ~USE_END_NOTE);
    }
    self.m_repelHOffset = self.m_repelVOffset = 0;
    self.m_metroText[TEXT_FIELD_SIZE - 1] = 0;
    AnsiToUtf8 (self.m_metroText, TEXT_FIELD_SIZE);
}
