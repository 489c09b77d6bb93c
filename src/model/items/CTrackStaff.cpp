// The staff settings of a track (clef, transposing clef, staff type, line
// map, staff size, track type) and its tablature strings, tunings and capo.
// A setting that is applied reaches the track's staff in every system.

#include "model/items/CTrack.h"

#include "model/items/CTrkBar.h"
#include "music/FlagBits.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "render/MusicNameTables.h"

#include <algorithm>
#include <array>

namespace
{
    // Bits of the staff flags.
    constexpr std::uint8_t DRAW_LEGERS = 0x01;
    constexpr std::uint8_t DRAW_METERS = 0x04;
    constexpr std::uint8_t DRAW_KEY_SIGS = 0x08;
    constexpr std::uint8_t DRAW_FILL_RESTS = 0x20;
    constexpr std::uint8_t DRAW_FLAT_BEAMS = 0x40;
    constexpr std::uint8_t HIDE_SINGLE_CLEFS = 0x80;
    // Bit of the second staff flags.
    constexpr std::uint8_t STEMS_OUTSIDE_STAFF = 0x01;

    // Clefs of tablature and the six-line clef.
    constexpr int TAB_CLEF = 11;
    constexpr int TAB_CLEF_2 = 12;
    constexpr int SIX_LINE_CLEF = 13;
    // The bass clef: four strings by default.
    constexpr int BASS_CLEF = 1;

    constexpr int SIX_LINES = 0x7E0;
    // The line map of a tablature track of 0-8 strings.
    constexpr std::array<int, 9> STRING_LINE_MAPS { 0x000, 0x100, 0x180, 0x380, 0x3C0, 0x7C0, 0x7E0, 0xFE0, 0xFF0 };

    // A head code of 32 or more marks a fretted head: 32 + fret.
    constexpr int FRETTED = 32;
    // Bytes of a head part.
    constexpr int PART_FLAGS = 0;
    constexpr int PART_SPOS = 5;
    constexpr int PART_PITCH = 7;
    constexpr int HEAD_CODE_SHIFT = 2;

    // The byte position of a field of head part n.
    int PartByte (int part, int field)
    {
        return RhythmField::FIRST_PART + part * RhythmField::PART_SIZE + field;
    }
}

// Each system's staff of this track.
void CTrack::ForEachTrackStaff (const std::function<void (CLine& line, int staff)>& apply)
{
    if (m_pScore == nullptr)
        return;
    const int lines = m_pScore->GetNumLines();
    for (int i = 0; i < lines; ++i)
    {
        CLine* line = m_pScore->GetLine (i);
        if (line != nullptr && m_number >= 0 && m_number < line->m_numStaves && line->GetStaff (m_number) != nullptr)
            apply (*line, m_number);
    }
}

// The track's clef, and the staves' unless shown transposed.
void CTrack::SetClef (int clef, bool apply)
{
    m_clef = static_cast<std::uint8_t> (clef);
    if (apply && (m_flags & TRANSPOSED) == 0)
        ForEachTrackStaff ([clef] (CLine& line, int staff) { line.SetStaffClef (staff, clef); });
}

// The transposing clef, on the staves while shown transposed.
void CTrack::SetTransposeClef (int clef)
{
    m_transposeClef = static_cast<std::uint8_t> (clef);
    if ((m_flags & TRANSPOSED) != 0)
        ForEachTrackStaff ([clef] (CLine& line, int staff) { line.SetStaffClef (staff, clef); });
}

// The staves' type; the track's own type is not changed here.
void CTrack::SetStaffType (int type, bool apply)
{
    if (apply)
        ForEachTrackStaff ([type] (CLine& line, int staff) { line.SetStaffType (staff, type); });
}

// The line map of the track and, applied, of its staves.
void CTrack::SetLineMap (int map, bool apply)
{
    m_lineMap = static_cast<std::uint16_t> (map);
    if (apply)
        ForEachTrackStaff ([map] (CLine& line, int staff) { line.SetStaffLineMap (staff, map); });
}

// The staff size of the track and, applied, of its staves.
void CTrack::SetStaffSize (int size, bool apply)
{
    m_staffSize = static_cast<std::uint8_t> (size);
    if (apply)
        ForEachTrackStaff ([size] (CLine& line, int staff) { line.SetStaffPointSize (staff, size); });
}

// Tablature, six-line and ordinary clefs set their own switches.
void CTrack::SetupStaffForClef()
{
    if (m_clef == TAB_CLEF || m_clef == TAB_CLEF_2)
    {
        SetBits (m_staffFlags, DRAW_KEY_SIGS, false);
        SetBits (m_viewFlags, HIDE_KEY_SIGS, true);
        SetBits (m_staffFlags2, STEMS_OUTSIDE_STAFF, false);
        SetBits (m_staffFlags, static_cast<std::uint8_t> (DRAW_LEGERS | DRAW_FLAT_BEAMS), true);
        SetStemDir (-1, 1);
        SetStemDir (1, 2);
    }
    else if (m_clef == SIX_LINE_CLEF)
    {
        SetBits (m_staffFlags, static_cast<std::uint8_t> (DRAW_METERS | DRAW_KEY_SIGS | DRAW_FILL_RESTS), false);
        SetBits (m_viewFlags, HIDE_KEY_SIGS, true);
        SetBits (m_staffFlags, HIDE_SINGLE_CLEFS, true);
        SetBits (m_staffFlags2, STEMS_OUTSIDE_STAFF, true);
        m_lineMap = SIX_LINES;
    }
    else
    {
        SetBits (m_viewFlags, HIDE_KEY_SIGS, false);
        m_lineMap = CStaff::FIVE_LINES;
        SetBits (m_staffFlags, static_cast<std::uint8_t> (DRAW_LEGERS | DRAW_KEY_SIGS | DRAW_FILL_RESTS), true);
        SetBits (m_staffFlags, static_cast<std::uint8_t> (DRAW_FLAT_BEAMS | HIDE_SINGLE_CLEFS), false);
        SetBits (m_staffFlags2, STEMS_OUTSIDE_STAFF, false);
    }
}

// The type and the settings that follow from it.
void CTrack::SetTrackType (int type, int clef, int transposeClef, bool apply)
{
    m_trackType = type;
    SetStaffType (type, apply);
    SetClef (clef, apply);
    SetTransposeClef (transposeClef);
    SetupStaffForClef();
    if (type == TYPE_TABLATURE)
    {
        if (m_tunings[0] == 0)
            SetDefaultTuning();
        SetLineMap (SIX_LINES, apply);
        SetBits (m_staffFlags, static_cast<std::uint8_t> (DRAW_METERS | DRAW_FILL_RESTS), false);
    }
    else
    {
        SetLineMap (CStaff::FIVE_LINES, apply);
        SetBits (m_staffFlags, static_cast<std::uint8_t> (DRAW_METERS | DRAW_FILL_RESTS), true);
    }
}

// Bit 15 - i is the line at position 14 - 2i.
int CTrack::GetLinePositions (std::int8_t out[MAX_STRINGS])
{
    int count = 0;
    for (int i = 0; i < 16 && count < MAX_STRINGS; ++i)
        if ((m_lineMap & (0x8000 >> i)) != 0)
            out[count++] = static_cast<std::int8_t> (14 - 2 * i);
    m_numStrings = static_cast<std::uint8_t> (count);
    return count;
}

// The line's number from the top, 0 off the lines.
int CTrack::GetStringStaffPos (int staffPos)
{
    std::int8_t positions[MAX_STRINGS] = {};
    const int count = GetLinePositions (positions);
    for (int k = 0; k < count; ++k)
        if (positions[k] == staffPos)
            return k;
    return 0;
}

// The string count and, on tablature, its line map.
void CTrack::SetNumStrings (int count)
{
    m_numStrings = static_cast<std::uint8_t> (std::clamp (count, 0, MAX_STRINGS));
    if (IsTablature() && count >= 0 && count <= MAX_STRINGS)
        SetLineMap (STRING_LINE_MAPS[static_cast<std::size_t> (count)], true);
}

// Bass tunings for four and five strings, guitar for six, else middle C.
void CTrack::SetDefaultTuning()
{
    int strings = 0;
    if (IsTablature())
    {
        std::int8_t positions[MAX_STRINGS] = {};
        strings = GetLinePositions (positions);
    }
    else
    {
        strings = m_clef == BASS_CLEF ? 4 : 6;
        m_numStrings = static_cast<std::uint8_t> (strings);
    }

    const int row = strings == 4 ? TUNING_BASS_4 : strings == 5 ? TUNING_BASS_5 : strings == 6 ? TUNING_GUITAR : -1;
    if (const TTuning* tuning = ::GetTuning (row))
        std::copy_n (tuning->pitches, strings, m_tunings);
    else
        std::fill_n (m_tunings, MAX_STRINGS, std::uint8_t { 60 });
}

// Strings 0-7.
int CTrack::GetTuning (int string) const
{
    return string >= 0 && string < MAX_STRINGS ? m_tunings[string] : 0;
}

void CTrack::SetTuning (int string, int pitch)
{
    if (string >= 0 && string < MAX_STRINGS)
        m_tunings[string] = static_cast<std::uint8_t> (pitch);
}

// The tuning raised by the capo.
int CTrack::GetOpenStringPitch (int string) const
{
    return GetTuning (string) + m_capo;
}

// Only tablature frets its heads.
bool CTrack::CanSetCapo (int newCapo)
{
    return IsTablature() && RefretHeads (newCapo, false);
}

// Every head is tested before any changes.
bool CTrack::SetCapo (int newCapo, bool refret)
{
    if (refret && IsTablature())
    {
        if (! RefretHeads (newCapo, false))
            return false;
        RefretHeads (newCapo, true);
    }
    m_capo = static_cast<std::uint8_t> (newCapo);
    return true;
}

// A fretted head keeps its string while its fret stays on the neck, else
// takes the first string (of at most eight) that reaches its pitch.
bool CTrack::RefretHeads (int newCapo, bool apply)
{
    std::int8_t positions[MAX_STRINGS] = {};
    const std::uint8_t strings = m_numStrings;
    GetLinePositions (positions);
    m_numStrings = strings;
    const int numStrings = GetNumStrings();

    return ForEachNote ([&] (CBarItem* note) {
        const int parts = GetNumHeadParts (*note);
        for (int p = 0; p < parts; ++p)
        {
            const int flags = note->GetRecordByte (PartByte (p, PART_FLAGS));
            const int code = flags >> HEAD_CODE_SHIFT;
            if (code < FRETTED)
                continue;
            const int kept = code - newCapo + m_capo;
            int newCode = kept;
            int staffPos = note->GetRecordByte (PartByte (p, PART_SPOS));
            if (kept < FRETTED)
            {
                const int pitch = note->GetRecordByte (PartByte (p, PART_PITCH));
                int string = -1;
                for (int k = 0; k < numStrings && string < 0; ++k)
                    if (pitch - m_tunings[k] - m_capo - newCapo >= 0)
                        string = k;
                if (string < 0)
                    return false;
                newCode = pitch - m_tunings[string] - m_capo - newCapo + FRETTED;
                staffPos = static_cast<std::uint8_t> (positions[string]);
            }
            if (apply)
            {
                note->SetRecordByte (PartByte (p, PART_FLAGS), ((newCode << HEAD_CODE_SHIFT) & 0xFC) | (flags & 0x03));
                note->SetRecordByte (PartByte (p, PART_SPOS), staffPos);
            }
        }
        return true;
    });
}

// Bits 2-7 of each head part's first byte.
void CTrack::ClearHeadCodes()
{
    ForEachNote ([] (CBarItem* note) {
        for (int p = 0; p < GetNumHeadParts (*note); ++p)
            note->SetRecordByte (PartByte (p, PART_FLAGS), note->GetRecordByte (PartByte (p, PART_FLAGS)) & 0x03);
        return true;
    });
}

// The clef change from the first track-bar on, then the transposition
// measure by measure.
void CTrack::RewriteForStaffChange (int newClef, int oldClef, int newOffset, int oldOffset)
{
    if (m_pScore == nullptr || m_pScore->GetNumBars() == 0 || GetNumTrkBars() == 0)
        return;
    if (newClef != oldClef && gTrackStaffLinks.applyClefChange != nullptr)
        if (CTrkBar* first = GetTrkBar (0); first != nullptr && first->GetItems() != nullptr)
            gTrackStaffLinks.applyClefChange (*first, 0, 0, oldClef);
    if (newOffset == oldOffset || IsDrumTrack() || IsTablature())
        return;
    for (int b = 0; b < GetNumTrkBars(); ++b)
    {
        CTrkBar* trkBar = GetTrkBar (b);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        trkBar->LinkChain();
        CBarItem* item = nullptr;
        while (trkBar->FindNextOfType (item, ANY_ITEM_TYPE))
        {
            item->SelectPart (WHOLE_ITEM_PART);
            item->ChangeValue (newOffset - oldOffset, 2, 1);
            item->DeSelectPart (WHOLE_ITEM_PART);
        }
        // Each rest is found again by its turn: placing one may move records.
        for (int n = 0; gTrackStaffLinks.positionRest != nullptr; ++n)
        {
            CBarItem* rest = nullptr;
            for (int k = 0; k <= n; ++k)
                if (! trkBar->FindNextOfType (rest, REST_OBJ))
                {
                    rest = nullptr;
                    break;
                }
            if (rest == nullptr)
                break;
            gTrackStaffLinks.positionRest (*trkBar, *rest);
        }
        trkBar->UpdateMarkedItems (3);
    }
}

// Every live note of every track-bar, in bar order, until the visit says stop.
bool CTrack::ForEachNote (const std::function<bool (CBarItem* note)>& visit)
{
    for (int b = 0; b < GetNumTrkBars(); ++b)
    {
        CTrkBar* trkBar = GetTrkBar (b);
        if (trkBar == nullptr)
            continue;
        CBarItem* note = nullptr;
        while (trkBar->FindNextOfType (note, NOTE_OBJ))
            if (! visit (note))
                return false;
    }
    return true;
}
