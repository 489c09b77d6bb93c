#include "items/CLyric.h"

#include "items/CTieType.h"
#include "items/ItemXmlReading.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/items/OldRecordReading.h"
#include "model/items/TDragInfo.h"
#include "model/items/Utf8Field.h"
#include "model/items/XmlListAttributes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "prefs/TEngraverSettings.h"
#include "render/CArtist.h"
#include "render/FontTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace
{
    // More single steps than an arrow key's move ever needs.
    constexpr int MAX_LYRIC_NUDGE_STEPS = 1024;
    // The flag bits a syllable's record defines.
    constexpr std::uint8_t LYRIC_DEFINED_FLAGS = 0x3F;

    // Steps a 16-bit value by one in the direction's sign, from start,
    // until the measured position changes (or the value's range ends).
    void StepUntilMoved (int start, int direction, const std::function<void (int)>& set, const std::function<int()>& measure)
    {
        const int before = measure();
        const int step = direction > 0 ? 1 : -1;
        int value = start;
        for (int i = 0; i < MAX_LYRIC_NUDGE_STEPS && measure() == before; ++i)
        {
            value += step;
            if (value < INT16_MIN || value > INT16_MAX)
                break;
            set (value);
        }
    }

    // The text as a syllable keeps it: at most 255 bytes of whole
    // characters and a NUL, in a field of 256.
    void StoreLyricBytes (char* field, const juce::String& text)
    {
        StoreUtf8Field (field, CLyric::MAX_TEXT_BYTES + 1, text);
    }

    // What one syllable looks like on the current staff.
    struct TLyricLayout
    {
        int x = 0;          // the note's x plus the offset (the left end of a syllable that is not centred)
        int y = 0;          // baseline
        int centre = 0;     // x of a centred syllable's middle
        int width = 0;      // the text's width
        int end = 0;        // where the text ends
        float fs = 0.0f;    // the staff's font size
    };

    // Half of the note head's width, rounded up.
    int HalfHead (const CStaff& staff)
    {
        return (staff.m_headWidth + 1) / 2;
    }

    // The left end of the next syllable of the verse in this measure, or the
    // x of its next note, or the measure's right edge.
    int HyphenTarget (const CLyric& lyric, const CStaff& staff, bool& found)
    {
        found = false;
        CTrkBar* trkBar = gCurTrkBar;
        const int right = gCurBar != nullptr ? gCurBar->GetRight() : lyric.GetPosition().x;
        if (trkBar == nullptr)
            return right;
        // The nearest ones right of the syllable, whatever their order in the list.
        const TItemSV filter = lyric.GetItemSV();
        CBarItem* nextLyric = nullptr;
        CBarItem* nextNote = nullptr;
        CBarItem* cursor = nullptr;
        while (trkBar->GetNextItem (cursor, filter))
        {
            if (cursor->m_slot <= lyric.m_slot || cursor->IsDeleted())
                continue;
            if (cursor->m_type == LYRIC_OBJ && cursor->m_length >= CLyric::RECORD_LENGTH
                && static_cast<CLyric*> (cursor)->GetVerseRow() == lyric.GetVerseRow())
            {
                if (nextLyric == nullptr || cursor->m_slot < nextLyric->m_slot)
                    nextLyric = cursor;
            }
            else if (cursor->IsNote() && (nextNote == nullptr || cursor->m_slot < nextNote->m_slot))
                nextNote = cursor;
        }
        if (nextLyric != nullptr)
        {
            // The hyphens fill the gap up to where the next text begins, so
            // that none of them runs into a centred syllable's left half.
            juce::Rectangle<int> box;
            nextLyric->GetBounds (box);
            found = true;
            return box.getX();
        }
        if (nextNote != nullptr)
            return ChainSlotToX (nextNote->m_slot) + HalfHead (staff);
        // The verse goes on in a later measure: on this system, to where its
        // text begins; on the next system, to this measure's end.
        const int ownBar = trkBar->GetResolvedBarIndex();
        for (CTrkBar* later = trkBar->GetSibling (ownBar + 1); later != nullptr && gCurBar != nullptr;
             later = later->GetSibling (later->GetResolvedBarIndex() + 1))
        {
            const CBar* bar = later->GetBar();
            if (bar == nullptr || bar->m_lineIndex != gCurBar->m_lineIndex)
                break;
            const CLyric* first = nullptr;
            CBarItem* item = nullptr;
            while (later->GetNextItem (item, filter))
                if (item->m_type == LYRIC_OBJ && ! item->IsDeleted() && item->m_length >= CLyric::RECORD_LENGTH
                    && static_cast<CLyric*> (item)->GetVerseRow() == lyric.GetVerseRow()
                    && (first == nullptr || item->m_slot < first->m_slot))
                    first = static_cast<const CLyric*> (item);
            if (first == nullptr)
                continue;
            found = true;
            gArtist->PushFont();
            first->SetFont (first->GetDrawFont());
            const int width = gArtist->GetStringWidth (first->GetText().removeCharacters ("^"));
            gArtist->PopFont();
            const int x = ChainBarSlotToX (later->GetResolvedBarIndex() - ownBar, first->m_slot)
                          + static_cast<int> (staff.Scale (static_cast<float> (first->m_hOffset), 0) * 0.0625f);
            return first->IsCentred() ? x + HalfHead (staff) - width / 2 : x;
        }
        return right;
    }
}

namespace
{
    // Whether the staff's bar lines run on through the space below it, where
    // the verses stand: it joins them to a shown staff below.
    bool BarLinesCrossLyrics (const CStaff& staff)
    {
        const CLine* line = gCurLine;
        if (line == nullptr || (staff.m_flagsA & CStaff::FLAGA_DRAW_BARLINE) == 0
            || (staff.m_flagsA & CStaff::FLAGA_CONNECTED) == 0)
            return false;
        const int staves = line->GetStaves() != nullptr ? line->GetStaves()->GetCount() : 0;
        for (int s = 0; s + 1 < staves; ++s)
            if (line->GetStaff (s) == &staff)
                return line->IsStaffShown (s + 1);
        return false;
    }

    // A hyphen's x kept at least a font size left of the bar line of the
    // measure it falls in, when bar lines cross the lyrics' space.
    float KeepOffBarLines (const CStaff& staff, float p, float fs)
    {
        const CLine* line = gCurLine;
        if (line == nullptr || gChainScore == nullptr || line->m_firstBar < 0 || ! BarLinesCrossLyrics (staff))
            return p;
        for (int b = 0; b < line->m_numBars; ++b)
        {
            const CBar* bar = gChainScore->GetBar (line->m_firstBar + b);
            if (bar == nullptr || static_cast<float> (bar->GetRight()) < p)
                continue;
            return std::min (p, static_cast<float> (bar->GetRight()) - fs);
        }
        return p;
    }
}

// Sets or clears one flag bit.
void CLyric::SetFlag (std::uint8_t bit, bool on)
{
    m_lyricFlags = static_cast<std::uint8_t> (on ? (m_lyricFlags | bit) : (m_lyricFlags & ~bit));
}

// The verse row; a stored verse outside the eight rows is held to them.
int CLyric::GetVerseRow() const
{
    return std::clamp<int> (m_verse, 0, NUM_VERSES - 1);
}

// See the header.
bool CLyric::IsCentred() const
{
    return ! HasFlag (SHOW_VERSE) && ! HasFlag (HAS_UNDERLINE) && ! HasFlag (TIE_OUT);
}

// Up to the NUL, never past dataLength or the record.
juce::String CLyric::GetText() const
{
    const int room = std::min<int> (m_dataLength, m_length - RECORD_LENGTH);
    if (room <= 0)
        return {};
    const char* start = reinterpret_cast<const char*> (GetBytes() + RECORD_LENGTH);
    return juce::String::fromUTF8 (start, static_cast<int> (strnlen (start, static_cast<std::size_t> (room))));
}

// The fixed record and the text of whole characters, its NUL, made even.
int CLyric::LengthFor (const juce::String& text)
{
    char field[MAX_TEXT_BYTES + 1];
    StoreLyricBytes (field, text);
    return RECORD_LENGTH + ((static_cast<int> (std::strlen (field)) + 2) & ~1);
}

// See the header. One limit for every path that stores a syllable, so that
// a save and a reload keep what was typed or read.
void CLyric::SetText (const juce::String& text)
{
    char field[MAX_TEXT_BYTES + 1];
    StoreLyricBytes (field, text);
    const int bytes = static_cast<int> (std::strlen (field)) + 1;
    const int even = (bytes + 1) & ~1;
    std::memset (GetBytes() + RECORD_LENGTH, 0, static_cast<std::size_t> (even));
    std::memcpy (GetBytes() + RECORD_LENGTH, field, static_cast<std::size_t> (bytes));
    m_dataLength = static_cast<std::int16_t> (even);
    m_length = static_cast<std::int16_t> (RECORD_LENGTH + even);
    SetFlag (TEXT_STORED, true);
}

// Its own font, or the lyric font of the score's active set for size 0.
TFontInfo CLyric::GetDrawFont() const
{
    if (m_font.m_size == 0 && gChainScore != nullptr)
        return gChainScore->GetActiveFont (TFontSet::LYRIC);
    return m_font;
}

// The slot's x plus the offset; the staff's row for the verse plus the
// vertical offset, as a share of the font size.
juce::Point<int> CLyric::GetPosition() const
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return {};
    const bool part = CTieType::InPartScore();
    const int h = m_hOffset + (part ? m_childOffset[0] : 0);
    const int v = staff->GetVerseRowOffset (GetVerseRow()) + m_vOffset + (part ? m_childOffset[1] : 0);
    const float fs = staff->GetFontSize (0);
    const int x = ChainSlotToX (m_slot) + static_cast<int> (staff->Scale (static_cast<float> (h), 0) * 0.0625f);
    float off = static_cast<float> (v) * fs / 100.0f;
    if (off > 0.0f && fs > 6.0f)
        off += 1.0f;
    return { x, static_cast<int> (static_cast<float> (staff->GetTop (GetStaff())) + off) };
}

// The gap over the room one hyphen takes (font size times spacing + 1),
// never divided by less than 1 and never fewer than one hyphen.
int CLyric::HyphenCount (float gap, float fontSize, int spacing)
{
    const int room = std::max (1, static_cast<int> (fontSize * static_cast<float> (std::max (spacing, 1) + 1)));
    return static_cast<int> (std::max (1.0f, gap / static_cast<float> (room)));
}

// The source's part offsets, or none.
void CLyric::CopyChildOffset (const CLyric* source)
{
    m_childOffset[0] = source != nullptr ? source->m_childOffset[0] : static_cast<std::int16_t> (0);
    m_childOffset[1] = source != nullptr ? source->m_childOffset[1] : static_cast<std::int16_t> (0);
}

// See the header. The older version's conversion of every item comes
// first; the end measure is found again by the next drawing.
void CLyric::ConvertV2()
{
    ConvertOldVersion (0x0200, 0);
    m_lyricFlags = static_cast<std::uint8_t> (m_lyricFlags & LYRIC_DEFINED_FLAGS & ~TEXT_STORED);
    m_endBar = 0;
    m_verse = static_cast<std::int16_t> (GetVerseRow());
    m_dataLength = 0;
    m_font = TFontInfo {};
    CopyChildOffset (nullptr);
    SetLength (RECORD_LENGTH);
}

namespace
{
    // The syllable's place and text width in its font (the artist's font set).
    TLyricLayout LayOut (const CLyric& lyric, const juce::String& text)
    {
        TLyricLayout layout;
        const CStaff& staff = *gCurStaff;
        layout.fs = staff.GetFontSize (0);
        const juce::Point<int> at = lyric.GetPosition();
        layout.x = at.x;
        layout.y = at.y;
        layout.width = gArtist->GetStringWidth (text.removeCharacters ("^"));
        layout.centre = at.x + (lyric.IsCentred() ? HalfHead (staff) : 0);
        layout.end = lyric.IsCentred() ? layout.centre + layout.width / 2 : layout.x + layout.width;
        return layout;
    }
}

// The verse number, the text with its elision arcs, the hyphens to the next
// syllable and the extender under the following notes.
void CLyric::Ops::DrawBody (CLyric& self, bool)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return;
    self.SetDrawColor (self.IsSelected() && ! gPrinting, -1);
    gArtist->PushFont();
    self.SetFont (self.GetDrawFont());
    const juce::String text = self.GetText();
    TLyricLayout layout = LayOut (self, text);
    const int half = static_cast<int> (layout.fs * 0.5f);
    const auto y = static_cast<float> (layout.y);
    if (self.HasFlag (SHOW_VERSE))
    {
        const int spacing = gCurLine != nullptr ? gCurLine->GetSpacingView() : 0;
        gArtist->TextRight (static_cast<float> (layout.x - spacing / 2), y, juce::String (self.GetVerseRow() + 1) + ".");
    }
    if (! text.containsChar ('^'))
    {
        if (self.IsCentred())
            gArtist->TextCentred (static_cast<float> (layout.centre), y, text);
        else
            gArtist->TextLeft (static_cast<float> (layout.x), y, text);
    }
    else
    {
        // Elisions: each "^" is an arc two half font sizes wide just below
        // the baseline between the parts it joins.
        int o = self.IsCentred() ? layout.centre - layout.width / 2 : layout.x;
        const float thickness = std::max (1.0f, staff->Scale (1.0f, 0) * 0.0625f);
        const int u = static_cast<int> (staff->Scale (16.0f, 0) * 0.0625f);
        juce::String rest = text;
        for (int at = rest.indexOfChar ('^'); at >= 0; at = rest.indexOfChar ('^'))
        {
            const juce::String part = rest.substring (0, at);
            gArtist->TextLeft (static_cast<float> (o), y, part);
            o += gArtist->GetStringWidth (part);
            TArc arc;
            arc.m_x0 = o;
            arc.m_y0 = layout.y + u;
            arc.m_xc = o + half;
            arc.m_yc = layout.y + half;
            arc.m_x3 = o + 2 * half;
            arc.m_y3 = layout.y + u;
            gArtist->DrawArcCurve (arc, thickness, 0.0f, 0);
            o += 2 * half;
            rest = rest.substring (at + 1);
        }
        gArtist->TextLeft (static_cast<float> (o), y, rest);
        layout.end = o + gArtist->GetStringWidth (rest);
    }
    self.SetFlag (CROSSES_BAR, false);

    if (self.HasFlag (IS_DASH))
    {
        bool found = false;
        const int target = HyphenTarget (self, *staff, found);
        const float gap = static_cast<float> (target - layout.end);
        const int n = HyphenCount (gap, layout.fs, gEngraver.hyphenSpaces);
        const float step = gap / static_cast<float> (n);
        float p = static_cast<float> (layout.end) + step * 0.5f
                  + static_cast<float> (static_cast<int> (staff->Scale (static_cast<float> (self.m_dashOffset), 0) * 0.0625f));
        for (int i = 0; i < n; ++i, p += step)
            gArtist->TextCentred (static_cast<float> (KeepOffBarLines (*staff, p, layout.fs)), y, "-");
    }

    self.m_endBar = 0;
    if (self.HasFlag (HAS_UNDERLINE))
    {
        const float thickness = std::max (1.0f, staff->Scale (1.0f, 0) * 0.0625f) * (gRaziroFontSetActive ? 1.25f : 1.0f);
        const int x0 = text.isEmpty() ? layout.x : layout.x + layout.width + half / 2;
        int x1 = x0;
        int slot = self.m_slot;
        CTrkBar* at = gCurTrkBar;
        const int ownBar = at != nullptr ? at->GetResolvedBarIndex() : 0;
        int atBar = ownBar;
        for (int i = 0; at != nullptr && i < self.m_numNotes; ++i)
        {
            int measure = atBar;
            CBarItem* next = CTrkBarSearch (*at).FindNextNote (self.GetItemSV(), slot, &measure);
            if (next == nullptr)
                break;
            if (measure != atBar)
            {
                // The extender ends in a later measure; on a later system it
                // stops just before this system's end.
                self.SetFlag (CROSSES_BAR, true);
                self.m_endBar = static_cast<std::int16_t> (measure - ownBar);
                if (gCurBar != nullptr)
                    gCurBar->m_maxCrossBar = static_cast<std::int16_t> (std::max<int> (gCurBar->m_maxCrossBar, self.m_endBar));
                at = at->GetSibling (measure);
                atBar = measure;
                const CBar* bar = at != nullptr ? at->GetBar() : nullptr;
                if (bar == nullptr || gCurBar == nullptr || bar->m_lineIndex != gCurBar->m_lineIndex)
                {
                    x1 = (gCurLine != nullptr ? gCurLine->GetRight() : x1) - 2;
                    break;
                }
            }
            slot = next->m_slot;
            x1 = ChainBarSlotToX (atBar - ownBar, slot) + static_cast<int> (layout.fs);
        }
        gArtist->DrawThickLine (static_cast<float> (x0), y, static_cast<float> (x1), y, thickness);
    }
    gArtist->PopFont();
    if (gChainScore != nullptr)
        gChainScore->RaiseVersesInUse (self.GetVerseRow() + 1);
    self.ResetDrawColor();
}

// The text's box: from its left end (a centred syllable's centre less half
// its width), ascent above and descent below the baseline.
void CLyric::Ops::GetBounds (const CLyric& self, juce::Rectangle<int>& bounds)
{
    bounds = {};
    if (gCurStaff == nullptr || gArtist == nullptr)
        return;
    gArtist->PushFont();
    self.SetFont (self.GetDrawFont());
    const juce::String text = self.GetText();
    const TLyricLayout layout = LayOut (self, text);
    TFontMetrics metrics;
    gArtist->GetFontMetrics (metrics);
    gArtist->PopFont();
    const int top = std::min (layout.y - static_cast<int> (metrics.m_ascent), layout.y + static_cast<int> (metrics.m_descent));
    const int bottom = std::max (layout.y - static_cast<int> (metrics.m_ascent), layout.y + static_cast<int> (metrics.m_descent));
    const int left = self.IsCentred() ? layout.centre - layout.width / 2 : layout.x;
    bounds = { left, top, layout.width, bottom - top };
}

// The text (part 0), or the first hyphen's box on its way to the next
// syllable (part 1, what a drag of the hyphens moves).
bool CLyric::Ops::HitTestPart (CLyric& self, juce::Point<int> point)
{
    juce::Rectangle<int> bounds;
    GetBounds (self, bounds);
    if (bounds.contains (point))
    {
        gHitPart = TEXT_PART;
        return true;
    }
    const CStaff* staff = gCurStaff;
    if (! self.HasFlag (IS_DASH) || staff == nullptr)
        return false;
    bool found = false;
    const int target = HyphenTarget (self, *staff, found);
    if (! found)
        return false;
    const float fs = staff->GetFontSize (0);
    const int end = bounds.getX() + bounds.getWidth();
    const float gap = static_cast<float> (target - end);
    const int n = HyphenCount (gap, fs, gEngraver.hyphenSpaces);
    const int p = static_cast<int> (static_cast<float> (end) + gap / static_cast<float> (n) * 0.5f);
    if (juce::Rectangle<int> (p, bounds.getY(), static_cast<int> (fs), bounds.getHeight()).contains (point))
    {
        gHitPart = HYPHEN_PART;
        return true;
    }
    return false;
}

// The fixed record and the text; without the text-stored flag (an old file's
// syllable, whose text-length field holds its syllable's number) no text.
int CLyric::Ops::GetSize (const CLyric& self)
{
    return self.HasFlag (TEXT_STORED) ? RECORD_LENGTH + std::max<int> (0, self.m_dataLength) : RECORD_LENGTH;
}
// The horizontal offset.
int CLyric::Ops::GetHOffset (const CLyric& self) { return self.m_hOffset; }
// Stores it.
void CLyric::Ops::SetHOffset (CLyric& self, int value) { self.m_hOffset = static_cast<std::int16_t> (value); }
// The vertical offset.
int CLyric::Ops::GetVOffset (const CLyric& self) { return self.m_vOffset; }
// Stores it.
void CLyric::Ops::SetVOffset (CLyric& self, int value) { self.m_vOffset = static_cast<std::int16_t> (value); }
// The measures the extender runs on.
int CLyric::Ops::GetBarSpan (const CLyric& self) { return self.m_endBar; }

// A drag of the hyphens shifts them (nothing in a part score); a drag of
// the text moves the syllable, in a part score by the part's own offsets.
void CLyric::Ops::MoveTo (CLyric& self, const TDragInfo& step)
{
    const bool part = CTieType::InPartScore();
    if (gHitPart == HYPHEN_PART)
    {
        if (! part && step.unitDelta[0] != 0)
            self.m_dashOffset = static_cast<std::int16_t> (self.m_dashOffset + step.unitDelta[0]);
        return;
    }
    std::int16_t& h = part ? self.m_childOffset[0] : self.m_hOffset;
    std::int16_t& v = part ? self.m_childOffset[1] : self.m_vOffset;
    h = static_cast<std::int16_t> (h + step.unitDelta[0]);
    v = static_cast<std::int16_t> (v + step.unitDelta[1]);
}

// A part score keeps the move as the part's; otherwise the syllable is
// placed and every syllable goes under the note its text overlaps.
void CLyric::Ops::Drop (CLyric& self, TDropState& drop)
{
    if (CTieType::InPartScore())
    {
        self.SyncToMainScore();
        return;
    }
    CBarItem::Ops::Drop (self, drop);
    if (gChainScore != nullptr)
        gChainScore->SnapLyricsToNotes();
}

// Sideways the slot steps until the syllable's x has moved (it may leave
// the 0-1023 range: the syllable is snapped to a note afterwards); up or
// down the offset steps until its baseline has moved the arrow's way.
void CLyric::Ops::Nudge (CLyric& self, int dx, int dy)
{
    if (gCurStaff == nullptr)
        return;
    if (dx != 0)
        StepUntilMoved (self.m_slot, dx, [&self] (int v) { self.m_slot = static_cast<std::int16_t> (v); },
                        [&self] { return self.GetPosition().x; });
    if (dy != 0)
        StepUntilMoved (self.m_vOffset, dy, [&self] (int v) { self.m_vOffset = static_cast<std::int16_t> (v); },
                        [&self] { return self.GetPosition().y; });
}

// The common fields; the three offsets from big-endian and the old unit,
// the line index, syllable index and verse (in endBar, dataLength and
// verse until the file's lyric lines give the syllable its text) from
// big-endian. The old flag byte's first three bit fields become bits 0-2;
// an extender runs under one note; the font is the default text font.
void CLyric::Ops::SwapMacFields (CLyric& self, int fileVersion, int capacity)
{
    CBarItem::Ops::SwapMacFields (self, fileVersion, capacity);
    if (capacity < RECORD_LENGTH)
        return;
    RescaleRecordShorts (self, RecordPosition (self, &self.m_hOffset), 3, capacity);
    SwapRecordShorts (self, RecordPosition (self, &self.m_endBar), 3, capacity);
    const std::uint8_t old = self.m_lyricFlags;
    self.m_lyricFlags = static_cast<std::uint8_t> ((old & 0xC0) | (ReverseBitOrder (old) & 0x07));
    self.m_numNotes = self.HasFlag (HAS_UNDERLINE) ? 1 : 0;
    self.m_font = gTextFont;
    self.CopyChildOffset (nullptr);
    self.SetLength (RECORD_LENGTH);
}

// Syllables are retyped, not copied by a drag.
bool CLyric::Ops::IsCopyable (const CLyric&) { return false; }
// Nor carried to another note by one: they are snapped to notes.
bool CLyric::Ops::IsMovable (const CLyric&) { return false; }
// Takes the font record.
void CLyric::Ops::StoreFont (CLyric& self, const TFontInfo& font) { self.m_font = font; }

// The main score's copy keeps the part's offsets.
void CLyric::Ops::SyncFromPart (CLyric& self, const CBarItem& partItem)
{
    if (partItem.m_type == LYRIC_OBJ && partItem.m_length >= RECORD_LENGTH)
        self.CopyChildOffset (&static_cast<const CLyric&> (partItem));
}

// The font through the file's table, 0.7 of its old size.
void CLyric::Ops::ConvertOldFont (CLyric& self, std::span<const TFontStorage> fontTable)
{
    self.m_font.m_size = static_cast<std::int16_t> (static_cast<int> (self.m_font.m_size * 0.7 + 0.5));
    self.m_font.m_id = static_cast<std::int16_t> (MapFileFontId (fontTable, self.m_font.m_id));
}

// The flags that are on, the offsets when set, the verse, the text, the
// font and the part offsets.
void CLyric::Ops::WriteXml (const CLyric& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    if (self.m_length < RECORD_LENGTH)
        return;
    CXmlAttr::SetFlagIfOn (element, "isDash", self.HasFlag (IS_DASH));
    CXmlAttr::SetFlagIfOn (element, "hasUnderline", self.HasFlag (HAS_UNDERLINE));
    CXmlAttr::SetFlagIfOn (element, "crossesBar", self.HasFlag (CROSSES_BAR));
    CXmlAttr::SetFlagIfOn (element, "tieOut", self.HasFlag (TIE_OUT));
    CXmlAttr::SetFlagIfOn (element, "showVerse", self.HasFlag (SHOW_VERSE));
    CXmlAttr::SetIntIfNonZero (element, "hOffset", self.m_hOffset);
    CXmlAttr::SetIntIfNonZero (element, "vOffset", self.m_vOffset);
    CXmlAttr::SetIntIfNonZero (element, "endBar", self.m_endBar);
    CXmlAttr::SetIntIfNonZero (element, "numNotes", self.m_numNotes);
    CXmlAttr::SetIntIfNonZero (element, "dashOffset", self.m_dashOffset);
    CXmlAttr::SetInt (element, "verse", self.m_verse);
    CXmlAttr::SetInt (element, "dataLength", self.m_dataLength);
    element.setAttribute ("data", self.GetText());
    SetFontAttribute (element, "font", self.m_font);
    SetShortListAttribute (element, "childOffset", self.m_childOffset, 2);
}

// The header into the room the record has, then the syllable's fields; the
// text is stored as SetText stores it, within that room, and sizes the record.
void CLyric::Ops::ReadXml (CLyric& self, const juce::XmlElement& element)
{
    const int capacity = self.m_length;
    CBarItem::Ops::ReadXml (self, element);
    self.m_length = static_cast<std::int16_t> (std::min (capacity, RECORD_LENGTH));
    if (capacity < RECORD_LENGTH)
        return;
    const struct { const char* name; std::uint8_t bit; } flags[] = {
        { "isDash", IS_DASH }, { "hasUnderline", HAS_UNDERLINE }, { "crossesBar", CROSSES_BAR },
        { "tieOut", TIE_OUT }, { "showVerse", SHOW_VERSE },
    };
    for (const auto& flag : flags)
        self.SetFlag (flag.bit, CXmlAttr::GetBool (element, flag.name, false));
    self.m_hOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "hOffset", 0));
    self.m_vOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "vOffset", 0));
    // The drawing measures the extender's end again; what is kept is whether
    // it ends in a later measure (any count written reads as 1).
    self.m_endBar = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "endBar", 0) != 0 ? 1 : 0);
    self.m_numNotes = static_cast<std::uint8_t> (CXmlAttr::GetInt (element, "numNotes", self.m_numNotes));
    self.m_dashOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "dashOffset", 0));
    self.m_verse = static_cast<std::int16_t> (std::clamp (CXmlAttr::GetInt (element, "verse", 0), 0, NUM_VERSES - 1));
    TFontInfo font = self.m_font;
    GetFontAttribute (element, "font", font);
    self.m_font = font;
    std::int16_t child[2] = {};
    GetShortListAttribute (element, "childOffset", child, 2);
    std::memcpy (self.m_childOffset, child, sizeof (child));
    const juce::String text = element.getStringAttribute ("data");
    if (LengthFor (text) <= capacity)
        self.SetText (text);
    else
    {
        self.m_dataLength = 0;
        self.SetFlag (TEXT_STORED, false);
    }
}
