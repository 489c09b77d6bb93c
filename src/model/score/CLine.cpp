#include "model/score/CLine.h"

#include "files/CBinStream.h"
#include "model/items/CXmlAttr.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/OldRecordReading.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/items/CurrentChain.h"
#include "prefs/TEngraverSettings.h"
#include "render/CArtist.h"
#include "tasks/core/TError.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
    constexpr std::uint32_t LINE_TAG = CBinStream::MakeTag ('L', 'I', 'N', 'E');

    // Bytes of the record behind the element header.
    constexpr std::size_t BODY_SIZE = CLine::RECORD_SIZE - ARRAY_ITEM_HEADER_SIZE;

    // The integer attributes of "System" in writing order, before "vScale".
    struct TIntAttr
    {
        const char* name;
        std::int32_t CLine::*field;
    };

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
}

// Each staff's number becomes its index; only the last one carries the last bit.
void CLine::RenumberStaves()
{
    if (m_pStaves == nullptr)
        return;
    const int count = m_pStaves->GetCount();
    for (int i = 0; i < count; ++i)
    {
        (*m_pStaves)[i].m_number = static_cast<std::int16_t> (i);
        (*m_pStaves)[i].SetLastElement (i == count - 1);
    }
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
    auto* system = element.createNewChildElement ("System");
    CArrayItem::Ops::WriteXml (self, *system);
    for (const TIntAttr& attr : LEADING_ATTRS)
        CXmlAttr::SetInt (*system, attr.name, self.*attr.field);
    system->setAttribute ("vScale", juce::String (self.m_vScale, 9, false));
    for (const TIntAttr& attr : TRAILING_ATTRS)
        CXmlAttr::SetInt (*system, attr.name, self.*attr.field);
    CXmlAttr::SetInt (*system, "split", self.m_split != 0 ? 1 : 0);

    auto* staves = system->createNewChildElement ("Staves");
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
    if (CXmlAttr::Has (element, "vScale"))
        self.m_vScale = element.getStringAttribute ("vScale").getFloatValue();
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
