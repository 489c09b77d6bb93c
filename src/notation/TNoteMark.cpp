#include "notation/TNoteMark.h"

#include "model/items/CXmlAttr.h"
#include "music/FlagBits.h"
#include "model/items/TSoundMap.h"
#include "render/FontTable.h"

#include <algorithm>
#include <cstring>

TFontInfo gFreeSymbolFont;
std::uint16_t gFreeSymbol = 0xE4C0;
std::uint8_t gMarkWaveType = 0;

namespace
{
    constexpr std::uint16_t FIRST_PRIVATE_SYMBOL = 0xE834;

    // The position of a glyph in the old-symbol table, or -1.
    int FindOldSymbol (std::uint16_t symbol)
    {
        for (int i = 0; i < 8; ++i)
            if (gOldSymbolGlyphs[i] == symbol)
                return i;
        return -1;
    }
}

// Brings the free-symbol choice back to the music font's fermata and wave type 0.
void ResetNoteMarkGlobals()
{
    gFreeSymbolFont = gMusicFont;
    gFreeSymbol = 0xE4C0;
    gMarkWaveType = 0;
}

// The record length the code's kind needs.
int TNoteMark::GetLengthForCode (int code)
{
    if (code >= 0 && code <= 2)
        return 54;
    if (code == CODE_ARPEGGIO)
        return 44;
    if (code >= 70 && code <= 89)
        return 46;
    if ((code >= 100 && code <= 115) || code == CODE_OLD_SYMBOL || code == CODE_FREE_SYMBOL)
        return 48;
    return FIXED_SIZE;
}

// The articulation entry of a code, from the one table of code ranges.
int TNoteMark::GetArticulation (int code)
{
    struct TArticulationRange
    {
        int firstCode;
        int lastCode;
        int firstEntry;     // the entry of firstCode; the range counts up from it
    };
    static constexpr TArticulationRange RANGES[] = {
        { CODE_MAJOR_TRILL, CODE_MINOR_TRILL, MAJOR_TRILL_ARTICULATION },
        { 16, 30, 0 },
        { CODE_ARPEGGIO, CODE_ARPEGGIO, 23 },
        { FIRST_TREMOLO_CODE, LAST_TREMOLO_CODE, FIRST_TREMOLO_ARTICULATION },
        { 36, 38, 16 },
        { 52, 52, 15 },
        // The jazz marks in slots 24-35, where the track keeps and saves
        // them and the inspector edits them.
        { 70, 81, 24 },
    };
    for (const TArticulationRange& range : RANGES)
        if (code >= range.firstCode && code <= range.lastCode)
            return range.firstEntry + code - range.firstCode;
    return -1;
}

// An all-zero record of code 0 with the fixed length.
TNoteMark TNoteMark::Make()
{
    TNoteMark mark;
    std::memset (&mark, 0, sizeof (mark));
    mark.m_length = FIXED_SIZE;
    return mark;
}

// Stores the play type in bits 6-7.
void TNoteMark::SetPlayType (int type)
{
    m_flags = static_cast<std::uint8_t> ((m_flags & 0x3F) | ((type & 3) << PLAY_TYPE_SHIFT));
}

// The symbol's font record.
TFontInfo TNoteMark::GetFont() const
{
    TFontInfo font;
    std::memcpy (&font, m_symbol.font, sizeof (font));
    return font;
}

// Stores the symbol's font record.
void TNoteMark::SetFont (const TFontInfo& font)
{
    std::memcpy (m_symbol.font, &font, sizeof (font));
}

// Fills the record for a new mark of a code.
int TNoteMark::SetSymbol (int code, int index)
{
    m_flags &= DRAW_ABOVE;
    m_code = static_cast<std::uint8_t> (code);
    std::memset (reinterpret_cast<std::uint8_t*> (this) + 4, 0, FIXED_SIZE - 4);

    const int i = std::clamp (index, 0, 7);
    if (code == CODE_NEW_OLD_SYMBOL)
    {
        m_code = static_cast<std::uint8_t> (100 + i);
        SetFont (gMusicFont);
        m_symbol.symbol = gOldSymbolGlyphs[i];
    }
    else if (code == CODE_NEW_FONT_SYMBOL)
    {
        m_code = static_cast<std::uint8_t> (108 + i);
        SetFont (gMusicFont);
        m_symbol.symbol = static_cast<std::uint16_t> (FIRST_PRIVATE_SYMBOL + i);
    }
    else if (code == CODE_FREE_SYMBOL)
    {
        SetFont (gFreeSymbolFont);
        m_symbol.symbol = gFreeSymbol;
    }
    else if (code >= 0 && code <= 2)
    {
        m_trill.accidental = 0;
        m_trill.interval = 0;
    }
    else if (code == 4)
    {
        m_flags |= PLAY_LOWER;
    }
    else if (code == 5)
    {
        SetPlayType (1);
    }
    else if (code >= 13 && code <= 15)
    {
        constexpr std::int16_t offsets[3] = { 50, 75, 62 };
        m_vOffset = offsets[code - 13];
    }
    else if (code == 43 || code == 44)
    {
        m_playback.m_flags |= 0x20;
    }
    else if (code >= 70 && code <= 89)
    {
        m_jazz.waveType = code == CODE_WAVE_LINE ? gMarkWaveType : 0;
    }

    m_length = static_cast<std::int16_t> (GetLengthForCode (m_code));
    return m_length;
}

// The element name the code is written under.
juce::String TNoteMark::GetElementName() const
{
    if (m_code < 2)
        return "Trill";
    if (IsArpeggio())
        return "Arpeggio";
    if (IsJazz())
        return "Jazz";
    if (m_code == CODE_FREE_SYMBOL)
        return "Symbol";
    return "Mark";
}

namespace
{
    // The attributes of a mark's kind fields in writing order, for the writer
    // and the reader alike (a missing one reads as 0): trills (codes 0-1),
    // the lower-note flag (codes 3-5), the arpeggio's end (its arrows, from
    // the kind value, come just before the list), the jazz line.
    template <typename TRecord, typename TVisitor>
    void ForEachKindField (TRecord& m, TVisitor&& f)
    {
        if (m.m_code < 2)
        {
            f.IntIfNonZero ("sectionHOffset", m.m_trill.sectionHOffset);
            f.IntIfNonZero ("sectionVOffset", m.m_trill.sectionVOffset);
            f.Int ("clocks", m.m_trill.clocks);
            f.Int ("style", m.m_trill.style);
            f.Int ("numNotes", m.m_trill.numNotes);
            f.Int ("auxFirst", m.m_trill.auxFirst);
            f.Int ("accidental", m.m_trill.accidental);
            f.Int ("interval", m.m_trill.interval);
            f.Int ("endSlot", m.m_trill.endSlot);
            f.IntIfNonZero ("endBar", m.m_trill.endBar);
        }
        else if (m.m_code >= 3 && m.m_code <= 5)
        {
            f.FlagIfOn ("playLower", m.m_flags, TNoteMark::PLAY_LOWER);
        }
        else if (m.IsArpeggio())
        {
            f.IntIfNonZero ("endStaff", m.m_arpeggio.endStaff);
            f.IntIfNonZero ("endVOffset", m.m_arpeggio.endVOffset);
        }
        else if (m.IsJazz())
        {
            f.Int ("waveType", m.m_jazz.waveType);
            f.IntIfNonZero ("endHOffset", m.m_jazz.endHOffset);
            f.IntIfNonZero ("endVOffset", m.m_jazz.endVOffset);
        }
    }
}

// Writes the common attributes, the playback child and the kind's attributes.
void TNoteMark::WriteXml (juce::XmlElement& element) const
{
    CXmlAttr::SetInt (element, "length", m_length);
    CXmlAttr::SetInt (element, "type", m_code);
    CXmlAttr::SetFlagIfOn (element, "isDeleted", IsDeleted());
    CXmlAttr::SetFlagIfOn (element, "hasSection", HasSection());
    CXmlAttr::SetFlagIfOn (element, "flip", IsFlipped());
    CXmlAttr::SetFlagIfOn (element, "drawAbove", IsDrawnAbove());
    CXmlAttr::SetInt (element, "playType", GetPlayType());
    CXmlAttr::SetIntIfNonZero (element, "hOffset", m_hOffset);
    CXmlAttr::SetIntIfNonZero (element, "vOffset", m_vOffset);
    m_playback.WriteXml (CXmlAttr::NewChild (element, "Playback"));

    if (IsArpeggio())
    {
        CXmlAttr::SetFlagIfOn (element, "hasUpArrow", GetKindValue() == 2);
        CXmlAttr::SetFlagIfOn (element, "hasDownArrow", GetKindValue() == 1);
    }
    ForEachKindField (*this, CXmlAttr::CFieldWriter { element });
    if (IsSymbol())
    {
        CXmlAttr::SetInt (element, "symbol", m_symbol.symbol);
        SetFontAttribute (element, "font", GetFont());
    }
}

// Reads the common attributes, the playback child and the kind's attributes.
int TNoteMark::ReadXml (const juce::XmlElement& element)
{
    CXmlAttr::ReadInto (element, "length", m_length);
    CXmlAttr::ReadInto (element, "type", m_code);
    SetBits (m_flags, DELETED, CXmlAttr::GetBool (element, "isDeleted", false));
    SetBits (m_flags, HAS_SECTION, CXmlAttr::GetBool (element, "hasSection", HasSection()));
    SetBits (m_flags, FLIP, CXmlAttr::GetBool (element, "flip", IsFlipped()));
    SetBits (m_flags, DRAW_ABOVE, CXmlAttr::GetBool (element, "drawAbove", IsDrawnAbove()));
    SetPlayType (CXmlAttr::GetInt (element, "playType", 0));
    m_hOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "hOffset", 0));
    m_vOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "vOffset", 0));
    if (const auto* playback = CXmlAttr::FindChild (element, "Playback"))
        m_playback.ReadXml (*playback);

    if (IsArpeggio())
    {
        SetBits (m_flags, ARROW_UP, CXmlAttr::GetBool (element, "hasUpArrow", false));
        SetBits (m_flags, ARROW_DOWN, CXmlAttr::GetBool (element, "hasDownArrow", false));
    }
    ForEachKindField (*this, CXmlAttr::CFieldReader { element, CXmlAttr::TMissing::ZERO });
    if (IsSymbol() || m_code == CODE_OLD_SYMBOL)
    {
        CXmlAttr::ReadInto (element, "symbol", m_symbol.symbol);
        TFontInfo font = GetFont();
        GetFontAttribute (element, "font", font);
        SetFont (font);
    }

    if (m_code == CODE_OLD_SYMBOL)
        if (const int place = FindOldSymbol (m_symbol.symbol); place >= 0)
            m_code = static_cast<std::uint8_t> (100 + place);

    m_length = static_cast<std::int16_t> (GetLengthForCode (m_code));
    return m_length;
}

// The glyph above of the code's metric row.
std::uint16_t TNoteMark::GetGlyph() const
{
    return static_cast<std::uint16_t> (GetMetrics().glyphAbove);
}

// The placement of the code's metric row.
int TNoteMark::GetPlacementKind() const
{
    return GetMetrics().placement;
}

// Whether the code is in one of the metric groups.
bool TNoteMark::HasMetrics() const
{
    return GetSymbolMetrics (m_code) != nullptr;
}

// The row, or the blank row that places nothing.
const TMarkMetrics& TNoteMark::GetMetrics() const
{
    static const TMarkMetrics blank {};
    const TMarkMetrics* row = GetSymbolMetrics (m_code);
    return row != nullptr ? *row : blank;
}

// See the header; offsets in hundredths of a space.
void TNoteMark::SetArpeggioReach()
{
    constexpr int LEFT_OF_HEADS = -100;
    constexpr int BELOW_LOWEST_HEAD = 75;
    m_hOffset = LEFT_OF_HEADS;
    m_arpeggio.endVOffset = BELOW_LOWEST_HEAD;
}
