#include "notation/CRawHead.h"
#include "notation/OldMarkConversion.h"

#include "model/items/FileVersion.h"
#include "model/items/CItemArray.h"
#include "model/items/CBinStream.h"
#include "model/items/OldRecordReading.h"
#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "prefs/PrefsColors.h"
#include "render/CArtist.h"
#include "render/FontTable.h"
#include "notation/DragState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    // The rhythm flags written as 1 when set, in writing order (isGrace apart).
    constexpr CXmlAttr::TFlagBit RHYTHM_FLAG_ATTRS[] = {
        { "isRhythmic", CRawHead::RHYTHMIC },
        { "isGrace", CRawHead::GRACE },
        { "hasBeam", CRawHead::HAS_BEAM },
        { "hasCrossBeam", CRawHead::CROSS_BEAM },
        { "hasTuplet", CRawHead::HAS_TUPLET },
    };

    // A rhythm flag as 1 or 0 through the head's own getter and setter.
    template <typename THead>
    auto RhythmFlag (THead& head, std::uint8_t bit)
    {
        return CXmlAttr::Accessor ([&head, bit] { return bit == CRawHead::GRACE ? head.IsGrace() : head.HasFlag (bit); },
                                   [&head, bit] (auto value) { head.SetRhythmFlag (bit, value != 0); });
    }

    // The rhythm attributes of a head, in writing order, for the writer and
    // the reader alike (the reader clears what the element lacks and keeps
    // the value index to the table). The tuplet ratio is written only with a
    // tuplet, the dot side only with dots.
    template <typename THead, typename TVisitor>
    void ForEachRhythmField (THead& head, TVisitor&& f)
    {
        f.Int ("index", CXmlAttr::Accessor ([&head] { return head.GetValueIndex(); },
                                            [&head] (auto value) { head.SetValueIndex (ValidNoteValueIndex (value)); }));
        if (! f.WRITES || head.m_tupletTop != 0)
        {
            f.Int ("tupletTop", head.m_tupletTop);
            f.Int ("tupletBot", head.m_tupletBot);
        }
        f.IntIfNonZero ("numDots", CXmlAttr::Accessor ([&head] { return head.GetNumDots(); }, [&head] (auto value) { head.SetNumDots (value); }));
        if (! f.WRITES || head.GetNumDots() != 0)
            f.FlagIfOn ("shiftDotsRight", RhythmFlag (head, CRawHead::DOTS_RIGHT), 1);
        for (const auto& flag : RHYTHM_FLAG_ATTRS)
            f.FlagIfOn (flag.name, RhythmFlag (head, flag.bit), 1);
        f.FlagIfOn ("hasTremoloBeam", CXmlAttr::Accessor ([&head] { return head.HasTremoloBeam(); },
                                                          [&head] (auto value) { head.SetTremoloBeam (value != 0); }), 1);
    }

    // Calls f (mark) for each mark of the "Marks" child that reading keeps,
    // at most seven, until f answers false. Old symbols that reading could
    // not convert are dropped.
    template <typename TFunction>
    void ForEachKeptMark (const juce::XmlElement& element, TFunction&& f)
    {
        const auto* marks = CXmlAttr::FindChild (element, "Marks");
        if (marks == nullptr)
            return;
        int count = 0;
        for (auto* child : marks->getChildIterator())
        {
            if (count == CRawHead::MAX_MARKS)
                break;
            TNoteMark mark = TNoteMark::Make();
            mark.ReadXml (*child);
            if (mark.m_code == TNoteMark::CODE_OLD_SYMBOL)
                continue;
            if (! f (mark))
                break;
            ++count;
        }
    }
}

// Stores the value index in bits 4-7 of byte 23.
void CRawHead::SetValueIndex (int index)
{
    m_valueFlags = static_cast<std::uint8_t> ((m_valueFlags & 0x0F) | ((index & 0x0F) << VALUE_SHIFT));
}

// Stores the dot count in bits 6-7 of byte 22.
void CRawHead::SetNumDots (int dots)
{
    m_rhythmFlags = static_cast<std::uint8_t> ((m_rhythmFlags & 0x3F) | ((dots & 3) << DOTS_SHIFT));
}

// Stores the mark count in bits 1-3 of byte 23.
void CRawHead::SetNumMarks (int count)
{
    m_valueFlags = static_cast<std::uint8_t> ((m_valueFlags & 0xF1) | ((count & 7) << MARKS_SHIFT));
}

// Sets or clears a rhythm flag.
void CRawHead::SetRhythmFlag (std::uint8_t bit, bool on)
{
    m_rhythmFlags = static_cast<std::uint8_t> (on ? (m_rhythmFlags | bit) : (m_rhythmFlags & ~bit));
}

// Sets or clears the tremolo-beam bit.
void CRawHead::SetTremoloBeam (bool on)
{
    m_valueFlags = static_cast<std::uint8_t> (on ? (m_valueFlags | TREMOLO_BEAM) : (m_valueFlags & ~TREMOLO_BEAM));
}

// Selection colour, voice colour or black.
void CRawHead::PickDrawColour (bool selected) const
{
    if (selected && ! gPrinting)
        gArtist->SetPaletteColour (gSelectionColor);
    else if (gChainView.showVoiceColors)
        gArtist->SetPaletteColour (GetColor());
    else
        gArtist->SetColour (juce::Colours::black);
}

// The value's clocks with dots (each adding half the last addition),
// scaled by the tuplet ratio and halved by a tremolo beam.
double CRawHead::GetDuration() const
{
    const int index = GetValueIndex();
    double duration;
    if (index == DOUBLE_WHOLE_NOTE_INDEX)
    {
        duration = gNoteDurations[0];
    }
    else
    {
        // Indexes past the table (a damaged value nibble) count as the shortest value.
        int clocks = gNoteDurations[ValidNoteValueIndex (index)];
        int increment = clocks / 2;
        for (int dot = 0; dot < GetNumDots(); ++dot)
        {
            clocks += increment;
            increment /= 2;
        }
        duration = clocks;
        if (m_tupletTop != 0)
            duration = duration * m_tupletBot / m_tupletTop;
    }
    if (HasTremoloBeam())
        duration /= 2.0;
    return duration;
}

// The clock where the item ends.
double CRawHead::GetEndClock() const
{
    return GetClock() + GetDuration();
}

// Flags of the value: one for an eighth, two for a sixteenth, ...
int CRawHead::GetNumFlags() const
{
    const int index = ValidNoteValueIndex (GetValueIndex());
    return index > 3 ? index - 3 : 0;
}

// Adds a dot; three dots become none.
void CRawHead::CycleDots()
{
    SetNumDots ((GetNumDots() + 1) % (MAX_DOTS + 1));
}

// Walks the stored mark lengths from the fixed size; a mark that is shorter
// than its fixed part or runs past the record ends the walk.
const TNoteMark* CRawHead::GetMark (int n) const
{
    if (n < 0 || n >= GetNumMarks())
        return nullptr;
    int position = GetFixedSize();
    for (int i = 0;; ++i)
    {
        if (position < BAR_ITEM_HEADER_SIZE || position + TNoteMark::FIXED_SIZE > m_length)
            return nullptr;
        // Marks lie past the fixed part, in the same buffer: the address is
        // formed from the record's start so that the compiler does not hold
        // it to the size of the fixed part.
        const auto address = reinterpret_cast<std::uintptr_t> (GetBytes()) + static_cast<std::uintptr_t> (position);
        const auto* mark = reinterpret_cast<const TNoteMark*> (address);
        if (mark->m_length < TNoteMark::FIXED_SIZE || position + mark->m_length > m_length)
            return nullptr;
        if (i == n)
            return mark;
        position += mark->m_length;
    }
}

// Mark n, writable.
TNoteMark* CRawHead::GetMark (int n)
{
    return const_cast<TNoteMark*> (static_cast<const CRawHead*> (this)->GetMark (n));
}

// The position behind the last sound mark.
int CRawHead::GetMarksEnd() const
{
    int end = GetFixedSize();
    for (int i = 0; i < GetNumMarks(); ++i)
    {
        const auto* mark = GetMark (i);
        if (mark == nullptr)
            break;
        end = static_cast<int> (reinterpret_cast<const std::uint8_t*> (mark) - GetBytes()) + mark->m_length;
    }
    return end;
}

// The first mark with the code.
int CRawHead::FindMark (int code) const
{
    for (int i = 0; i < GetNumMarks(); ++i)
        if (const auto* mark = GetMark (i); mark != nullptr && mark->m_code == code)
            return i;
    return -1;
}

// Adds the mark behind the last one, or removes the one of the same code.
CRawHead* CRawHead::ToggleMark (CItemArray& buffer, const TNoteMark& mark)
{
    if (GetNumMarks() >= MAX_MARKS || (IsRest() && ! mark.IsRestMark()))
        return this;

    if (const int existing = FindMark (mark.m_code); existing >= 0)
        return RemoveMark (buffer, existing);
    return AddMark (buffer, mark);
}

// The record grows by the mark's length and takes it at its end.
CRawHead* CRawHead::AddMark (CItemArray& buffer, const TNoteMark& mark)
{
    if (GetNumMarks() >= MAX_MARKS || (IsRest() && ! mark.IsRestMark()))
        return this;

    const int length = TNoteMark::GetLengthForCode (mark.m_code);
    const int end = GetMarksEnd();
    auto* item = static_cast<CRawHead*> (buffer.ResizeItem (this, length));
    if (item == nullptr)
        return nullptr;

    // The record grew at its end; the new mark goes behind the last one.
    std::memcpy (item->GetBytes() + end, &mark, static_cast<std::size_t> (length));
    reinterpret_cast<TNoteMark*> (item->GetBytes() + end)->m_length = static_cast<std::int16_t> (length);
    item->SetNumMarks (item->GetNumMarks() + 1);
    return item;
}

// Closes the gap of mark n and shrinks the record by its length.
CRawHead* CRawHead::RemoveMark (CItemArray& buffer, int n)
{
    auto* mark = GetMark (n);
    if (mark == nullptr)
        return this;

    const int position = static_cast<int> (reinterpret_cast<std::uint8_t*> (mark) - GetBytes());
    const int length = mark->m_length;
    std::memmove (GetBytes() + position, GetBytes() + position + length,
                  static_cast<std::size_t> (m_length - position - length));
    SetNumMarks (GetNumMarks() - 1);
    auto* item = static_cast<CRawHead*> (buffer.ResizeItem (this, -length));
    return item != nullptr ? item : this;
}

// "index", the tuplet ratio, dots and the flags set.
void CRawHead::WriteRhythmXml (juce::XmlElement& element) const
{
    ForEachRhythmField (*this, CXmlAttr::CFieldWriter { element });
}

// Reads the value, ratio and dots (missing numbers 0) and the flags (missing false).
void CRawHead::ReadRhythmXml (const juce::XmlElement& element)
{
    // The value nibble can hold 9-15, which no table knows: the list keeps
    // the index to the table.
    ForEachRhythmField (*this, CXmlAttr::CFieldReader { element, CXmlAttr::TMissing::ZERO });
}

// One element per mark, named by its code, under a "Marks" child.
void CRawHead::WriteMarkList (juce::XmlElement& element) const
{
    if (GetNumMarks() == 0)
        return;
    auto* marks = &CXmlAttr::NewChild (element, "Marks");
    for (int i = 0; i < GetNumMarks(); ++i)
    {
        const auto* mark = GetMark (i);
        if (mark == nullptr)
            break;
        // Kind fields beyond a short stored record read as 0.
        TNoteMark copy = TNoteMark::Make();
        std::memcpy (&copy, mark, static_cast<std::size_t> (std::min<int> (mark->m_length, TNoteMark::MAX_SIZE)));
        copy.WriteXml (CXmlAttr::NewChild (*marks, CXmlAttr::NameOf (copy.GetElementName())));
    }
}

// Reads the marks that are kept and fit, one behind the other.
int CRawHead::ReadMarkList (const juce::XmlElement& element, int capacity)
{
    int position = GetFixedSize();
    int count = 0;
    ForEachKeptMark (element, [&] (const TNoteMark& mark)
    {
        if (position + mark.m_length > capacity)
            return false;
        std::memcpy (GetBytes() + position, &mark, static_cast<std::size_t> (mark.m_length));
        position += mark.m_length;
        ++count;
        return true;
    });
    SetNumMarks (count);
    return position;
}

// The lengths of the marks ReadMarkList would keep.
int CRawHead::GetMarkListLength (const juce::XmlElement& element)
{
    int total = 0;
    ForEachKeptMark (element, [&] (const TNoteMark& mark)
    {
        total += mark.m_length;
        return true;
    });
    return total;
}

// Reads the header and rhythm into the storage the record has; a record
// shorter than fixedSize keeps only its header and is dropped. The type
// code stays the record's (a raw note may become a note and back).
int CRawHead::BeginReadXml (const juce::XmlElement& element, int fixedSize)
{
    const int capacity = m_length;
    const TItemType type = m_type;
    if (capacity < fixedSize)
    {
        CBarItem::Ops::ReadXml (*this, element);
        m_type = type;
        SetLength (capacity);
        MarkDeleted();
        return -1;
    }
    CRawHead::Ops::ReadXml (*this, element);
    SetLength (capacity);
    const bool noteType = type == RAWNOTE_OBJ || type == NOTE_OBJ;
    if (! (noteType && IsNoteOrRawNote()))
        m_type = type;
    return capacity;
}

// ---------------------------------------------------------------------------
// Behaviour shared by notes and rests.

// Stores the clock as given.
void CRawHead::Ops::SetClock (CRawHead& self, int clock)
{
    self.m_clock = static_cast<std::int16_t> (clock);
}

// The grace bit of byte 22.
bool CRawHead::Ops::IsGrace (const CRawHead& self)
{
    return self.HasFlag (GRACE);
}

// Takes the slot, kept at most 1023.
void CRawHead::Ops::SetSlotRaw (CRawHead& self, int slot)
{
    self.SetSlot (std::min (slot, MAX_SLOT));
}

// The fixed bytes plus the length each mark's code needs.
int CRawHead::Ops::GetSize (const CRawHead& self)
{
    int size = self.GetFixedSize();
    for (int i = 0; i < self.GetNumMarks(); ++i)
        if (const auto* mark = self.GetMark (i))
            size += TNoteMark::GetLengthForCode (mark->m_code);
    return size;
}

// The bar-item header attributes, then the rhythm attributes.
void CRawHead::Ops::WriteXml (const CRawHead& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    self.WriteRhythmXml (element);
}

// The bar-item header attributes, then the rhythm attributes.
void CRawHead::Ops::ReadXml (CRawHead& self, const juce::XmlElement& element)
{
    CBarItem::Ops::ReadXml (self, element);
    self.ReadRhythmXml (element);
}

// ---------------------------------------------------------------------------
// Marks on the page.

namespace
{
    constexpr std::uint16_t GLYPH_WAVE = 0xEAA9;
    constexpr std::uint16_t GLYPH_ARROW_UP = 0xEB78;
    constexpr std::uint16_t GLYPH_ARROW_DOWN = 0xEB7C;
    constexpr std::uint16_t GLYPH_FIRST_METER_DIGIT = 0xE080;
    constexpr std::uint16_t GLYPH_FINGERING_ONE = 0xE881;
    constexpr float SMALL_ACCIDENTAL_SCALE = 0.6f;

    // The accidentals small accidentals (13-15) are drawn as.
    constexpr std::uint16_t SMALL_ACCIDENTAL_GLYPHS[3] = { 0xE260, 0xE262, 0xE261 };
    // The wave glyphs of the wave line (82) by wave type 0-6.
    constexpr std::uint16_t WAVE_GLYPHS[7] = { 0xEAB4, 0xEAB5, 0xEAB8, 0xEAB9, 0xEABA, 0xEABB, 0xEAAA };

    // The glyph a mark draws on its side, after the substitutions by kind.
    std::uint16_t MarkGlyph (const TNoteMark& mark, bool above)
    {
        const auto& metrics = mark.GetMetrics();
        if (mark.IsSymbol())
            return mark.m_symbol.symbol;
        if (mark.IsSmallAccidental())
            return SMALL_ACCIDENTAL_GLYPHS[mark.m_code - 13];
        if (mark.IsFingering())
            return static_cast<std::uint16_t> (GLYPH_FIRST_METER_DIGIT + mark.m_code - 7);
        if (mark.IsWaveLine())
            return WAVE_GLYPHS[std::min<int> (mark.m_jazz.waveType, 6)];
        if (mark.IsFermata() && mark.GetKindValue() != 0)
        {
            const int shape = std::min (mark.GetKindValue(), 2);
            return static_cast<std::uint16_t> ((shape == 1 ? 0xE4C4 : 0xE4C6) + (above ? 0 : 1));
        }
        const auto glyph = static_cast<std::uint16_t> (above ? metrics.glyphAbove : metrics.glyphBelow);
        if ((mark.m_flags & TNoteMark::INVERTED) != 0)
        {
            if (glyph == 0xE567)
                return 0xE568;
            if (glyph == 0xE56E)
                return 0xE5BD;
        }
        return glyph;
    }

    // The width of a mark's glyph at the current font.
    float MarkGlyphWidth (const TNoteMark& mark, bool above)
    {
        const float w = gArtist->GetGlyphWidthF (MarkGlyph (mark, above));
        return mark.IsSmallAccidental() ? w * SMALL_ACCIDENTAL_SCALE : w;
    }
}

// The stem bit of notes; rests count as stem up.
bool CRawHead::IsMarkStemUp() const
{
    return IsRest() || (GetRecordByte (24) & 0x01) != 0;
}

// Head 0's position, or the rest's.
int CRawHead::GetStemBasePos() const
{
    return GetPartStaffPos (0);
}

// The highest head's position; 0 for a rest.
int CRawHead::GetTopScalePos() const
{
    if (IsRest() || GetNumParts() == 0)
        return 0;
    int top = GetPartStaffPos (0);
    for (int i = 1; i < GetNumParts(); ++i)
        top = std::max (top, GetPartStaffPos (i));
    return top;
}

// The lowest head's position; 0 for a rest.
int CRawHead::GetBottomScalePos() const
{
    if (IsRest() || GetNumParts() == 0)
        return 0;
    int bottom = GetPartStaffPos (0);
    for (int i = 1; i < GetNumParts(); ++i)
        bottom = std::min (bottom, GetPartStaffPos (i));
    return bottom;
}

// Two steps beyond head 0 on the side; a rest answers 2 or -2.
int CRawHead::GetMarkStaffPos (bool above) const
{
    const int base = IsRest() ? 0 : GetPartStaffPos (0);
    return above ? base + 2 : base - 2;
}

// How far a chord reaches left of its column (a rest: one head width).
int CRawHead::LeftReach() const
{
    if (IsRest())
        return gChainView.headWidth;
    return static_cast<int> (static_cast<const CRawNote*> (this)->GetHeadColumnWidth (true));
}

// One step beyond the stem base on the side, in hundredths of a space; a
// note answers from its stem, beam or outer heads.
int CRawHead::GetMarkBasePos (bool above) const
{
    if (m_type == NOTE_OBJ)
        return static_cast<const CNote*> (this)->GetMarkBasePos (above, false);
    return above ? (GetStemBasePos() + 1) * 50 : (GetStemBasePos() - 1) * 50;
}

// Each mark with an articulation takes the track's event for it; trills
// keep their own playback (their notes come from the trill fields).
void CRawHead::SetPlaybackFromTrack (const std::function<void (int, TPlayback&)>& fill)
{
    for (int i = 0; i < GetNumMarks(); ++i)
        if (auto* mark = GetMark (i))
            if (const int articulation = TNoteMark::GetArticulation (mark->m_code); articulation >= 0 && ! mark->IsTrill())
                fill (articulation, mark->m_playback);
}

// Fills the record; fermatas pause 10 with the pause flag set.
void CRawHead::SetMark (TNoteMark& mark, int code, int index)
{
    mark.SetSymbol (code, index);
    if (mark.IsFermata())
    {
        mark.m_playback.m_flags |= 0x20;
        mark.m_playback.m_pauseValue = 10;
    }
}

// Jazz marks 70-77 beside the head, all others by their metric row.
juce::Point<int> CRawHead::GetMarkPoint (TNoteMark& mark, int x) const
{
    if (mark.m_code >= 70 && mark.m_code <= 77)
        return GetJazzMarkPoint (mark, x);
    return GetStandardMarkPoint (mark, x);
}

// Beside the highest head: left of it by the glyph and the stem inset, or
// right of it, then moved by the code.
juce::Point<int> CRawHead::GetJazzMarkPoint (const TNoteMark& mark, int x) const
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return { x, 0 };
    const int row = GetStaff();
    const auto& m = mark.GetMetrics();
    const int hw = gChainView.headWidth;
    const int si = gChainView.stemInset;

    const float g = MarkGlyphWidth (mark, true);
    float px = static_cast<float> (x) + staff->HundredthsOfSpace (row, mark.m_hOffset);
    if (m.hAlign == 0 || m.hAlign == 2)
        px -= g + static_cast<float> (si);
    else if (m.hAlign == 1)
        px += static_cast<float> (hw) + 1.25f * static_cast<float> (si);
    const int top = IsRest() ? GetStemBasePos() : GetTopScalePos();
    float py = static_cast<float> (staff->PosToY (top, row, 0)) - staff->HundredthsOfSpace (row, mark.m_vOffset);
    if (mark.m_code == 70)
    {
        py -= staff->HundredthsOfSpace (row, 150);
        px += static_cast<float> (si);
    }
    else if (mark.m_code <= 73)
        py += 2.0f * static_cast<float> (si);
    else if (mark.m_code == 74)
        py -= staff->HundredthsOfSpace (row, 125);
    py += staff->HundredthsOfSpace (row, m.ascent);
    return { static_cast<int> (px), static_cast<int> (py) };
}

// Places the mark by its metric row: the side, the start position, the
// staff avoidance, then x by the alignment and y from the position.
juce::Point<int> CRawHead::GetStandardMarkPoint (TNoteMark& mark, int x) const
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return { x, 0 };
    const auto& m = mark.GetMetrics();
    const bool above = ChooseMarkSide (mark, m);
    const int pos = AvoidStaffLines (mark, m, above, GetMarkStartPos (m, above));
    const float px = GetStandardMarkX (mark, m, x, above);
    const float py = GetStandardMarkY (mark, m, pos, above);

    // The side chosen is kept on the mark for its drawing.
    mark.m_flags = static_cast<std::uint8_t> (above ? (mark.m_flags | TNoteMark::DRAW_ABOVE)
                                                    : (mark.m_flags & ~TNoteMark::DRAW_ABOVE));
    return { static_cast<int> (px), static_cast<int> (py) };
}

// The side by the metric row's placement (2 the stem's side, 1 the head's,
// 3 always above), turned over for a flipped mark.
bool CRawHead::ChooseMarkSide (const TNoteMark& mark, const TMarkMetrics& m) const
{
    const bool stemUp = IsMarkStemUp();
    bool above;
    switch (m.placement)
    {
        case 2: above = stemUp; break;
        case 1: above = ! stemUp; break;
        case 3: above = true; break;
        default: above = false; break;
    }
    return mark.IsFlipped() ? ! above : above;
}

// The start position, hundredths of a space above the middle line: beyond
// the stem's end or beside the outer head, a rest's two steps off its base.
int CRawHead::GetMarkStartPos (const TMarkMetrics& m, bool above) const
{
    const bool stemmed = GetValueIndex() >= HALF_NOTE_INDEX;
    if (m.placement == 2)
    {
        if (above)
            return stemmed ? GetMarkBasePos (true) - m.ascent - 100 : GetMarkBasePos (true) + m.descent + 50;
        return stemmed ? GetMarkBasePos (false) + m.descent + 100 : GetMarkBasePos (false) - m.ascent;
    }
    if (m_type == NOTE_OBJ)
        return GetMarkBasePos (above);
    return above ? 50 * (GetStemBasePos() - 2) : 50 * (GetStemBasePos() + 2);
}

// Moves a start position out of the staff (avoidance 2) or into a space
// between its lines (avoidance 1); tremolos and marks without avoidance keep it.
int CRawHead::AvoidStaffLines (const TNoteMark& mark, const TMarkMetrics& m, bool above, int pos)
{
    if (mark.IsTremolo() || m.staffRule == 0)
        return pos;
    const auto evenSteps = [] (int p) { return ((std::abs (p) + 24) / 50) % 2 == 0; };
    if (above)
    {
        if (m.staffRule == 2)
            pos = std::max (pos + m.noteGap, m.staffGap + 200) + m.descent;
        else if (pos >= 200)
            pos += m.noteGap + m.descent;
        else
        {
            pos += 50;
            if (pos == 200)
                pos = m.staffGap + 200;
            else
            {
                if (evenSteps (pos))
                    pos += 50;
                pos -= (m.ascent + 1) / 2;
            }
        }
        return pos;
    }
    if (m.staffRule == 2)
    {
        pos = std::min (pos - m.noteGap, -200 - m.staffGap);
        if (m.glyphAbove == m.glyphBelow)
            pos -= m.ascent;
    }
    else if (pos <= -200)
        pos -= m.noteGap + m.ascent;
    else
    {
        pos -= 50;
        if (pos == -200)
            pos -= m.noteGap + (m.ascent + 1) / 2;
        else
        {
            if (evenSteps (pos))
                pos -= 50;
            pos -= (m.ascent + 1) / 2;
        }
    }
    if (mark.m_code == 37)
        pos -= m.ascent;
    return pos;
}

// The mark's x: the head's x and the mark's own offset, then the metric
// row's alignment (before the head, behind it, on the stem or centred).
float CRawHead::GetStandardMarkX (const TNoteMark& mark, const TMarkMetrics& m, int x, bool above) const
{
    const CStaff* staff = gCurStaff;
    const int row = GetStaff();
    const bool stemUp = IsMarkStemUp();
    const bool stemmed = GetValueIndex() >= HALF_NOTE_INDEX;
    const int hw = gChainView.headWidth;
    const int si = gChainView.stemInset;
    float px = static_cast<float> (x) + staff->HundredthsOfSpace (row, mark.m_hOffset);
    const float g = MarkGlyphWidth (mark, above);
    const float scale = m_scalePct != 0 ? m_scalePct / 100.0f : 1.0f;
    if (m.hAlign == 0 || m.hAlign == 2)
        px -= gArtist->GetGlyphWidthF (m.glyphAbove);
    else if (m.hAlign == 1)
        px += static_cast<float> (hw);
    else if (mark.IsTremolo())
        px += ! stemmed ? 1.25f * static_cast<float> (hw) * scale / 2.0f
                        : static_cast<float> (above ? hw - si : si);
    else if (! stemmed)
        px += (1.25f * static_cast<float> (hw) * scale - g + 1.0f) / 2.0f;
    else if (m.hAlign == 4 && above == stemUp)
        px += static_cast<float> (above ? hw - si : si) - std::max (1.0f, g / 2.0f);
    else
        px += (static_cast<float> (hw) * scale - g + 1.0f) / 2.0f;
    return px;
}

// The mark's y: the position measured from the staff's top, then the
// mark's own offset and the extra room some codes take on their side.
float CRawHead::GetStandardMarkY (const TNoteMark& mark, const TMarkMetrics& m, int pos, bool above) const
{
    const CStaff* staff = gCurStaff;
    const int row = GetStaff();
    const float space = staff->GetSpaceSize (row);
    const float offset = static_cast<float> (pos) * space / 100.0f;
    float py = static_cast<float> (staff->GetTop (row)) - offset;
    if (offset < 0.0f && space > 6.0f)
        py += 1.0f;
    const float fontSize = staff->GetFontSize (row);
    if (above)
    {
        if (mark.m_code == 21)
            py -= staff->HundredthsOfSpace (row, 25);
        py -= staff->HundredthsOfSpace (row, mark.m_vOffset);
        if (mark.m_code == TNoteMark::CODE_FREE_SYMBOL)
            py -= fontSize;
        return py;
    }
    if (mark.m_code == 21)
        py -= staff->HundredthsOfSpace (row, 60);
    const auto below = m.glyphBelow;
    if (mark.IsFlipped() && (below == 0xE611 || below == 0xE613))
        py += staff->HundredthsOfSpace (row, IsMarkStemUp() ? 150 : 125);
    py += staff->HundredthsOfSpace (row, mark.m_vOffset);
    if (mark.m_code == TNoteMark::CODE_FREE_SYMBOL)
        py += fontSize;
    return py;
}

// The music-font size of the item's marks: three times its staff's font
// size, scaled by the item's own percentage when it has one.
float CRawHead::MarkFontSize (const CStaff& staff) const
{
    float size = 3.0f * staff.GetFontSize (GetStaff());
    if (m_scalePct != 0)
        size = static_cast<float> ((static_cast<int> (m_scalePct) * static_cast<int> (size) + 49) / 100);
    return size;
}

// The marks that are not deleted and have a metric row, in the item's
// music-font size.
void CRawHead::DrawMarks (int x)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || GetNumMarks() == 0)
        return;
    const float size = MarkFontSize (*staff);
    gArtist->PushFont();
    gArtist->SetMusicFont (size, 0);
    for (int i = 0; i < GetNumMarks(); ++i)
        if (auto* mark = GetMark (i); mark != nullptr && ! mark->IsDeleted() && mark->HasMetrics())
            DrawMark (x, *mark, size);
    gArtist->PopFont();
}

// The wave of each trill (codes 0 and 1) whose section reaches past the
// note's measure, from x on the current system (a later one than the
// note's) to its end there; the music font as DrawMarks sets it.
void CRawHead::DrawMarkContinuations (int x)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || GetNumMarks() == 0)
        return;
    const float size = MarkFontSize (*staff);
    gArtist->PushFont();
    gArtist->SetMusicFont (size, 0);
    const int row = GetStaff();
    for (int i = 0; i < GetNumMarks(); ++i)
    {
        TNoteMark* mark = GetMark (i);
        if (mark == nullptr || mark->IsDeleted() || ! mark->HasMetrics() || mark->m_code >= 2 || ! mark->HasSection()
            || mark->m_trill.endBar <= 0)
            continue;
        const int y = GetMarkPoint (*mark, x).y + static_cast<int> (staff->HundredthsOfSpace (row, mark->m_trill.sectionVOffset));
        CPoint from { x, y };
        CPoint to { GetTrillEndX (*mark, x), y };
        gArtist->DrawGlyphLine (from, to, GLYPH_WAVE);
    }
    gArtist->PopFont();
}

// Draws one mark at its point in the item's colour.
void CRawHead::DrawMark (int x, TNoteMark& mark, float size)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return;
    const auto point = GetMarkPoint (mark, x);
    const bool above = mark.IsDrawnAbove();
    const auto px = static_cast<float> (point.x), py = static_cast<float> (point.y);

    if (mark.IsSymbol())
    {
        const TFontInfo font = mark.GetFont();
        if (IsMusicFont (font.m_id))
            gArtist->DrawGlyph (px, py, mark.m_symbol.symbol);
        else
        {
            gArtist->PushFont();
            gArtist->SetFontInfo (font);
            gArtist->DrawCharAt (px, py, mark.m_symbol.symbol);
            gArtist->PopFont();
        }
        return;
    }

    if (IsRest())
    {
        gArtist->DrawGlyph (px, py, MarkGlyph (mark, above));
        return;
    }

    if (mark.IsArpeggio())
    {
        // A vertical wave left of the chord from its lowest to its highest head.
        const int low = GetBottomScalePos(), high = GetTopScalePos();
        const int row = GetStaff();
        const int waveX = x + static_cast<int> (staff->HundredthsOfSpace (row, mark.m_hOffset)) - LeftReach();
        CPoint from { waveX, staff->PosToY (low, row, 0) + static_cast<int> (staff->HundredthsOfSpace (row, mark.m_arpeggio.endVOffset)) };
        CPoint to { waveX, staff->PosToY (high, row, 0) + static_cast<int> (staff->HundredthsOfSpace (row, mark.m_vOffset)) };
        if (high - low < 3)
            to.m_y -= static_cast<int> (staff->GetSpaceSize (row) / 2.0f);
        gArtist->DrawGlyphLine (from, to, GLYPH_WAVE);
        // The wave is drawn upward along its line, so its wiggle (about half
        // a space deep) lies left of the line; the arrow is centred on the
        // wiggle, not set right of the line where it ran into the heads.
        const auto arrowX = [&] (std::uint16_t arrow) {
            return static_cast<float> (waveX) - staff->GetSpaceSize (row) / 4.0f - gArtist->GetGlyphWidthF (arrow) / 2.0f;
        };
        if (mark.GetKindValue() == 2)
            gArtist->DrawGlyph (arrowX (GLYPH_ARROW_UP), static_cast<float> (to.m_y), GLYPH_ARROW_UP);
        else if (mark.GetKindValue() == 1)
            gArtist->DrawGlyph (arrowX (GLYPH_ARROW_DOWN), static_cast<float> (from.m_y), GLYPH_ARROW_DOWN);
        return;
    }

    if (mark.IsTrill())
    {
        DrawTrill (mark, px, py, size);
        return;
    }

    if (mark.IsWaveLine())
    {
        // From the mark point to the point its end offsets give.
        const int row = GetStaff();
        CPoint from { point.x, point.y };
        CPoint to { point.x + static_cast<int> (staff->HundredthsOfSpace (row, mark.m_jazz.endHOffset)),
                    point.y + static_cast<int> (staff->HundredthsOfSpace (row, mark.m_jazz.endVOffset)) };
        gArtist->DrawGlyphLine (from, to, MarkGlyph (mark, above));
        return;
    }

    if (mark.IsFingering())
    {
        const float nudge = (gArtist->GetGlyphWidthF (GLYPH_FINGERING_ONE) - gArtist->GetGlyphWidthF (MarkGlyph (mark, above))) / 2.0f;
        gArtist->DrawGlyph (px + nudge, py - staff->Scale (10.0f, GetStaff()) / 3.0f, MarkGlyph (mark, above));
        return;
    }

    if (mark.IsSmallAccidental())
    {
        gArtist->PushFont();
        gArtist->SetMusicFont (size * SMALL_ACCIDENTAL_SCALE, 0);
        gArtist->DrawGlyph (px, py, MarkGlyph (mark, above));
        gArtist->PopFont();
        return;
    }

    const auto glyph = MarkGlyph (mark, above);
    const float t = staff->Scale (1.0f, GetStaff());
    if (mark.m_code == 21)
    {
        // Marcato with a line: a bar as wide as the glyph, 2 t below its point.
        const float y = above ? py - 2.0f * t : py;
        gArtist->DrawGlyph (px, y, glyph);
        gArtist->FillRectF (px, y + 2.0f * t, gArtist->GetGlyphWidthF (glyph), t);
        return;
    }
    gArtist->DrawGlyph (px, py, glyph);
}

// The trill glyph (none for the trill line), its auxiliary accidental at
// 0.6 size above it (beside it with a section), and the section's wave to
// the end slot of the end bar on this system, else to the system's end.
void CRawHead::DrawTrill (const TNoteMark& mark, float px, float py, float size)
{
    const CStaff* staff = gCurStaff;
    const int row = GetStaff();
    const auto glyph = MarkGlyph (mark, mark.IsDrawnAbove());
    float right = px;
    if (mark.m_code != 2)
    {
        gArtist->DrawGlyph (px, py, glyph);
        right = px + gArtist->GetGlyphWidthF (glyph);
    }

    constexpr std::uint16_t AUX_ACCIDENTALS[4] = { 0, 0xE262, 0xE260, 0xE261 };
    if (mark.m_trill.accidental >= 1 && mark.m_trill.accidental <= 3)
    {
        const auto accidental = AUX_ACCIDENTALS[mark.m_trill.accidental];
        gArtist->PushFont();
        gArtist->SetMusicFont (size * SMALL_ACCIDENTAL_SCALE, 0);
        if (mark.HasSection())
            gArtist->DrawGlyph (right, py, accidental);
        else
            gArtist->DrawGlyph (px, py - staff->GetFontSize (row), accidental);
        right += mark.HasSection() ? gArtist->GetGlyphWidthF (accidental) : 0.0f;
        gArtist->PopFont();
    }

    if (! mark.HasSection())
        return;
    CPoint from { static_cast<int> (right + staff->HundredthsOfSpace (row, mark.m_trill.sectionHOffset)),
                  static_cast<int> (py + staff->HundredthsOfSpace (row, mark.m_trill.sectionVOffset)) };
    CPoint to { GetTrillEndX (mark, from.m_x), from.m_y };
    gArtist->DrawGlyphLine (from, to, GLYPH_WAVE);
}

// The end slot of the end bar when that bar lies on this system, else the
// system's end less one wave glyph; never less than one glyph after start.
int CRawHead::GetTrillEndX (const TNoteMark& mark, int startX) const
{
    const CStaff* staff = gCurStaff;
    const int wave = static_cast<int> (std::max (1.0f, gArtist->GetGlyphWidthF (GLYPH_WAVE)));
    const auto& bars = gChainView.bars;
    const int endBar = mark.m_trill.endBar;
    bool onSystem = endBar >= 0 && endBar < static_cast<int> (bars.size());
    for (int b = 0; onSystem && b < endBar; ++b)
        onSystem = ! bars[static_cast<std::size_t> (b)].lastOfSystem;
    int endX;
    if (onSystem)
        endX = ChainBarSlotToX (endBar, std::clamp<int> (mark.m_trill.endSlot, 0, 1024));
    else
    {
        endX = (staff != nullptr ? staff->GetRightX() : startX) - wave;
    }
    return std::max (endX, startX + wave);
}

// The glyph's width across, the metric extents around the mark point.
juce::Rectangle<int> CRawHead::GetMarkBounds (TNoteMark& mark, int x) const
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return {};
    const auto point = GetMarkPoint (mark, x);
    const auto& m = mark.GetMetrics();
    const int row = GetStaff();
    const float upper = staff->HundredthsOfSpace (row, m.ascent);
    const float height = staff->HundredthsOfSpace (row, m.ascent + m.descent);

    if (mark.IsArpeggio() && ! IsRest())
    {
        // The wave's extent, 0.75 of the font size wide.
        const int waveX = x + static_cast<int> (staff->HundredthsOfSpace (row, mark.m_hOffset)) - LeftReach();
        const int low = staff->PosToY (GetBottomScalePos(), row, 0);
        const int high = staff->PosToY (GetTopScalePos(), row, 0);
        return { waveX, high, static_cast<int> (0.75f * staff->GetFontSize (row)), std::max (1, low - high) };
    }
    if (mark.IsWaveLine())
    {
        const juce::Point<int> end { point.x + static_cast<int> (staff->HundredthsOfSpace (row, mark.m_jazz.endHOffset)),
                                     point.y + static_cast<int> (staff->HundredthsOfSpace (row, mark.m_jazz.endVOffset)) };
        return juce::Rectangle<int> (point, end).withTrimmedTop (-static_cast<int> (upper));
    }

    float width = MarkGlyphWidth (mark, mark.IsDrawnAbove());
    if (mark.IsTrill() && mark.HasSection())
        width = static_cast<float> (GetTrillEndX (mark, point.x + static_cast<int> (width)) - point.x);
    auto box = juce::Rectangle<float> (static_cast<float> (point.x), static_cast<float> (point.y) - upper, width, height);
    return box.toNearestInt();
}

// The glyph alone: the box of GetMarkBounds cut to the glyph's width.
juce::Rectangle<int> CRawHead::GetMarkGlyphBounds (TNoteMark& mark, int x) const
{
    juce::Rectangle<int> box = GetMarkBounds (mark, x);
    if (mark.IsTrill() && mark.HasSection())
        box.setWidth (std::min (box.getWidth(), static_cast<int> (std::lround (MarkGlyphWidth (mark, mark.IsDrawnAbove())))));
    return box;
}

// The first mark whose grown rectangle holds the point.
bool CRawHead::HitTestMarks (juce::Point<int> point, int x)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return false;
    gArtist->PushFont();
    gArtist->SetMusicFont (3.0f * staff->GetFontSize (GetStaff()), 0);
    const int grow = static_cast<int> (staff->Scale (2.0f, GetStaff()));
    bool hit = false;
    for (int i = 0; i < GetNumMarks() && ! hit; ++i)
    {
        auto* mark = GetMark (i);
        if (mark == nullptr)
            break;
        if (mark->HasMetrics() && GetMarkBounds (*mark, x).expanded (grow).contains (point))
        {
            gHitPart = i;
            gHitArea = HIT_AREA_MARK;
            hit = true;
        }
    }
    gArtist->PopFont();
    return hit;
}

// ---------------------------------------------------------------------------
// Older files.

namespace
{
    constexpr int TRILL_SIZE = 54;
}

// The steps of the upgrade that a version below 5.0 needs, mark by mark.
// The steps go by the file's version: the record readers pass the layout
// version (768 or 1024) of a newer file, so the file being read counts.
void CRawHead::Ops::ConvertOldVersion (CRawHead& self, int version, int build)
{
    version = std::max (version, gFileVersion);
    if (version >= FILE_VERSION_5_0)
        return;

    if ((version < FILE_VERSION_4_2 || (version == FILE_VERSION_4_2 && build < 9)) && self.IsGrace())
        self.SetValueIndex (EIGHTH_NOTE_INDEX);

    const bool isNote = self.IsNote();
    for (int i = 0; i < self.GetNumMarks(); ++i)
    {
        auto* mark = self.GetMark (i);
        if (mark == nullptr)
            break;

        if (mark->m_code == TNoteMark::CODE_OLD_SYMBOL && mark->m_length >= 48)
        {
            for (int k = 0; k < 8; ++k)
                if (gOldSymbolGlyphs[k] == mark->m_symbol.symbol)
                    mark->m_code = static_cast<std::uint8_t> (100 + k);
        }
        else if (mark->m_code == TNoteMark::CODE_FREE_SYMBOL && mark->m_length >= 48
                 && IsMusicFont (mark->GetFont().m_id) && mark->m_symbol.symbol >= 220 && mark->m_symbol.symbol <= 227)
        {
            // Symbols 220-227 of the music font are the codes 108-115; 228
            // has no code of its own and stays a free symbol.
            mark->m_code = static_cast<std::uint8_t> (mark->m_symbol.symbol - 112);
        }

        if (mark->IsTrill() && mark->m_length >= TRILL_SIZE)
        {
            if (isNote && version < FILE_VERSION_4_0)
            {
                auto& note = static_cast<CRawNote&> (self);
                if (note.IsShiftedRight())
                    mark->m_trill.auxFirst = 1;
                note.SetNoteFlag (CRawNote::SHIFT_RIGHT, false);
                mark->m_trill.interval = static_cast<std::uint8_t> (mark->m_flags >> 6);
                mark->m_trill.accidental = static_cast<std::uint8_t> ((mark->m_flags >> 4) & 3);
                const int style = note.m_links >> 5;
                mark->m_trill.style = static_cast<std::uint8_t> ((mark->m_trill.style & 0x8F) | (style << 4));
                mark->m_trill.clocks = static_cast<std::uint8_t> (CLOCKS_PER_QUARTER >> style);
                mark->m_flags &= 0x0F;
                note.m_links &= 0x1F;
            }
            // End slots past the bar's end count into the following bars.
            for (int guard = 0; mark->m_trill.endSlot > 1024 && guard < 64; ++guard)
            {
                mark->m_trill.endSlot = static_cast<std::int16_t> (mark->m_trill.endSlot - 1024);
                ++mark->m_trill.endBar;
            }
        }

        if (version < FILE_VERSION_4_16)
        {
            if (mark->m_code == 4)
                mark->m_flags |= TNoteMark::PLAY_LOWER;
            else if (mark->m_code == 5)
                mark->SetPlayType (1);
        }

        if (version < FILE_VERSION_4_0 || (version == FILE_VERSION_4_0 && build < 2))
        {
            mark->m_playback.m_offsetClock[0] = -10;
            mark->m_playback.m_offsetClock[1] = -10;
        }
        mark->m_playback.m_keySwitchVel[0] = 0;
        mark->m_playback.m_keySwitchVel[1] = 0;
    }
}

// ---------------------------------------------------------------------------
// Records of the older binary files.

// The old marks are written through pointers into the record, which runs
// past the header the compiler sees; GCC takes the header as the bound of
// those writes once they are inlined into the mark walk. Every write here is
// checked against the mark's own length and the record first.
#if defined (__GNUC__) && ! defined (__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
namespace
{
    // One mark record of an old note or rest, bounded by its own length.
    struct TOldMarkBytes
    {
        std::uint8_t* bytes;
        int length;
        // The version-2 records are little-endian and keep their own unit:
        // their fields are neither swapped nor rescaled.
        bool hostOrder = false;

        // The 16-bit field at a mark offset in host order; 0 outside the mark.
        int Get (int at) const
        {
            if (at + 2 > length)
                return 0;
            std::int16_t v;
            std::memcpy (&v, bytes + at, sizeof (v));
            return v;
        }
        // Stores a 16-bit field in host order, inside the mark only.
        void Set (int at, int value) const
        {
            if (at + 2 > length)
                return;
            const auto v = static_cast<std::int16_t> (value);
            std::memcpy (bytes + at, &v, sizeof (v));
        }
        // Turns count big-endian fields into host order.
        void Swap (int at, int count) const
        {
            if (hostOrder)
                return;
            for (int i = 0; i < count; ++i)
                if (at + 2 * i + 2 <= length)
                    Set (at + 2 * i, static_cast<std::int16_t> (BigEndianUInt16 (bytes + at + 2 * i)));
        }
        // The same, then from the old unit.
        void Rescale (int at, int count) const
        {
            if (hostOrder)
                return;
            Swap (at, count);
            for (int i = 0; i < count; ++i)
                Set (at + 2 * i, CBinStream::ScaleOldCoord (Get (at + 2 * i)));
        }
    };

    constexpr int OLD_MARK_H = 4;        // horizontal offset
    constexpr int OLD_MARK_V = 6;        // vertical offset
    constexpr std::uint8_t OLD_MARK_BELOW = 0x08;   // of the converted flag byte
    constexpr std::uint8_t OLD_CUE_PLACEMENT = 0x08;   // the item's rhythm byte bit the old placement went by

    // The code a mark of the old list has now: the old stroke (48) came
    // before the fingerings, which moved up by one.
    int RenumberOldMarkCode (int code)
    {
        if (code == 48)
            return 7;
        if (code >= 7 && code <= 47)
            return code + 1;
        return code;
    }

    // The old jazz codes 70-81 in the current order, with their horizontal
    // shifts; the wave line (81) became 82 and its kind byte was renumbered.
    void RenumberOldJazzMark (TOldMarkBytes& mark)
    {
        struct TJazzRow { int code; int hShift; };
        static constexpr TJazzRow ROWS[] = {
            { 71, 0 }, { 73, 0 }, { 72, 0 }, { 75, -100 }, { 76, -100 }, { 77, -100 },
            { 78, 0 }, { 79, 0 }, { 80, 0 }, { 74, -150 }, { 70, 25 }, { 82, 0 },
        };
        const int old = mark.bytes[2];
        if (old < 70 || old > 81)
            return;
        const TJazzRow& row = ROWS[old - 70];
        mark.bytes[2] = static_cast<std::uint8_t> (row.code);
        mark.Set (OLD_MARK_H, mark.Get (OLD_MARK_H) + row.hShift);
        if (old == 81 && mark.length > 41)
        {
            static constexpr std::uint8_t WAVE_KINDS[] = { 1, 0, 1, 0, 4, 5, 6, 7, 8, 8 };
            if (mark.bytes[41] < std::size (WAVE_KINDS))
                mark.bytes[41] = WAVE_KINDS[mark.bytes[41]];
        }
    }

    // Moves a mark's offsets and fields by its code (see SwapMacMarks).
    void PlaceOldMark (TOldMarkBytes& mark, bool cue, int valueIndex)
    {
        const int code = mark.bytes[2];
        const bool below = (mark.bytes[3] & OLD_MARK_BELOW) != 0;
        int d = mark.Get (OLD_MARK_V);
        if (code <= 2)
        {
            mark.Rescale (40, 2);
            mark.Swap (44, 2);
            d += below ? 75 : -25;
        }
        else if (code <= 6)
            d += below ? 50 : -25;
        else if (code <= 12)
        {
            mark.Set (OLD_MARK_H, mark.Get (OLD_MARK_H) - 12);
            if (code == 7)
                d += cue ? (below ? 50 : -50) : (below ? -25 : -100);
            else
                d += cue ? (below ? 0 : -12) : (below ? -25 : -100);
        }
        else if (code == 31)
        {
            mark.Swap (40, 1);
            mark.Rescale (42, 1);
        }
        else if (code >= 32 && code <= 35)
        {
            if (valueIndex < 2)
            {
                static constexpr int BELOW_SHIFT[] = { -12, -12, 12, 12 };
                static constexpr int ABOVE_SHIFT[] = { 0, 12, 25, 36 };
                d += below ? BELOW_SHIFT[code - 32] : ABOVE_SHIFT[code - 32];
            }
            else
            {
                static constexpr int SHIFT[] = { -72, -36, -24, 0 };
                d += SHIFT[code - 32];
            }
        }
        else if (code >= 70 && code <= 89)
        {
            mark.Rescale (42, 2);
            RenumberOldJazzMark (mark);
        }
        else if ((code >= 100 && code <= 115) || code == TNoteMark::CODE_OLD_SYMBOL || code == TNoteMark::CODE_FREE_SYMBOL)
        {
            mark.Swap (40, 1);
            mark.Swap (42, 2);
        }
        else
            d = 0;
        mark.Set (OLD_MARK_V, d);
    }
}

// The common header, then the two rhythm bytes in the current bit order.
void CRawHead::SwapMacFlags (int fileVersion, int capacity)
{
    CBarItem::Ops::SwapMacFields (*this, fileVersion, capacity);
    m_rhythmFlags = CBinStream::ReorderBitFields (m_rhythmFlags, { 1, 1, 1, 1, 1, 1, 2 });
    m_valueFlags = CBinStream::ReorderBitFields (m_valueFlags, { 1, 3, 4 });
}

// Walks the stored marks by their own lengths, checking each against the
// record before a byte of it is touched.
void CRawHead::SwapMacMarks (int capacity)
{
    const bool cue = (m_rhythmFlags & OLD_CUE_PLACEMENT) != 0;
    const int valueIndex = GetValueIndex();
    int at = GetFixedSize();
    for (int i = 0; i < GetNumMarks(); ++i)
    {
        int limit = std::min<int> (m_length, capacity);
        if (at < BAR_ITEM_HEADER_SIZE || at + OLD_MARK_V + 2 > limit)
        {
            MarkRecordUnreadable (*this);
            return;
        }
        int length = static_cast<std::int16_t> (BigEndianUInt16 (GetBytes() + at));
        if (length < OLD_MARK_V + 2 || at + length > limit)
        {
            MarkRecordUnreadable (*this);
            return;
        }
        std::uint8_t* bytes = GetBytes() + at;
        bytes[2] = static_cast<std::uint8_t> (RenumberOldMarkCode (bytes[2]));
        const int wanted = TNoteMark::GetLengthForCode (bytes[2]);
        if (gFileVersion < 1024 && wanted > length)
        {
            // The storage does not move: the gap opens behind the mark's offsets.
            if (! InsertBytes (at + 8, wanted - length, capacity))
            {
                MarkRecordUnreadable (*this);
                return;
            }
            length = wanted;
            limit = std::min<int> (m_length, capacity);
        }
        if (length < TNoteMark::FIXED_SIZE)
        {
            MarkRecordUnreadable (*this);
            return;
        }
        TOldMarkBytes mark { bytes, length };
        mark.Set (0, length);
        bytes[3] = CBinStream::ReorderBitFields (bytes[3], { 1, 1, 1, 1, 2, 2 });
        mark.Rescale (OLD_MARK_H, 2);
        mark.Swap (32, 4);
        PlaceOldMark (mark, cue, valueIndex);
        at += length;
    }
}

// The marks of a version-2 note or rest: each walked by its own
// little-endian length, its code renumbered and its offsets moved as the
// Mac marks' are, with no field swapped or rescaled.
void ConvertV2Marks (CRawHead& head, int capacity)
{
    const bool cue = (head.m_rhythmFlags & OLD_CUE_PLACEMENT) != 0;
    const int valueIndex = head.GetValueIndex();
    int at = head.GetFixedSize();
    for (int i = 0; i < head.GetNumMarks(); ++i)
    {
        const int limit = std::min<int> (head.m_length, capacity);
        if (at < BAR_ITEM_HEADER_SIZE || at + TNoteMark::FIXED_SIZE > limit)
        {
            MarkRecordUnreadable (head);
            return;
        }
        std::uint8_t* bytes = head.GetBytes() + at;
        const int length = static_cast<std::int16_t> (bytes[0] | (bytes[1] << 8));
        if (length < TNoteMark::FIXED_SIZE || at + length > limit)
        {
            MarkRecordUnreadable (head);
            return;
        }
        bytes[2] = static_cast<std::uint8_t> (RenumberOldMarkCode (bytes[2]));
        bytes[3] = CBinStream::ReorderBitFields (bytes[3], { 1, 1, 1, 1, 2, 2 });
        TOldMarkBytes mark { bytes, length, true };
        PlaceOldMark (mark, cue, valueIndex);
        at += length;
    }
}

#if defined (__GNUC__) && ! defined (__clang__)
#pragma GCC diagnostic pop
#endif

// The rhythm bytes, then the marks.
void CRawHead::Ops::SwapMacFields (CRawHead& self, int fileVersion, int capacity)
{
    self.SwapMacFlags (fileVersion, capacity);
    self.SwapMacMarks (capacity);
}
