#include "notation/CRawHead.h"

#include "model/items/CItemArray.h"
#include "model/items/CXmlAttr.h"
#include "model/score/TChainView.h"
#include "notation/PitchTables.h"
#include "prefs/PrefsColors.h"
#include "render/CArtist.h"

#include <algorithm>
#include <cstring>

namespace
{
    // The rhythm flags written as 1 when set, in writing order (isGrace apart).
    struct TFlagAttr
    {
        const char* name;
        std::uint8_t bit;
    };

    constexpr TFlagAttr FLAG_ATTRS[] = {
        { "isRhythmic", CRawHead::RHYTHMIC },
        { "isGrace", CRawHead::GRACE },
        { "hasBeam", CRawHead::HAS_BEAM },
        { "hasCrossBeam", CRawHead::CROSS_BEAM },
        { "hasTuplet", CRawHead::HAS_TUPLET },
    };

    // Whether a mark read from a file is kept: old symbols that reading could
    // not convert are dropped.
    bool IsKeptMark (const TNoteMark& mark)
    {
        return mark.m_code != TNoteMark::CODE_OLD_SYMBOL;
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
    if (index == 0)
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
    const int index = GetValueIndex();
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
        const auto* mark = reinterpret_cast<const TNoteMark*> (GetBytes() + position);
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
    CXmlAttr::SetInt (element, "index", GetValueIndex());
    if (m_tupletTop != 0)
    {
        CXmlAttr::SetInt (element, "tupletTop", m_tupletTop);
        CXmlAttr::SetInt (element, "tupletBot", m_tupletBot);
    }
    if (GetNumDots() != 0)
    {
        CXmlAttr::SetInt (element, "numDots", GetNumDots());
        if (HasFlag (DOTS_RIGHT))
            CXmlAttr::SetInt (element, "shiftDotsRight", 1);
    }
    for (const auto& flag : FLAG_ATTRS)
    {
        const bool on = flag.bit == GRACE ? IsGrace() : HasFlag (flag.bit);
        if (on)
            CXmlAttr::SetInt (element, flag.name, 1);
    }
    if (HasTremoloBeam())
        CXmlAttr::SetInt (element, "hasTremoloBeam", 1);
}

// Reads the value, ratio and dots (missing numbers 0) and the flags (missing false).
void CRawHead::ReadRhythmXml (const juce::XmlElement& element)
{
    SetValueIndex (CXmlAttr::GetInt (element, "index", 0));
    m_tupletTop = static_cast<std::uint8_t> (CXmlAttr::GetInt (element, "tupletTop", 0));
    m_tupletBot = static_cast<std::uint8_t> (CXmlAttr::GetInt (element, "tupletBot", 0));
    SetNumDots (CXmlAttr::GetInt (element, "numDots", 0));
    SetRhythmFlag (DOTS_RIGHT, CXmlAttr::GetBool (element, "shiftDotsRight", false));
    for (const auto& flag : FLAG_ATTRS)
        SetRhythmFlag (flag.bit, CXmlAttr::GetBool (element, flag.name, false));
    SetTremoloBeam (CXmlAttr::GetBool (element, "hasTremoloBeam", false));
}

// One element per mark, named by its code, under a "Marks" child.
void CRawHead::WriteMarkList (juce::XmlElement& element) const
{
    if (GetNumMarks() == 0)
        return;
    auto* marks = element.createNewChildElement ("Marks");
    for (int i = 0; i < GetNumMarks(); ++i)
    {
        const auto* mark = GetMark (i);
        if (mark == nullptr)
            break;
        // Kind fields beyond a short stored record read as 0.
        TNoteMark copy = TNoteMark::Make();
        std::memcpy (&copy, mark, static_cast<std::size_t> (std::min<int> (mark->m_length, TNoteMark::MAX_SIZE)));
        copy.WriteXml (*marks->createNewChildElement (copy.GetElementName()));
    }
}

// Reads the marks that are kept and fit, one behind the other.
int CRawHead::ReadMarkList (const juce::XmlElement& element, int capacity)
{
    int position = GetFixedSize();
    int count = 0;
    if (const auto* marks = CXmlAttr::FindChild (element, "Marks"))
    {
        for (auto* child : marks->getChildIterator())
        {
            if (count == MAX_MARKS)
                break;
            TNoteMark mark = TNoteMark::Make();
            const int length = mark.ReadXml (*child);
            if (! IsKeptMark (mark))
                continue;
            if (position + length > capacity)
                break;
            std::memcpy (GetBytes() + position, &mark, static_cast<std::size_t> (length));
            position += length;
            ++count;
        }
    }
    SetNumMarks (count);
    return position;
}

// The lengths of the marks ReadMarkList would keep.
int CRawHead::GetMarkListLength (const juce::XmlElement& element)
{
    int total = 0;
    int count = 0;
    if (const auto* marks = CXmlAttr::FindChild (element, "Marks"))
    {
        for (auto* child : marks->getChildIterator())
        {
            if (count == MAX_MARKS)
                break;
            TNoteMark mark = TNoteMark::Make();
            const int length = mark.ReadXml (*child);
            if (! IsKeptMark (mark))
                continue;
            total += length;
            ++count;
        }
    }
    return total;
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
