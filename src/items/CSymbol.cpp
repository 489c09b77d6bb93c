#include "items/CSymbol.h"

#include "items/CTieType.h"
#include "items/ItemLinks.h"
#include "items/ItemXmlReading.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "model/items/OldRecordReading.h"
#include "model/items/CBinStream.h"
#include "model/items/FileVersion.h"
#include "model/items/TDragInfo.h"
#include "model/items/TPlaybackRequest.h"
#include "model/items/XmlListAttributes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "model/score/TScoreContext.h"
#include "render/CArtist.h"
#include "render/FontTable.h"
#include "render/OldFontGlyphs.h"
#include "platform/AsciiCase.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{
    // The controller entries of the playback record.
    int CtrlIndex (int index)
    {
        return std::clamp (index, 0, 1);
    }

    // A y on the current staff for a vertical offset, as drawn: the percent
    // of the font size from the reference line, one more below it on staves
    // larger than 6.
    int DrawnY (const CStaff& staff, int v, int row)
    {
        const float fs = staff.GetFontSize (row);
        float off = static_cast<float> (v) * fs / 100.0f;
        if (off > 0.0f && fs > 6.0f)
            off += 1.0f;
        return static_cast<int> (static_cast<float> (staff.GetTop (row)) + off);
    }

    // The x of a slot with an offset in sixteenths on the current staff.
    int SlotX (int slot, int h)
    {
        int x = ChainSlotToX (slot);
        if (h != 0 && gCurStaff != nullptr)
            x += static_cast<int> (gCurStaff->Scale (static_cast<float> (h), 0) * 0.0625f);
        return x;
    }

    // Whether a character of the symbol is one the music font has.
    bool IsValidMusicChar (std::uint16_t code)
    {
        return code >= CSymbol::FIRST_MUSIC_CHAR;
    }
}

// Sets or clears one flag bit.
void CSymbol::SetFlag (std::uint8_t bit, bool on)
{
    m_symbolFlags = static_cast<std::uint8_t> (on ? (m_symbolFlags | bit) : (m_symbolFlags & ~bit));
}

// hOffset, plus the part's own offset in a part score.
int CSymbol::EffectiveHOffset() const
{
    return m_hOffset + (CTieType::InPartScore() ? m_childOffset[0] : 0);
}

// vOffset, plus the part's own offset in a part score.
int CSymbol::EffectiveVOffset() const
{
    return m_vOffset + (CTieType::InPartScore() ? m_childOffset[1] : 0);
}

// The slot's x plus the horizontal offset.
int CSymbol::GetX() const
{
    return SlotX (m_slot, EffectiveHOffset());
}

// The staff's reference line plus the vertical offset.
int CSymbol::GetDrawY() const
{
    return gCurStaff != nullptr ? DrawnY (*gCurStaff, EffectiveVOffset(), GetStaff()) : 0;
}

// The source's part offsets, or none.
void CSymbol::CopyChildOffset (const CSymbol* source)
{
    m_childOffset[0] = source != nullptr ? source->m_childOffset[0] : static_cast<std::int16_t> (0);
    m_childOffset[1] = source != nullptr ? source->m_childOffset[1] : static_cast<std::int16_t> (0);
}

// A bar line through the system, or the character; a part copy moved away
// from the main score's place is steel blue and shows whence it came. A
// music character the music font lacks deletes the symbol.
void CSymbol::Ops::DrawBody (CSymbol& self, bool)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return;
    int x = self.GetX();
    const int y = self.GetDrawY();
    if (self.IsBarType())
    {
        if (gCurBar != nullptr)
            gCurBar->DrawBarline (x, SYMBOL_BARLINE_TYPE, 1);
        return;
    }
    self.SetDrawColor (self.IsSelected() && ! gPrinting, -1);
    const bool altered = CTieType::InPartScore() && ! gPrinting && (self.m_childOffset[0] != 0 || self.m_childOffset[1] != 0);
    if (altered)
        gArtist->SetColour (juce::Colour (CTieType::PART_OFFSET_COLOUR));
    gArtist->PushFont();
    TFontInfo font = self.m_font;
    bool drawn = true;
    if (self.HasFlag (MUSIC_CHAR))
    {
        if (! IsValidMusicChar (self.m_data))
        {
            self.MarkDeleted();
            drawn = false;
        }
        else
        {
            if (gRaziroFontSetActive)
                font.m_id = gMusicFont.m_id;
            self.SetFont (font);
            if (self.HasFlag (CENTERED))
                x -= gArtist->GetGlyphWidth (self.m_data) / 2;
            gArtist->DrawGlyph (static_cast<float> (x), static_cast<float> (y), self.m_data);
        }
    }
    else
    {
        self.SetFont (font);
        gArtist->DrawCharAt (static_cast<float> (x), static_cast<float> (y), self.m_data);
    }
    if (altered && drawn)
    {
        const int mainX = SlotX (self.m_slot, self.m_hOffset);
        const int mainY = staff->OffsetToY (self.m_vOffset, self.GetStaff());
        gArtist->DrawStyledLine (static_cast<float> (mainX), static_cast<float> (mainY), static_cast<float> (x),
                                 static_cast<float> (y), 2, static_cast<float> (static_cast<int> (staff->Scale (16.0f, 0) * 0.0625f)));
    }
    gArtist->PopFont();
    self.ResetDrawColor();
}

// The playback edit, except for a bar-type symbol.
void CSymbol::Ops::EditAction (CSymbol& self)
{
    if (! self.IsBarType() && gItemLinks.doCommand != nullptr)
        gItemLinks.doCommand (EDIT_PLAYBACK_COMMAND);
}

// A bar-type symbol covers the system's height about its x; a character
// its glyph box (centred glyphs half their width to the left).
void CSymbol::Ops::GetBounds (const CSymbol& self, juce::Rectangle<int>& bounds)
{
    bounds = {};
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || gArtist == nullptr)
        return;
    int x = self.GetX();
    if (self.IsBarType())
    {
        const int w = static_cast<int> (staff->GetFontSize (0) * 0.5f);
        const int top = gCurLine != nullptr ? gCurLine->GetTop() : staff->GetTop (0);
        const int bottom = gCurLine != nullptr ? gCurLine->GetBottom() : staff->GetTop (0);
        bounds = { x - w, std::min (top, bottom), 2 * w + 1, std::abs (bottom - top) };
        return;
    }
    gArtist->PushFont();
    TFontInfo font = self.m_font;
    if (self.HasFlag (MUSIC_CHAR))
        font = gMusicFont;
    self.SetFont (font);
    TFontMetrics metrics;
    gArtist->GetCharMetrics (metrics, self.m_data);
    const int width = self.HasFlag (MUSIC_CHAR) ? gArtist->GetGlyphWidth (self.m_data) : gArtist->GetCharWidth (self.m_data);
    if (self.HasFlag (CENTERED))
        x -= width / 2;
    const int y = staff->OffsetToY (self.EffectiveVOffset(), self.GetStaff());
    const int a = y - static_cast<int> (metrics.m_ascent);
    const int d = y + static_cast<int> (metrics.m_descent);
    bounds = { x, std::min (a, d), width, std::abs (d - a) };
    gArtist->PopFont();
}

// See the header.
int CSymbol::GetPauseTenths() const
{
    // Fermata above and below, breath mark (comma) and caesura.
    constexpr std::uint16_t PAUSE_GLYPHS[] = { 0xE4C0, 0xE4C1, 0xE4CE, 0xE4D1 };
    if (IsMuted() || std::find (std::begin (PAUSE_GLYPHS), std::end (PAUSE_GLYPHS), m_data) == std::end (PAUSE_GLYPHS))
        return 0;
    return (m_playback.m_flags & TPlayback::PAUSE_FLAG) != 0 ? m_playback.m_pauseValue : 0;
}

// The horizontal offset.
int CSymbol::Ops::GetHOffset (const CSymbol& self) { return self.m_hOffset; }
// Stores it.
void CSymbol::Ops::SetHOffset (CSymbol& self, int value) { self.m_hOffset = static_cast<std::int16_t> (value); }
// The vertical offset.
int CSymbol::Ops::GetVOffset (const CSymbol& self) { return self.m_vOffset; }
// Stores it.
void CSymbol::Ops::SetVOffset (CSymbol& self, int value) { self.m_vOffset = static_cast<std::int16_t> (value); }

// The part's own offsets in a part score; otherwise the offsets, a
// bar-type symbol only sideways.
void CSymbol::Ops::MoveTo (CSymbol& self, const TDragInfo& step)
{
    if (CTieType::InPartScore())
    {
        self.m_childOffset[0] = static_cast<std::int16_t> (self.m_childOffset[0] + step.unitDelta[0]);
        self.m_childOffset[1] = static_cast<std::int16_t> (self.m_childOffset[1] + step.unitDelta[1]);
        return;
    }
    self.m_hOffset = static_cast<std::int16_t> (self.m_hOffset + step.unitDelta[0]);
    if (! self.IsBarType())
        self.m_vOffset = static_cast<std::int16_t> (self.m_vOffset + step.unitDelta[1]);
}

// A part score keeps the move as the part's; otherwise the symbol is
// placed and the timing follows it (repeat signs change the bar order).
void CSymbol::Ops::Drop (CSymbol& self, TDropState& drop)
{
    if (CTieType::InPartScore())
    {
        self.SyncToMainScore();
        return;
    }
    CBarItem::Ops::Drop (self, drop);
    if (gChainScore != nullptr)
        gChainScore->RecalcTiming();
}

// The placement point moved to where the symbol's slot lies: a bar type by
// a third of the font size, a centred glyph by half its width and onto its
// own height.
CBarItem* CSymbol::Ops::PlaceAt (CSymbol& self, TScoreContext& start, TScoreContext& end, const TDropState& drop)
{
    if (const CStaff* staff = gCurStaff; staff != nullptr)
    {
        if (self.IsBarType())
            start.m_point[0] += static_cast<int> (staff->GetFontSize (0)) / 3;
        else if (self.HasFlag (MUSIC_CHAR) && self.HasFlag (CENTERED) && gArtist != nullptr)
        {
            gArtist->PushFont();
            self.SetFont (gMusicFont);
            start.m_point[0] += gArtist->GetGlyphWidth (self.m_data) / 2;
            gArtist->PopFont();
            start.m_point[1] = staff->OffsetToY (self.m_vOffset, self.GetStaff());
        }
    }
    return CBarItem::Ops::PlaceAt (self, start, end, drop);
}

// The same kind of character: both music characters or both not, same code.
bool CSymbol::Ops::IsSameKind (const CSymbol& self, const CScoreItem& other)
{
    if (! CBarItem::Ops::IsSameKind (self, other))
        return false;
    if (other.m_type != SYMBOL_OBJ || other.m_length < RECORD_LENGTH)
        return true;
    const auto& symbol = static_cast<const CSymbol&> (other);
    return symbol.HasFlag (MUSIC_CHAR) == self.HasFlag (MUSIC_CHAR) && symbol.m_data == self.m_data;
}

// The all-voices switch.
void CSymbol::Ops::SetOptionFlag (CSymbol& self, bool on) { self.SetFlag (ALL_VOICES, on); }
// Reads it.
bool CSymbol::Ops::GetOptionFlag (const CSymbol& self) { return self.HasFlag (ALL_VOICES); }
// A symbol has no value.
int CSymbol::Ops::GetValue (const CSymbol&) { return -1; }
// Nothing to set.
void CSymbol::Ops::SetValue (CSymbol&, int) {}

// Copies the playback record out.
int CSymbol::Ops::GetPlayback (const CSymbol& self, TPlayback& out)
{
    out = self.m_playback;
    return 1;
}

// Copies a playback record in.
void CSymbol::Ops::SetPlayback (CSymbol& self, const TPlayback& in) { self.m_playback = in; }
// Controller number i, -1 for none (stored one higher).
int CSymbol::Ops::GetPlayController (const CSymbol& self, int index) { return self.m_playback.m_ctrlNum[CtrlIndex (index)] - 1; }
// Controller value i.
int CSymbol::Ops::GetPlayControllerValue (const CSymbol& self, int index) { return self.m_playback.m_ctrlValue[CtrlIndex (index)]; }
// Stores controller number i one higher.
void CSymbol::Ops::SetPlayValue (CSymbol& self, int index, int value)
{
    self.m_playback.m_ctrlNum[CtrlIndex (index)] = static_cast<std::int8_t> (value + 1);
}
// Stores controller value i.
void CSymbol::Ops::SetPlayValue2 (CSymbol& self, int index, int value)
{
    self.m_playback.m_ctrlValue[CtrlIndex (index)] = static_cast<std::uint8_t> (value);
}

// The velocity the record sets, -1 when it sets none.
int CSymbol::Ops::GetPlayVelocity (const CSymbol& self)
{
    const TPlayback& p = self.m_playback;
    return (p.m_flags & TPlayback::VELOCITY_FLAG) != 0 && p.m_velocityType == 1 ? p.m_velValue : -1;
}

// The request at the symbol's clock, with no end limits.
int CSymbol::Ops::GetPlaybackEvent (CSymbol& self, CTrkBar& trkBar, TPlaybackRequest& request)
{
    request.bar = trkBar.GetResolvedBarIndex();
    request.startClock = self.m_clock + self.m_offsetClock;
    request.startClock2 = request.startClock;
    request.endClock = request.startClock;
    request.slot = self.m_slot;
    request.voice = self.GetVoice();
    request.endClockAcross = 0x7FFF;
    request.endBar = 0x7FFF;
    request.endPos = 0x7FFF;
    request.playback = self.m_playback;
    return 2;
}

// A bar-type symbol belongs to the system, not to a staff.
bool CSymbol::Ops::IgnoresStaff (const CSymbol& self) { return self.IsBarType(); }

// The voice number of older files becomes the voice's MIDI channel.
void CSymbol::Ops::ConvertVoiceToChannel (CSymbol& self, const CTrack& track)
{
    const int c = self.m_playback.m_channel;
    if (c <= 0)
        return;
    const int voice = std::min (std::max (c - 1, 0), CTrack::NUM_VOICES - 1);
    self.m_playback.m_channel = static_cast<std::int8_t> (1 + track.m_voices[voice].channel);
}

// The main score's copy keeps the part's offsets.
void CSymbol::Ops::SyncFromPart (CSymbol& self, const CBarItem& partItem)
{
    if (partItem.m_type == SYMBOL_OBJ && partItem.m_length >= RECORD_LENGTH)
        self.CopyChildOffset (&static_cast<const CSymbol&> (partItem));
}

namespace
{
    constexpr int SYMBOL_OLD_PLAYBACK_AT = 34;          // where the playback record went in
    constexpr int SYMBOL_OLD_PLAYBACK_VALUES_AT = 58;   // its four 16-bit values
}

// The common fields, the offsets from the old unit, the flag byte from its
// top bit down and the font big-endian. The character's two bytes stay as
// stored (ConvertOldVersion reads them one by one). Records before 1024, or
// too short for one, had no playback record: it comes in as zeros.
void CSymbol::Ops::SwapMacFields (CSymbol& self, int fileVersion, int capacity)
{
    CBarItem::Ops::SwapMacFields (self, fileVersion, capacity);
    if (self.IsMarkedDeleted() || capacity < RECORD_LENGTH || self.m_length < SYMBOL_OLD_PLAYBACK_AT)
        return;
    RescaleRecordShorts (self, RecordPosition (self, &self.m_hOffset), 2, capacity);
    self.m_symbolFlags = CBinStream::ReorderBitFields (self.m_symbolFlags, { 1, 1, 1, 1, 4 });
    SwapRecordShorts (self, RecordPosition (self, &self.m_font), 2, capacity);
    if (gFileVersion < 1024 || self.m_length < RECORD_LENGTH)
    {
        const int kept = std::min<int> (self.m_length, RECORD_LENGTH - static_cast<int> (sizeof (TPlayback)));
        self.SetLength (kept);
        if (! self.InsertBytes (SYMBOL_OLD_PLAYBACK_AT, static_cast<int> (sizeof (TPlayback)), capacity))
        {
            MarkRecordUnreadable (self);
            return;
        }
    }
    else
        SwapRecordShorts (self, SYMBOL_OLD_PLAYBACK_VALUES_AT, 4, capacity);
    const int length = self.m_length;
    if (length < RECORD_LENGTH)
        std::memset (self.GetBytes() + length, 0, static_cast<std::size_t> (RECORD_LENGTH - length));
    self.SetLength (RECORD_LENGTH);
}

// The old character: a music character becomes the music font's code
// point, a text character keeps its low byte. Records laid out before 768
// played pedal marks as heard; up to 1024 the pedal marks got their
// controller and value, the fermatas, the breath mark and the caesura their
// pause, taken from the old byte 27 (10 tenths when it was 0).
void CSymbol::Ops::ConvertOldVersion (CSymbol& self, int version, int)
{
    if (self.m_length < RECORD_LENGTH)
        return;
    std::uint8_t* bytes = self.GetBytes();
    const std::uint8_t oldCharacter = bytes[26];
    const std::uint8_t oldValue = bytes[27];
    if (self.HasFlag (MUSIC_CHAR))
        self.m_data = GetOldFontGlyph (oldCharacter);
    else
        bytes[27] = 0;

    constexpr std::uint16_t PEDAL_DOWN = 0xE650;
    constexpr std::uint16_t PEDAL_UP = 0xE655;
    const bool pedal = self.m_data == PEDAL_DOWN || self.m_data == PEDAL_UP;
    if (version < 768 && pedal)
        self.SetMute (true);
    if (version <= 1024)
    {
        self.m_symbolFlags = static_cast<std::uint8_t> (self.m_symbolFlags & ~FLIPPED);
        if (pedal)
        {
            bytes[38] = 'A';
            bytes[40] = self.m_data == PEDAL_DOWN ? 127 : 0;
        }
        if (self.m_data == 0xE4C0 || self.m_data == 0xE4C1 || self.m_data == 0xE4CE || self.m_data == 0xE4D1)
        {
            bytes[34] = 32;
            bytes[42] = oldValue;
            bytes[25] = oldValue != 0 ? oldValue : 10;
        }
    }
    self.SetLength (RECORD_LENGTH);
}

// Music characters and bar types take the music font, others map theirs
// through the file's table; a text character of the old music font becomes
// a music character. The old table has 256 entries: larger codes stay as
// they are.
void CSymbol::Ops::ConvertOldFont (CSymbol& self, std::span<const TFontStorage> fontTable)
{
    if (self.HasFlag (MUSIC_CHAR) || self.IsBarType())
        self.m_font.m_id = gMusicFont.m_id;
    else
        self.m_font.m_id = static_cast<std::int16_t> (MapFileFontId (fontTable, self.m_font.m_id));
    const int oldMusicFont = GetFontId ("CorvaneU", false);
    if (! self.HasFlag (MUSIC_CHAR) && oldMusicFont >= 0 && self.m_font.m_id == oldMusicFont
        && self.m_data < gOldFontGlyphs.size())
    {
        self.SetFlag (MUSIC_CHAR, true);
        self.m_data = GetOldFontGlyph (self.m_data);
    }
}

// Offsets when set, the flags that are on, the character, the font, the
// playback record and the part offsets.
void CSymbol::Ops::WriteXml (const CSymbol& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    if (self.m_length < RECORD_LENGTH)
        return;
    CXmlAttr::SetIntIfNonZero (element, "hOffset", self.m_hOffset);
    CXmlAttr::SetIntIfNonZero (element, "vOffset", self.m_vOffset);
    CXmlAttr::SetFlagIfOn (element, "isBarType", self.HasFlag (BAR_TYPE));
    CXmlAttr::SetFlagIfOn (element, "isMusicChar", self.HasFlag (MUSIC_CHAR));
    CXmlAttr::SetFlagIfOn (element, "isCentered", self.HasFlag (CENTERED));
    CXmlAttr::SetFlagIfOn (element, "isMarkType", self.HasFlag (MARK_TYPE));
    CXmlAttr::SetFlagIfOn (element, "isFlipped", self.HasFlag (FLIPPED));
    CXmlAttr::SetInt (element, "data", self.m_data);
    SetFontAttribute (element, "font", self.m_font);
    self.m_playback.WriteXml (*element.createNewChildElement ("Playback"));
    SetShortListAttribute (element, "childOffset", self.m_childOffset, 2);
}

// Missing values keep the record's; the first "Playback" child, whatever
// its case, fills the playback record.
void CSymbol::Ops::ReadXml (CSymbol& self, const juce::XmlElement& element)
{
    if (! BeginFixedReadXml (self, element, RECORD_LENGTH))
        return;
    self.m_hOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "hOffset", self.m_hOffset));
    self.m_vOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "vOffset", self.m_vOffset));
    const struct { const char* name; std::uint8_t bit; } flags[] = {
        { "isBarType", BAR_TYPE }, { "isMusicChar", MUSIC_CHAR }, { "isCentered", CENTERED },
        { "isMarkType", MARK_TYPE }, { "isFlipped", FLIPPED },
    };
    for (const auto& flag : flags)
        self.SetFlag (flag.bit, CXmlAttr::GetBool (element, flag.name, self.HasFlag (flag.bit)));
    self.m_data = static_cast<std::uint16_t> (CXmlAttr::GetInt (element, "data", self.m_data));
    TFontInfo font = self.m_font;
    GetFontAttribute (element, "font", font);
    self.m_font = font;
    for (const auto* child : element.getChildIterator())
        if (AsciiCase::Equal (child->getTagName(), "Playback"))
        {
            TPlayback record = self.m_playback;
            record.ReadXml (*child);
            self.m_playback = record;
            break;
        }
    std::int16_t child[2] = {};
    GetShortListAttribute (element, "childOffset", child, 2);
    std::memcpy (self.m_childOffset, child, sizeof (child));
}
