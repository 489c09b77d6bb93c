#include "model/score/CLine.h"

#include "model/items/CBinStream.h"
#include "model/items/CXmlAttr.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/OldRecordReading.h"
#include "model/score/CLineDrawing.h"
#include "model/score/CLineHitTest.h"
#include "model/score/CLineLayout.h"
#include "model/score/CLineSpacing.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemTypes.h"
#include "prefs/TEngraverSettings.h"
#include "render/CArtist.h"
#include "model/items/TError.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
    constexpr std::uint32_t LINE_TAG = CBinStream::MakeTag ('L', 'I', 'N', 'E');

    // Bytes of the record behind the element header.
    constexpr std::size_t BODY_SIZE = CLine::RECORD_SIZE - ARRAY_ITEM_HEADER_SIZE;

    // The integer attributes of "System" in writing order, before "vScale".
    using TIntAttr = CXmlAttr::TFieldAttr<CLine, std::int32_t>;

    const TIntAttr LEADING_ATTRS[] = {
        { "firstBar", &CLine::m_firstBar },
        { "numBars", &CLine::m_numBars },
        { "numPhysicalBars", &CLine::m_numPhysicalBars },
        { "pageNumber", &CLine::m_pageNumber },
        { "numStaves", &CLine::m_numStaves },
        { "maxSpacing", &CLine::m_maxSpacing },
        { "maxFontSize", &CLine::m_maxFontSize },
        { "rightEdgeGap", &CLine::m_rightEdgeGap },
        { "xPos", &CLine::m_xPos },
        { "width", &CLine::m_width },
        { "baseY", &CLine::m_baseY },
    };

    // The integer attributes after "vScale", before "split".
    const TIntAttr TRAILING_ATTRS[] = {
        { "hOffset", &CLine::m_hOffset },
        { "vOffset", &CLine::m_vOffset },
        { "endHOffset", &CLine::m_endHOffset },
        { "nameOffset", &CLine::m_nameOffset },
        { "repel", &CLine::m_repel },
    };
}

// ---------------------------------------------------------------------------
// Construction, copy and ownership.

// Makes an empty system record of type 1 and length 140.
CLine::CLine() noexcept
{
    std::memset (GetBytes() + ARRAY_ITEM_HEADER_SIZE, 0, BODY_SIZE);
    m_type = LINE_OBJ;
    m_length = RECORD_SIZE;
}

// Copies the record and gives the copy staves of its own.
CLine::CLine (const CLine& other)
    : CLine()
{
    Copy (other);
}

// Replaces this system by a deep copy of another.
CLine& CLine::operator= (const CLine& other)
{
    if (this != &other)
        Copy (other);
    return *this;
}

// Takes over the other system's record and staves.
CLine::CLine (CLine&& other) noexcept
    : CArrayItem (other)
{
    std::memcpy (GetBytes() + ARRAY_ITEM_HEADER_SIZE, other.GetBytes() + ARRAY_ITEM_HEADER_SIZE, BODY_SIZE);
    other.m_pStaves = nullptr;
}

// Takes over the other system's record and staves, freeing this one's.
CLine& CLine::operator= (CLine&& other) noexcept
{
    if (this != &other)
    {
        ReleaseStaves();
        std::memcpy (GetBytes(), other.GetBytes(), RECORD_SIZE);
        other.m_pStaves = nullptr;
    }
    return *this;
}

// Frees the staves.
CLine::~CLine()
{
    ReleaseStaves();
}

// Deletes the staff array with every staff in it.
void CLine::ReleaseStaves()
{
    delete m_pStaves;
    m_pStaves = nullptr;
}

// Copies every byte of the other record except the staff pointer.
void CLine::CopyFields (const CLine& other)
{
    CStaffArray* staves = m_pStaves;
    std::memcpy (GetBytes(), other.GetBytes(), RECORD_SIZE);
    m_pStaves = staves;
}

// Frees the own staves, copies the fields (score included) and deep-copies
// the other system's staves. The new staves are built before the old ones go,
// so a failed copy (TError 2) leaves this system as it was.
void CLine::Copy (const CLine& other)
{
    if (this == &other)
        return;
    CStaffArray* staves = nullptr;
    if (other.m_pStaves != nullptr)
    {
        staves = new (std::nothrow) CStaffArray();
        if (staves == nullptr)
            throw TError { ERROR_OUT_OF_MEMORY };
        try
        {
            *staves = *other.m_pStaves;
        }
        catch (...)
        {
            delete staves;
            throw;
        }
    }
    ReleaseStaves();
    CopyFields (other);
    m_pStaves = staves;
}

// ---------------------------------------------------------------------------
// Initialisation.

// A fresh system of the score with count staves modelled on the tracks.
// Staves the system held before are freed (they are always its own).
void CLine::Init (CScore* score, int count)
{
    ReleaseStaves();
    Clear();
    m_pScore = score;
    m_startOffset = INITIAL_START_OFFSET;
    m_vOffset = gEngraver.systemSpace;
    m_pStaves = new (std::nothrow) CStaffArray();
    if (m_pStaves == nullptr)
        throw TError { ERROR_OUT_OF_MEMORY };
    for (int i = 0; i < count; ++i)
    {
        int staffType = 0;
        int clef = 0;
        if (score != nullptr)
            score->GetTrackStaffSettings (i, staffType, clef);
        AddStaff (i, staffType, clef);
    }
    m_numStaves = count < 0 ? 0 : count;
}

// Init, then the page and the number.
void CLine::InitAt (CScore* score, int number, int pageNumber, int count)
{
    Init (score, count);
    m_pageNumber = pageNumber;
    m_number = static_cast<std::int16_t> (number);
}

// ---------------------------------------------------------------------------
// Staves.

// Whether the staff exists, is visible and belongs to a track that is not hidden.
bool CLine::IsStaffShown (int index) const
{
    if (m_pStaves == nullptr || index < 0 || index >= m_pStaves->GetCount())
        return false;
    if (! (*m_pStaves)[index].IsVisible())
        return false;
    return m_pScore == nullptr || ! m_pScore->IsTrackHidden (index);
}

// The first shown staff, 0 when none is.
int CLine::GetFirstStaff() const
{
    for (int i = 0; i < m_numStaves; ++i)
        if (IsStaffShown (i))
            return i;
    return 0;
}

// The last shown staff, 0 when none is.
int CLine::GetLastStaff() const
{
    for (int i = m_numStaves - 1; i >= 0; --i)
        if (IsStaffShown (i))
            return i;
    return 0;
}

// The staff at an index, resolving the first/last-shown stand-ins and clamping.
CStaff* CLine::GetStaff (int index) const
{
    if (m_pStaves == nullptr)
        return nullptr;
    if (index == FIRST_SHOWN_STAFF)
        index = GetFirstStaff();
    else if (index == LAST_SHOWN_STAFF)
        index = GetLastStaff();
    index = std::clamp (index, 0, std::max (0, m_numStaves - 1));
    if (index >= m_pStaves->GetCount())
        return nullptr;
    return &(*m_pStaves)[index];
}

// Inserts a new staff with the defaults and takes its distance and size from
// its neighbours: the first staff has distance 0 and the size of the staff
// after it, which moves to staffSpace + 200; a staff inside takes the
// distance and size of the staff that follows it; a last staff is
// staffSpace + 200 below the one before and takes its size.
void CLine::AddStaff (int index, int staffType, int clef)
{
    if (m_pStaves == nullptr)
    {
        m_pStaves = new (std::nothrow) CStaffArray();
        if (m_pStaves == nullptr)
            throw TError { ERROR_OUT_OF_MEMORY };
    }
    const int count = m_pStaves->GetCount();
    index = std::clamp (index, 0, count);

    CStaff staff;
    staff.SetDefaults (gEngraver.staffSpace);
    staff.SetStaffY (0);
    staff.SetStaffType (staffType);
    staff.m_clefs[0] = clef;

    const int spaced = gEngraver.staffSpace + 200;
    CStaff& added = m_pStaves->Insert (index, staff);
    if (index == 0)
    {
        added.m_vOffset = 0;
        if (count > 0)
        {
            CStaff& next = (*m_pStaves)[1];
            added.SetPointSize (next.GetPointSize());
            next.m_vOffset = spaced;
        }
    }
    else if (index < count)
    {
        const CStaff& next = (*m_pStaves)[index + 1];
        added.m_vOffset = next.m_vOffset;
        added.SetPointSize (next.GetPointSize());
    }
    else
    {
        added.m_vOffset = spaced;
        added.SetPointSize ((*m_pStaves)[index - 1].GetPointSize());
    }
    m_numStaves = m_pStaves->GetCount();
    RenumberStaves();
    SpaceStaves();
}

// Each staff's number becomes its index; only the last one carries the last
// bit; no bracket reaches past the last staff.
void CLine::RenumberStaves()
{
    if (m_pStaves == nullptr)
        return;
    const int count = m_pStaves->GetCount();
    for (int i = 0; i < count; ++i)
    {
        CStaff& staff = (*m_pStaves)[i];
        staff.m_number = static_cast<std::int16_t> (i);
        staff.SetLastElement (i == count - 1);
        for (TBracket& bracket : staff.m_brackets)
            while (bracket.staffSpan > 0 && i + bracket.staffSpan >= count)
                --bracket.staffSpan;
    }
}

// The shown staves counted.
int CLine::CountShownStaves() const
{
    int count = 0;
    for (int i = 0; i < m_numStaves; ++i)
        if (IsStaffShown (i))
            ++count;
    return count;
}

// The next shown staff after i.
int CLine::NextShownStaff (int i) const
{
    for (int j = std::max (0, i + 1); j < m_numStaves; ++j)
        if (IsStaffShown (j))
            return j;
    return -1;
}

// The shown staff before i.
int CLine::PrevShownStaff (int i) const
{
    for (int j = std::min (i, m_numStaves) - 1; j >= 0; --j)
        if (IsStaffShown (j))
            return j;
    return -1;
}

// Track i of the system's score, -1 the current one.
CTrack* CLine::GetTrack (int i) const
{
    if (m_pScore == nullptr)
        return nullptr;
    if (i == -1)
        i = m_pScore->GetContext().m_track;
    return i < 0 ? nullptr : m_pScore->GetTrack (i);
}

// A staff's clef of a row and its key.
bool CLine::GetStaffClef (int index, int which, int& clef, int& key) const
{
    const CStaff* staff = GetStaff (index);
    if (staff == nullptr)
        return false;
    int row = which;
    if (which == 3)
        row = 0;
    else if (which == 5)
        row = (staff->m_staffType >= 0 && staff->m_staffType < 3) ? staff->m_staffType : 0;
    clef = staff->m_clefs[std::clamp (row, 0, CStaff::NUM_CLEF_ROWS - 1)];
    key = staff->m_key;
    return true;
}

// clefs[0] of a staff; the lower rows of a multi-row staff start in clef 1.
void CLine::SetStaffClef (int index, int clef)
{
    if (CStaff* staff = GetStaff (index))
    {
        staff->m_clefs[0] = clef;
        if (staff->m_staffType == 1 || staff->m_staffType == 2)
            staff->m_clefs[1] = staff->m_clefs[2] = 1;
    }
}

// A staff's line map.
void CLine::SetStaffLineMap (int index, int lineMap)
{
    if (CStaff* staff = GetStaff (index))
        staff->m_lineMap = static_cast<std::uint16_t> (lineMap);
}

// A staff's type.
void CLine::SetStaffType (int index, int staffType)
{
    if (CStaff* staff = GetStaff (index))
        staff->SetStaffType (staffType);
}

// A staff's point size with its space and font sizes.
void CLine::SetStaffPointSize (int index, int pointSize)
{
    if (CStaff* staff = GetStaff (index))
    {
        staff->m_pointSize = pointSize;
        const std::int32_t low28 = static_cast<std::int32_t> (static_cast<std::uint32_t> (pointSize) << 4) >> 4;
        staff->m_spaceSize = low28 * 4;
        staff->m_fontSize = 3 * pointSize / 4;
    }
}

// Missing sizes and text-row offsets of the staves get their defaults.
void CLine::FixStaffDefaults()
{
    LinkChain();
    for (int i = 0; i < m_numStaves; ++i)
    {
        CStaff* staff = GetStaff (i);
        if (staff == nullptr)
            break;
        if (staff->m_fontSize == 0)
        {
            staff->m_fontSize = CStaff::NORMAL_POINT_SIZE;
            staff->m_pointSize = CStaff::NORMAL_POINT_SIZE;
            // A staff without a space would draw its lines on top of each other.
            if (staff->m_spaceSize == 0)
                staff->m_spaceSize = 4 * CStaff::NORMAL_POINT_SIZE;
        }
        for (auto& offset : staff->m_dynamicOffsets)
            if (offset == 0)
                offset = 400;
        if (staff->m_timeCodeVOffset == 0)
            staff->m_timeCodeVOffset = -500;
    }
}

// Removes a staff and stacks the rest again.
void CLine::RemoveStaff (int index)
{
    if (m_pStaves == nullptr || index < 0 || index >= m_pStaves->GetCount())
        return;
    m_pStaves->Remove (index);
    m_numStaves = m_pStaves->GetCount();
    RenumberStaves();
    if (m_numStaves > 0)
    {
        (*m_pStaves)[0].m_vOffset = 0;
        SpaceStaves();
    }
}

// Moves a staff; distances stay with the positions.
void CLine::MoveStaff (int from, int to)
{
    if (m_pStaves == nullptr || from == to || from < 0 || to < 0 || from >= m_pStaves->GetCount()
        || to >= m_pStaves->GetCount())
        return;
    const std::int32_t fromDistance = (*m_pStaves)[from].m_vOffset;
    const std::int32_t toDistance = (*m_pStaves)[to].m_vOffset;
    RemoveStaffFromBrackets (from);
    CStaff moved = std::move ((*m_pStaves)[from]);
    m_pStaves->Remove (from);
    m_pStaves->Insert (to, std::move (moved));
    RenumberStaves();
    (*m_pStaves)[from].m_vOffset = fromDistance;
    (*m_pStaves)[to].m_vOffset = toDistance;
    InsertStaffInBrackets (to, to < from);
}

// Every staff visible.
void CLine::ShowAllStaves()
{
    for (int i = 0; i < m_numStaves; ++i)
        if (CStaff* staff = GetStaff (i))
            staff->m_flagsA |= CStaff::FLAGA_VISIBLE;
    SpaceStaves();
}

// Shows the staves with content in this system's measures.
void CLine::HideEmptyStaves()
{
    if (m_pStaves == nullptr || m_pStaves->GetCount() == 0)
        return;
    const int staves = std::min (m_pStaves->GetCount(), MAX_STAVES);
    bool content[MAX_STAVES] = {};
    const int tracks = m_pScore != nullptr ? std::min (m_pScore->GetNumTracks(), staves) : 0;
    for (int t = 0; t < tracks; ++t)
        for (int b = 0; b < m_numBars && ! content[t]; ++b)
        {
            const CTrkBar* trkBar = m_pScore->GetTrkBar (t, m_firstBar + b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            CItemArray& items = *trkBar->GetItems();
            for (CBarItem* item = items.GetFirstRecord(); item != nullptr && item->m_type != EOB_OBJ;
                 item = items.GetRecordAfter (item))
            {
                const TItemType type = item->m_type;
                if ((item->m_flags & BAR_ITEM_DELETED) == 0 && ! (type >= AFTERTOUCH_OBJ && type <= DATA_LAST_OBJ) && type != KEYSIG_OBJ)
                {
                    content[t] = true;
                    break;
                }
            }
        }
    bool any = false;
    for (int i = 0; i < m_pStaves->GetCount(); ++i)
    {
        const bool shown = i < staves && content[i];
        CStaff& staff = (*m_pStaves)[i];
        staff.m_flagsA = static_cast<std::uint8_t> (shown ? (staff.m_flagsA | CStaff::FLAGA_VISIBLE)
                                                           : (staff.m_flagsA & ~CStaff::FLAGA_VISIBLE));
        any = any || shown;
    }
    if (! any)
        (*m_pStaves)[0].m_flagsA |= CStaff::FLAGA_VISIBLE;
    SpaceStaves();
}

// ---------------------------------------------------------------------------
// Brackets.

namespace
{
    constexpr int JOIN_BARLINES = 127;

    // Whether a slot holds a bracket of its own (not empty, not a marker).
    bool IsRealBracket (const TBracket& bracket)
    {
        return bracket.type != TBracket::NONE && bracket.type != TBracket::MARKER;
    }

    // A marker slot for a staff inside a bracket.
    TBracket MarkerOf (const TBracket& bracket)
    {
        return TBracket { TBracket::MARKER, 0, 0, 0, bracket.width, bracket.hOffset };
    }
}

// Barline joins or a new bracket over start .. end.
void CLine::SetBracket (int kind, int start, int end, bool update)
{
    if (m_pStaves == nullptr || start < 0 || end < start || end >= m_pStaves->GetCount())
        return;
    if (kind == JOIN_BARLINES)
    {
        for (int i = start; i < end; ++i)
            (*m_pStaves)[i].m_flagsA |= CStaff::FLAGA_CONNECTED;
        if (start > 0)
            (*m_pStaves)[start - 1].m_flagsA &= static_cast<std::uint8_t> (~CStaff::FLAGA_CONNECTED);
        if (update)
            UpdateLayout();
        return;
    }
    const int slot = FindFreeBracketSlot (start);
    if (slot < 0)
        return;
    int width = 80;
    int offset = -80;
    if (kind == TBracket::BRACE)
    {
        width = 125;
        offset = -130;
    }
    else if (kind == TBracket::THIN)
    {
        width = 64;
        offset = -16;
    }
    int base = 0;
    if (slot > 0)
        base = (*m_pStaves)[start].m_brackets[slot - 1].hOffset;
    else
        for (int i = 0; i <= start; ++i)
        {
            const TBracket& b = (*m_pStaves)[i].m_brackets[0];
            if (b.type != TBracket::NONE && i + b.staffSpan >= start)
                base = std::min (base, static_cast<int> (b.hOffset));
        }
    const TBracket bracket { static_cast<std::uint8_t> (kind), static_cast<std::uint8_t> (end - start), 0, 0,
                             static_cast<std::int16_t> (width), static_cast<std::int16_t> (offset + base) };
    (*m_pStaves)[start].m_brackets[slot] = bracket;
    for (int i = start + 1; i < end; ++i)
        (*m_pStaves)[i].m_brackets[slot] = MarkerOf (bracket);
    if (update)
        UpdateLayout();
}

// The first slot no covering bracket takes for staff s.
int CLine::FindFreeBracketSlot (int s) const
{
    if (m_pStaves == nullptr)
        return -1;
    bool taken[CStaff::NUM_BRACKETS] = {};
    const int count = m_pStaves->GetCount();
    for (int i = 0; i <= std::min (s, count - 2); ++i)
        for (int k = 0; k < CStaff::NUM_BRACKETS; ++k)
        {
            const TBracket& b = (*m_pStaves)[i].m_brackets[k];
            if (IsRealBracket (b) && i + b.staffSpan >= s)
                taken[k] = true;
        }
    for (int k = 0; k < CStaff::NUM_BRACKETS; ++k)
        if (! taken[k])
            return k;
    return -1;
}

// Whether a bracket covers staff s.
bool CLine::IsBracketed (int s) const
{
    if (m_pStaves == nullptr)
        return false;
    const int count = m_pStaves->GetCount();
    for (int i = 0; i <= std::min (s, count - 2); ++i)
        for (const TBracket& b : (*m_pStaves)[i].m_brackets)
            if (IsRealBracket (b) && i + b.staffSpan >= s)
                return true;
    return false;
}

// The staff where the nearest bracket around s starts.
bool CLine::FindBracketStart (int s, int& first) const
{
    if (m_pStaves == nullptr)
        return false;
    for (int i = 0; i <= s && i < m_pStaves->GetCount(); ++i)
    {
        int smallest = 0x7FFF;
        for (const TBracket& b : (*m_pStaves)[i].m_brackets)
            if (IsRealBracket (b))
                smallest = std::min (smallest, i + b.staffSpan);
        if (smallest != 0x7FFF && smallest >= s)
        {
            first = i;
            return true;
        }
    }
    return false;
}

// Shortens or removes the brackets that cover staff s.
void CLine::RemoveStaffFromBrackets (int s)
{
    if (m_pStaves == nullptr)
        return;
    const int count = m_pStaves->GetCount();
    for (int i = 0; i <= s && i < count; ++i)
    {
        CStaff& staff = (*m_pStaves)[i];
        for (int k = 0; k < CStaff::NUM_BRACKETS; ++k)
        {
            TBracket& b = staff.m_brackets[k];
            if (! IsRealBracket (b) || i + b.staffSpan < s)
                continue;
            if (b.staffSpan == 0)
            {
                for (int m = k; m < CStaff::NUM_BRACKETS - 1; ++m)
                    staff.m_brackets[m] = staff.m_brackets[m + 1];
                staff.m_brackets[CStaff::NUM_BRACKETS - 1] = TBracket {};
                --k;
                continue;
            }
            --b.staffSpan;
            if (i == s && s + 1 < count)
            {
                (*m_pStaves)[s + 1].m_brackets[k] = b;
                b = MarkerOf (b);
            }
        }
    }
}

// Lets the brackets take in a staff placed at s.
void CLine::InsertStaffInBrackets (int s, bool up)
{
    FitBracketsToStaff (s, true, ! up);
}

// Attaches a staff added at the edge of a group.
void CLine::AttachStaffToBrackets (int s, bool extend)
{
    FitBracketsToStaff (s, false, extend);
}

// Empties staff s's slots, then lets the brackets around it take it in:
// those that cover it grow (growCovering); a bracket ending just above it
// grows down to it (fromAbove), or one starting just below it moves up.
void CLine::FitBracketsToStaff (int s, bool growCovering, bool fromAbove)
{
    if (m_pStaves == nullptr || s < 0 || s >= m_pStaves->GetCount())
        return;
    const int count = m_pStaves->GetCount();
    for (TBracket& b : (*m_pStaves)[s].m_brackets)
        b = TBracket {};
    for (int i = 0; i <= count - 2; ++i)
        for (int k = 0; k < CStaff::NUM_BRACKETS; ++k)
        {
            TBracket& b = (*m_pStaves)[i].m_brackets[k];
            if (! IsRealBracket (b) || i == s)
                continue;
            const int last = i + b.staffSpan;
            const bool covers = growCovering && i < s && last >= s;
            if (covers || (fromAbove && last == s - 1))
            {
                ++b.staffSpan;
                (*m_pStaves)[s].m_brackets[k] = MarkerOf (b);
            }
            else if (! fromAbove && i == s + 1)
            {
                TBracket moved = b;
                ++moved.staffSpan;
                b = MarkerOf (b);
                (*m_pStaves)[s].m_brackets[k] = moved;
            }
        }
    RenumberStaves();
}

// ---------------------------------------------------------------------------
// Vertical spacing.

// Staff distances from the engraver's spaces.
void CLine::SetStaffDistances (int index)
{
    if (m_pStaves == nullptr)
        return;
    int last = -1;
    const CStaff* prev = nullptr;
    for (int i = 0; i < m_pStaves->GetCount(); ++i)
    {
        CStaff& staff = (*m_pStaves)[i];
        if (i == 0)
            staff.m_vOffset = 0;
        else if (! staff.IsLocked() && (index == -1 || i == index + 1))
        {
            const int rows = (staff.m_staffType >= 0 && staff.m_staffType <= 2) ? 1 + staff.m_staffType : 1;
            for (int j = 0; j < rows; ++j)
            {
                staff.m_repel[j] = 0;
                staff.m_distance[j] = 1000;
            }
            double d = gEngraver.staffSpace;
            const TBracket* bracket = nullptr;
            for (const TBracket& b : staff.m_brackets)
                if (IsRealBracket (b))
                {
                    bracket = &b;
                    break;
                }
            bool done = false;
            if (bracket != nullptr)
            {
                last = staff.m_number + bracket->staffSpan;
                if (prev == nullptr)
                {
                    staff.m_vOffset = gEngraver.staffSpace;
                    done = true;
                }
                else
                    d = gEngraver.groupSpace;
            }
            if (! done && prev != nullptr)
            {
                if (prev->m_number == last)
                    d = gEngraver.groupSpace;
                const int percent = prev->m_scalePct;
                if (percent != 0 && percent != 100)
                    d = percent * d / 100.0;
                if (prev->m_pointSize != CStaff::NORMAL_POINT_SIZE)
                    d = prev->m_pointSize * d / 24.0;
                staff.m_vOffset = static_cast<std::int32_t> (d);
            }
            else if (! done)
                staff.m_vOffset = static_cast<std::int32_t> (d);
        }
        if (staff.IsVisible())
            prev = &staff;
    }
    if (m_firstOnPage == 0)
    {
        const CStaff* first = GetStaff (GetFirstStaff());
        if (first != nullptr && ! first->IsLocked())
            m_vOffset = std::max (static_cast<std::int32_t> (gEngraver.systemSpace), m_vOffset);
    }
    SpaceStaves();
}

// ---------------------------------------------------------------------------
// Horizontal layout and geometry: CLineLayout does the work.

namespace
{
    // The layout helper over a system for the queries, which change nothing.
    CLineLayout LayoutOf (const CLine& line)
    {
        return CLineLayout (const_cast<CLine&> (line));
    }
}

// Fits, stacks and justifies the system.
void CLine::Relayout() { CLineLayout (*this).Relayout(); }
// The opening widths.
void CLine::ResetSpacing() { CLineLayout (*this).ResetSpacing(); }
// The measures share the width.
void CLine::JustifyBars() { CLineLayout (*this).JustifyBars(); }
// Measure widths from the beat charts.
bool CLine::ResetBarWidths (bool update, bool rebuild) { return CLineLayout (*this).ResetBarWidths (update, rebuild); }
// The measure count.
int CLine::GetNumBars (bool stored) const { return LayoutOf (*this).GetNumBars (stored); }
// The next system's courtesy room.
int CLine::GetNextCourtesyWidth() const { return LayoutOf (*this).GetNextCourtesyWidth(); }
// The name and bracket column.
void CLine::UpdateLayout() { CLineLayout (*this).UpdateLayout(); }
// A bracket's rectangle.
CRect CLine::GetBracketRect (int s, int k) const { return LayoutOf (*this).GetBracketRect (s, k); }
// The left edge of the staves.
int CLine::GetLeft() const { return LayoutOf (*this).GetLeft(); }
// Where the first measure starts.
int CLine::GetStartX() const { return LayoutOf (*this).GetStartX(); }
// Where the opening key signature starts.
int CLine::GetKeyX() const { return LayoutOf (*this).GetKeyX(); }
// Where the opening meter starts.
int CLine::GetMeterX() const { return LayoutOf (*this).GetMeterX(); }
// Where the opening key signature's accidentals end.
int CLine::GetKeyEndX() const { return LayoutOf (*this).GetKeyEndX(); }
// Where the opening clef, key signature and meter end.
int CLine::GetOpeningEndX() const { return LayoutOf (*this).GetOpeningEndX(); }
// The right edge of the staves.
int CLine::GetRight() const { return LayoutOf (*this).GetRight(); }
// The names' anchor.
int CLine::GetNameX (int kind) const { return LayoutOf (*this).GetNameX (kind); }
// The top line of the first shown staff.
int CLine::GetTop() const { return LayoutOf (*this).GetTop(); }
// The bottom line of the last shown staff.
int CLine::GetBottom() const { return LayoutOf (*this).GetBottom(); }
// Bottom less top.
int CLine::GetHeight() const { return GetBottom() - GetTop(); }
// The height of the staff stack.
int CLine::GetStackHeight() const { return LayoutOf (*this).GetStackHeight(); }
// Left, top, width and height.
CRect CLine::GetBounds() const { return LayoutOf (*this).GetBounds(); }
// The width in view units.
int CLine::GetWidthView() const { return LayoutOf (*this).ToViewUnits (m_width); }
// The spacing unit in view units.
int CLine::GetSpacingView() const { return LayoutOf (*this).ToViewUnits (m_maxSpacing); }
// The opening meter's width in view units.
int CLine::GetMeterWidthView() const { return LayoutOf (*this).ToViewUnits (m_meterWidth); }
// The opening key's width in view units.
int CLine::GetKeyWidthView() const { return LayoutOf (*this).ToViewUnits (m_keyWidth); }
// The music font's size at the system's spacing.
int CLine::GetMusicFontSize() const { return LayoutOf (*this).GetMusicFontSize(); }
// The measure under an x.
int CLine::HitBar (int x) const { return LayoutOf (*this).HitBar (x); }
// A length in view units.
int CLine::ToViewUnits (int length) const { return LayoutOf (*this).ToViewUnits (length); }
// The group name over a staff.
bool CLine::FindGroupName (int staff, int& index) const { return LayoutOf (*this).FindGroupName (staff, index); }

// A staff's reach with its items; the work is CLineSpacing's.
int CLine::GetStaffExtent (int index, std::vector<CRect>& list, int& top, int& bottom)
{
    return CLineSpacing (*this).GetStaffExtent (index, list, top, bottom);
}
// The bounds widened to the staves' reach.
CRect CLine::GetExtentBounds() { return CLineSpacing (*this).GetExtentBounds(); }
// The lowest reach of the system.
int CLine::GetContentBottom (bool measured) { return CLineSpacing (*this).GetContentBottom (measured); }
// What must fit above the page's foot.
int CLine::GetInkBottom() { return CLineSpacing (*this).GetInkBottom(); }
// Collision spacing of one staff.
void CLine::SpaceTextRows (int index) { CLineSpacing (*this).SpaceTextRows (index); }
// Colliding items of one staff pulled apart.
void CLine::SpreadTexts (int index) { CLineSpacing (*this).SpreadTexts (index); }

// A bracket under a point; the work is CLineHitTest's.
bool CLine::HitBracket (juce::Point<int> point, int& staff) { return CLineHitTest (*this).HitBracket (point, staff); }
// A group name under a point.
bool CLine::HitGroupName (juce::Point<int> point, int& index) { return CLineHitTest (*this).HitGroupName (point, index); }
// A large meter under a point.
bool CLine::HitHollywoodMeter (juce::Point<int> point, int& staff) { return CLineHitTest (*this).HitHollywoodMeter (point, staff); }
// A track's name area under a point.
bool CLine::FindTrackAt (juce::Point<int> point, int& index) { return CLineHitTest (*this).FindTrackAt (point, index); }
// The staff row nearest to a point.
int CLine::FindStaffRow (juce::Point<int> point, int& row) { return CLineHitTest (*this).FindStaffRow (point, row); }

// The measure and position under a point.
bool CLine::HitStaff (juce::Point<int> point, TScoreContext& context) { return CLineHitTest (*this).HitStaff (point, context); }

// The system's drawing; the work is CLineDrawing's.
void CLine::DrawSystem() { CLineDrawing (*this).Draw(); }
// One bracket.
void CLine::DrawBracket (int s, int k) { CLineDrawing (*this).DrawBracket (s, k); }
// A staff's brackets.
void CLine::DrawBrackets (int s) { CLineDrawing (*this).DrawBrackets (s); }
// The brace of a track of several staves.
void CLine::DrawAutoBrace (int s) { CLineDrawing (*this).DrawAutoBrace (s); }
// The large meter's joining strokes.
void CLine::DrawHollywoodConnectors (CBar& measure) { CLineDrawing (*this).DrawHollywoodConnectors (measure); }
// Forwarded to the system's drawing.
void CLine::DrawControllerData() { CLineDrawing (*this).DrawControllerData(); }
// The left-edge line.
void CLine::DrawLeftEdge() { CLineDrawing (*this).DrawLeftEdge(); }
// The group names.
void CLine::DrawGroupNames() { CLineDrawing (*this).DrawGroupNames(); }
// The dispatched drawing of a system.
void CLine::Ops::Draw (CLine& self) { self.DrawSystem(); }

// Where the system ends: the reach of its last shown staff's items, or the
// staff's lower edge alone.
int CLine::GetBottomExtent (bool withTextRows) const
{
    if (withTextRows)
        return const_cast<CLine&> (*this).GetContentBottom (true);
    const CStaff* staff = GetStaff (LAST_SHOWN_STAFF);
    return staff != nullptr ? static_cast<int> (staff->GetBottomPageY()) : 0;
}

// Stacks the shown staves and finds the reference staff.
void CLine::SpaceStaves()
{
    if (m_pStaves == nullptr || m_numStaves == 0 || m_pStaves->GetCount() == 0)
        return;
    auto referenceSpace = [] (const CStaff& staff) {
        return staff.m_spaceOverride != 0 ? staff.m_spaceOverride * 4 : staff.m_spaceSize;
    };
    float y = static_cast<float> (m_baseY);
    int maxSpacing = 0;
    int maxFontSize = m_maxFontSize;
    const CStaff* prev = nullptr;
    const int count = m_pStaves->GetCount();
    for (int i = 0; i < count; ++i)
    {
        CStaff& staff = (*m_pStaves)[i];
        staff.m_number = static_cast<std::int16_t> (i);
        staff.SetLastElement (i == count - 1);
        staff.m_leftIndent = m_xPos;
        staff.m_lineLength = m_width;
        if (! IsStaffShown (i))
        {
            staff.SetStaffY (static_cast<int> (y));
            continue;
        }
        float d = static_cast<float> (staff.m_vOffset);
        if (prev == nullptr)
            d = 0.0f;
        else if (d <= 0.0f)
            d = staff.ScaleValue (static_cast<float> (gEngraver.staffSpace));
        if (m_vScale != 0.0f)
            d = d * m_vScale;
        staff.SetStaffY (static_cast<int> (static_cast<float> (static_cast<int> (staff.ScaleValue (static_cast<float> (staff.m_repel[0]))))
                                           + d + y + 2.0f * staff.ScaleValue (100.0f)));
        y = staff.GetBottomPageY();
        prev = &staff;
        const int t = referenceSpace (staff);
        if (t > maxSpacing && staff.m_clefs[0] != 13)
        {
            maxSpacing = t;
            maxFontSize = staff.m_fontSize;
        }
    }
    if (maxSpacing == 0)
    {
        maxSpacing = referenceSpace ((*m_pStaves)[0]);
        maxFontSize = (*m_pStaves)[0].m_fontSize;
    }
    // A later division by the reference space must never meet 0.
    if (maxSpacing <= 0)
        maxSpacing = 4 * CStaff::NORMAL_POINT_SIZE;
    m_maxSpacing = maxSpacing;
    m_maxFontSize = maxFontSize;
}

// ---------------------------------------------------------------------------
// The current chain.

// Makes this system, its page, its first staff, the first track and its
// first measure current for drawing and measuring.
void CLine::LinkChain()
{
    gChainScore = m_pScore;
    gCurLine = this;
    gCurPage = nullptr;
    gCurTrack = nullptr;
    gCurBar = nullptr;
    gCurStaff = (m_pStaves != nullptr && m_pStaves->GetCount() > 0) ? &(*m_pStaves)[0] : nullptr;
    if (m_pScore == nullptr)
        return;
    gCurPage = m_pScore->IsLinearView() ? &m_pScore->m_linePage : m_pScore->GetPage (m_pageNumber);
    gCurTrack = m_pScore->GetTrack (0);
    gCurBar = m_pScore->GetBar (m_firstBar);
    m_pScore->FillChainView (gCurPage);
}

// ---------------------------------------------------------------------------
// The old Mac record.

// Reads the system fields (in a "LINE" chunk or bare), then numStaves staff
// records.
void CLine::ReadMacSystem (CScore* score, CBinStream& stream)
{
    Init (score, 0);
    m_number = 0;
    m_pageNumber = 0;

    const bool tagged = stream.OpenTaggedRecord (LINE_TAG);

    m_pageNumber = stream.ReadShort();
    m_firstBar = stream.ReadShort();
    m_numBars = stream.ReadShort();
    // A damaged count cannot build more staves than a system holds, nor
    // more than the tracks already read.
    m_numStaves = std::clamp<int> (stream.ReadShort(), 0, MAX_STAVES);
    if (score != nullptr && score->GetNumTracks() > 0)
        m_numStaves = std::min (m_numStaves, score->GetNumTracks());

    stream.ReadCoord();
    stream.ReadCoord();
    m_vOffset = stream.ReadCoord();
    m_hOffset = stream.ReadCoord();
    m_endHOffset = std::abs (static_cast<int> (stream.ReadCoord()));
    m_nameOffset = stream.ReadCoord();
    m_rightEdgeGap = stream.ReadCoord();

    if (tagged)
        stream.EndChunk();
    m_pStaves->Resize (m_numStaves);
    for (int i = 0; i < m_numStaves; ++i)
        (*m_pStaves)[i].ReadMac (score, stream, CStaff::RECORD_SIZE);
    RenumberStaves();

    m_repel = 0;
    m_vScale = 0.0f;
    m_nameIndent = -1;
    m_length = RECORD_SIZE;
}

// ---------------------------------------------------------------------------
// Dispatched operations.

// Reads the old record into storage that holds a whole system.
void CLine::Ops::ReadMac (CLine& self, CScore* score, CBinStream& stream, int capacity)
{
    if (capacity < RECORD_SIZE)
        ThrowReadError (ERROR_CORRUPTED_FILE);
    self.ReadMacSystem (score, stream);
}

// A raw byte copy does not own the original's staves.
void CLine::Ops::ReviveFields (CLine& self)
{
    self.m_pStaves = nullptr;
}

// Frees the staves (the record stays usable without them).
void CLine::Ops::ReleaseData (CLine& self)
{
    self.ReleaseStaves();
}

// Copies the system over another system, which keeps its number and its last
// bit and gets staves of its own; false for a target of another class.
bool CLine::Ops::CopyTo (const CLine& self, CScoreItem& target)
{
    if (target.GetType() != LINE_OBJ)
        return false;
    auto& line = static_cast<CLine&> (target);
    const auto number = line.m_number;
    const bool last = line.IsLastElement();
    line.Copy (self);
    line.m_number = number;
    line.SetLastElement (last);
    return true;
}

// The user indent of the left edge.
int CLine::Ops::GetHOffset (const CLine& self) { return self.m_hOffset; }
// The distance from what lies above.
int CLine::Ops::GetVOffset (const CLine& self) { return self.m_vOffset; }
// The user indent of the right edge.
int CLine::Ops::GetEndHOffset (const CLine& self) { return self.m_endHOffset; }
// Sets the user indent of the left edge.
void CLine::Ops::SetHOffset (CLine& self, int value) { self.m_hOffset = value; }
// Sets the distance from what lies above.
void CLine::Ops::SetVOffset (CLine& self, int value) { self.m_vOffset = value; }
// The page that holds the system.
int CLine::Ops::GetPageNumber (const CLine& self) { return self.m_pageNumber; }
// Moves the system to a page.
void CLine::Ops::SetPageNumber (CLine& self, int page) { self.m_pageNumber = page; }

// The four offsets of a part alteration; a record of another type changes nothing.
void CLine::Ops::ApplyAlteredOffsets (CLine& self, const CItemAltered& altered)
{
    const auto& record = reinterpret_cast<const CScoreItem&> (altered);
    if (record.GetType() != ITEMALTERED_OBJ)
        return;
    const auto value = [&record] (int i) { return record.GetRecordInt16 (ItemAlteredField::VALUES + 2 * i); };
    self.m_hOffset = value (0);
    self.m_vOffset = value (1);
    self.m_endHOffset = value (2);
    self.m_repel = value (3);
}

// value × (zoom + 25) / 100 at the system's own score's zoom, × 4 printing.
float CLine::Ops::Scale (const CLine& self, float value)
{
    const int zoom = self.m_pScore != nullptr ? self.m_pScore->GetZoom() : 75;
    return ScaleForView (value, zoom, gPrinting);
}

// Writes "System": number and header, the integer attributes, "vScale", the
// offsets, "split", then a "Staves" child with one "Staff" per staff in use.
void CLine::Ops::WriteXml (const CLine& self, juce::XmlElement& element)
{
    auto* system = &CXmlAttr::NewChild (element, "System");
    CArrayItem::Ops::WriteXml (self, *system);
    for (const TIntAttr& attr : LEADING_ATTRS)
        CXmlAttr::SetInt (*system, attr.name, self.*attr.field);
    system->setAttribute ("vScale", juce::String (self.m_vScale, 9, false));
    for (const TIntAttr& attr : TRAILING_ATTRS)
        CXmlAttr::SetInt (*system, attr.name, self.*attr.field);
    CXmlAttr::SetInt (*system, "split", self.m_split != 0 ? 1 : 0);

    auto* staves = &CXmlAttr::NewChild (*system, "Staves");
    const int count = self.m_pStaves != nullptr ? std::min (self.m_numStaves, self.m_pStaves->GetCount()) : 0;
    for (int i = 0; i < count; ++i)
        (*self.m_pStaves)[i].WriteXml (*staves);
}

// Reads "System" into the staves that Init created: missing attributes keep
// their fields, numStaves is at most 128, and only staves that exist and have
// a child element are read (extra children are ignored).
void CLine::Ops::ReadXml (CLine& self, const juce::XmlElement& element)
{
    CArrayItem::Ops::ReadXml (self, element);
    for (const TIntAttr& attr : LEADING_ATTRS)
        CXmlAttr::ReadInto (element, attr.name, self.*attr.field);
    self.m_numStaves = std::min (self.m_numStaves, MAX_STAVES);
    self.m_vScale = CXmlAttr::GetFloatInRange (element, "vScale", self.m_vScale, 0.0f, MAX_VSCALE);
    for (const TIntAttr& attr : TRAILING_ATTRS)
        CXmlAttr::ReadInto (element, attr.name, self.*attr.field);
    if (CXmlAttr::Has (element, "split"))
        self.m_split = CXmlAttr::GetBool (element, "split", false) ? 1 : 0;

    if (const auto* staves = CXmlAttr::FindChild (element, "Staves"); staves != nullptr && self.m_pStaves != nullptr)
    {
        const int count = std::min (self.m_numStaves, self.m_pStaves->GetCount());
        for (int i = 0; i < count; ++i)
        {
            const auto* child = staves->getChildElement (i);
            if (child == nullptr)
                break;
            (*self.m_pStaves)[i].ReadXml (*child);
        }
    }
    self.m_length = RECORD_SIZE;
}
