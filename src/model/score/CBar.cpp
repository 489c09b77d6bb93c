#include "model/score/CBar.h"
#include "model/score/CBarDrawing.h"
#include "model/score/CBarTimeLine.h"
#include "model/score/CBarTiming.h"

#include "model/items/COwnedItems.h"
#include "model/items/CBinStream.h"
#include "model/items/FileVersion.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/CXmlAttr.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/KeySigFields.h"
#include "model/score/CBarDrag.h"
#include "model/score/CBarHitTest.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/LinearLayout.h"
#include "model/score/ScoreLinks.h"
#include "model/score/TTempoMap.h"
#include "prefs/TEngraverSettings.h"
#include "render/FontTable.h"
#include "model/score/CBeatChart.h"
#include "model/items/TError.h"
#include "music/PitchTables.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace
{
    // Defaults of a new measure.
    constexpr int DEFAULT_TEMPO = 10000;      // 100 beats per minute
    constexpr int DEFAULT_TEMPO_NOTE = 3;     // quarter note
    constexpr int DEFAULT_HOLLYWOOD_WIDTH = 12;
    constexpr int DEFAULT_METER_GAP = 150;
    constexpr int DEFAULT_NOTES_OFFSET = 100;
    constexpr int DEFAULT_RIGHT_GAP = 100;
    // The scratch record an end repeat is built in.
    constexpr int JUMPER_SCRATCH = 256;
    constexpr int JUMPER_LENGTH = 30;
    // Positions of a bar-number item's offset to the shown number (int16).
    constexpr int BAR_NUMBER_OFFSET = 28;

    // The jump kind of a jump item (its first byte behind the header).
    int JumpKind (const CBarItem& item)
    {
        return item.GetRecordByte (JumperField::KIND);
    }

    // The number of measures an ending spans (int16 at 26).
    int EndingSpan (const CBarItem& item)
    {
        return item.GetRecordInt16 (EndingField::BAR_SPAN);
    }
}

// Calls f for every live record of the list before its end item, until f
// answers false; the walk is over the list itself, so f changes no record's
// place or length.
template <typename TFunction>
void CBar::ForEachLive (TFunction&& f)
{
    if (m_pItems == nullptr)
        return;
    for (CBarItem* r = m_pItems->GetFirstRecord(); r != nullptr && r->m_type != EOB_OBJ; r = m_pItems->GetRecordAfter (r))
        if (! r->IsMarkedDeleted() && ! f (*r))
            return;
}

// The first live record that passes the test, or null.
template <typename TPredicate>
CBarItem* CBar::FindFirstLive (TPredicate&& test)
{
    CBarItem* found = nullptr;
    ForEachLive ([&] (CBarItem& item) {
        if (test (item))
            found = &item;
        return found == nullptr;
    });
    return found;
}

// ---------------------------------------------------------------------------
// Construction, copy and destruction.

// Every field 0: type 8, length 236, no list; no system (-1).
CBar::CBar() noexcept
{
    std::memset (GetBytes() + SCORE_ITEM_HEADER_SIZE, 0, RECORD_SIZE - SCORE_ITEM_HEADER_SIZE);
    m_type = BAR_OBJ;
    m_length = RECORD_SIZE;
    m_lineIndex = -1;
}

// Copies the record with a list of its own, its caches pointing into it.
CBar::CBar (const CBar& other)
    : CArrayItem (other)
{
    COwnedItems::CopyRecord (*this, other);
    LinkItems();
}

// Copies the record over this one with a list of its own.
CBar& CBar::operator= (const CBar& other)
{
    return COwnedItems::Assign (*this, other);
}

// Takes the other measure's record and list; the caches stay valid.
CBar::CBar (CBar&& other) noexcept
    : CArrayItem (other)
{
    COwnedItems::MoveRecord (*this, other);
    other.FreeItems();
}

// Frees this list and takes the other's record and list.
CBar& CBar::operator= (CBar&& other) noexcept
{
    if (this != &other)
    {
        FreeItems();
        COwnedItems::MoveRecord (*this, other);
        other.FreeItems();
    }
    return *this;
}

// Frees the list.
CBar::~CBar()
{
    FreeItems();
}

// Deletes the list and forgets the pointers into it.
void CBar::FreeItems()
{
    COwnedItems::Free (*this);
    m_pEndingItem = nullptr;
    m_pBeatChart = nullptr;
    m_pBarNumberItem = nullptr;
}

// Gives the measure a list holding only the end item when it has none.
bool CBar::EnsureItems()
{
    if (m_pItems == nullptr)
        m_pItems = CItemArray::CreateClosed().release();
    return m_pItems != nullptr;
}

// Sets the measure up for a score (see the header).
void CBar::Init (CScore* score)
{
    FreeItems();
    Clear();
    m_type = BAR_OBJ;
    m_length = RECORD_SIZE;
    m_pScore = score;
    m_lineIndex = -1;

    m_meter.m_topNum = 4;
    m_meter.m_botNum = 4;
    m_meter.m_flags1 = TMeter::FLAG1_COMMON_TIME;
    m_meter.m_flags2 = TMeter::FLAG2_SHOW_MAIN;
    std::memset (m_meter.m_compTop, 0, sizeof (m_meter.m_compTop));
    std::memset (m_meter.m_compBot, 0, sizeof (m_meter.m_compBot));
    m_meter.m_beamPat[0] = 4;
    m_meter.m_secondaryPat = 4;
    m_meter.m_numPulses = 4;
    m_meter.CalcWidth();

    m_meterGap = DEFAULT_METER_GAP;
    m_notesOffset = DEFAULT_NOTES_OFFSET;
    m_rightGap = DEFAULT_RIGHT_GAP;
    m_flags = SHOW_METER;
    m_width = DEFAULT_WIDTH;
    m_tempo = DEFAULT_TEMPO;
    m_tempoNoteHead = DEFAULT_TEMPO_NOTE;
    m_tempoNoteDot = 0;
    m_hollywoodWidth = DEFAULT_HOLLYWOOD_WIDTH;
    m_underEndingBar = -1;
    m_actualLength = m_meter.m_barClocks;
    m_bcWidth = DEFAULT_WIDTH;
    m_userWidth = DEFAULT_WIDTH;

    if (! EnsureItems() || ! NewBeatChart (m_meter.m_numPulses, true))
        ThrowMemoryError();
}

// Init, then the number and the meter of a kind.
void CBar::InitWithMeter (CScore* score, int number, int meterKind)
{
    Init (score);
    m_number = static_cast<std::int16_t> (number);
    m_meter.Init (meterKind, false);
}

// Makes the measure, its score and its system current.
CStaff* CBar::LinkChain()
{
    CLine* line = GetLine();
    gCurBar = this;
    gChainScore = m_pScore;
    gCurLine = line;
    gCurPage = nullptr;
    gCurStaff = nullptr;
    if (line != nullptr && gSystemChainHook != nullptr)
        gSystemChainHook (line);
    return gCurStaff;
}

// The owning score's system at the measure's system index.
CLine* CBar::GetLine() const
{
    CScore* score = m_pScore;
    const int index = m_lineIndex;
    // In the linear view every measure stands on the score's own system.
    if (score != nullptr && gScoreLinks.getLinearLine != nullptr)
        if (CLine* own = gScoreLinks.getLinearLine (score))
            return own;
    if (index < 0 || score == nullptr || score->m_pLines == nullptr || index >= score->m_pLines->GetCount())
        return nullptr;
    return &(*score->m_pLines)[index];
}

// Stores the left barline code (four bits).
void CBar::SetLeftType (int type)
{
    m_barTypes = static_cast<std::uint8_t> ((m_barTypes & 0xF0) | (type & 0x0F));
}

// Stores the right barline code (four bits).
void CBar::SetRightType (int type)
{
    m_barTypes = static_cast<std::uint8_t> ((m_barTypes & 0x0F) | ((type & 0x0F) << 4));
}

// ---------------------------------------------------------------------------
// Bar-level item list.

// Caches the last live beat chart, ending and bar number; takes the tempo
// from the last live tempo item at clock 0.
void CBar::LinkItems()
{
    m_pEndingItem = nullptr;
    m_pBeatChart = nullptr;
    m_pBarNumberItem = nullptr;
    ForEachLive ([this] (CBarItem& item) {
        switch (item.m_type)
        {
            case BEATCHART_OBJ: m_pBeatChart = static_cast<CBeatChart*> (&item); break;
            case ENDING_OBJ:    m_pEndingItem = &item; break;
            case BARNUMBER_OBJ: m_pBarNumberItem = &item; break;
            case TEMPO_OBJ:
                if (item.m_clock == 0)
                {
                    const int flags = item.GetRecordByte (TempoField::FLAGS);
                    m_tempoNoteHead = std::min (flags >> 4, TempoField::MAX_NOTE_HEAD);
                    m_tempoNoteDot = (flags >> 2) & 1;
                    m_tempo = static_cast<std::uint16_t> (item.GetRecordInt16 (TempoField::VALUE));
                }
                break;
            default:
                break;
        }
        return true;
    });
}

// Refreshes and answers the cached beat chart.
CBeatChart* CBar::GetBeatChart()
{
    LinkItems();
    return m_pBeatChart;
}

// Inserts a copy of the record in clock order.
CBarItem* CBar::AddBarItem (const CBarItem& item)
{
    if (! EnsureItems())
        return nullptr;
    if (item.IsBeatChart())
        if (CBarItem* first = FindFirstLive ([] (const CBarItem& r) { return r.IsBeatChart(); }))
            m_pItems->RemoveBytes (first);
    CBarItem* copy = m_pItems->InsertItemByClock (item);
    LinkItems();
    return copy;
}

// Replaces the bar number.
CBarItem* CBar::ReplaceBarNumber (const CBarItem& item)
{
    RemoveBarNumber();
    return AddBarItem (item);
}

// A copy of a record directly behind it.
CBarItem* CBar::InsertItem (CBarItem* item)
{
    if (m_pItems == nullptr)
        return nullptr;
    CBarItem* first = m_pItems->DuplicateItem (item);
    LinkItems();
    return first;
}

// Removes a record; jump kinds take their barlines with them.
void CBar::RemoveBarItem (CBarItem* item)
{
    if (m_pItems == nullptr || item == nullptr)
        return;
    const int kind = item->IsJumper() ? JumpKind (*item) : -1;
    if (kind == JUMP_END_REPEAT)
    {
        SetRightType (0);
        m_pItems->RemoveBytes (item);
    }
    else if (kind == JUMP_ENDING_1 || kind == JUMP_ENDING_2)
    {
        const int span = EndingSpan (*item);
        const int last = m_number + span - 1;
        m_pItems->RemoveBytes (item);
        CBar* lastBar = last == m_number ? this : GetScoreBar (m_pScore, last);
        if (lastBar != nullptr)
            lastBar->RemoveJumpKind (JUMP_END_REPEAT);
    }
    else
    {
        m_pItems->RemoveBytes (item);
    }
    LinkItems();
}

// Cuts the cached bar number out.
void CBar::RemoveBarNumber()
{
    LinkItems();
    if (m_pBarNumberItem != nullptr)
        m_pItems->RemoveBytes (m_pBarNumberItem);
    LinkItems();
}

// Counts the live jump items.
int CBar::CountJumps()
{
    int count = 0;
    ForEachLive ([&count] (CBarItem& item) {
        if (item.IsJumper())
            ++count;
        return true;
    });
    return count;
}

// The n-th live jump item.
CBarItem* CBar::GetJump (int n)
{
    return FindFirstLive ([&n] (const CBarItem& item) { return item.IsJumper() && n-- == 0; });
}

// The first live ending jump.
CBarItem* CBar::FindEnding()
{
    return FindFirstLive ([] (const CBarItem& item) {
        return item.IsJumper() && (JumpKind (item) == JUMP_ENDING_1 || JumpKind (item) == JUMP_ENDING_2);
    });
}

// The first live end repeat.
CBarItem* CBar::FindRepeat()
{
    return FindFirstLive ([] (const CBarItem& item) { return item.IsJumper() && JumpKind (item) == JUMP_END_REPEAT; });
}

// Whether a jump target is in the list.
bool CBar::HasJumpTarget()
{
    return FindFirstLive ([] (const CBarItem& item) { return item.IsJumper() && JumpKind (item) == JUMP_TARGET; }) != nullptr;
}

// Clears the right barline and removes the first live jump of the kind.
void CBar::RemoveJumpKind (int kind)
{
    SetRightType (0);
    CBarItem* found = FindFirstLive ([kind] (const CBarItem& item) { return item.IsJumper() && JumpKind (item) == kind; });
    if (found == nullptr)
        return;
    RemoveBarItem (found);
    LinkScoreJumps (m_pScore);
}

// Adds an end repeat to this measure or the last one of its multi-rest.
bool CBar::AddRepeat()
{
    CBar* target = this;
    if (m_multiBarAmount >= 1)
        if (CBar* last = GetScoreBar (m_pScore, m_number + m_multiBarAmount - 1))
            target = last;
    target->RemoveJumpKind (JUMP_END_REPEAT);

    // The jump item of an end repeat as a new jump of kind 8 is made: one
    // pass, target bar 1, the playback's pass counter at 0.
    std::uint8_t scratch[JUMPER_SCRATCH] = {};
    auto* jumper = reinterpret_cast<CBarItem*> (scratch);
    jumper->m_type = JUMPER_OBJ;
    jumper->m_length = JUMPER_LENGTH;
    jumper->SetRecordByte (JumperField::KIND, JUMP_END_REPEAT);
    jumper->SetRecordByte (JumperField::NUM_PASSES, 1);
    jumper->SetRecordInt16 (JumperField::TARGET_BAR, 1);

    if (target->AddBarItem (*jumper) == nullptr)
        return false;
    target->SortItems();
    target->SetRightType (3);
    LinkScoreJumps (m_pScore);
    return true;
}

// Stable sort by clock: equal clocks keep their order.
void CBar::SortItems()
{
    std::vector<CBarItem*> records;
    if (m_pItems != nullptr && m_pItems->GetRecords (records) && records.size() > 1)
    {
        std::stable_sort (records.begin(), records.end(),
                          [] (const CBarItem* a, const CBarItem* b) { return a->m_clock < b->m_clock; });
        m_pItems->Reorder (records);
    }
    LinkItems();
}

// Rebuilds the list without deleted records and orphaned part alterations.
void CBar::PurgeItems()
{
    if (m_pItems == nullptr)
        return;
    const std::vector<CBarItem*> live = m_pItems->GetLiveRecords();
    std::vector<CBarItem*> kept;
    for (CBarItem* item : live)
    {
        if (item->IsItemAltered())
        {
            const int appliesTo = item->GetRecordInt16 (ItemAlteredField::KIND);
            const bool partnered = std::any_of (live.begin(), live.end(), [&] (const CBarItem* other) {
                return other != item && ItemTypeCode (other->m_type) == appliesTo && other->GetAlterId() == item->GetAlterId();
            });
            if (! partnered)
                continue;
        }
        kept.push_back (item);
    }
    if (m_pItems->RebuildFrom (kept))
        LinkItems();
}

// Steps the cursor to the next live record of the type.
bool CBar::FindItemAt (CBarItem*& cursor, TItemType type)
{
    if (m_pItems == nullptr)
        return false;
    CBarItem* r = cursor == nullptr ? m_pItems->GetFirstRecord() : m_pItems->GetRecordAfter (cursor);
    for (; r != nullptr; r = m_pItems->GetRecordAfter (r))
    {
        cursor = r;
        if (r->m_type == EOB_OBJ)
            return false;
        if (! r->IsMarkedDeleted() && (type == ANY_ITEM_TYPE || r->m_type == type))
            return true;
    }
    return false;
}

// The own bar number, or the one of barNumberBar.
CBarItem* CBar::GetBarNumberItem (bool ownOnly)
{
    LinkItems();
    if (m_pBarNumberItem != nullptr || ownOnly)
        return m_pBarNumberItem;
    CBar* governing = m_barNumberBar >= 0 ? GetScoreBar (m_pScore, m_barNumberBar) : nullptr;
    if (governing != nullptr)
    {
        governing->LinkItems();
        if (governing->m_pBarNumberItem != nullptr)
            return governing->m_pBarNumberItem;
    }
    m_barNumberBar = -1;
    return nullptr;
}

// The number plus the governing bar number's offset.
int CBar::GetShownNumber()
{
    return m_number + GetBarNumberOffset();
}

// The governing bar number's offset.
int CBar::GetBarNumberOffset()
{
    const CBarItem* item = GetBarNumberItem (false);
    return item != nullptr ? item->GetRecordInt16 (BAR_NUMBER_OFFSET) : 0;
}

// The measures the ending covers.
int CBar::GetEndingRange (int& first, int& last)
{
    LinkItems();
    first = m_number;
    const int span = m_pEndingItem != nullptr ? EndingSpan (*m_pEndingItem) : 1;
    last = first + span - 1;
    return span - 1;
}

// Counts the records before the end item.
int CBar::CountRecords() const
{
    return m_pItems != nullptr ? m_pItems->CountItems() : 0;
}

// The first record of the list.
CBarItem* CBar::GetFirstRecord()
{
    return m_pItems != nullptr ? m_pItems->GetFirstRecord() : nullptr;
}

// Forwarded to the measure's timing.
int CBar::ClockOfItem (int track, TItemSV filter, int position)
{
    return CBarTiming (*this).ClockOfItem (track, filter, position);
}

// ---------------------------------------------------------------------------
// Timing: the length kept in the record here, the rest worked by CBarTiming.

// Forwarded to the measure's timing.
int CBar::Recalc()
{
    return CBarTiming (*this).Recalc();
}

// Forwarded to the measure's timing.
bool CBar::NewBeatChart (int numSlots, bool fill)
{
    return CBarTiming (*this).NewBeatChart (numSlots, fill);
}

// The larger of the bar clocks and the content.
int CBar::GetLength() const
{
    return std::max (static_cast<int> (m_meter.m_barClocks), static_cast<int> (m_actualLength));
}

// How much a pickup's content falls short of the bar.
int CBar::GetPickupGap() const
{
    return (IsPickup() && m_actualLength < m_meter.m_barClocks) ? m_meter.m_barClocks - m_actualLength : 0;
}

// The length less a short pickup's gap, so a pickup's music fills its width.
int CBar::GetLinearLength() const
{
    return std::max (1, GetLength() - GetPickupGap());
}

// Follows the linear score's measure edges, else scales the clocks by the zoom.
float CBar::GetLinearWidth (float zoom)
{
    float width = 0.0f;
    if (IsScoreFollowMode())
    {
        const CBar* next = GetScoreBar (m_pScore, m_number + 1);
        width = static_cast<float> (next != nullptr ? next->GetLeft() - GetLeft() : GetWidth());
    }
    else
        width = static_cast<float> (GetLinearLength()) * (zoom / 200.0f);
    return std::max (width, 1.0f);
}

// A clock as a fraction (1024ths) of the measure's length.
int CBar::ClockToFraction (int clock) const
{
    const int length = std::max (1, GetLength());
    return (clock * 1024 + length / 2 - 1) / length;
}

// Forwarded to the measure's timing.
int CBar::ClockToPos (int clock, bool exact)
{
    return CBarTiming (*this).ClockToPos (clock, exact);
}

// Forwarded to the measure's timing.
bool CBar::BuildBeatChart()
{
    return CBarTiming (*this).BuildBeatChart();
}

namespace
{
    // Left barlines that need wide room (start repeats and the heavy ones).
    bool IsWideLeft (int leftType)
    {
        return leftType == 2 || leftType == 7 || leftType == 9;
    }
}

// The opening and closing gaps of the measure (see the header).
int CBar::CalcAttributes()
{
    const TEngraverSettings& e = gEngraver;
    const int leftType = GetLeftType();
    const bool wideLeft = IsWideLeft (leftType);

    m_keyGap = static_cast<std::int16_t> (m_keySigWidth != 0
                                              ? m_keySigWidth + ((IsShowMeter() || wideLeft) ? e.keyToOther : e.barToOther)
                                              : 0);
    m_meterGap = IsShowMeter() ? GetMeterWidth() + e.meterToOther : 0;

    int barline = (leftType == 1 || leftType == 7) ? 100 : ((leftType == 2 || leftType == 9) ? 200 : 0);
    const CLine* line = GetLine();
    const bool firstOfSystem = line != nullptr ? line->m_firstBar == m_number : m_number == 0;
    if (! firstOfSystem)
        if (const CBar* previous = GetScoreBar (m_pScore, m_number - 1))
            barline += previous->GetRightType() == 1 ? 42 : (previous->GetRightType() != 0 ? 18 : 0);

    m_otherGap = 0;
    if (m_meterGap == 0 && m_keyGap == 0)
        m_notesOffset = static_cast<std::int16_t> (barline + e.barToOther);
    else
    {
        int offset = m_meterGap + barline + m_keyGap;
        if (m_number != 0 || leftType != 0)
        {
            m_otherGap = e.barToOther;
            offset += m_otherGap;
        }
        if (wideLeft)
            offset += e.barToOther;
        m_notesOffset = static_cast<std::int16_t> (offset);
    }

    const bool doubleBarAtEnd = m_pScore != nullptr && m_pScore->m_settings.doubleBarAtEnd;
    const int rightType = GetRightType();
    m_rightGap = e.endOfBarSpace;
    if (IsLastElement() && rightType == 0 && ! doubleBarAtEnd)
        m_rightGap = e.endOfBarSpace + 50;
    else if (rightType == 1 || rightType == 4)
        m_rightGap = e.endOfBarSpace + 100;
    else if (rightType == 3 || rightType == 10)
        m_rightGap = static_cast<int> (e.endOfBarSpace + 250.0);
    if ((m_flags & HAS_WARNING) != 0)
        m_rightGap += m_warningWidth;
    return m_notesOffset;
}

// The meter's drawn width: eight per unit-space step, more for the symbol
// forms and parentheses; a meter in the alternate meter font grows by 16 for
// every two points that font is larger than 18 (a music font, or the Raziro
// set) or 8 (a text font).
int CBar::GetMeterWidth() const
{
    if (! m_meter.IsShowMain() && ! m_meter.IsShowComp())
        return 0;
    int width = m_meter.m_unitSpace * 8;
    if (m_meter.IsCommonTime() || m_meter.IsCutTime())
        width += 25;
    if (m_meter.IsAlternateFont() && m_pScore != nullptr)
    {
        const TFontInfo font = m_pScore->GetActiveFont (TFontSet::ALT_METER);
        const int base = (gRaziroFontSetActive || IsMusicFont (font.m_id)) ? 18 : 8;
        width += (font.m_size - base) / 2 * 16;
    }
    if ((m_meter.IsShowMain() && m_meter.IsMainParen()) || (m_meter.IsShowComp() && m_meter.IsCompParen()))
        width += 2;
    return width;
}

// The courtesy room for a system break before this measure.
int CBar::GetCourtesyWidth()
{
    CCourtesyWidthScope* const scope = CCourtesyWidthScope::s_active;
    if (scope != nullptr && &scope->m_score == m_pScore && m_number >= 0
        && m_number < static_cast<int> (scope->m_widths.size()))
    {
        int& width = scope->m_widths[static_cast<std::size_t> (m_number)];
        if (width < 0)
            width = ReckonCourtesyWidth();
        return width;
    }
    return ReckonCourtesyWidth();
}

// The scope becomes the active one, its measures not yet reckoned.
CBar::CCourtesyWidthScope::CCourtesyWidthScope (const CScore& score)
    : m_score (score), m_widths (static_cast<std::size_t> (std::max (0, score.GetNumBars())), -1), m_outer (s_active)
{
    s_active = this;
}

// The scope becomes the active one, with the kept widths.
CBar::CCourtesyWidthScope::CCourtesyWidthScope (const CScore& score, std::vector<int>& kept)
    : m_score (score), m_outer (s_active), m_kept (&kept)
{
    m_widths.swap (kept);
    m_widths.resize (static_cast<std::size_t> (std::max (0, score.GetNumBars())), -1);
    s_active = this;
}

// The scope it hid is active again; kept widths go back.
CBar::CCourtesyWidthScope::~CCourtesyWidthScope()
{
    s_active = m_outer;
    if (m_kept != nullptr)
        m_kept->swap (m_widths);
}

// The key signatures that warn of the next key in every shown track, and
// the meter when it shows at breaks.
int CBar::ReckonCourtesyWidth()
{
    int accidentals = 0;
    bool meterShown = false;
    const int numTracks = GetScoreNumTracks (m_pScore);
    const CLine* line = GetLine();
    for (int t = 0; t < numTracks; ++t)
    {
        const CStaff* staff = line != nullptr ? line->GetStaff (t) : nullptr;
        if (staff != nullptr && (staff->m_flagsB & CStaff::FLAGB_SHOW_METER) != 0)
            meterShown = true;
        if (staff == nullptr || (staff->m_flagsB & CStaff::FLAGB_SHOW_KEY_SIG) == 0)
            continue;
        CTrack* track = GetScoreTrack (m_pScore, t);
        CTrkBar* trkBar = track != nullptr ? track->GetTrkBar (m_number) : nullptr;
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        for (const CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            if (item->IsKeySig())
                if (! KeySigHasFlag (*item, KeySigField::COURTESY) && KeySigHasFlag (*item, KeySigField::WARNING))
                    accidentals = std::max (accidentals, GetKeySigNumSymbols (*item));
    }
    int width = accidentals * 90 + (gRaziroFontSetActive ? 50 : 0);
    if (m_meter.IsShowAtBreaks() && meterShown)
    {
        // The gap the drawing leaves before the meter: keyToOther after
        // courtesy keys, a full 100 when the meter stands alone.
        width += width != 0 ? gEngraver.keyToOther : 100;
        width += GetMeterWidth();
    }
    return width > 0 ? width + 150 : width;
}

// The width the measure needs on its system.
int CBar::GetNeededWidth()
{
    if (IsHidden())
        return 0;
    const bool evenBars = m_pScore != nullptr && ! m_pScore->IsLinearView() && m_pScore->m_layout.barsPerSystem
                          && m_pScore->m_layout.barsEvenly;
    int width = (m_multiBarAmount > 0 && ! evenBars) ? std::min (static_cast<int> (m_multiBarAmount), 10) * 300 : m_bcWidth;
    width += m_notesOffset + m_rightGap;
    if (! IsLastElement())
        if (CBar* next = GetScoreBar (m_pScore, m_number + 1))
            width += next->GetCourtesyWidth();
    return width;
}

namespace
{
    // A length in score units converted to view units, truncated.
    int ScoreToView (const CScore* score, int length)
    {
        return score != nullptr ? static_cast<int> (score->ScoreToViewF (static_cast<float> (length))) : 0;
    }
}

// The system's spacing unit: its maxSpacing converted to view units.
int CBar::GetSpacingView() const
{
    const CLine* line = GetLine();
    return line != nullptr ? ScoreToView (m_pScore, line->m_maxSpacing) : 0;
}

// The page that shows the system: the score's own page in the linear view,
// else the page of the system's page number (the current page for -1).
CPage* CBar::GetBarPage() const
{
    if (m_pScore == nullptr)
        return nullptr;
    if (m_pScore->IsLinearView())
        return &m_pScore->m_linePage;
    const CLine* line = GetLine();
    return m_pScore->GetPage (line != nullptr ? line->m_pageNumber : -1);
}

// A distance from the system's text area (score units) as a page x: the
// page's left text edge (mirrored margins on odd pages) plus the distance.
int CBar::TextAreaToPageX (int distance) const
{
    const CPage* page = GetBarPage();
    if (page == nullptr)
        return 0;
    return m_pScore->GetPageLeftMargin (page->m_number) + page->ScaleSixteenths (distance);
}

// The page x of xPos.
int CBar::GetLeft() const
{
    return TextAreaToPageX (m_xPos);
}

// The page x of xPos plus width.
int CBar::GetRight() const
{
    return TextAreaToPageX (m_xPos + m_width);
}

// width converted to view units.
int CBar::GetWidth() const
{
    return ScoreToView (m_pScore, m_width);
}

// The note area's left edge (see the header).
int CBar::GetNotesLeft() const
{
    const int d = GetLeft() + ScoreToView (m_pScore, m_notesOffset);
    const int spacing = GetSpacingView();
    if (GetLeftType() != 0)
        return d + spacing;
    const CLine* line = GetLine();
    const bool firstOfSystem = line != nullptr && line->m_firstBar == m_number;
    return firstOfSystem ? d - spacing / 2 : d;
}

// Linear over the measure's whole width.
int CBar::ClockToX (int clock) const
{
    return GetLeft() + (GetWidth() * ClockToFraction (clock) + 511) / 1024;
}

// Linear over the note area, never before the bar's start.
int CBar::XToClock (int x) const
{
    int w = GetWidth() - GetNotesOffset() - GetRightGap();
    if (w <= 1)
        w = 1;
    return std::max (0, (m_actualLength * (x - GetLeft() - GetNotesOffset()) + w / 2 - 1) / w);
}

// A distance over the note area's width, in positions.
int CBar::XDistToPos (int distance) const
{
    const int span = std::max (1, GetNotesRight() - GetNotesLeft());
    return (distance * 1024 + span / 2 - 1) / span;
}

// Steps on until the x changes; the slot range's ends stop the walk (a
// measure without width has one x for every position).
int CBar::SnapX (int position, int step) const
{
    if (step == 0)
        return position;
    const int x = PosToX (position);
    int p = std::clamp (position + step, 0, MAX_SLOT);
    while (p > 0 && p < MAX_SLOT && PosToX (p) == x)
        p = std::clamp (p + step, 0, MAX_SLOT);
    return p;
}

// The chart position of the clock, as a page x.
int CBar::GetClockX (int clock)
{
    return PosToX (ClockToPos (clock, false));
}

// A spacing value as hundredths of the system's maxSpacing, in view units.
int CBar::SpacingToView (int value) const
{
    const CLine* line = GetLine();
    const int maxSpacing = line != nullptr ? line->m_maxSpacing : 0;
    return ScoreToView (m_pScore, (maxSpacing * value + 49) / 100);
}

// meterGap in view units.
int CBar::GetMeterGap() const
{
    return SpacingToView (m_meterGap);
}

// keyGap in view units.
int CBar::GetLeftGap() const
{
    return SpacingToView (m_keyGap);
}

// notesOffset in view units.
int CBar::GetNotesOffset() const
{
    return SpacingToView (m_notesOffset);
}

// otherGap in view units.
int CBar::GetSlotGap() const
{
    return SpacingToView (m_otherGap);
}

// rightGap in view units.
int CBar::GetRightGap() const
{
    return SpacingToView (m_rightGap);
}

// Half-way between the measure's edges.
int CBar::GetCenter() const
{
    const int left = GetLeft();
    return (GetRight() - left) / 2 + left;
}

// The width between the notes offset and the right gap.
int CBar::GetNotesWidth() const
{
    return GetWidth() - GetNotesOffset() - GetRightGap();
}

// The meter follows the key signature and the gap after it.
int CBar::GetMeterX() const
{
    return GetLeft() + GetLeftGap() + GetSlotGap();
}

// The note area's width in view units.
int CBar::GetNotesSpan() const
{
    return GetNotesRight() - GetNotesLeft();
}

// Linear over the measure's whole width, rounded.
int CBar::FractionToX (int fraction) const
{
    return GetLeft() + (fraction * GetWidth() + 511) / 1024;
}

// The notes end at the right gap; a closing barline lets them reach into it.
int CBar::GetNotesRight() const
{
    const int right = GetRight();
    const bool doubleBarAtEnd = m_pScore != nullptr && m_pScore->m_settings.doubleBarAtEnd;
    if (GetRightType() == 0 && (! IsLastElement() || ! doubleBarAtEnd))
        return right - GetRightGap();
    const float fontSize = gCurStaff != nullptr ? gCurStaff->GetFontSize (0) : 0.0f;
    const float k = (GetRightType() == 3 || GetRightType() == 4) ? 1.25f : 1.125f;
    return static_cast<int> (static_cast<float> (right - GetRightGap()) + fontSize * k);
}

// Position to page x across the note area (see the header).
int CBar::PosToX (int position) const
{
    const int left = GetNotesOffset() + GetLeft();
    if (GetNotesRight() - left <= 0)
        return left;
    const int d = (GetSpacingView() * m_firstSlotSpace + 49) / 100;
    const int w = GetNotesRight() - left;
    const int width = static_cast<int> (static_cast<double> (w) + 0.3 * d);
    const int first = m_pBeatChart != nullptr && m_pBeatChart->GetNumPulses() > 0 ? m_pBeatChart->GetPulse (0).slot : 0;
    return left + d + ((position - first) * width + 511) / 1024;
}

// Page x to position (see the header).
int CBar::XToPos (int x, bool unclamped) const
{
    const int left = GetNotesOffset() + GetLeft();
    if (GetNotesRight() - left < 1)
        return 0;
    const int d = (GetSpacingView() * m_firstSlotSpace + 49) / 100;
    int width = static_cast<int> (static_cast<double> (GetNotesRight() - left) + 0.3 * d);
    if (width < 2)
        width = 1;
    const int first = m_pBeatChart != nullptr && m_pBeatChart->GetNumPulses() > 0 ? m_pBeatChart->GetPulse (0).slot : 0;
    const int p = first + ((x - d - left) * 1024 + width / 2 - 1) / width;
    if (unclamped)
        return std::min (p, 1023);
    return p < 1 ? 0 : (p < 1024 ? p : 1023);
}

namespace
{
    // An offset in sixteenths of an item unit scaled for the current staff,
    // truncated; 0 without a current staff.
    int StaffOffsetToView (int offset)
    {
        if (offset == 0 || gCurStaff == nullptr)
            return 0;
        return static_cast<int> (gCurStaff->Scale (static_cast<float> (offset), 0) * 0.0625f);
    }
}

// PosToX moved by an offset scaled for the current staff.
int CBar::PosToXOffset (int position, int offset) const
{
    return PosToX (position) + StaffOffsetToView (offset);
}

// Walks the position on over the following measures and, across systems,
// adds each system's end so that the x continues this system's line.
int CBar::PosToXAbs (int barOffset, int position, int staffOffset) const
{
    const int numBars = GetScoreNumBars (m_pScore);
    CBar* bar = numBars > 0 ? GetScoreBar (m_pScore, std::clamp (m_number + barOffset, 0, numBars - 1)) : nullptr;
    if (bar == nullptr)
        return PosToX (position);
    int n = position == 1024 ? 0 : position;
    int shift = 0;
    while (n > 1023 && ! bar->IsLastElement())
    {
        CBar* next = GetScoreBar (m_pScore, bar->m_number + 1);
        if (next == nullptr)
            break;
        bar = next;
        shift = bar->GetNotesOffset() + bar->PosToX (0) - bar->GetLeft();
        n -= 1024;
    }
    int x = position == 1024 ? bar->GetRight() : bar->PosToX (n) - shift;
    x += StaffOffsetToView (staffOffset);

    const CLine* line = GetLine();
    const CLine* target = bar->GetLine();
    if (line == nullptr || target == nullptr || target->m_number <= line->m_number)
        return x;
    CBar* firstOfNext = nullptr;
    if (const CLine* next = m_pScore->GetLine (line->m_number + 1))
        firstOfNext = GetScoreBar (m_pScore, next->m_firstBar);
    const CPage* ownPage = GetBarPage();
    if (ownPage != nullptr && firstOfNext != nullptr)
        x += m_pScore->GetPageLeftMargin (ownPage->m_number) + ownPage->ScaleSixteenths (line->m_xPos + line->m_width)
             - firstOfNext->GetLeft();
    const CPage* page = gCurPage != nullptr ? gCurPage : ownPage;
    for (int l = line->m_number + 2; l <= target->m_number && page != nullptr; ++l)
    {
        const CLine* further = m_pScore->GetLine (l);
        const CBar* first = further != nullptr ? GetScoreBar (m_pScore, further->m_firstBar) : nullptr;
        if (first == nullptr)
            break;
        x += m_pScore->GetPageLeftMargin (page->m_number) + page->ScaleSixteenths (further->m_xPos + further->m_width)
             - first->GetLeft();
    }
    return x;
}

// Starts from the unscaled distance and walks to the smallest offset whose
// scaled x is not before the given one. A page whose scale does not move the
// x (a zero scale) stops the walks after a bounded number of steps.
int CBar::GetItemXOffset (int x, int position, const CPage* page) const
{
    if (page == nullptr)
        page = GetBarPage();
    if (page == nullptr)
        return 0;
    const int base = PosToX (position);
    constexpr int maxSteps = 65536;
    int offset = page->UnscaleSixteenths (x - base);
    for (int guard = 0; base + page->ScaleSixteenths (offset) > x && guard < maxSteps; ++guard)
        --offset;
    for (int guard = 0; base + page->ScaleSixteenths (offset) < x && guard < maxSteps; ++guard)
        ++offset;
    return offset;
}

// Forwarded to the measure's timing.
int CBar::PosToClock (int position)
{
    return CBarTiming (*this).PosToClock (position);
}

// The bar-level items stand six spaces above the bar-level staff's top
// line, or half-way between that and the shown staff above.
int CBar::GetBcStaffTop()
{
    const CLine* line = GetLine();
    if (line == nullptr || m_pScore == nullptr || line->m_numStaves <= 0)
        return 0;
    // A staff number equal to the count is already past the last staff.
    if (m_bcStaff >= line->m_numStaves)
        m_bcStaff = static_cast<std::uint8_t> (line->m_numStaves - 1);
    const int index = m_bcStaff;
    const CStaff* staff = line->GetStaff (index);
    if (staff == nullptr || ! staff->IsVisible() || m_pScore->IsTrackHidden (index))
    {
        m_flags &= static_cast<std::uint8_t> (~SHOW_BEAT_CHART);
        return 0;
    }
    const int k = staff->m_lineMap == CStaff::FIVE_LINES ? 2 : staff->GetTopLineIndex() - 8;
    const float space = staff->GetSpaceSize (0);
    const int s = static_cast<int> (space + 0.499f);
    int y = static_cast<int> (static_cast<float> (staff->GetTop (0) - k * s));
    y = static_cast<int> (static_cast<float> (y) - 6.0f * space);

    int i = index;
    for (;;)
    {
        if (i > 0)
        {
            --i;
            if (line->IsStaffShown (i))
                return y - (y - line->GetStaff (i)->GetBottomLineY (-1)) / 2;
            continue;
        }
        const CLine* previous = line->m_firstOnPage || line->m_number <= 0 ? nullptr : m_pScore->GetLine (line->m_number - 1);
        if (previous == nullptr || previous == line)
        {
            const CStaff* first = line->GetStaff (0);
            if (first == nullptr)
                return y;
            return static_cast<int> (static_cast<float> (first->GetTopLineY (-1)) - 6.0f * space);
        }
        line = previous;
        i = line->GetLastStaff();
        if (line->IsStaffShown (i))
            return y - (y - line->GetStaff (i)->GetBottomLineY (-1)) / 2;
    }
}

// The tempo's beat converted to quarter notes.
int CBar::GetQuarterTempo() const
{
    return TempoToQuarterBpm (m_tempo, m_tempoNoteHead, m_tempoNoteDot != 0);
}

// Forwarded to the measure's timing.
void CBar::UpdateMarkedItems()
{
    CBarTiming (*this).UpdateMarkedItems();
}

// Draws the measure.
void CBar::Ops::Draw (CBar& self) { CBarDrawing (self).Draw(); }

// Draws the barline at the measure's start.
void CBar::DrawLeftBarline() { CBarDrawing (*this).DrawLeftBarline(); }

// Draws the barline at the measure's end with its markers.
void CBar::DrawRightBarline() { CBarDrawing (*this).DrawRightBarline(); }

// Draws one barline across the system's joined staves.
void CBar::DrawBarline (int x, int code, int side) { CBarDrawing (*this).DrawBarline (x, code, side); }

// Draws the measure's meter on the drawn staves.
void CBar::DrawMeter() { CBarDrawing (*this).DrawMeter(); }

// Draws the track-bars of the drawn staves.
void CBar::DrawTrackBars() { CBarDrawing (*this).DrawTrackBars(); }
// Draws the bar-level items and the governing bar number.
void CBar::DrawBarItems() { CBarDrawing (*this).DrawBarItems(); }
// Draws the next measure's courtesy signatures at this end.
void CBar::DrawWarnings() { CBarDrawing (*this).DrawWarnings(); }
// Draws an item of this measure on system n of its span.
void CBar::DrawSpanningItem (CBarItem& item, int n) { CBarDrawing (*this).DrawSpanningItem (item, n); }
// Draws the items that reach into the repainted area from outside it.
void CBar::DrawReachingItems() { CBarDrawing (*this).DrawReachingItems(); }
// Draws the ending when its span reaches into the repainted area.
void CBar::DrawEndingSpan() { CBarDrawing (*this).DrawEndingSpan(); }
// Draws the time line above the measure.
void CBar::DrawTimeCode() { CBarTimeLine (*this).DrawTimeCode(); }
// Draws the loop band on the measure.
void CBar::DrawLoop (const TLoopRange& loop) { CBarTimeLine (*this).DrawLoop (loop); }

// ---------------------------------------------------------------------------
// The measure's behaviour in the class table.

// A raw copy carries no list and no pointers into one.
void CBar::Ops::ReviveFields (CBar& self)
{
    self.m_pItems = nullptr;
    self.m_pEndingItem = nullptr;
    self.m_pBeatChart = nullptr;
    self.m_pBarNumberItem = nullptr;
}

// Frees the list.
void CBar::Ops::ReleaseData (CBar& self)
{
    self.FreeItems();
}

// Copies the record and the list's bytes into another measure.
bool CBar::Ops::CopyTo (const CBar& self, CScoreItem& target)
{
    if (&target == &self)
        return true;
    // A bare element header carrying the code copies as an element.
    if (self.m_length < RECORD_SIZE)
        return CArrayItem::Ops::CopyTo (self, target);
    if (target.m_type != BAR_OBJ || target.m_length < RECORD_SIZE)
        return false;
    auto& other = static_cast<CBar&> (target);
    CItemArray* items = other.m_pItems;
    CScore* score = other.m_pScore;
    if (self.m_pItems != nullptr)
    {
        items = self.m_pItems->CopyInto (items);
        if (items == nullptr)
            return false;
    }
    CArrayItem::Ops::CopyTo (self, other);
    other.m_pItems = items;
    other.m_pScore = score;
    other.LinkItems();
    return true;
}

// The record and its list.
int CBar::Ops::GetDataSize (const CBar& self)
{
    return RECORD_SIZE + (self.m_pItems != nullptr ? static_cast<int> (self.m_pItems->GetSize()) : 0);
}

namespace
{
    // The flag attributes of "Settings" with their bits, in writing order.
    struct TBarFlagAttr
    {
        const char* name;
        std::uint8_t bit;
    };

    const TBarFlagAttr BAR_FLAG_ATTRS[] = {
        { "alwaysShowMeter", CBar::ALWAYS_SHOW_METER },
        { "showMeter", CBar::SHOW_METER },
        { "hidden", CBar::HIDDEN },
        { "pickup", CBar::PICKUP },
        { "hasWarning", CBar::HAS_WARNING },
        { "splitSystem", CBar::SPLIT_SYSTEM },
        { "locked", CBar::LOCKED },
    };

    // The "Measure" attributes after the array-item ones, for the writer and
    // the reader alike (the reader keeps what the element lacks). xPos and
    // width lie at unaligned positions of the packed record and go by value.
    template <typename TBar, typename TVisitor>
    void ForEachMeasureField (TBar& bar, TVisitor&& f)
    {
        f.Int ("xPos", CXmlAttr::Packed (&bar.m_xPos));
        f.Int ("width", CXmlAttr::Packed (&bar.m_width));
        f.Int ("bcWidth", bar.m_bcWidth);
        f.Int ("userWidth", bar.m_userWidth);
        f.Int ("firstSlotSpace", bar.m_firstSlotSpace);
    }

    // "Settings" in writing order, for the writer and the reader alike (the
    // reader keeps what the element lacks).
    template <typename TBar, typename TVisitor>
    void ForEachBarSettingsField (TBar& bar, TVisitor&& f)
    {
        for (const auto& flag : BAR_FLAG_ATTRS)
            f.FlagIfOn (flag.name, bar.m_flags, flag.bit);
        f.IntIfNonZero ("leftType", CXmlAttr::Accessor ([&bar] { return bar.GetLeftType(); }, [&bar] (auto value) { bar.SetLeftType (value); }));
        f.IntIfNonZero ("rightType", CXmlAttr::Accessor ([&bar] { return bar.GetRightType(); }, [&bar] (auto value) { bar.SetRightType (value); }));
        f.IntIfNonZero ("multiBarAmount", bar.m_multiBarAmount);
        f.IntIfNonZero ("numMBLineBars", bar.m_numMBLineBars);
        f.IntIfNonZero ("maxCrossBar", bar.m_maxCrossBar);
        f.IntIfNonZero ("underEndingBar", bar.m_underEndingBar);
        f.IntIfNonZero ("bcStaff", bar.m_bcStaff);
        f.IntIfNonZero ("lineBreak", bar.m_lineBreak);
        f.IntIfNonZero ("makeSystem", bar.m_makeSystem);
        f.Int ("scoreTime", bar.m_scoreTime);
        f.Int ("smpteTime", bar.m_smpteTime);
        f.Int ("tempo", bar.m_tempo);
        f.Int ("tempoNoteHead", bar.m_tempoNoteHead);
        f.Int ("tempoNoteDot", bar.m_tempoNoteDot);
    }

    // "MeasureNumber", for the writer and the reader alike.
    template <typename TBar, typename TVisitor>
    void ForEachBarNumberField (TBar& bar, TVisitor&& f)
    {
        f.Int ("bar", bar.m_barNumberBar);
        f.IntIfNonZero ("hOffset", bar.m_barNumberHOffset);
        f.IntIfNonZero ("vOffset", bar.m_barNumberVOffset);
        f.IntIfNonZero ("actualNumber", bar.m_actualNumber);
    }

    // "Hollywood", for the writer and the reader alike.
    template <typename TBar, typename TVisitor>
    void ForEachHollywoodField (TBar& bar, TVisitor&& f)
    {
        f.Int ("width", bar.m_hollywoodWidth);
        f.IntIfNonZero ("xOffset", bar.m_hollywoodXOffset);
        f.IntIfNonZero ("yOffset", bar.m_hollywoodYOffset);
        f.IntIfNonZero ("topGapOffset", bar.m_topGapOffset);
        f.IntIfNonZero ("bottomGapOffset", bar.m_bottomGapOffset);
        f.IntIfNonZero ("centerHPos", bar.m_centerHPos);
    }
}

// Writes the "Measure" element.
void CBar::Ops::WriteXml (const CBar& self, juce::XmlElement& element)
{
    auto* measure = &CXmlAttr::NewChild (element, "Measure");
    CArrayItem::Ops::WriteXml (self, *measure);
    ForEachMeasureField (self, CXmlAttr::CFieldWriter { *measure });

    auto* settings = &CXmlAttr::NewChild (*measure, "Settings");
    ForEachBarSettingsField (self, CXmlAttr::CFieldWriter { *settings });

    self.m_meter.WriteXml (*measure);

    ForEachBarNumberField (self, CXmlAttr::CFieldWriter { CXmlAttr::NewChild (*measure, "MeasureNumber") });
    ForEachHollywoodField (self, CXmlAttr::CFieldWriter { CXmlAttr::NewChild (*measure, "Hollywood") });

    const std::vector<CBarItem*> live = self.m_pItems != nullptr ? self.m_pItems->GetLiveRecords() : std::vector<CBarItem*> {};
    auto* list = &CXmlAttr::NewChild (*measure, "Items");
    CXmlAttr::SetInt (*list, "numItems", static_cast<int> (live.size()));
    CTrkBar::WriteItemsXml (*list, live);
}

// Reads the "Measure" element over what Init set up.
void CBar::Ops::ReadXml (CBar& self, const juce::XmlElement& element)
{
    CArrayItem::Ops::ReadXml (self, element);
    ForEachMeasureField (self, CXmlAttr::CFieldReader { element, CXmlAttr::TMissing::KEEP });

    if (const auto* settings = CXmlAttr::FindChild (element, "Settings"))
        ForEachBarSettingsField (self, CXmlAttr::CFieldReader { *settings, CXmlAttr::TMissing::KEEP });

    self.m_meter.ReadXml (element);

    if (const auto* number = CXmlAttr::FindChild (element, "MeasureNumber"))
        ForEachBarNumberField (self, CXmlAttr::CFieldReader { *number, CXmlAttr::TMissing::KEEP });

    if (const auto* hollywood = CXmlAttr::FindChild (element, "Hollywood"))
    {
        ForEachHollywoodField (self, CXmlAttr::CFieldReader { *hollywood, CXmlAttr::TMissing::KEEP });
        if (self.m_hollywoodWidth == 0)
            self.m_hollywoodWidth = DEFAULT_HOLLYWOOD_WIDTH;
    }

    // The file's items replace the beat chart Init made.
    if (CBeatChart* chart = self.GetBeatChart())
        self.m_pItems->RemoveBytes (chart);

    if (const auto* list = CXmlAttr::FindChild (element, "Items"))
    {
        if (! self.EnsureItems())
            ThrowMemoryError();
        CTrkBar::ReadItemsXml (*list, [&self] (CBarItem& item) {
            if (self.m_pItems->AppendItem (item) == nullptr)
                ThrowMemoryError();
        });
    }

    // Items of one clock keep the order the file gives them, so a save of
    // what was read writes them as they were.
    self.SortItems();
    self.m_type = BAR_OBJ;
    self.m_length = RECORD_SIZE;
}

// ---------------------------------------------------------------------------
// Hit tests and drags, worked by CBarHitTest and CBarDrag.

// The item under the point.
CScoreItem* CBar::HitItem (juce::Point<int> point, TScoreContext& context) { return CBarHitTest (*this).HitItem (point, context); }
// The system-break handle.
CRect CBar::GetHandleRect() { return CBarHitTest (*this).GetHandleRect(); }
// The opening clef's area.
bool CBar::HitClef (juce::Point<int> point, int s) { return CBarHitTest (*this).HitClef (point, s); }
// The meter's area.
bool CBar::HitMeter (juce::Point<int> point, int s) { return CBarHitTest (*this).HitMeter (point, s); }
// The opening key signature's area.
bool CBar::HitKeySig (juce::Point<int> point, int s) { return CBarHitTest (*this).HitKeySig (point, s); }
// A drag task for an element kind.
CDragTask* CBar::CreateDragTask (int kind) { return CBarDrag (*this).CreateDragTask (kind); }
// The start of a drag.
int CBar::BeginDrag (int& startWidth) { return CBarDrag (*this).BeginDrag (startWidth); }
// One drag step.
void CBar::DragTo (int pointerX, int movement) { CBarDrag (*this).DragTo (pointerX, movement); }
// The end of a drag.
void CBar::Drop (bool moved) { CBarDrag (*this).Drop (moved); }
// The work is CBarDrag's.
void CBar::StoreAlteredWidths() { CBarDrag (*this).StoreAlteredWidths(); }

// The measure's own elements.
bool CBar::Ops::HitTest (CBar& self, juce::Point<int> point, int) { return CBarHitTest (self).HitTest (point); }

// A double click on the element last hit.
void CBar::Ops::EditAction (CBar& self) { CBarDrag (self).EditAction(); }

// The system's bounds from the measure's left edge over its width.
void CBar::Ops::GetBounds (const CBar& self, juce::Rectangle<int>& bounds)
{
    const CLine* line = self.GetLine();
    const CRect system = line != nullptr ? line->GetBounds() : CRect();
    bounds = { self.GetLeft(), system.m_y, self.GetWidth(), system.m_height };
}

// bcWidth and userWidth from a part alteration's first two values.
void CBar::Ops::ApplyAlteredOffsets (CBar& self, const CItemAltered& altered)
{
    const auto& record = reinterpret_cast<const CScoreItem&> (altered);
    if (record.GetType() != ITEMALTERED_OBJ)
        return;
    self.m_bcWidth = record.GetRecordInt16 (ItemAlteredField::VALUES);
    self.m_userWidth = record.GetRecordInt16 (ItemAlteredField::VALUES + 2);
}

// ---------------------------------------------------------------------------
// The measure records of the binary score files.

namespace
{
    constexpr std::uint32_t TAG_MEAS = CBinStream::MakeTag ('M', 'E', 'A', 'S');
    constexpr std::uint32_t TAG_COND = CBinStream::MakeTag ('C', 'O', 'N', 'D');

    // Whole beats per minute of files before 1024 in hundredths, held at the
    // largest tempo instead of wrapping in 16 bits.
    std::uint16_t LegacyTempo (int beatsPerMinute)
    {
        return static_cast<std::uint16_t> (std::clamp (beatsPerMinute * 100, 0, CBar::MAX_TEMPO));
    }

    // Opens the chunk of a record that may start with its tag; without the
    // tag the four bytes are dropped and reads stay unbounded.
    void OpenBarRecord (CBinStream& stream, std::uint32_t tag)
    {
        stream.EndChunk();
        if (stream.ReadTag() == tag)
            stream.OpenChunk (0);
    }
}

// The fields in file order; those past the chunk's end stay as Init left
// them or read 0 (tempo, length, first slot space).
void CBar::Ops::ReadMac (CBar& self, CScore* score, CBinStream& stream, int)
{
    self.Init (score);
    self.m_number = 0;
    OpenBarRecord (stream, TAG_MEAS);

    static constexpr std::uint8_t FLAG_ORDER[] = { ALWAYS_SHOW_METER, SHOW_METER, HIDDEN, PICKUP,
                                                   SHOW_BEAT_CHART, HAS_WARNING, LOCKED, SPLIT_SYSTEM };
    std::uint8_t flags = 0;
    for (const std::uint8_t bit : FLAG_ORDER)
        if (stream.ReadBool())
            flags = static_cast<std::uint8_t> (flags | bit);
    self.m_flags = flags;
    const int left = stream.ReadByte() & 0x0F;
    const int right = stream.ReadByte() & 0x0F;
    self.m_barTypes = static_cast<std::uint8_t> (left | (right << 4));
    const int tempo = static_cast<std::uint16_t> (stream.ReadShort());
    self.m_actualLength = stream.ReadShort();
    self.m_userWidth = stream.ReadCoord();
    self.m_bcWidth = stream.ReadCoord();
    std::int16_t value = self.m_barNumberBar;
    stream.ReadShort (value);
    self.m_barNumberBar = value;
    value = self.m_barNumberHOffset;
    stream.ReadCoordInto (value);
    self.m_barNumberHOffset = value;
    value = self.m_barNumberVOffset;
    stream.ReadCoordInto (value);
    self.m_barNumberVOffset = value;
    for (std::int16_t CBar::*field : { &CBar::m_actualNumber, &CBar::m_multiBarAmount })
    {
        value = self.*field;
        stream.ReadShort (value);
        self.*field = value;
    }
    if (gFileVersion > 1039)
        for (std::int16_t CBar::*field : { &CBar::m_numMBLineBars, &CBar::m_legacyValue, &CBar::m_hollywoodWidth,
                                           &CBar::m_hollywoodXOffset, &CBar::m_hollywoodYOffset, &CBar::m_topGapOffset,
                                           &CBar::m_bottomGapOffset })
        {
            value = self.*field;
            stream.ReadShort (value);
            self.*field = value;
        }
    self.m_firstSlotSpace = stream.ReadShort();

    self.m_tempoNoteHead = DEFAULT_TEMPO_NOTE;
    self.m_tempoNoteDot = 0;
    self.m_tempo = gFileVersion < 1024 ? LegacyTempo (tempo) : static_cast<std::uint16_t> (tempo);
    self.m_lineBreak = 0;
    self.m_makeSystem = 0;
    stream.EndChunk();
    self.m_length = RECORD_SIZE;
}

// The count, the meter, then the items one by one through their own reader.
void CBar::ReadConditions (CBinStream& stream)
{
    OpenBarRecord (stream, TAG_COND);
    const int count = stream.ReadShort();
    m_meter.ReadMac (stream);

    FreeItems();
    if (! EnsureItems())
        ThrowMemoryError();

    const CBarItem endOfBar;
    std::vector<std::uint8_t> scratchBytes (CItemArray::LEGACY_SCRATCH_SIZE);
    auto* scratch = reinterpret_cast<CBarItem*> (scratchBytes.data());
    for (int i = 0; i < count && ! stream.IsAtEnd(); ++i)
    {
        std::fill (scratchBytes.begin(), scratchBytes.end(), std::uint8_t { 0 });
        std::memcpy (scratchBytes.data(), endOfBar.GetBytes(), BAR_ITEM_HEADER_SIZE);
        scratch->ReadMac (m_pScore, stream, CItemArray::LEGACY_SCRATCH_SIZE);
        if (scratch->m_length <= 0)
            break;
        // A damaged record, and an end item of the file's (the list has its own), are dropped.
        if (scratch->IsMarkedDeleted() || scratch->m_type == EOB_OBJ)
            continue;
        if (scratch->m_type == PAGETEXT_OBJ || scratch->m_type == TEXT_OBJ)
            scratch->SetRecordByte (TextField::IN_CONDUCTOR, 1);
        else if (scratch->m_type == ENDING_OBJ)
            scratch->SetRecordInt16 (EndingField::TEXT_V_OFFSET,
                                     scratch->GetRecordInt16 (EndingField::TEXT_V_OFFSET) - scratch->GetVOffset());
        if (AddBarItem (*scratch) == nullptr)
            ThrowMemoryError();
    }

    LinkItems();
    if (m_pBeatChart == nullptr && ! NewBeatChart (m_meter.m_numPulses, true))
        ThrowMemoryError();
    stream.EndChunk();
}

// The tempo of older files counted whole beats.
int CBar::FixLegacyTempo()
{
    LinkChain();
    Recalc();
    if (gFileVersion >= 1024)
        return 1024;
    if (m_tempo < 1000)
        m_tempo = LegacyTempo (m_tempo);
    return m_tempo;
}
