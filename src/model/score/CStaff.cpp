#include "model/score/CStaff.h"
#include "model/score/CStaffMeter.h"

#include "model/items/CBinStream.h"
#include "model/items/FileVersion.h"
#include "model/items/XmlListAttributes.h"
#include "model/items/CRawMemory.h"
#include "model/items/CXmlAttr.h"
#include "music/FlagBits.h"
#include "model/items/OldRecordReading.h"
#include "model/items/CurrentChain.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/TChainView.h"
#include "music/NoteGlyphTable.h"
#include "music/PitchTables.h"
#include "render/CArtist.h"
#include "model/items/TError.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
    constexpr std::uint32_t STAF_TAG = CBinStream::MakeTag ('S', 'T', 'A', 'F');

    // Bounds the nudging walks; a sane staff moves one view unit in a few steps.
    constexpr int MAX_WALK = 32768;

    // Byte of the row-mark table for each text row 0-17: chord rows, dynamics
    // rows, slash row, time-code row, lyric rows.
    constexpr int ROW_MARK_BYTE[CStaff::NUM_TEXT_ROWS] = {
        15, 16, 17, 18,     // chord rows 1-4
        10, 11, 12, 13,     // dynamics rows of staves 0-3
        0,                  // slash row
        14,                 // time-code row
        2, 3, 4, 5, 6, 7, 8, 9,   // lyric rows 1-8
    };

    // Old-format offsets in current units: × 500 / 120, truncated.
    int OldOffset (int value)
    {
        return value * 500 / 120;
    }

    // Calls f (attribute name, field) for each field of a bracket, in writing order.
    template <typename TBracketRef, typename TFunction>
    void ForEachBracketField (TBracketRef& bracket, TFunction&& f)
    {
        f ("type", bracket.type);
        f ("staffSpan", bracket.staffSpan);
        f ("topVOffset", bracket.topVOffset);
        f ("botVOffset", bracket.botVOffset);
        f ("width", bracket.width);
        f ("hOffset", bracket.hOffset);
    }

    // The flag attributes of the "Staff" element, in writing order.
    struct TFlagAttr
    {
        const char* name;
        bool inFlagsA;
        std::uint8_t bit;
    };

    const TFlagAttr FLAG_ATTRS[] = {
        { "bVisible", true, CStaff::FLAGA_VISIBLE },
        { "connected", true, CStaff::FLAGA_CONNECTED },
        { "drawBarline", true, CStaff::FLAGA_DRAW_BARLINE },
        { "bLocked", true, CStaff::FLAGA_LOCKED },
        { "atonal", true, CStaff::FLAGA_ATONAL },
        { "hideClef", false, CStaff::FLAGB_HIDE_CLEF },
        { "hideMeter", false, CStaff::FLAGB_HIDE_METER },
        { "showLegers", false, CStaff::FLAGB_SHOW_LEGERS },
        { "showClef", false, CStaff::FLAGB_SHOW_CLEF },
        { "showMeter", false, CStaff::FLAGB_SHOW_METER },
        { "showKeySig", false, CStaff::FLAGB_SHOW_KEY_SIG },
    };

    // "Staff": the sizes and the key, before the clefs; for the writer and
    // the reader alike.
    template <typename TStaff, typename TVisitor>
    void ForEachStaffSizeField (TStaff& staff, TVisitor&& f)
    {
        f.Int ("fontSize", staff.m_fontSize);
        f.Int ("pointSize", staff.m_pointSize);
        f.Int ("spaceSize", staff.m_spaceSize);
        f.Int ("key", staff.m_key);
    }

    // "Staff": the flags and the settings after the clefs, before the row lists.
    template <typename TStaff, typename TVisitor>
    void ForEachStaffSettingField (TStaff& staff, TVisitor&& f)
    {
        for (const TFlagAttr& flag : FLAG_ATTRS)
            f.Flag (flag.name, flag.inFlagsA ? staff.m_flagsA : staff.m_flagsB, flag.bit);
        f.Int ("keySigColor", staff.m_keySigColor);
        f.Int ("lineMap", staff.m_lineMap);
        f.Int ("vOffset", staff.m_vOffset);
        f.Int ("barNumOffset", staff.m_barNumOffset);
    }

    // "Staff": the slash and time-code rows and the chord-row count, after the row lists.
    template <typename TStaff, typename TVisitor>
    void ForEachStaffRowField (TStaff& staff, TVisitor&& f)
    {
        f.Int ("slashSPos", staff.m_slashSPos);
        f.Int ("timeCodeVOffset", staff.m_timeCodeVOffset);
        f.Int ("numChordRows", staff.m_numChordRows);
    }
}

// ---------------------------------------------------------------------------
// Construction, copy and the locked list.

// Makes a zeroed staff record of type 2 and length 320.
CStaff::CStaff() noexcept
{
    std::memset (GetBytes() + ARRAY_ITEM_HEADER_SIZE, 0, RECORD_SIZE - ARRAY_ITEM_HEADER_SIZE);
    m_type = STAFF_OBJ;
    m_length = RECORD_SIZE;
}

// Copies the record and duplicates the locked list.
CStaff::CStaff (const CStaff& other)
    : CArrayItem (other)
{
    std::memcpy (GetBytes() + ARRAY_ITEM_HEADER_SIZE, other.GetBytes() + ARRAY_ITEM_HEADER_SIZE,
                 RECORD_SIZE - ARRAY_ITEM_HEADER_SIZE);
    m_pLockedList = nullptr;
    m_numLocked = 0;
    if (! CopyLockedFrom (other))
        throw TError { ERROR_OUT_OF_MEMORY };
}

// Copies the record over this one; this staff gets its own copy of the list.
CStaff& CStaff::operator= (const CStaff& other)
{
    if (this != &other)
    {
        ClearLocked();
        std::memcpy (GetBytes(), other.GetBytes(), RECORD_SIZE);
        m_pLockedList = nullptr;
        m_numLocked = 0;
        if (! CopyLockedFrom (other))
            throw TError { ERROR_OUT_OF_MEMORY };
    }
    return *this;
}

// Takes over the other staff's record and list.
CStaff::CStaff (CStaff&& other) noexcept
    : CArrayItem (other)
{
    std::memcpy (GetBytes() + ARRAY_ITEM_HEADER_SIZE, other.GetBytes() + ARRAY_ITEM_HEADER_SIZE,
                 RECORD_SIZE - ARRAY_ITEM_HEADER_SIZE);
    other.m_pLockedList = nullptr;
    other.m_numLocked = 0;
}

// Takes over the other staff's record and list, freeing this one's.
CStaff& CStaff::operator= (CStaff&& other) noexcept
{
    if (this != &other)
    {
        ClearLocked();
        std::memcpy (GetBytes(), other.GetBytes(), RECORD_SIZE);
        other.m_pLockedList = nullptr;
        other.m_numLocked = 0;
    }
    return *this;
}

// Frees the locked list.
CStaff::~CStaff()
{
    ClearLocked();
}

// Duplicates the other staff's locked list into this one; false (and no
// list) when memory runs out.
bool CStaff::CopyLockedFrom (const CStaff& other)
{
    const int n = other.GetNumLocked();
    if (n <= 0)
        return true;
    void* copy = CRawMemory::Reallocate (nullptr, sizeof (TLockedStaffRect) * static_cast<std::size_t> (n));
    if (copy == nullptr)
        return false;
    std::memcpy (copy, other.m_pLockedList, sizeof (TLockedStaffRect) * static_cast<std::size_t> (n));
    m_pLockedList = static_cast<TLockedStaffRect*> (copy);
    m_numLocked = n;
    return true;
}

// Appends an entry to the locked list; false when memory runs out.
bool CStaff::AddLocked (const TLockedStaffRect& rect)
{
    const int n = GetNumLocked();
    void* grown = CRawMemory::Reallocate (m_pLockedList, sizeof (TLockedStaffRect) * static_cast<std::size_t> (n + 1));
    if (grown == nullptr)
        return false;
    m_pLockedList = static_cast<TLockedStaffRect*> (grown);
    m_pLockedList[n] = rect;
    m_numLocked = n + 1;
    return true;
}

// Frees the locked list.
void CStaff::ClearLocked()
{
    CRawMemory::Free (m_pLockedList);
    m_pLockedList = nullptr;
    m_numLocked = 0;
}

// ---------------------------------------------------------------------------
// Defaults and setters.

// Clears the record behind its header and sets every default.
void CStaff::SetDefaults (int staffSpace)
{
    ClearLocked();
    Clear();

    m_flagsA = FLAGA_VISIBLE | FLAGA_DRAW_BARLINE;
    m_flagsB = FLAGB_SHOW_LEGERS | FLAGB_SHOW_CLEF | FLAGB_SHOW_METER | FLAGB_SHOW_KEY_SIG;
    for (int i = 0; i < NUM_LYRIC_ROWS; ++i)
        m_lyricOffsets[i] = static_cast<std::int16_t> (500 + 200 * i);
    for (auto& offset : m_dynamicOffsets)
        offset = 400;
    for (int i = 0; i < NUM_CHORD_ROWS; ++i)
        m_chordVOffsets[i] = static_cast<std::int16_t> (-400 - 600 * i);
    m_timeCodeVOffset = -600;
    m_vOffset = staffSpace + 400;
    m_reserved1 = 5;
    m_pointSize = NORMAL_POINT_SIZE;
    m_fontSize = 18;
    m_headWidth = 6;
    m_stemThickness = 1;
    m_spaceSize = 4 * NORMAL_POINT_SIZE;
    m_lineMap = FIVE_LINES;
    m_numChordRows = 1;
    for (int i = 0; i < NUM_ROWS; ++i)
        m_distance[i] = i < 2 ? 1000 : 200;
    m_clefs[0] = 0;
    m_clefs[1] = 1;
    m_clefs[2] = 1;
    m_clefs[3] = 0;
}

// Sets the defaults, then the staff's place and type.
void CStaff::Reset (int staffY, int staffType, int staffSpace)
{
    SetDefaults (staffSpace);
    m_staffY = staffY;
    m_staffType = staffType;
}

// Sets the staff size and the sizes that follow from it.
void CStaff::SetPointSize (int pointSize)
{
    m_pointSize = pointSize;
    m_spaceSize = 4 * pointSize;
    m_fontSize = 3 * pointSize / 4;
}

// Sets the left indent and the length of the lines.
void CStaff::SetIndent (int indent, int length)
{
    m_leftIndent = indent;
    m_lineLength = length;
}

// Stores the scale percent, kept to 0-250.
void CStaff::SetScale (int percent)
{
    m_scalePct = static_cast<std::uint8_t> (std::clamp (percent, 0, MAX_SCALE_PERCENT));
}

// Looks the clef of a row up: the ossia rows use the clef of the staff they stand by.
int CStaff::GetClef (int row) const
{
    int index = row;
    if (row == OSSIA_ABOVE_ROW)
        index = 0;
    else if (row == OSSIA_BELOW_ROW)
        index = GetRowCount() - 1;
    if (index < 0 || index >= NUM_CLEF_ROWS)
        index = 0;
    return ValidClefIndex (m_clefs[index]);
}

// Sets the clef of a track staff.
void CStaff::SetClef (int clef, int index)
{
    if (index >= 0 && index <= 2)
        m_clefs[index] = clef;
}

// Sets a row distance, never below 100.
void CStaff::SetDistance (int row, int distance)
{
    if (row >= 0 && row < NUM_ROWS)
        m_distance[row] = std::max (distance, MIN_DISTANCE);
}

// The distance of a shown row.
int CStaff::GetDistance (int row) const
{
    if (row < 0 || row >= NUM_ROWS || IsRowHidden (row))
        return 0;
    return m_distance[row];
}

// Sets the layout's extra distance of a row.
void CStaff::SetRepel (int row, int repel)
{
    if (row >= 0 && row < NUM_ROWS)
        m_repel[row] = repel;
}

// Whether a staff row is hidden.
bool CStaff::IsRowHidden (int row) const
{
    return row >= 0 && row < NUM_ROWS && m_staffHidden[row] != 0;
}

// Reads the guide-line mark of a text row.
int CStaff::GetRowMark (int textRow) const
{
    if (textRow < 0 || textRow >= NUM_TEXT_ROWS)
        return 0;
    return m_rowMarks[ROW_MARK_BYTE[textRow]];
}

// Stores the guide-line mark of a text row.
void CStaff::SetRowMark (int textRow, int mark)
{
    if (textRow >= 0 && textRow < NUM_TEXT_ROWS)
        m_rowMarks[ROW_MARK_BYTE[textRow]] = static_cast<std::uint8_t> (mark);
}

// Finds the staff where the first real bracket ends.
bool CStaff::GetBracketEnd (int& lastStaff) const
{
    for (const TBracket& bracket : m_brackets)
    {
        if (bracket.type != 0 && bracket.type != 7)
        {
            lastStaff = m_number + bracket.staffSpan;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Geometry.

// Converts a page length to view units as a float.
float CStaff::PageToViewF (float pageLength)
{
    if (gPrinting)
        return pageLength / 4.0f;
    return static_cast<float> (gChainView.zoom + 25) * pageLength / 1600.0f;
}

// Converts a page length to whole view units.
int CStaff::PageToView (int pageLength)
{
    return static_cast<int> (PageToViewF (static_cast<float> (pageLength)));
}

// Scales u by the staff's scale percent and point size, and by 3/4 on small rows.
float CStaff::ApplyStaffScale (float u, int row) const
{
    const int s = m_scalePct;
    if (s != 0 && s != 100)
        u = static_cast<float> (s) * u / 100.0f;
    if (m_pointSize != NORMAL_POINT_SIZE)
        u = static_cast<float> (m_pointSize) * u / 24.0f;
    if (row > 2)
        u = u * 0.75f;
    return u;
}

// The music-font unit at a zoom (see the header).
float CStaff::GetZoomFontSize (int zoom) const
{
    float f = gPrinting ? 25.0f : static_cast<float> (zoom + 25) * 100.0f / 1600.0f;
    if (m_scalePct != 0 && m_scalePct != 100)
        f = f * static_cast<float> (m_scalePct) / 100.0f;
    if (m_pointSize != 24 && m_pointSize > 0)
        f = f * static_cast<float> (m_pointSize) / 24.0f;
    return std::max (1.0f, f);
}

// The font unit: 25 printing, (zoom + 25) / 16 on screen, scaled, at least 1.
float CStaff::GetFontSize (int row) const
{
    const float u = gPrinting ? 25.0f : static_cast<float> (gChainView.zoom + 25) * 100.0f / 1600.0f;
    return std::max (ApplyStaffScale (u, row), 1.0f);
}

// The staff space: the font unit, or four times the override in 4 % steps.
float CStaff::GetSpaceSize (int row) const
{
    const float b = m_spaceOverride != 0 ? 4.0f * static_cast<float> (m_spaceOverride) : 100.0f;
    const float u = gPrinting ? b / 4.0f : static_cast<float> (gChainView.zoom + 25) * b / 1600.0f;
    return std::max (ApplyStaffScale (u, row), 1.0f);
}

// The space in whole view units, rounded as drawing and hit testing agree.
float CStaff::GetRoundedSpace (int row) const
{
    return static_cast<float> (static_cast<int> (GetSpaceSize (row) + 0.499f));
}

// Scales an item length by the staff's own scale and size, then the view.
float CStaff::Scale (float length, int row) const
{
    float x = ApplyStaffScale (length, row);
    if (gPrinting)
        return x * 4.0f;
    return static_cast<float> (gChainView.zoom + 25) * x / 100.0f;
}

// Scales a page length (16 page units are one item unit).
float CStaff::PageToViewScaled (int pageLength, int row) const
{
    return Scale (static_cast<float> (pageLength), row) * 0.0625f;
}

// Scales a font size; small rows are reduced once more before truncation.
int CStaff::ScaleFont (int size, int row) const
{
    float v = Scale (static_cast<float> (size), row) * 0.0625f;
    if (row > 2)
        v = v * 0.75f;
    return static_cast<int> (v);
}

// Scales a page length by the staff's scale percent and point size only.
float CStaff::ScaleValue (float pageLength) const
{
    const int g = m_scalePct;
    if (g != 0 && g != 100)
        pageLength = pageLength * static_cast<float> (g) / 100.0f;
    if (m_pointSize != NORMAL_POINT_SIZE)
        pageLength = pageLength * static_cast<float> (m_pointSize) / 24.0f;
    return pageLength;
}

// The music font's size for a row: three font units.
float CStaff::GetMusicFontSize (int row) const
{
    return 3.0f * GetFontSize (row);
}

// A quarter of the whole font unit, rounded up.
int CStaff::GetQuarterUnit() const
{
    return (static_cast<int> (GetFontSize (0)) + 1) / 4;
}

// Half spaces of the whole font unit.
int CStaff::HalfSpacesToView (int halfSpaces, int row) const
{
    return halfSpaces * static_cast<int> (GetFontSize (row)) / 2;
}

// A view length in quarters of the whole font unit, rounded to nearest.
int CStaff::ViewToQuarterUnits (int length) const
{
    const int f = static_cast<int> (GetFontSize (0));
    return (4 * length + f / 2 - 1) / f;
}

// The page's top margin plus this staff's y, in view units.
int CStaff::GetBase() const
{
    return gChainView.topMargin + PageToView (m_staffY);
}

// Stacks the rows below row 0 by their distances and the repels above them
// (row 0's repel lies above the staff and is in its y already); the ossia
// rows stand four spaces beyond the first and the last staff.
int CStaff::GetTop (int row) const
{
    const int base = GetBase();

    // Staves of one system lie side by side in its staff array, numbered by
    // their index, so the staff n places earlier is n records back.
    if (row < 0 && m_number + row >= 0)
        return (this + row)->GetBase();

    const float sp = GetRoundedSpace (0);
    const auto hid = [this] (int i) { return m_staffHidden[i] != 0; };

    if (row == OSSIA_ABOVE_ROW)
    {
        const int y1 = static_cast<int> (static_cast<float> (base) - 4.0f * sp);
        return static_cast<int> (static_cast<float> (y1) - static_cast<float> (hid (3) ? 0 : m_distance[3]) * sp / 100.0f);
    }

    if (row == OSSIA_BELOW_ROW)
    {
        const int y1 = static_cast<int> (static_cast<float> (base) + 4.0f * sp);
        const int y2 = static_cast<int> (static_cast<float> (hid (5) ? 0 : m_distance[5]) * sp / 100.0f + static_cast<float> (y1));
        int sum = 0;
        for (int i = 0; i <= GetRowCount() - 2; ++i)
            sum += hid (i) ? 0 : m_repel[i + 1] + m_distance[i];
        if (hid (5))
            sum += m_repel[5];
        return static_cast<int> (static_cast<float> (static_cast<int> (ScaleValue (static_cast<float> (sum)))) * sp / 100.0f
                                 + static_cast<float> (y2));
    }

    if (row >= 1)
    {
        const int n = std::min (row, NUM_ROWS - 1);
        int sum = 0;
        for (int i = 0; i < n; ++i)
            sum += hid (i + 1) ? 0 : (hid (i) ? 0 : m_distance[i]) + m_repel[i + 1];
        if (hid (n))
            sum += m_repel[n];
        return static_cast<int> (static_cast<float> (static_cast<int> (ScaleValue (static_cast<float> (sum)))) * sp / 100.0f
                                 + static_cast<float> (base));
    }

    return base;
}

// A meter drawn through the meter helper.
int CStaff::DrawMeter (int x, int row, const TMeter& meter, TBarMeter* record)
{
    return CStaffMeter (*this).DrawMeter (x, row, meter, record);
}

// The meter's layout height.
int CStaff::MeasureMeter (const TMeter& meter) { return CStaffMeter (*this).MeasureMeter (meter); }

// The last staff of a two- or three-staff track, else row 0.
int CStaff::GetLargeMeterRow() const { return (m_staffType == 1 || m_staffType == 2) ? m_staffType : 0; }

// The meter's height becomes the meter position.
int CStaff::SetMeterPosition (const TMeter& meter)
{
    m_meterPos = static_cast<std::int16_t> (MeasureMeter (meter));
    return m_meterPos;
}

// Above row 0's middle line or below the meter row's.
int CStaff::GetMeterEnd (bool lower) const
{
    return lower ? GetTop (GetLargeMeterRow()) + m_meterPos : GetTop (0) - m_meterPos;
}

// Where a label above or below the meter stands.
int CStaff::GetMeterLabelY (const TBarMeter& record, bool above) { return CStaffMeter (*this).GetMeterLabelY (record, above); }

// The tuning label.
void CStaff::DrawTabLabel (const CTrack& track) { CStaffMeter (*this).DrawTabLabel (track); }

// The accidentals of the start key in the key table (none outside it).
int CStaff::GetKeyAccidentals() const
{
    return (m_key >= 0 && m_key < NUM_KEYS) ? gKeyTable[m_key].numAccidentals : 0;
}

// The highest line of the line map (9 when the map holds at most the middle line).
int CStaff::GetTopLineIndex() const
{
    if ((m_lineMap & ~0x100) == 0)
        return 9;
    for (int bit = 14; bit >= 0; --bit)
        if ((m_lineMap & (1 << bit)) != 0)
            return bit;
    return 7;
}

// The lowest line of the line map (7 when the map holds at most the middle line).
int CStaff::GetBottomLineIndex() const
{
    if ((m_lineMap & ~0x100) == 0)
        return 7;
    for (int bit = 0; bit <= 14; ++bit)
        if ((m_lineMap & (1 << bit)) != 0)
            return bit;
    return 7;
}

// The y of a row's top line.
int CStaff::GetTopLineY (int row) const
{
    if (row == -1)
        row = 0;
    const int n = m_lineMap == FIVE_LINES ? 2 : GetTopLineIndex() - 8;
    return static_cast<int> (static_cast<float> (GetTop (row)) - static_cast<float> (n) * GetRoundedSpace (row));
}

// The y of a row's bottom line.
int CStaff::GetBottomLineY (int row) const
{
    if (row == -1)
        row = GetRowCount() - 1;
    const int n = m_lineMap == FIVE_LINES ? 2 : 8 - GetBottomLineIndex();
    return static_cast<int> (static_cast<float> (GetTop (row)) + static_cast<float> (n) * GetRoundedSpace (row));
}

// The height of a row, or of the whole track for row -1.
int CStaff::GetHeight (int row) const
{
    if (row == -1)
        return GetBottomLineY (-1) - GetTopLineY (0);
    return GetBottomLineY (row) - GetTopLineY (row);
}

// One to three staves for staff types 0-2, one for any other type.
int CStaff::GetRowCount() const
{
    return (m_staffType >= 0 && m_staffType <= 2) ? m_staffType + 1 : 1;
}

// Half a rounded space per step from the middle line, nudged onto the line's centre.
int CStaff::PosToY (int scalePos, int row, int fineOffset) const
{
    const int top = GetTop (row);
    const float sp = GetRoundedSpace (row);

    float y = static_cast<float> (static_cast<double> (top) - static_cast<double> (scalePos) * static_cast<double> (sp) * 0.5);
    const float a = (scalePos % 2 != 0 && sp < 8.0f) ? 0.7f : 0.5f;
    y = y + Scale (a, row);
    if (fineOffset != 0)
        y = y + static_cast<float> (static_cast<int> (Scale (static_cast<float> (fineOffset), 0) * 0.0625f));
    return static_cast<int> (y);
}

// Snaps a y to a line, or to the space beside it beyond a fifth of a space.
int CStaff::YToPos (int y, int row) const
{
    const int top = GetTop (row);
    const float sp = static_cast<float> (static_cast<int> (GetSpaceSize (row) + 0.4999f));
    const int g = static_cast<int> (sp / 5.0f);

    if (y <= top)
    {
        const int n = static_cast<int> (static_cast<float> (g - y + top) / sp);
        return y < static_cast<int> (static_cast<float> (top) - static_cast<float> (n) * sp) - g ? 2 * n + 1 : 2 * n;
    }

    const int n = static_cast<int> (static_cast<float> (g - top + y) / sp);
    return y > static_cast<int> (static_cast<float> (n) * sp + static_cast<float> (top)) + g ? -2 * n - 1 : -2 * n;
}

// Snaps a y and measures the rest in page units.
int CStaff::YToPosClamped (int y, int row, std::int16_t& fineOffset) const
{
    const int pos = YToPos (y, row);
    const int b = PosToY (pos, row, 0);
    const auto yOf = [this, b] (int fine) { return b + static_cast<int> (Scale (static_cast<float> (fine), 0) / 16.0f); };

    // A staff scaled to nothing (a damaged size of 0) moves no y; the walks stop at the field's range.
    int fine = 0;
    if (b < y)
        while (yOf (fine) < y && fine < 32767)
            ++fine;
    else if (b > y)
        while (yOf (fine) > y && fine > -32768)
            --fine;

    fineOffset = static_cast<std::int16_t> (fine);
    return pos;
}

// The offset of a scale position, upwards positive.
int CStaff::PosToOffset (int scalePos, int row) const
{
    return -YToOffset (PosToY (scalePos, row, 0), row);
}

// An offset in font-unit percent below the middle line, one unit further when positive.
int CStaff::OffsetToY (int offset, int row) const
{
    const float f = GetFontSize (row);
    float d = static_cast<float> (offset) * f / 100.0f;
    if (d > 0.0f && f > 6.0f)
        d += 1.0f;
    return static_cast<int> (static_cast<float> (GetTop (row)) + d);
}

// The verse row's stored offset, lowered by the drop found for this system.
int CStaff::GetVerseRowOffset (int verse) const
{
    return m_lyricOffsets[std::clamp (verse, 0, NUM_LYRIC_ROWS - 1)] + m_verseDrop;
}

// The largest offset whose y lies at or above the given y.
int CStaff::YToOffset (int y, int row) const
{
    int e = static_cast<int> (static_cast<float> (y - GetTop (row)) * 100.0f / GetFontSize (row));
    for (int guard = 0; OffsetToY (e, row) < y && guard < MAX_WALK; ++guard)
        ++e;
    for (int guard = 0; OffsetToY (e, row) > y && guard < MAX_WALK; ++guard)
        --e;
    return e;
}

// Moves an offset until its y changes: one visible unit per nudge at any zoom.
int CStaff::NudgeOffset (int offset, int step) const
{
    if (step == 0)
        return offset;
    const int start = OffsetToY (offset, 0);
    int moved = offset;
    for (int guard = 0; guard < MAX_WALK; ++guard)
    {
        moved += step;
        if (OffsetToY (moved, 0) != start)
            break;
    }
    return moved;
}

// The x where the staff lines begin.
int CStaff::GetLeftX() const
{
    return gChainView.leftTextEdge + PageToView (m_leftIndent);
}

// The x where the staff lines end.
int CStaff::GetRightX() const
{
    return gChainView.leftTextEdge + PageToView (m_leftIndent + m_lineLength);
}

// The length of the staff lines.
int CStaff::GetLineLength() const
{
    return PageToView (m_leftIndent + m_lineLength) - PageToView (m_leftIndent);
}

// Finds the shown track staff (or the tuning label) under a point.
bool CStaff::HitStaff (juce::Point<int> point, int& row, int* hitPart) const
{
    if (gDragging)
        return false;

    const juce::Rectangle<int> label (m_labelRect[0], m_labelRect[1], m_labelRect[2], m_labelRect[3]);
    if (label.contains (point))
    {
        if (hitPart != nullptr)
            *hitPart = 1;
        return true;
    }

    const int t = m_stemThickness;
    if (point.x < GetLeftX() - t - 1 || point.x > GetRightX() + t + 1)
        return false;

    for (int i = 0; i < GetRowCount(); ++i)
    {
        if (IsRowHidden (i))
            continue;
        if (GetTopLineY (i) <= point.y && point.y <= GetBottomLineY (i))
        {
            row = i;
            if (hitPart != nullptr)
                *hitPart = 0;
            return true;
        }
    }
    return false;
}

// Picks the shown row whose middle line is closest to the point.
int CStaff::NearestStaffRow (juce::Point<int> point) const
{
    int best = 0;
    int bestDistance = -1;
    for (int i = 0; i < GetRowCount(); ++i)
    {
        if (IsRowHidden (i))
            continue;
        const int distance = std::abs (GetTop (i) - point.y);
        if (bestDistance < 0 || distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// One staff space in page units.
float CStaff::GetPageSpace() const
{
    return ScaleValue (100.0f);
}

// The page y of the top line of row 0.
int CStaff::GetTopLinePageY() const
{
    return static_cast<int> (static_cast<float> (m_staffY) - 2.0f * GetPageSpace());
}

// The page y below the track's last staff: its rows stacked by their distances
// and the repels above them.
float CStaff::GetBottomPageY() const
{
    float y = static_cast<float> (m_staffY);
    for (int i = 0; i <= GetRowCount() - 2; ++i)
        if (! IsRowHidden (i) && ! IsRowHidden (i + 1))
            y += static_cast<float> (static_cast<int> (ScaleValue (static_cast<float> (m_distance[i] + m_repel[i + 1]))));

    const int g = m_scalePct;
    const float scaleFactor = (g != 0 && g != 100) ? static_cast<float> (g) / 100.0f : 1.0f;
    return y + 2.0f * (100.0f * scaleFactor * static_cast<float> (m_pointSize) / 24.0f);
}

// The stored space: four times the override when set.
int CStaff::GetSpaceValue() const
{
    return m_spaceOverride != 0 ? 4 * m_spaceOverride : m_spaceSize;
}

// ---------------------------------------------------------------------------
// The old Mac record.

// Reads the "STAF" record: big-endian fields of a tagged block (or of the
// bare stream), never past the block's end; keys and clefs out of their
// tables read as C major and the treble clef.
void CStaff::ReadMacStaff (CBinStream& stream)
{
    SetDefaults();
    m_staffY = 0;
    m_staffType = 0;

    const bool tagged = stream.OpenTaggedRecord (STAF_TAG);

    stream.ReadShort();
    stream.ReadByte();
    SetScale (stream.ReadByte());
    stream.ReadByte();
    m_fontSize = stream.ReadByte();
    stream.ReadByte();
    const int clef = ValidClefIndex (stream.ReadByte());
    m_oldClef = static_cast<std::int16_t> (clef);
    for (auto& c : m_clefs)
        c = clef;
    m_key = static_cast<std::int16_t> (ValidKeyIndex (stream.ReadByte()));
    m_slashSPos = static_cast<std::int8_t> (stream.ReadByte());

    SetBits (m_flagsA, FLAGA_IN_VIEW, stream.ReadBool());
    SetBits (m_flagsA, FLAGA_VISIBLE, stream.ReadBool());
    SetBits (m_flagsA, FLAGA_CONNECTED, stream.ReadBool());
    SetBits (m_flagsA, FLAGA_DRAW_BARLINE, stream.ReadBool());
    SetBits (m_flagsB, FLAGB_HIDE_CLEF, stream.ReadBool());
    SetBits (m_flagsB, FLAGB_HIDE_METER, stream.ReadBool());
    SetBits (m_flagsB, FLAGB_SHOW_LEGERS, stream.ReadBool());
    SetBits (m_flagsB, FLAGB_SHOW_CLEF, stream.ReadBool());
    SetBits (m_flagsB, FLAGB_SHOW_METER, stream.ReadBool());
    SetBits (m_flagsB, FLAGB_SHOW_KEY_SIG, stream.ReadBool());

    stream.ReadShort();
    m_lineMap = static_cast<std::uint16_t> (stream.ReadShort());
    m_vOffset = stream.ReadCoord();

    for (auto& offset : m_lyricOffsets)
        offset = static_cast<std::int16_t> (OldOffset (stream.ReadShort()));

    m_numChordRows = 1;
    const int c = OldOffset (stream.ReadShort());
    for (int i = 0; i < NUM_CHORD_ROWS; ++i)
        m_chordVOffsets[i] = static_cast<std::int16_t> (c - 600 * i);

    if (gFileVersion >= 1024)
    {
        const int d = OldOffset (stream.ReadShort());
        for (auto& offset : m_dynamicOffsets)
            offset = static_cast<std::int16_t> (d);
        stream.ReadShort();
        m_timeCodeVOffset = static_cast<std::int16_t> (OldOffset (stream.ReadShort()));
        stream.ReadShort();
    }

    for (TBracket& bracket : m_brackets)
    {
        bracket.type = stream.ReadByte();
        bracket.staffSpan = stream.ReadByte();
        bracket.topVOffset = static_cast<std::int16_t> (OldOffset (stream.ReadShort()));
        bracket.botVOffset = static_cast<std::int16_t> (OldOffset (stream.ReadShort()));
        bracket.width = static_cast<std::int16_t> (OldOffset (stream.ReadShort()));
        bracket.hOffset = static_cast<std::int16_t> (OldOffset (stream.ReadShort()));
    }

    if (tagged)
        stream.EndChunk();
    for (auto& repel : m_repel)
        repel = 0;
    m_length = RECORD_SIZE;
}

// The staff reads its own record in the class table; storage too small for
// a staff takes nothing (TError 10).
void CStaff::Ops::ReadMac (CStaff& self, CScore*, CBinStream& stream, int capacity)
{
    if (capacity < RECORD_SIZE)
        ThrowReadError (ERROR_CORRUPTED_FILE);
    self.ReadMacStaff (stream);
}

// ---------------------------------------------------------------------------
// Dispatched operations.

// After a byte copy the list belongs to the original: the copy starts without one.
void CStaff::Ops::ReviveFields (CStaff& self)
{
    self.m_pLockedList = nullptr;
    self.m_numLocked = 0;
}

// Frees the locked list of a staff in storage.
void CStaff::Ops::ReleaseData (CStaff& self)
{
    self.ClearLocked();
}

// Copies the staff over another staff, which keeps its number and last bit
// and gets its own copy of the locked list.
bool CStaff::Ops::CopyTo (const CStaff& self, CScoreItem& target)
{
    if (&target == &self)
        return true;
    if (target.m_type != STAFF_OBJ || target.m_length < RECORD_SIZE)
        return CArrayItem::Ops::CopyTo (self, target);

    auto& other = static_cast<CStaff&> (target);
    other.ClearLocked();
    if (! CArrayItem::Ops::CopyTo (self, target))
        return false;
    other.m_pLockedList = nullptr;
    other.m_numLocked = 0;
    return other.CopyLockedFrom (self);
}

// The staff's rectangle: its lines from the top line of row 0 to the bottom of the track.
void CStaff::Ops::GetBounds (const CStaff& self, juce::Rectangle<int>& bounds)
{
    bounds = { self.GetLeftX(), self.GetTopLineY (0), self.GetLineLength(), self.GetHeight (-1) };
}

// The staff's vertical offset setting.
int CStaff::Ops::GetVOffset (const CStaff& self)
{
    return self.m_vOffset;
}

// Stores the staff's vertical offset setting.
void CStaff::Ops::SetVOffset (CStaff& self, int value)
{
    self.m_vOffset = value;
}

// A staff record is always 320 bytes.
int CStaff::Ops::GetSize (const CStaff&)
{
    return RECORD_SIZE;
}

// Adds the "Staff" element: element attributes, settings, lists, then the brackets.
void CStaff::Ops::WriteXml (const CStaff& self, juce::XmlElement& element)
{
    auto* staff = &CXmlAttr::NewChild (element, "Staff");
    CArrayItem::Ops::WriteXml (self, *staff);

    ForEachStaffSizeField (self, CXmlAttr::CFieldWriter { *staff });
    SetIntListAttribute (*staff, "clefs", self.m_clefs, NUM_CLEF_ROWS);
    ForEachStaffSettingField (self, CXmlAttr::CFieldWriter { *staff });
    SetIntListAttribute (*staff, "distance", self.m_distance, NUM_ROWS);
    SetIntListAttribute (*staff, "repel", self.m_repel, NUM_ROWS);
    bool hidden[NUM_ROWS];
    for (int i = 0; i < NUM_ROWS; ++i)
        hidden[i] = self.m_staffHidden[i] != 0;
    SetBoolListAttribute (*staff, "staffHidden", hidden);
    ForEachStaffRowField (self, CXmlAttr::CFieldWriter { *staff });
    SetShortListAttribute (*staff, "chordVOffsets", self.m_chordVOffsets, NUM_CHORD_ROWS);
    SetShortListAttribute (*staff, "dynamicOffsets", self.m_dynamicOffsets, 4);
    SetShortListAttribute (*staff, "lyricOffsets", self.m_lyricOffsets, NUM_LYRIC_ROWS);

    juce::XmlElement* brackets = nullptr;
    int written = 0;
    for (int i = 0; i < NUM_BRACKETS; ++i)
    {
        const TBracket& b = self.m_brackets[i];
        if (b.type == 0 && b.staffSpan == 0 && b.topVOffset == 0 && b.botVOffset == 0 && b.width == 0 && b.hOffset == 0)
            continue;
        if (brackets == nullptr)
            brackets = &CXmlAttr::NewChild (*staff, "Brackets");
        auto* bracket = &CXmlAttr::NewChild (*brackets, "Bracket");
        CXmlAttr::SetInt (*bracket, "index", i);
        ForEachBracketField (b, [bracket] (const char* name, auto value) { CXmlAttr::SetInt (*bracket, name, value); });
        ++written;
    }
    if (brackets != nullptr)
        CXmlAttr::SetInt (*brackets, "number", written);
}

// Reads the "Staff" element; missing attributes keep their fields. Keys,
// clefs, scales, chord-row counts and bracket slots out of range never reach the record.
void CStaff::Ops::ReadXml (CStaff& self, const juce::XmlElement& element)
{
    CArrayItem::Ops::ReadXml (self, element);
    self.SetScale (self.GetScale());

    CXmlAttr::CFieldReader reader { element, CXmlAttr::TMissing::KEEP };
    ForEachStaffSizeField (self, reader);
    ForEachStaffSettingField (self, reader);
    ForEachStaffRowField (self, reader);
    if (! CXmlAttr::Has (element, "spaceSize"))
        self.m_spaceSize = 4 * self.m_pointSize;
    if (CXmlAttr::Has (element, "key"))
        self.m_key = static_cast<std::int16_t> (ValidKeyIndex (self.m_key));
    // Files from before the point size was stored kept the offset 400 larger.
    if (! CXmlAttr::Has (element, "pointSize"))
        self.m_vOffset -= 400;
    if (CXmlAttr::Has (element, "numChordRows"))
        self.m_numChordRows = std::clamp (self.m_numChordRows, 0, NUM_CHORD_ROWS);

    GetIntListAttribute (element, "clefs", self.m_clefs, NUM_CLEF_ROWS);
    for (auto& clef : self.m_clefs)
        clef = ValidClefIndex (clef);
    GetIntListAttribute (element, "distance", self.m_distance, NUM_ROWS);
    GetIntListAttribute (element, "repel", self.m_repel, NUM_ROWS);
    bool hidden[NUM_ROWS];
    GetBoolListAttribute (element, "staffHidden", hidden);
    for (int i = 0; i < NUM_ROWS; ++i)
        self.m_staffHidden[i] = hidden[i] ? 1 : 0;
    GetShortListAttribute (element, "chordVOffsets", self.m_chordVOffsets, NUM_CHORD_ROWS);
    GetShortListAttribute (element, "dynamicOffsets", self.m_dynamicOffsets, 4);
    GetShortListAttribute (element, "lyricOffsets", self.m_lyricOffsets, NUM_LYRIC_ROWS);

    const juce::XmlElement* brackets = CXmlAttr::FindChild (element, "Brackets");
    if (brackets == nullptr)
        return;

    // The count is not trusted: reading stops at the last child, and a slot
    // outside the four brackets is skipped.
    const int n = std::min (CXmlAttr::GetInt (*brackets, "number", 0), brackets->getNumChildElements());
    for (int i = 0; i < n; ++i)
    {
        const juce::XmlElement* child = brackets->getChildElement (i);
        const int slot = CXmlAttr::GetInt (*child, "index", i);
        if (slot < 0 || slot >= NUM_BRACKETS)
            continue;
        ForEachBracketField (self.m_brackets[slot],
                             [child] (const char* name, auto& field) { CXmlAttr::ReadInto (*child, name, field); });
    }
}

// ---------------------------------------------------------------------------
// Drawing.

namespace
{
    constexpr std::uint16_t GLYPH_FLAT = 0xE260;
    constexpr std::uint16_t GLYPH_NATURAL = 0xE261;
    constexpr std::uint16_t GLYPH_SHARP = 0xE262;
    constexpr int CLEF_TABLATURE = 13;
    // The width of one cell of the chord legend, page units.
    constexpr int LEGEND_CELL = 600;

    // The colour of the text-row handles and guide lines.
    const juce::Colour GUIDE_COLOUR (0xFF4682B4);
    // The colour of a locked staff's end marks.
    const juce::Colour LOCK_COLOUR (0xFFD04040);

    // One accidental of a key signature: its scale position and glyph.
    struct TKeyAccidental
    {
        int pos;
        std::uint16_t glyph;
    };

    // Sharps (+1), flats (-1), none (0) or the mixed extra key 15 (2).
    int KeyKind (int key)
    {
        if (key == EXTRA_KEY_INDEX)
            return 2;
        return key > 7 ? 1 : (key > 0 ? -1 : 0);
    }

    // The accidentals of a key under a clef, in drawing order. The extra key
    // 15 draws its B flat, E flat and F sharp (never "eight sharps").
    int KeyAccidentals (int key, const TClefInfo& clef, TKeyAccidental* out)
    {
        key = ValidKeyIndex (key);
        if (key == EXTRA_KEY_INDEX)
        {
            out[0] = { clef.flatPos[0], GLYPH_FLAT };
            out[1] = { clef.flatPos[1], GLYPH_FLAT };
            out[2] = { clef.sharpPos[0], GLYPH_SHARP };
            return 3;
        }
        const int n = key > 7 ? key - 7 : key;
        for (int j = 0; j < n; ++j)
            out[j] = key > 7 ? TKeyAccidental { clef.sharpPos[j], GLYPH_SHARP } : TKeyAccidental { clef.flatPos[j], GLYPH_FLAT };
        return n;
    }
}

// One five-line set per shown track staff over the line length.
void CStaff::DrawLines() const
{
    DrawLinesBetween (GetLeftX(), GetLeftX() + GetLineLength());
}

// One line set per shown track staff from x1 to x2, with the staff's own line map.
void CStaff::DrawLinesBetween (int x1, int x2) const
{
    for (int i = 0; i < GetRowCount(); ++i)
        if (m_staffHidden[i] == 0)
            gArtist->DrawStaffLines (static_cast<float> (x1), static_cast<float> (GetTop (i)), static_cast<float> (x2 - x1),
                                     GetSpaceSize (0), static_cast<std::int16_t> (m_lineMap),
                                     PageToViewScaled (gChainView.staffLineUnits, i));
}

// Five lines and two end bars on an ossia row.
void CStaff::DrawOssiaStaff (int x1, int x2, int n, bool above) const
{
    const int r = above ? n + 2 : n + 4;
    const float t = PageToViewScaled (gChainView.staffLineUnits, r);
    const int left = static_cast<int> (static_cast<float> (x1) - t);
    const int right = static_cast<int> (static_cast<float> (x2) - t);
    const float space = GetSpaceSize (r);
    const int top = GetTop (r);
    gArtist->DrawStaffLines (static_cast<float> (left), static_cast<float> (top), static_cast<float> (right - left) + t,
                             space, static_cast<std::int16_t> (FIVE_LINES), t);
    const auto y0 = static_cast<float> (static_cast<int> (static_cast<float> (top) - 2.0f * space));
    const auto y1 = static_cast<float> (static_cast<int> (static_cast<float> (top) + 2.0f * space + t));
    gArtist->DrawVBar (static_cast<float> (left), y0, y1, t, 0);
    gArtist->DrawVBar (static_cast<float> (right), y0, y1, t, 0);
}

// The row's clef glyph: tablature clefs centred on the lines, percussion
// clefs half a unit lower on two- and four-line staves.
void CStaff::DrawClef (int x, int row) const
{
    const int c = ValidClefIndex (GetClef (row));
    const float fs = GetFontSize (0);
    float fx = static_cast<float> (x);
    float y;
    if (c == CLEF_TABLATURE)
    {
        fx += fs;
        const float small = row > 2 ? 0.75f : 1.0f;
        y = static_cast<float> (GetTopLineY (0) + GetHeight (row) / 2
                                + (static_cast<int> (Scale (16.0f, row) * 0.0625f * small) + 1) / 2);
    }
    else
    {
        y = static_cast<float> (PosToY (gClefTable[c].refPos, row, 0));
        if ((c == 11 || c == 12) && (m_lineMap == 0x180 || m_lineMap == 0x3C0))
            y += fs * 0.5f;
    }
    gArtist->DrawClef (fx, y, c, GetHeight (row));
}

// Naturals for what the previous key had and the new key does not, then the
// new key's accidentals, each one font unit further.
void CStaff::DrawKeySig (int x1, int x2, int key, int previous, int clef, int cancel, int style, bool before,
                         int row, int colour) const
{
    if (gChainView.showVoiceColors && colour >= 0)
        gArtist->SetPaletteColour (colour);

    const float fs = GetFontSize (0);
    const int u = static_cast<int> (fs);
    key = ValidKeyIndex (key);
    const int prev = cancel != 0 ? ValidKeyIndex (previous) : 0;
    const TClefInfo& clefInfo = ClefInfo (clef);

    TKeyAccidental newAcc[7], prevAcc[7];
    const int nNew = KeyAccidentals (key, clefInfo, newAcc);
    const int nPrev = KeyAccidentals (prev, clefInfo, prevAcc);
    const int kNew = KeyKind (key), kPrev = KeyKind (prev);

    // Which previous accidentals get a natural, where they start before x1,
    // and how far the new accidentals keep from them.
    int firstNatural = 0, numNaturals = 0, beforeX = x1, gapAfter = u / 2;
    bool followNaturals = true;
    if (key == 0)
    {
        numNaturals = nPrev;
        beforeX = x1 - (nPrev + 1) * u;
        followNaturals = false;
    }
    else if (kNew == 2 || kPrev == 2)
    {
        numNaturals = prev != key ? nPrev : 0;
        beforeX = x1 - numNaturals * u;
    }
    else if (kNew == 1 && kPrev <= 0)
    {
        numNaturals = nPrev;
        beforeX = x1 - numNaturals * u;
    }
    else if (kNew == -1 && kPrev == 1)
    {
        numNaturals = nPrev;
        beforeX = x1 - numNaturals * u;
        gapAfter = static_cast<int> (fs / 2.0f);
    }
    else if (kNew == kPrev && nPrev > nNew)
    {
        firstNatural = cancel == 1 ? 0 : nNew;
        numNaturals = nPrev - firstNatural;
        beforeX = kNew == 1 ? x2 - (numNaturals + 1) * u : static_cast<int> (static_cast<float> (x1) - numNaturals * fs);
    }

    const bool drawNaturals = style != 1 && numNaturals > 0;
    const bool drawAccidentals = style != 0;
    int x = before ? beforeX : x2;
    if (drawNaturals)
        for (int j = firstNatural; j < firstNatural + numNaturals; ++j)
        {
            gArtist->DrawGlyph (static_cast<float> (x), static_cast<float> (PosToY (prevAcc[j].pos, row, 0)), GLYPH_NATURAL);
            x += u;
        }

    if (drawAccidentals && ! (drawNaturals && ! followNaturals))
    {
        x = (before || ! drawNaturals) ? x2 : x + gapAfter;
        for (int j = 0; j < nNew; ++j)
        {
            gArtist->DrawGlyph (static_cast<float> (x), static_cast<float> (PosToY (newAcc[j].pos, row, 0)), newAcc[j].glyph);
            x += u;
        }
    }

    if (colour >= 0)
        gArtist->SetPaletteColour (0);
}

// The handle box left of the staff lines at the row's height.
int CStaff::GetRowHandleRect (int textRow, juce::Rectangle<int>& out) const
{
    const int c = std::max (4, static_cast<int> (Scale (4.0f, 0)));
    int y;
    if (textRow < FIRST_DYNAMICS_ROW)
        y = OffsetToY (m_chordVOffsets[std::max (textRow, 0)], 0);
    else if (textRow < SLASH_ROW)
        y = OffsetToY (m_dynamicOffsets[textRow - FIRST_DYNAMICS_ROW], textRow - FIRST_DYNAMICS_ROW);
    else if (textRow == SLASH_ROW)
        y = PosToY (m_slashSPos, 0, 0);
    else if (textRow == TIME_CODE_ROW)
        y = OffsetToY (m_timeCodeVOffset, 0);
    else
        y = OffsetToY (GetVerseRowOffset (textRow - FIRST_LYRIC_ROW), 0);

    const int x = GetLeftX();
    out = { x - 2 * c, y - c, static_cast<int> (1.5 * c), 2 * c };
    return out.getY();
}

// The point against the handle box.
bool CStaff::HitRowHandle (juce::Point<int> point, int textRow) const
{
    juce::Rectangle<int> box;
    GetRowHandleRect (textRow, box);
    return box.contains (point);
}

// A five-sided arrow pointing at the lines, and the row's guide line when marked.
void CStaff::DrawRowHandle (int textRow) const
{
    juce::Rectangle<int> box;
    GetRowHandleRect (textRow, box);
    const int c = box.getHeight() / 2;
    const int y = box.getY() + c;
    const auto x = static_cast<float> (GetLeftX());
    const float fc = static_cast<float> (c), fy = static_cast<float> (y);

    if (textRow < NUM_CHORD_ROWS)
        DrawLegendGuide();

    juce::Path handle;
    handle.startNewSubPath (x - 2 * fc, fy - fc);
    handle.lineTo (x - fc, fy - fc);
    handle.lineTo (x, fy);
    handle.lineTo (x - fc, fy + fc);
    handle.lineTo (x - 2 * fc, fy + fc);
    handle.closeSubPath();
    gArtist->SetColour (GUIDE_COLOUR.withAlpha (0.5f));
    gArtist->FillPath (handle);

    if (GetRowMark (textRow) != 0)
    {
        const float t = PageToViewScaled (textRow >= FIRST_LYRIC_ROW ? 16 : 12, 0);
        gArtist->DrawHBar (x, fy, static_cast<float> (GetRightX() - 1), t, 1);
    }
    gArtist->SetPaletteColour (0);
}

// On the score's first system, while the chord legend shows and nothing is
// printed: the legend's area at 5 % opacity, its two frame rows and its
// 600-unit cells outlined at 10 %.
void CStaff::DrawLegendGuide() const
{
    const CScore* score = gChainScore;
    if (score == nullptr || gPrinting || ! score->m_settings.showLegend || gCurLine == nullptr || gCurLine->m_number != 0
        || gCurPage == nullptr)
        return;
    CRect area;
    const int height = gCurPage->GetLegendRect (area);
    const float t = PageToViewScaled (16, 0);
    gArtist->SetColour (GUIDE_COLOUR.withAlpha (0.05f));
    gArtist->FillRect (area);
    gArtist->SetColour (GUIDE_COLOUR.withAlpha (0.1f));
    const float left = static_cast<float> (area.m_x);
    const float right = static_cast<float> (area.m_x + area.m_width);
    const int frame = gCurPage->ScaleSixteenths (height);
    for (int k = 1; k <= 2; ++k)
        gArtist->DrawHBar (left, static_cast<float> (area.m_y + k * frame), right, t, 1);
    for (int cell = 0;; cell += LEGEND_CELL)
    {
        const int x = area.m_x + gCurPage->ScaleSixteenths (cell);
        if (x > area.m_x + area.m_width)
            break;
        gArtist->DrawVBar (static_cast<float> (x), static_cast<float> (area.m_y), static_cast<float> (area.m_y + area.m_height), t, 1);
        if (gCurPage->ScaleSixteenths (LEGEND_CELL) <= 0)
            break;
    }
}

// Half a space out on the left, a space and a half and a zoom step on the
// right of the head's left edge.
std::pair<float, float> CStaff::LedgerLineEnds (float x, int row) const
{
    const int f = static_cast<int> (GetFontSize (row));
    int g = 1;
    const int zoomed = gPrinting ? 2 : static_cast<int> ((gChainView.zoom + 25) * 0.5 / 100.0);
    if (zoomed > 1)
        g = zoomed;
    return { x - static_cast<float> (f / 2), x + static_cast<float> (f / 2 + g + f) };
}

// Lines one font unit apart from the first line beyond the staff outwards.
void CStaff::DrawLedgerLines (float x, int scalePos, int row) const
{
    if (! NeedsLedgerLines (scalePos))
        return;
    const int f = static_cast<int> (GetFontSize (row));
    const auto [x0, x1] = LedgerLineEnds (x, row);
    const float t = Scale (0.75f, row);

    const bool above = scalePos >= 6;
    const int count = above ? (scalePos - 4) / 2 : (-scalePos - 6) / 2 + 1;
    int y = PosToY (above ? 6 : -6, row, 0);
    for (int i = 0; i < count; ++i, y += above ? -f : f)
        gArtist->DrawHBar (x0, static_cast<float> (y), x1, t, 1);
}

// The staff's lines, lock marks, start clef and key, and the text-row handles.
void CStaff::Ops::Draw (CStaff& self)
{
    const float fs = self.GetFontSize (0);
    gArtist->SetMusicFont (3.0f * fs, 0);
    const int X = self.GetLeftX();
    const int len = self.GetLineLength();
    const bool editing = ! gPrinting && ! gPlaying && ! gExportingImage;

    for (int i = 0; i < self.GetRowCount(); ++i)
    {
        if (self.m_staffHidden[i] != 0)
            continue;
        self.m_stemThickness = static_cast<std::int32_t> (self.PageToViewScaled (gChainView.stemLineUnits, i));
        self.m_headWidth = gArtist->GetGlyphWidth (GLYPH_BLACK_NOTEHEAD);
        gArtist->DrawStaffLines (static_cast<float> (X), static_cast<float> (self.GetTop (i)), static_cast<float> (len),
                                 self.GetSpaceSize (0), static_cast<std::int16_t> (gChainView.trackLineMap),
                                 self.PageToViewScaled (gChainView.staffLineUnits, i));

        if (self.IsLocked() && editing)
        {
            gArtist->SaveState();
            gArtist->SetColour (LOCK_COLOUR);
            const int size = static_cast<int> (self.Scale (3.0f, i));
            gArtist->DrawHandle (X, self.GetTop (i), size, true);
            gArtist->DrawHandle (X + len, self.GetTop (i), size, true);
            gArtist->RestoreState();
        }

        gArtist->PushFont();
        if ((self.m_flagsB & FLAGB_SHOW_CLEF) != 0 && ! gChainView.linearView)
            self.DrawClef (gChainView.systemClefX, i);

        if ((self.m_flagsB & FLAGB_SHOW_KEY_SIG) != 0 && (self.m_flagsB & FLAGB_NO_START_KEY) == 0 && ! gChainView.linearView)
        {
            const int colour = self.m_keySigColor;
            if (gChainView.showVoiceColors && colour >= 0)
                gArtist->SetPaletteColour (colour);
            const int k = ValidKeyIndex (self.m_key);
            if (k != 0)
            {
                TKeyAccidental acc[7];
                const int n = KeyAccidentals (k, ClefInfo (self.GetClef (i)), acc);
                int x = gChainView.keySigX;
                for (int j = 0; j < n; ++j)
                {
                    gArtist->DrawGlyph (static_cast<float> (x), static_cast<float> (self.PosToY (acc[j].pos, i, 0)), acc[j].glyph);
                    x += static_cast<int> (self.GetFontSize (0));
                }
            }
            if (k != 0 || colour != -1)
                gArtist->SetPaletteColour (0);
        }
        gArtist->PopFont();
    }

    if (! editing)
        return;
    const auto& v = gChainView;
    if (v.showChordRows)
        for (int row = 0; row < std::min (v.numChordRows, NUM_CHORD_ROWS); ++row)
            self.DrawRowHandle (row);
    if (v.showLyricRow)
        self.DrawRowHandle (FIRST_LYRIC_ROW + std::clamp (v.lyricLine, 0, NUM_LYRIC_ROWS - 1));
    if (v.showSlashRow)
        self.DrawRowHandle (SLASH_ROW);
    if (v.showDynamicsRows)
        for (int row = 0; row < self.GetRowCount(); ++row)
            self.DrawRowHandle (FIRST_DYNAMICS_ROW + row);
    if (v.showTimeCodeRow && self.m_number == v.timeCodeStaff)
        self.DrawRowHandle (TIME_CODE_ROW);
}
