#include "notation/CRawNote.h"
#include "model/items/DragTaskLinks.h"
#include "notation/CHeadSpelling.h"
#include "notation/CNoteStem.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarLinks.h"
#include "prefs/TPrefs.h"
#include "notation/CTrkBarVoices.h"
#include "model/items/CXmlAttr.h"
#include "music/FlagBits.h"
#include "model/items/OldRecordReading.h"
#include "model/items/CurrentChain.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CItemArray.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/CNote.h"
#include "music/NoteGlyphTable.h"
#include "notation/NoteLinks.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "render/CArtist.h"
#include "notation/DragState.h"
#include "model/items/TDragInfo.h"
#include "notation/TPlacement.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace
{
    // A performed end is never counted further than the last clock a bar
    // position can hold; drawing and the bar span use the same cap.
    constexpr int MAX_END_CLOCK = 32767;
    // Other voices draw their bars in this grey.
    const juce::Colour INACTIVE_VOICE_COLOUR (0xFFB0B0B0);

    // A 2-bit field as a signed value -2..1.
    int SignedTwoBits (int bits)
    {
        bits &= 3;
        return bits >= 2 ? bits - 4 : bits;
    }

    // A flag attribute of a head: its byte (0-3 of the head part) and bit.
    struct THeadFlag
    {
        const char* name;
        int byteIndex;
        std::uint8_t bit;
    };

    // The head flags written after the accidental, in writing order.
    constexpr THeadFlag LINK_FLAGS[] = {
        { "glissIn", 1, THeadPart::GLISS_IN },   { "glissOut", 1, THeadPart::GLISS_OUT },
        { "slideIn", 2, THeadPart::SLIDE_IN },   { "slideOut", 2, THeadPart::SLIDE_OUT },
        { "tieIn", 1, THeadPart::TIE_IN },       { "tieOut", 1, THeadPart::TIE_OUT },
        { "oppositeSide", 1, THeadPart::OPPOSITE },
    };

    // The note flags of bytes 25 and 26 written as 1 when set, in writing order
    // after "stemUp", "stemHeight" and "hideStem"/"shiftRight"/"stemExtra".
    struct TNoteFlag
    {
        const char* name;
        bool inLinks;
        std::uint8_t bit;
    };

    constexpr TNoteFlag NOTE_FLAGS[] = {
        { "wasRecorded", false, CRawNote::RECORDED }, { "isTablature", false, CRawNote::TABLATURE },
        { "startSlur", true, CRawNote::SLUR_IN },     { "endSlur", true, CRawNote::SLUR_OUT },
        { "startBend", true, CRawNote::BEND_IN },     { "endBend", true, CRawNote::BEND_OUT },
        { "hideSlash", false, CRawNote::HIDE_SLASH },
    };

    // The note's attributes after the rhythm ones, in writing order, for the
    // writer and the reader alike (the reader clears what the element
    // lacks). "stemExtra" stands for the three bits automatic beaming sets;
    // read back it sets the lowest of them.
    template <typename TNote, typename TVisitor>
    void ForEachNoteField (TNote& note, TVisitor&& f)
    {
        f.FlagIfOn ("stemUp", CXmlAttr::Accessor ([&note] { return note.StemIsUp(); }, [&note] (auto value) { note.SetStemUp (value != 0); }), 1);
        f.IntIfNonZero ("stemHeight", CXmlAttr::Accessor ([&note] { return note.GetStemHeight(); }, [&note] (auto value) { note.SetStemHeight (value); }));
        f.FlagIfOn ("hideStem", note.m_noteFlags, CRawNote::HIDE_STEM);
        f.FlagIfOn ("shiftRight", CXmlAttr::Accessor ([&note] { return note.IsShiftedRight(); },
                                                      [&note] (auto value) { note.SetNoteFlag (CRawNote::SHIFT_RIGHT, value != 0); }), 1);
        f.FlagIfOn ("stemExtra", CXmlAttr::Accessor ([&note] { return (note.m_noteFlags & CRawNote::STEM_EXTRA) != 0; },
                                                     [&note] (auto value) {
                                                         CXmlAttr::Assign (note.m_noteFlags, (note.m_noteFlags & ~CRawNote::STEM_EXTRA)
                                                                                                 | (value != 0 ? 0x08 : 0));
                                                     }), 1);
        for (const auto& flag : NOTE_FLAGS)
            f.FlagIfOn (flag.name, flag.inLinks ? note.m_links : note.m_noteFlags, flag.bit);
    }

    // The bytes of a head part as an array.
    std::uint8_t* HeadBytes (THeadPart& head) { return reinterpret_cast<std::uint8_t*> (&head); }
    const std::uint8_t* HeadBytes (const THeadPart& head) { return reinterpret_cast<const std::uint8_t*> (&head); }

    // Writes one head part's "Head" element.
    void WriteHead (const THeadPart& head, bool hasDots, juce::XmlElement& element)
    {
        CXmlAttr::SetInt (element, "sPos", head.m_sPos);
        CXmlAttr::SetInt (element, "clocks", head.m_clocks);
        CXmlAttr::SetInt (element, "pitch", head.m_pitch);
        CXmlAttr::SetInt (element, "onVelocity", head.m_onVelocity);
        CXmlAttr::SetInt (element, "offVelocity", head.m_offVelocity);
        CXmlAttr::SetIntIfNonZero (element, "headType", head.GetHeadType());
        CXmlAttr::SetIntIfNonZero (element, "offsetTime", head.m_offsetTime);
        CXmlAttr::SetIntIfNonZero (element, "staff", head.GetStaff());
        CXmlAttr::SetIntIfNonZero (element, "scalePct", head.m_scalePct);
        CXmlAttr::SetIntIfNonZero (element, "hidden", head.IsHidden() ? 1 : 0);
        if (head.GetAccidental() != 0)
        {
            CXmlAttr::SetInt (element, "accidental", head.GetAccidental());
            CXmlAttr::SetIntIfNonZero (element, "showAcc", head.ShowsAccidental() ? 1 : 0);
            CXmlAttr::SetIntIfNonZero (element, "lockAcc", (head.m_accFlags & THeadPart::LOCK_ACC) != 0 ? 1 : 0);
            CXmlAttr::SetIntIfNonZero (element, "accOffset", head.m_accOffset);
        }
        for (const auto& flag : LINK_FLAGS)
            if ((HeadBytes (head)[flag.byteIndex] & flag.bit) != 0)
                CXmlAttr::SetInt (element, flag.name, 1);
        CXmlAttr::SetIntIfNonZero (element, "hOffset", head.GetHOffset());
        CXmlAttr::SetIntIfNonZero (element, "hasParen", (head.m_links & THeadPart::PAREN) != 0 ? 1 : 0);
        // A note without dots keeps no dot offset.
        if (hasDots)
            CXmlAttr::SetIntIfNonZero (element, "dotVOffset", head.GetDotVOffset());
        CXmlAttr::SetIntIfNonZero (element, "courtesy", (head.m_accFlags & THeadPart::COURTESY) != 0 ? 1 : 0);
        CXmlAttr::SetIntIfNonZero (element, "channel", head.m_channel);
    }

    // Reads one "Head" element; missing numbers 0, missing flags false.
    void ReadHead (THeadPart& head, const juce::XmlElement& element)
    {
        CXmlAttr::CAttributes attributes (element);
        const auto flag = [&attributes] (const char* name) { return attributes.GetBool (name, false); };
        const auto number = [&attributes] (const char* name) { return attributes.GetInt (name, 0); };

        const std::uint8_t selected = head.m_flags & THeadPart::SELECTED;
        head.m_flags = static_cast<std::uint8_t> (selected | (flag ("hidden") ? THeadPart::HIDDEN : 0)
                                                  | ((number ("headType") & 0x3F) << THeadPart::HEAD_TYPE_SHIFT));
        for (const auto& f : LINK_FLAGS)
            SetBits (HeadBytes (head)[f.byteIndex], f.bit, flag (f.name));
        head.m_links = static_cast<std::uint8_t> ((head.m_links & 0xCF) | ((number ("hOffset") & 3) << THeadPart::H_OFFSET_SHIFT));
        SetBits (head.m_links, THeadPart::PAREN, flag ("hasParen"));
        head.m_slide = static_cast<std::uint8_t> ((head.m_slide & 0x1F) | ((number ("staff") & 7) << THeadPart::STAFF_SHIFT));
        head.m_accFlags = static_cast<std::uint8_t> ((number ("dotVOffset") & 3)
                                                     | (flag ("showAcc") ? THeadPart::SHOW_ACC : 0)
                                                     | (flag ("lockAcc") ? THeadPart::LOCK_ACC : 0)
                                                     | (flag ("courtesy") ? THeadPart::COURTESY : 0)
                                                     | ((number ("accidental") & 7) << THeadPart::ACC_SHIFT));
        head.m_accOffset = static_cast<std::uint8_t> (number ("accOffset"));
        head.m_sPos = static_cast<std::int8_t> (number ("sPos"));
        head.m_scalePct = static_cast<std::uint8_t> (number ("scalePct"));
        head.m_pitch = static_cast<std::uint8_t> (number ("pitch"));
        head.m_onVelocity = static_cast<std::uint8_t> (number ("onVelocity"));
        head.m_offVelocity = static_cast<std::uint8_t> (number ("offVelocity"));
        head.m_channel = static_cast<std::uint8_t> (attributes.Has ("divisi") ? number ("divisi") : number ("channel"));
        head.m_clocks = static_cast<std::uint16_t> (number ("clocks"));
        head.m_offsetTime = static_cast<std::int16_t> (number ("offsetTime"));
    }

    // The x of a clock in a measure of the chain, spread evenly over its note area.
    int ClockToX (const TChainBar& bar, int clock)
    {
        if (bar.length <= 0)
            return bar.noteLeft;
        const int pos = static_cast<int> (static_cast<std::int64_t> (clock) * 1024 / bar.length);
        return bar.noteLeft + (pos * bar.width + 511) / 1024;
    }
}

// ---------------------------------------------------------------------------
// Head parts.

// The signed horizontal displacement.
int THeadPart::GetHOffset() const { return SignedTwoBits (m_links >> H_OFFSET_SHIFT); }
// The signed dot offset.
int THeadPart::GetDotVOffset() const { return SignedTwoBits (m_accFlags); }

// Sets or clears the selected bit.
void THeadPart::SetSelected (bool on)
{
    SetBits (m_flags, SELECTED, on);
}

// The displacement in bits 4-5 of byte 1.
void THeadPart::SetHOffset (int offset)
{
    m_links = static_cast<std::uint8_t> ((m_links & ~0x30) | ((offset & 3) << H_OFFSET_SHIFT));
}

// The dot offset in bits 0-1 of byte 3.
void THeadPart::SetDotVOffset (int offset)
{
    m_accFlags = static_cast<std::uint8_t> ((m_accFlags & ~0x03) | (offset & 3));
}

// The accidental kind in bits 5-7 of byte 3.
void THeadPart::SetAccidental (int accidental)
{
    m_accFlags = static_cast<std::uint8_t> ((m_accFlags & 0x1F) | ((accidental & 7) << ACC_SHIFT));
}

// Sets or clears accidental bits.
void THeadPart::SetAccBits (std::uint8_t bits, bool on) { SetBits (m_accFlags, bits, on); }

// Sets or clears link bits.
void THeadPart::SetLinkBits (std::uint8_t bits, bool on) { SetBits (m_links, bits, on); }

// ---------------------------------------------------------------------------
// Plain members.

// Head n when it lies inside the head count and the record.
const THeadPart* CRawNote::GetPart (int n) const
{
    if (n < 0 || n >= m_numParts)
        return nullptr;
    const int position = FIXED_SIZE + n * PART_SIZE;
    if (position + PART_SIZE > m_length)
        return nullptr;
    // Head parts lie past the fixed part of the record, in the same buffer:
    // the address is formed from the record's start so that the compiler
    // does not hold it to the size of the fixed part.
    const auto address = reinterpret_cast<std::uintptr_t> (GetBytes()) + static_cast<std::uintptr_t> (position);
    return reinterpret_cast<const THeadPart*> (address);
}

// Head n, writable.
THeadPart* CRawNote::GetPart (int n)
{
    return const_cast<THeadPart*> (static_cast<const CRawNote*> (this)->GetPart (n));
}

// Sets or clears the stem-up bit.
void CRawNote::SetStemUp (bool up)
{
    SetBits (m_stem, STEM_UP, up);
}

// Bits 1-7 of byte 24 as a signed value.
int CRawNote::GetStemHeight() const
{
    return static_cast<std::int8_t> (m_stem) >> 1;
}

// Stores a signed 7-bit stem height.
void CRawNote::SetStemHeight (int height)
{
    m_stem = static_cast<std::uint8_t> ((m_stem & STEM_UP) | ((height & 0x7F) << 1));
}

// Sets or clears a link bit.
void CRawNote::SetLink (std::uint8_t bit, bool on)
{
    SetBits (m_links, bit, on);
}

// Sets or clears a bit of byte 25.
void CRawNote::SetNoteFlag (std::uint8_t bit, bool on)
{
    SetBits (m_noteFlags, bit, on);
}

// Shifted right by its bit, or by head 0 displaced right under a stem-down note.
bool CRawNote::IsShiftedRight() const
{
    if (HasNoteFlag (SHIFT_RIGHT))
        return true;
    const auto* head = GetPart (0);
    return head != nullptr && head->GetHOffset() == 1 && ! StemIsUp();
}

// Any head tied from the previous note.
bool CRawNote::HasTieIn() const
{
    for (int i = 0; i < m_numParts; ++i)
        if (const auto* head = GetPart (i); head != nullptr && (head->m_links & THeadPart::TIE_IN) != 0)
            return true;
    return false;
}

// Any head tied to the next note.
bool CRawNote::HasTieOut() const
{
    for (int i = 0; i < m_numParts; ++i)
        if (const auto* head = GetPart (i); head != nullptr && (head->m_links & THeadPart::TIE_OUT) != 0)
            return true;
    return false;
}

// The heads with the selected bit.
int CRawNote::CountSelectedParts() const
{
    int count = 0;
    for (int i = 0; i < m_numParts; ++i)
        if (const auto* head = GetPart (i); head != nullptr && head->IsSelected())
            ++count;
    return count;
}

// A head's performed length, or the heads' average.
int CRawNote::GetPerformedLength (int n) const
{
    if (n != WHOLE_ITEM_PART)
    {
        const auto* head = GetPart (n);
        return head != nullptr ? head->m_clocks : 0;
    }
    int sum = 0, count = 0;
    for (int i = 0; i < m_numParts; ++i)
        if (const auto* head = GetPart (i))
        {
            sum += head->m_clocks;
            ++count;
        }
    return count != 0 ? sum / count : 0;
}

// Moves head n by steps; a note carries what hangs on the head along.
void CRawNote::ShiftHeadPos (int n, int steps, int oldPitch)
{
    if (m_type == NOTE_OBJ)
    {
        static_cast<CNote*> (this)->ShiftHeadPosLinked (n, steps, oldPitch);
        return;
    }
    if (auto* head = GetPart (n))
        head->m_sPos = static_cast<std::int8_t> (head->m_sPos + steps);
}

// A note first deletes what hangs on the head; then the gap closes.
void CRawNote::DeleteHeadPart (int n)
{
    if (GetPart (n) == nullptr)
        return;
    if (m_type == NOTE_OBJ)
        static_cast<CNote*> (this)->DeleteHeadLinks (n);
    RemoveHeadPart (n);
}

// Closes the gap of head n inside the record.
void CRawNote::RemoveHeadPart (int n)
{
    if (GetPart (n) == nullptr)
        return;
    DeSelectPart (n);
    if (m_numParts == 1)
    {
        MarkDeleted();
        return;
    }

    const int position = FIXED_SIZE + n * PART_SIZE;
    std::memmove (GetBytes() + position, GetBytes() + position + PART_SIZE,
                  static_cast<std::size_t> (m_length - position - PART_SIZE));
    std::memset (GetBytes() + m_length - PART_SIZE, 0, PART_SIZE);
    --m_numParts;

    bool anyShown = false;
    for (int i = 0; i < m_numParts; ++i)
        if (const auto* head = GetPart (i); head != nullptr && ! head->IsHidden())
            anyShown = true;
    // A raw note arranges nothing; notes lay their heads out again when drawn.
    if (! anyShown)
        MarkDeleted();
}

// Deletes the selected heads from the last one.
void CRawNote::DeleteSelected()
{
    for (int i = m_numParts - 1; i >= 0 && ! IsDeleted(); --i)
        if (const auto* head = GetPart (i); head != nullptr && head->IsSelected())
            DeleteHeadPart (i);
}

// 28 + 16 per head read + the kept marks.
int CRawNote::GetXmlRecordLength (const juce::XmlElement& element)
{
    int heads = 1;
    if (const auto* parts = CXmlAttr::FindChild (element, "Parts"))
        heads = std::clamp (parts->getNumChildElements(), 1, MAX_PARTS);
    return FIXED_SIZE + heads * PART_SIZE + GetMarkListLength (element);
}

// The bar of head n in the raw view: from its performed start to its
// performed end, carried over the following measures, three staff units high.
juce::Rectangle<int> CRawNote::GetHeadBar (int n) const
{
    const auto* head = GetPart (n);
    const CStaff* staff = gCurStaff;
    if (head == nullptr || staff == nullptr || gChainView.bars.empty())
        return {};

    const auto& bars = gChainView.bars;
    const int start = std::max (0, m_clock + head->m_offsetTime);
    const int x0 = ClockToX (bars[0], start);

    int remaining = std::min (start + static_cast<int> (head->m_clocks), MAX_END_CLOCK);
    int extra = 0;
    std::size_t i = 0;
    // A measure of no length would never be passed; it ends the walk.
    while (bars[i].length > 0 && remaining >= bars[i].length && ! bars[i].last && i + 1 < bars.size())
    {
        remaining -= bars[i].length;
        if (bars[i].lastOfSystem)
            extra += bars[i].gapToNext;
        ++i;
    }
    const auto& bar = bars[i];
    int x1 = bar.noteLeft + extra;
    if (bar.length > 0)
    {
        const int p = static_cast<int> ((static_cast<std::int64_t> (remaining) * 1024 + bar.length / 2 - 1) / bar.length);
        x1 += (p * bar.width + 511) / 1024;
    }
    const int width = x1 - x0 > 0 ? x1 - x0 : 2;

    const int row = head->GetStaff();
    const int y = staff->PosToY (head->m_sPos, row, 0);
    const int height = std::max (1, static_cast<int> (staff->Scale (3.0f, row)));
    return { x0, y - height / 2, width, height };
}

// ---------------------------------------------------------------------------
// Stems and ties, worked by CNoteStem.

// Forwarded to the note's stem.
void CRawNote::SetStemDir (int mode, bool refindTies) { CNoteStem (*this).SetStemDir (mode, refindTies); }
// Forwarded to the note's stem.
int CRawNote::GetBasePos() const { return CNoteStem (const_cast<CRawNote&> (*this)).GetBasePos(); }
// Forwarded to the note's stem.
int CRawNote::GetStemLength (bool storedOnly) const { return CNoteStem (const_cast<CRawNote&> (*this)).GetStemLength (storedOnly); }
// Forwarded to the note's stem.
bool CRawNote::GetTieDir (int position, int voiceStemDir) const
{
    return CNoteStem (const_cast<CRawNote&> (*this)).GetTieDir (position, voiceStemDir);
}

// ---------------------------------------------------------------------------
// Spelling and pitch edits of the heads, worked by CHeadSpelling.
// Forwarded to the heads' spelling.
void CRawNote::SetHeadPitchFromPos (int n, int accidental, int clef, int key)
{
    CHeadSpelling (*this).SetHeadPitchFromPos (n, accidental, clef, key);
}

// Forwarded to the heads' spelling.
void CRawNote::SpellHead (int n, int accidental, bool parenthesised, int clef, int key)
{
    CHeadSpelling (*this).SpellHead (n, accidental, parenthesised, clef, key);
}

// Forwarded to the heads' spelling.
void CRawNote::CycleEnharmonic (int clef, int key, int n)
{
    CHeadSpelling (*this).CycleEnharmonic (clef, key, n);
}

// Forwarded to the heads' spelling.
bool CRawNote::StepHead (int n, int clef, int key, bool up, bool chromatic)
{
    return CHeadSpelling (*this).StepHead (n, clef, key, up, chromatic);
}

// Forwarded to the heads' spelling.
void CRawNote::Transpose (int amount, int mode, bool respell, int clef, int key)
{
    CHeadSpelling (*this).Transpose (amount, mode, respell, clef, key);
}

// The clef and key in effect at the note, then the selected heads move.
void CRawNote::Ops::ChangeValue (CRawNote& self, int amount, int mode, int respell)
{
    int clef = 0;
    int key = 0;
    if (gCurTrkBar != nullptr && gCurTrkBar->GetItems() != nullptr)
        CTrkBarKeys (*gCurTrkBar).GetClefAndKey (self.m_slot, self.GetStaff(), clef, key, nullptr);
    self.Transpose (amount, mode, respell != 0, clef, key);
}

// The head's type with its selected bit (shown again); the tablature bit
// from head 0, the slash bit from the heads off drum tracks.
void CRawNote::SetHeadType (int type, int n)
{
    THeadPart* h = GetPart (n);
    if (h == nullptr)
        return;
    SetRhythmFlag (RHYTHMIC, false);
    SetNoteFlag (TABLATURE, false);
    h->m_flags = static_cast<std::uint8_t> ((h->m_flags & THeadPart::SELECTED) | ((type & 0x3F) << THeadPart::HEAD_TYPE_SHIFT));
    const int first = GetPart (0) != nullptr ? GetPart (0)->GetHeadType() : 0;
    SetNoteFlag (TABLATURE, first >= 32 && first <= 58);
    if (gCurTrack != nullptr && gCurTrack->IsDrumTrack())
        return;
    bool slash = false;
    for (int k = 0; k < m_numParts; ++k)
        if (const THeadPart* part = GetPart (k); part != nullptr && part->GetHeadType() == 2)
            slash = true;
    SetRhythmFlag (RHYTHMIC, slash);
    if (slash)
        SetStemUp (false);
}

// Forwarded to the heads' spelling.
void CRawNote::TransposeToKey (int oldKey, int newKey, int direction, int semitones, int clef)
{
    CHeadSpelling (*this).TransposeToKey (oldKey, newKey, direction, semitones, clef);
}

// Forwarded to the heads' spelling.
void CRawNote::MoveHeadToStaff (int n, int step, bool wholeNote, int clef, int key)
{
    CHeadSpelling (*this).MoveHeadToStaff (n, step, wholeNote, clef, key);
}

// One head at the input position, the tool's value, and the stem.
void CRawNote::InitFromPlacement (const TPlacement& placement)
{
    m_type = RAWNOTE_OBJ;
    IBarItem (placement.voice, placement.clock, placement.slot);
    SetStaff (placement.staff);
    std::memset (&m_firstPart, 0, sizeof m_firstPart);
    m_numParts = 1;
    THeadPart& head = m_firstPart;
    head.m_sPos = static_cast<std::int8_t> (std::clamp (placement.staffPos, -128, 127));
    head.m_pitch = static_cast<std::uint8_t> (std::clamp (placement.pitch, 0, 127));
    head.SetAccidental (ValidAccidentalKind (placement.accidental));
    head.m_slide = static_cast<std::uint8_t> ((placement.staff & 7) << THeadPart::STAFF_SHIFT);

    // The rhythm: no marks, the tool's value; only the beam bit stays.
    m_valueFlags = static_cast<std::uint8_t> (m_valueFlags & TREMOLO_BEAM);
    m_rhythmFlags = static_cast<std::uint8_t> (m_rhythmFlags & HAS_BEAM);
    SetValueIndex (ValidNoteValueIndex (placement.noteValue));
    SetNumDots (std::clamp (placement.numDots, 0, MAX_DOTS));
    SetRhythmFlag (GRACE, placement.grace);
    m_noteFlags = static_cast<std::uint8_t> (m_noteFlags & (HIDE_SLASH | RECORDED));
    m_links = static_cast<std::uint8_t> (m_links & ~(0xE0 | BEND_IN | BEND_OUT));

    if (placement.slashEntry != 0)
    {
        head.m_flags = static_cast<std::uint8_t> ((placement.slashEntry == 1 ? 2 : 3) << THeadPart::HEAD_TYPE_SHIFT);
        SetRhythmFlag (RHYTHMIC, true);
        if (placement.slashEntry == 2)
            SetNoteFlag (HIDE_STEM, true);
        if (gCurTrack == nullptr || ! gCurTrack->IsDrumTrack())
        {
            SetRhythmFlag (RHYTHMIC, head.GetHeadType() == 2);
            if (HasFlag (RHYTHMIC))
                SetStemUp (false);
        }
    }
    head.SetDotVOffset (GetNumDots() > 0 && (GetBasePos() & 1) == 0 ? 1 : 0);

    m_tupletTop = static_cast<std::uint8_t> (placement.tupletTop);
    m_tupletBot = static_cast<std::uint8_t> (placement.tupletBot);
    head.m_onVelocity = static_cast<std::uint8_t> (std::clamp (placement.onVelocity, 0, 127));
    head.m_offVelocity = static_cast<std::uint8_t> (std::clamp (placement.offVelocity, 0, 127));
    head.m_clocks = static_cast<std::uint16_t> (std::clamp (placement.clocks, 0, 65535));
    SetStemDir (placement.stemMode, false);
    SetStemHeight (0);
}

// A played pitch or a clicked position; then the stem by the track.
void CRawNote::SetHeadFromRaw (int n, const TPlacement& placement, int clef, int key)
{
    THeadPart* h = GetPart (n);
    if (h == nullptr || (gCurTrack != nullptr && gCurTrack->IsDrumTrack()))
        return;
    h->m_sPos = static_cast<std::int8_t> (std::clamp (placement.staffPos, -128, 127));
    if (placement.slashEntry != 0)
        SetRhythmFlag (RHYTHMIC, true);
    if (placement.pitch >= 0)
    {
        const int pitch = std::clamp (placement.pitch, 0, 127);
        const int keyAcc = KeyAccidentalOf (pitch, key);
        h->m_pitch = static_cast<std::uint8_t> (pitch);
        h->SetAccidental (keyAcc);
        h->m_sPos = static_cast<std::int8_t> (std::clamp (PitchToScalePos (pitch, clef, key), -128, 127));
        if (keyAcc != 0 && keyAcc != ACC_NATURAL && placement.accidental != 0 && placement.accidental != keyAcc)
            CycleEnharmonic (clef, key, n);
    }
    else
    {
        int acc = ValidAccidentalKind (placement.accidental);
        // A head of the voice already on this position lends its sign.
        if (CItemArray* items = gCurTrkBar != nullptr ? gCurTrkBar->GetItems() : nullptr)
            for (CBarItem* item = items->GetFirstRecord(); item != nullptr && item->m_type != EOB_OBJ;
                 item = items->GetRecordAfter (item))
            {
                if (item == this || item->m_type != NOTE_OBJ || item->IsDeleted() || item->GetStaff() != GetStaff()
                    || item->GetVoice() != GetVoice())
                    continue;
                const auto* other = static_cast<const CRawNote*> (item);
                for (int k = 0; k < other->m_numParts; ++k)
                    if (const THeadPart* o = other->GetPart (k); o != nullptr && o->m_sPos == h->m_sPos)
                        acc = o->GetAccidental();
            }
        h = GetPart (n);
        h->SetAccidental (acc);
        SetHeadPitchFromPos (n, acc, clef, key);
    }
    SetStemDir (3, true);
}

// The sign's width with its column offset and gap, more for a courtesy
// sign, scaled on grace notes.
int CRawNote::GetAccidentalWidth (int n) const
{
    const THeadPart* h = GetPart (n);
    if (h == nullptr || h->GetAccidental() == 0 || ! h->ShowsAccidental())
        return 0;
    int width = static_cast<int> (4.0 * h->m_accOffset + (h->GetAccidental() == ACC_SHARP ? 112.5 : 95.0));
    width += ACCIDENTAL_GAP;
    if (h->IsCourtesy())
        width += 150;
    if (IsGrace())
    {
        const int pct = m_scalePct != 0 ? m_scalePct : 100;
        width = (pct * width + 49) / 100;
    }
    return width;
}

// The widest reach left of the column: a shown accidental with its column
// offset, or a head displaced left.
float CRawNote::GetHeadColumnWidth (bool withAccidentals) const
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return 0.0f;
    const float space = staff->GetSpaceSize (GetStaff());
    float width = 0.0f;
    for (int n = 0; n < m_numParts; ++n)
    {
        const THeadPart* h = GetPart (n);
        if (h == nullptr)
            continue;
        if (withAccidentals && h->ShowsAccidental() && h->GetAccidental() != 0)
        {
            const int pct = h->m_scalePct != 0 ? h->m_scalePct : (m_scalePct != 0 ? m_scalePct : 100);
            const int reach = ((100 + 4 * h->m_accOffset) * pct + 49) / 100;
            width = std::max (width, space * static_cast<float> (reach) / 100.0f);
        }
        if (h->GetHOffset() < 0)
            width = std::max (width, static_cast<float> (gChainView.headWidth));
    }
    return width;
}

// ---------------------------------------------------------------------------
// Behaviour.

// The head parts follow byte 28.
int CRawNote::Ops::GetFixedSize (const CRawNote& self) { return FIXED_SIZE + self.m_numParts * PART_SIZE; }
// Byte 27.
int CRawNote::Ops::GetNumParts (const CRawNote& self) { return self.m_numParts; }

// Selects the note and head n, or every head for the whole item.
void CRawNote::Ops::SelectPart (CRawNote& self, int part)
{
    if (part != WHOLE_ITEM_PART && (part < 0 || part >= self.m_numParts))
        return;
    self.SetSelected (true);
    for (int i = 0; i < self.m_numParts; ++i)
        if (auto* head = self.GetPart (i); head != nullptr && (part == WHOLE_ITEM_PART || part == i))
            head->SetSelected (true);
}

// Deselects head n or every head; the note stays selected while a head is.
void CRawNote::Ops::DeSelectPart (CRawNote& self, int part)
{
    for (int i = 0; i < self.m_numParts; ++i)
        if (auto* head = self.GetPart (i); head != nullptr && (part == WHOLE_ITEM_PART || part == i))
            head->SetSelected (false);
    if (self.CountSelectedParts() == 0)
        CBarItem::Ops::DeSelectPart (self, part);
}

// The note's selected bit and head n's.
bool CRawNote::Ops::IsPartSelected (const CRawNote& self, int part)
{
    if (! self.IsSelected())
        return false;
    if (part == WHOLE_ITEM_PART)
        return true;
    const auto* head = self.GetPart (part);
    return head != nullptr && head->IsSelected();
}

// Deletes every head from the last; the note ends deleted.
void CRawNote::Ops::Delete (CRawNote& self)
{
    for (int i = self.m_numParts - 1; i >= 0 && ! self.IsDeleted(); --i)
        self.DeleteHeadPart (i);
    self.MarkDeleted();
}

// The clock of head n, or the heads' average.
int CRawNote::Ops::GetPartClock (const CRawNote& self, int part)
{
    if (part != WHOLE_ITEM_PART || self.m_numParts == 1)
    {
        const auto* head = self.GetPart (part == WHOLE_ITEM_PART ? 0 : part);
        return self.m_clock + (head != nullptr ? head->m_offsetTime : 0);
    }
    int sum = 0;
    for (int i = 0; i < self.m_numParts; ++i)
        if (const auto* head = self.GetPart (i))
            sum += self.m_clock + head->m_offsetTime;
    return self.m_numParts != 0 ? sum / self.m_numParts : self.m_clock;
}

// The performed end of head n, or the heads' average.
int CRawNote::Ops::GetPartEndClock (const CRawNote& self, int part)
{
    if (part != WHOLE_ITEM_PART || self.m_numParts == 1)
    {
        const auto* head = self.GetPart (part == WHOLE_ITEM_PART ? 0 : part);
        return self.m_clock + (head != nullptr ? head->m_offsetTime + head->m_clocks : 0);
    }
    int sum = 0;
    for (int i = 0; i < self.m_numParts; ++i)
        if (const auto* head = self.GetPart (i))
            sum += self.m_clock + head->m_offsetTime + head->m_clocks;
    return self.m_numParts != 0 ? sum / self.m_numParts : self.m_clock;
}

// Head n's staff position, the heads' average, or the slash row of a slash note.
int CRawNote::Ops::GetPartStaffPos (const CRawNote& self, int part)
{
    if (self.HasFlag (RHYTHMIC) && gCurStaff != nullptr)
        return gCurStaff->m_slashSPos;
    if (part != WHOLE_ITEM_PART)
    {
        const auto* head = self.GetPart (part);
        return head != nullptr ? head->m_sPos : 0;
    }
    int sum = 0;
    for (int i = 0; i < self.m_numParts; ++i)
        if (const auto* head = self.GetPart (i))
            sum += head->m_sPos;
    return self.m_numParts != 0 ? sum / self.m_numParts : 0;
}

// The average staff position.
int CRawNote::Ops::GetStaffPos (const CRawNote& self) { return self.GetPartStaffPos (WHOLE_ITEM_PART); }

// Stores head n's staff position.
void CRawNote::Ops::SetPartStaffPos (CRawNote& self, int part, int position)
{
    if (auto* head = self.GetPart (part))
        head->m_sPos = static_cast<std::int8_t> (position);
}

// Stores head 0's staff position.
void CRawNote::Ops::SetStaffPos (CRawNote& self, int position) { self.SetPartStaffPos (0, position); }

// The staff bits of head n.
int CRawNote::Ops::GetPartStaff (const CRawNote& self, int part)
{
    const auto* head = self.GetPart (part);
    return head != nullptr ? head->GetStaff() : self.GetStaff();
}

// The staff in the header and in every head.
void CRawNote::Ops::SetStaff (CRawNote& self, int staff)
{
    CBarItem::Ops::SetStaff (self, staff);
    for (int i = 0; i < self.m_numParts; ++i)
        if (auto* head = self.GetPart (i))
            head->m_slide = static_cast<std::uint8_t> ((head->m_slide & 0x1F) | ((staff & 7) << THeadPart::STAFF_SHIFT));
}

// Any head on a staff other than the first.
bool CRawNote::Ops::IsOnLowerStaff (const CRawNote& self)
{
    for (int i = 0; i < self.m_numParts; ++i)
        if (const auto* head = self.GetPart (i); head != nullptr && head->GetStaff() != 0)
            return true;
    return false;
}

// Head n's bar, or the union over the heads; one note head wide with
// "RawHeads" on, never 0 wide.
void CRawNote::Ops::GetPartBounds (const CRawNote& self, juce::Rectangle<int>& bounds, int part)
{
    bounds = {};
    for (int i = 0; i < self.m_numParts; ++i)
    {
        if (part != WHOLE_ITEM_PART && part != i)
            continue;
        auto bar = self.GetHeadBar (i);
        if (gChainView.rawHeads && gCurStaff != nullptr)
            bar.setWidth (std::max (1, static_cast<int> (gCurStaff->GetFontSize (0))));
        if (bar.getWidth() == 0)
            bar.setWidth (2);
        bounds = bounds.isEmpty() ? bar : bounds.getUnion (bar);
    }
}

// The head whose bar holds the point becomes the hit part; in the
// edit-MIDI-data mode the velocity bars are hit as well.
bool CRawNote::Ops::PointInside (CRawNote& self, juce::Point<int> point)
{
    gHitArea = HIT_AREA_HEAD;
    for (int i = 0; i < self.m_numParts; ++i)
    {
        const auto* head = self.GetPart (i);
        if (head == nullptr || (head->IsHidden() && ! head->IsSelected()))
            continue;
        juce::Rectangle<int> bar;
        self.GetPartBounds (bar, i);
        if (bar.contains (point))
        {
            gHitPart = i;
            return true;
        }
    }
    if (gEditMidiData)
        for (int i = 0; i < self.m_numParts; ++i)
            if (self.GetHeadPoint (i).contains (point))
            {
                gHitPart = i;
                gHitArea = HIT_AREA_TIMING;
                return true;
            }
    return false;
}

// The raw view: one bar (or note head) per drawn head over its performed
// time, ledger lines where the staff shows them, velocity bars in the
// edit-MIDI-data mode.
void CRawNote::Ops::Draw (CRawNote& self)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || gChainView.bars.empty())
        return;

    const bool editMode = gEditMidiData;
    const bool ownVoice = gChainView.currentVoice < 0 || gChainView.currentVoice == self.GetVoice();
    const bool showLegers = (staff->m_flagsB & CStaff::FLAGB_SHOW_LEGERS) != 0;

    for (int i = 0; i < self.m_numParts; ++i)
    {
        const auto* head = self.GetPart (i);
        if (head == nullptr)
            continue;
        if (! editMode && head->IsHidden() && ! (head->IsSelected() && ! gPrinting))
            continue;

        const auto bar = self.GetHeadBar (i);
        const int row = head->GetStaff();
        gArtist->SetColour (juce::Colours::black);
        if (showLegers)
            staff->DrawLedgerLines (static_cast<float> (bar.getX()), head->m_sPos, row);

        if (! ownVoice)
        {
            gArtist->SetColour (INACTIVE_VOICE_COLOUR);
            gArtist->FillRectF ((float) bar.getX(), (float) bar.getY(), (float) bar.getWidth(), (float) bar.getHeight());
            continue;
        }

        self.PickDrawColour (head->IsSelected() && self.IsSelected());
        if (gChainView.rawHeads)
            gArtist->DrawGlyph ((float) bar.getX(), (float) staff->PosToY (head->m_sPos, row, 0), GLYPH_BLACK_NOTEHEAD);
        else
            gArtist->FillRoundedRectF ((float) bar.getX(), (float) bar.getY(), (float) bar.getWidth(),
                                       (float) bar.getHeight(), (float) bar.getHeight() / 2.0f);
    }

    if (editMode)
    {
        // Unselected heads first, so that the selected ones lie on top.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < self.m_numParts; ++i)
            {
                const auto* head = self.GetPart (i);
                if (head == nullptr || head->IsSelected() != (pass == 1))
                    continue;
                const int row = head->GetStaff();
                const int h = staff->GetHeight (row);
                const int top = staff->GetTopLineY (row);
                const int barHeight = h * head->m_onVelocity / 128;
                self.PickDrawColour (head->IsSelected());
                gArtist->FillRectF ((float) self.GetHeadBar (i).getX(), (float) (top - h / 2 - barHeight),
                                    (float) std::max (2, h / 6), (float) barHeight);
            }
    }
    gArtist->SetColour (juce::Colours::black);
}

// The rhythm, the note's flags, its heads and its marks.
void CRawNote::Ops::WriteXml (const CRawNote& self, juce::XmlElement& element)
{
    CRawHead::Ops::WriteXml (self, element);
    ForEachNoteField (self, CXmlAttr::CFieldWriter { element });

    auto* parts = &CXmlAttr::NewChild (element, "Parts");
    for (int i = 0; i < self.m_numParts; ++i)
        if (const auto* head = self.GetPart (i))
            WriteHead (*head, self.GetNumDots() != 0, CXmlAttr::NewChild (*parts, "Head"));

    self.WriteMarkList (element);
}

// Reads into the storage the record has: the head count is capped by the
// byte and by the storage, the marks by their field and the storage, and
// the record's length becomes what was read (never the "length" attribute).
void CRawNote::Ops::ReadXml (CRawNote& self, const juce::XmlElement& element)
{
    const int capacity = self.BeginReadXml (element, static_cast<int> (sizeof (CRawNote)));
    if (capacity < 0)
        return;

    ForEachNoteField (self, CXmlAttr::CFieldReader { element, CXmlAttr::TMissing::ZERO });

    int heads = 0;
    if (const auto* parts = CXmlAttr::FindChild (element, "Parts"))
    {
        const int room = (capacity - FIXED_SIZE) / PART_SIZE;
        heads = std::min ({ parts->getNumChildElements(), MAX_PARTS, room });
        int k = 0;
        for (auto* child : parts->getChildIterator())
        {
            if (k == heads)
                break;
            auto* head = reinterpret_cast<THeadPart*> (self.GetBytes() + FIXED_SIZE + k * PART_SIZE);
            std::memset (head, 0, PART_SIZE);
            ReadHead (*head, *child);
            ++k;
        }
    }
    self.m_numParts = static_cast<std::uint8_t> (heads);
    if (heads == 0)
        self.MarkDeleted();

    const int end = self.ReadMarkList (element, capacity);
    self.SetLength (std::max (end, static_cast<int> (sizeof (CRawNote))));
}

// ---------------------------------------------------------------------------
// Performed lengths across measures, dragging, and old records.

namespace
{
    // Old Mac head types 0-23 of notes that are not tablature notes.
    constexpr std::uint8_t OLD_HEAD_TYPES[24] = { 0,  1,  2,  8,  4,  2,  3,  3,  11, 11, 12, 12,
                                                  13, 13, 14, 14, 15, 15, 16, 16, 17, 17, 18, 18 };

}

// The measures a shown head's performed end reaches beyond the note's own.
int CRawNote::GetPerformedBarSpan() const
{
    if (! gEditMidiData || gChainView.bars.empty())
        return 0;
    const auto& bars = gChainView.bars;
    int span = 0;
    for (int i = 0; i < m_numParts; ++i)
    {
        const auto* head = GetPart (i);
        if (head == nullptr || head->IsHidden())
            continue;
        int end = std::min (m_clock + head->m_offsetTime + static_cast<int> (head->m_clocks), MAX_END_CLOCK);
        int count = 0;
        // A measure of no length would never be passed; it ends the count.
        for (std::size_t b = 0; b < bars.size() && bars[b].length > 0 && end >= bars[b].length && ! bars[b].lastOfSystem; ++b)
        {
            end -= bars[b].length;
            ++count;
        }
        span = std::max (span, count);
    }
    return span;
}

// Remembers where the drag started.
void CRawNote::Ops::BeginDrag (CRawNote&, const TDragInfo& step)
{
    gDragLastY = step.startPt[1];
}

// A fret per step on a tablature note with Ctrl held; otherwise the hit head
// steps up or down a staff position (and its pitch with it, by the staff's
// clef and key) each time the pointer has moved half a space.
void CRawNote::Ops::MoveTo (CRawNote& self, const TDragInfo& step)
{
    auto* head = self.GetPart (gHitPart);
    const CStaff* staff = gCurStaff;
    if (head == nullptr || staff == nullptr)
        return;

    if (self.HasNoteFlag (TABLATURE) && gCtrlDown)
    {
        const int type = head->GetHeadType();
        if (type < 32)
            return;
        const int oldFret = type - 32;
        int fret = oldFret;
        if (step.pixelDelta[1] < 0 && fret < 26)
            ++fret;
        else if (step.pixelDelta[1] > 0 && fret > 0)
            --fret;
        head->m_flags = static_cast<std::uint8_t> ((head->m_flags & 0x03) | ((32 + fret) << THeadPart::HEAD_TYPE_SHIFT));
        // The string sounds a semitone higher per fret: the pitch follows.
        head->m_pitch = static_cast<std::uint8_t> (std::clamp (head->m_pitch + fret - oldFret, 0, 127));
        return;
    }

    const int row = head->GetStaff();
    const int y = step.startPt[1] + step.pixelDelta[1];
    const float half = staff->GetSpaceSize (row) / 2.0f;
    if (std::abs (static_cast<float> (y - gDragLastY)) < half)
        return;
    const int direction = y < gDragLastY ? 1 : -1;
    const int pos = std::clamp (head->m_sPos + direction, -127, 127);
    head->m_sPos = static_cast<std::int8_t> (pos);
    head->m_pitch = static_cast<std::uint8_t> (ScalePosToPitch (pos, staff->GetClef (row), staff->GetKey()));
    gDragLastY = y;
}

// The note takes its performed start as its clock and its heads keep their
// performed times. A start before or after its measure is carried through
// the neighbouring measures by their lengths and the note moves into that
// measure's track-bar; the slot follows the clock in the measure it ends in.
CRawNote* CRawNote::DropAt()
{
    auto* first = GetPart (0);
    if (first == nullptr)
        return this;
    CTrkBar* trkBar = gCurTrkBar;
    CItemArray* items = trkBar != nullptr ? trkBar->GetItems() : nullptr;
    CBar* bar = trkBar != nullptr ? trkBar->GetBar() : nullptr;
    CScore* score = bar != nullptr ? bar->GetScore() : nullptr;
    const auto* self = reinterpret_cast<const std::uint8_t*> (this);
    const bool inTrkBar = items != nullptr && items->GetData() != nullptr && self >= items->GetData()
                          && self < items->GetData() + items->GetSize();
    if (score == nullptr || ! inTrkBar)
        return DropInChainBar();

    int clock = m_clock + first->m_offsetTime;
    CBar* target = bar;
    while (clock < 0 && target->m_number > 0)
    {
        target = score->GetBar (target->m_number - 1);
        clock += target->GetLength();
    }
    while (clock >= target->GetLength() && ! target->IsLastElement())
    {
        clock -= target->GetLength();
        target = score->GetBar (target->m_number + 1);
    }
    // Nothing lies before the first measure: a start there is its opening.
    clock = std::clamp (clock, 0, MAX_END_CLOCK);

    const std::int16_t oldClock = m_clock;
    const std::vector<std::int16_t> oldOffsets = GetOffsetTimes();
    const int shift = first->m_offsetTime;
    for (int i = 0; i < m_numParts; ++i)
        if (auto* head = GetPart (i))
            head->m_offsetTime = static_cast<std::int16_t> (head->m_offsetTime - shift);
    m_clock = static_cast<std::int16_t> (clock);
    const int slot = std::clamp (target->ClockToPos (clock, false), 0, MAX_SLOT);
    if (target == bar)
    {
        SetSlot (slot);
        return this;
    }

    TItemPlace place;
    place.m_bar = target->m_number;
    place.m_track = trkBar->m_track;
    place.m_staff = GetStaff();
    place.m_clock = clock;
    place.m_slot = slot;
    place.m_hOffset = GetHOffset();
    place.m_vOffset = GetVOffset();
    CBarItem* moved = MoveToBar (place);
    if (moved == nullptr)
    {
        // Refused: the note stays as it was before the drop.
        m_clock = oldClock;
        for (int i = 0; i < m_numParts; ++i)
            if (auto* head = GetPart (i))
                head->m_offsetTime = oldOffsets[static_cast<std::size_t> (i)];
        return nullptr;
    }
    return static_cast<CRawNote*> (moved);
}

// The performed start times of the heads, in order.
std::vector<std::int16_t> CRawNote::GetOffsetTimes() const
{
    std::vector<std::int16_t> offsets;
    for (int i = 0; i < m_numParts; ++i)
        offsets.push_back (GetPart (i) != nullptr ? GetPart (i)->m_offsetTime : 0);
    return offsets;
}

// Without the note's measure in a score, only a start inside the chain
// view's current measure is taken, the slot spread evenly over its length.
CRawNote* CRawNote::DropInChainBar()
{
    const auto* first = GetPart (0);
    if (first == nullptr || gChainView.bars.empty())
        return this;
    const auto& bar = gChainView.bars.front();
    const int clock = m_clock + first->m_offsetTime;
    if (clock < 0 || clock >= bar.length)
        return this;
    const int shift = first->m_offsetTime;
    for (int i = 0; i < m_numParts; ++i)
        if (auto* head = GetPart (i))
            head->m_offsetTime = static_cast<std::int16_t> (head->m_offsetTime - shift);
    m_clock = static_cast<std::int16_t> (clock);
    SetSlot (static_cast<int> (static_cast<std::int64_t> (clock) * 1024 / bar.length));
    return this;
}

// Raw notes move in time; pitched notes take the bar items' placement.
void CRawNote::Ops::Drop (CRawNote& self, TDropState& drop)
{
    if (self.GetType() != RAWNOTE_OBJ)
    {
        CBarItem::Ops::Drop (self, drop);
        return;
    }
    if (CRawNote* placed = self.DropAt())
        drop.m_pItem = placed;
}

// The velocity-bar frame above the staff.
juce::Rectangle<int> CRawNote::GetHeadPoint (int n) const
{
    const auto* head = GetPart (n);
    const CStaff* staff = gCurStaff;
    if (head == nullptr || staff == nullptr)
        return {};
    const int row = head->GetStaff();
    const int h = staff->GetHeight (row);
    const int top = staff->GetTopLineY (row) - h * 3 / 2;
    return { GetHeadBar (n).getX(), top, std::max (2, h / 6), h };
}

// Maps the old voice slots through the device table.
void CRawNote::ConvertVoiceSlot (std::span<const std::uint8_t> deviceTable)
{
    constexpr std::size_t CHANNEL_BYTE = 293;
    constexpr std::size_t ENTRY_SIZE = 32;
    // Channels of 0 (the voice's) and below (not set) stay.
    const auto convert = [deviceTable] (auto& channel)
    {
        const int c = channel;
        if (c <= 0)
            return;
        const std::size_t entry = c < 2 ? 0 : static_cast<std::size_t> (c - 1);
        const std::size_t at = CHANNEL_BYTE + entry * ENTRY_SIZE;
        if (at < deviceTable.size())
            channel = static_cast<std::remove_reference_t<decltype (channel)>> (deviceTable[at] + 1);
    };
    for (int i = 0; i < m_numParts; ++i)
        if (auto* head = GetPart (i))
            convert (head->m_channel);
    for (int i = 0; i < GetNumMarks(); ++i)
        if (auto* mark = GetMark (i))
            convert (mark->m_playback.m_channel);
}

// The measures a head's performed end reaches, in the edit-MIDI-data mode.
int CRawNote::Ops::GetBarSpan (const CRawNote& self)
{
    return self.GetPerformedBarSpan();
}

// The old Mac bit orders of the note's and heads' flag bytes, the
// big-endian performed times, and the old head types.
void CRawNote::Ops::SwapMacFields (CRawNote& self, int fileVersion, int capacity)
{
    CRawHead::Ops::SwapMacFields (self, fileVersion, capacity);
    self.m_stem = static_cast<std::uint8_t> ((self.m_stem << 1) | (self.m_stem >> 7));
    const std::uint8_t old25 = self.m_noteFlags;
    self.m_noteFlags = static_cast<std::uint8_t> ((ReverseBitOrder (old25) & 0xC7) | (((old25 >> 2) & 7) << 3));
    const std::uint8_t old26 = self.m_links;
    self.m_links = static_cast<std::uint8_t> ((ReverseBitOrder (old26) & 0x0F) | ((old26 & 0x0F) << 4));

    const bool tablature = self.HasNoteFlag (TABLATURE);
    for (int i = 0; i < self.m_numParts; ++i)
    {
        auto* head = self.GetPart (i);
        if (head == nullptr)
            break;
        auto* b = HeadBytes (*head);
        const std::uint8_t b0 = b[0], b1 = b[1], b2 = b[2], b3 = b[3];
        b[0] = static_cast<std::uint8_t> (((b0 >> 7) & 1) | (((b0 >> 6) & 1) << 1) | ((b0 & 0x3F) << 2));
        b[1] = static_cast<std::uint8_t> ((ReverseBitOrder (b1) & 0xCF) | (((b1 >> 2) & 3) << 4));
        b[2] = static_cast<std::uint8_t> ((b2 << 5) | (b2 >> 3));
        b[3] = static_cast<std::uint8_t> (((b3 >> 6) & 3) | (((b3 >> 5) & 1) << 2) | (((b3 >> 4) & 1) << 3)
                                          | (((b3 >> 3) & 1) << 4) | ((b3 & 7) << 5));
        if (fileVersion >= 0x0400)
        {
            head->m_clocks = BigEndianUInt16 (b + 12);
            head->m_offsetTime = static_cast<std::int16_t> (BigEndianUInt16 (b + 14));
        }
        else
        {
            head->m_clocks = BigEndianUInt16 (b + 12);
            b[10] = 0;
            b[11] = 0;
        }
        if (! tablature)
        {
            // Types past the old list had no meaning: they become normal heads.
            const int t = head->GetHeadType();
            const int mapped = t < 24 ? OLD_HEAD_TYPES[t] : 0;
            head->m_flags = static_cast<std::uint8_t> ((head->m_flags & 0x03) | (mapped << THeadPart::HEAD_TYPE_SHIFT));
        }
        if (head->m_offVelocity == 0)
            head->m_offVelocity = 64;
    }
}

// Moves each head to the new key, keeping its pitch.
void RespellNoteForKey (CBarItem& item, int oldKey, int newKey, int clef, bool respell)
{
    if (! respell || ! item.IsNoteOrRawNote())
        return;
    static_cast<CRawNote&> (item).TransposeToKey (oldKey, newKey, 0, 0, clef);
}

// Puts the respell of notes in the track-bar's key-change hook.
void ResetRawNoteServices()
{
    gRespellItemForKey = &RespellNoteForKey;
}

// Each selected fretted head goes to the neighbouring line and takes the
// fret that keeps its pitch there.
void CRawNote::StepStrings (bool up)
{
    CTrack* track = gCurTrack;
    if (track == nullptr)
        return;
    std::int8_t lines[CTrack::MAX_STRINGS] = {};
    const int count = track->GetLinePositions (lines);
    for (int n = 0; n < m_numParts; ++n)
    {
        THeadPart* head = GetPart (n);
        if (head == nullptr || ! head->IsSelected())
            continue;
        const int string = track->GetStringStaffPos (head->m_sPos);
        const int next = string + (up ? -1 : 1);
        if (next < 0 || next >= count)
            continue;
        const int fret = head->m_pitch - track->GetOpenStringPitch (next);
        if (fret < 0 || fret > 26)
            continue;
        head->m_sPos = lines[next];
        SetHeadType (32 + fret, n);
    }
}

// Vertical steps by pitch or string, horizontal steps along the beat chart.
void CRawNote::Ops::Nudge (CRawNote& self, int dx, int dy)
{
    CTrkBar* trkBar = gCurTrkBar;
    if (dy != 0)
    {
        if (self.HasNoteFlag (TABLATURE))
        {
            for (int i = 0; i < std::abs (dy); ++i)
                self.StepStrings (dy > 0);
        }
        else
        {
            int clef = 0;
            int key = 0;
            if (trkBar != nullptr && trkBar->GetItems() != nullptr)
                CTrkBarKeys (*trkBar).GetClefAndKey (self.m_slot, self.GetStaff(), clef, key, nullptr);
            const bool chromatic = gPrefs.m_dragChromatic != gShiftDown;
            self.Transpose (dy, chromatic ? 2 : 1, false, clef, key);
            if (self.m_type == NOTE_OBJ && trkBar != nullptr)
            {
                std::vector<CBarItem*> slurs;
                CTrkBarLinks links (*trkBar);
                links.CollectLinkedItems (self, slurs, CTrkBarLinks::SLURS_ENDING);
                links.CollectLinkedItems (self, slurs, CTrkBarLinks::SLURS_STARTING);
                for (CBarItem* slur : slurs)
                    slur->SetNeedsUpdate (true);
            }
        }
    }
    if (dx != 0)
    {
        if (self.HasFlag (HAS_BEAM) && trkBar != nullptr)
            if (CBarItem* beam = CTrkBarSearch (*trkBar).FindBeam (self))
                beam->SetNeedsUpdate (true);
        // What starts or ends at the note follows it: slurs, bends and
        // hairpins, and the ties and glissandi of its heads.
        std::vector<CBarItem*> starting;
        std::vector<CBarItem*> ending;
        if (self.m_type == NOTE_OBJ && trkBar != nullptr)
        {
            CTrkBarLinks links (*trkBar);
            links.CollectLinkedItems (self, starting, CTrkBarLinks::STARTING_HERE);
            links.CollectLinkedItems (self, ending, CTrkBarLinks::ENDING_HERE);
            CTrkBarSearch search (*trkBar);
            for (int n = 0; n < self.m_numParts; ++n)
            {
                if (CBarItem* tie = search.FindTieFrom (self, n, false))
                    starting.push_back (tie);
                if (CBarItem* gliss = search.FindGlissandoFrom (self, n))
                    starting.push_back (gliss);
                trkBar->LinkChain();
                if (CBarItem* tie = search.FindTieTo (self, n); tie != nullptr && gFoundTrkBar == trkBar)
                    ending.push_back (tie);
                trkBar->LinkChain();
            }
        }
        const CBar* bar = trkBar != nullptr ? trkBar->GetBar() : nullptr;
        const int slot = bar != nullptr ? bar->SnapX (self.m_slot, dx) : std::clamp (self.m_slot + dx, 0, MAX_SLOT);
        for (CBarItem* item : starting)
            if (item->m_slot == self.m_slot)
            {
                item->m_slot = static_cast<std::int16_t> (slot);
                item->SetNeedsUpdate (true);
            }
        for (CBarItem* item : ending)
            if (item->GetBarSpan() == 0)
            {
                item->SetEnd (0, slot);
                item->SetNeedsUpdate (true);
            }
        self.SetSlotRaw (slot);
    }
}

// Raw notes are always dragged as notes.
CDragTask* CRawNote::Ops::CreateDragTask (CRawNote&)
{
    return gDragTaskLinks.create != nullptr ? gDragTaskLinks.create (TDragTaskKind::note) : nullptr;
}
