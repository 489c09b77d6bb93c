#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarDrawing.h"

#include "model/items/COwnedItems.h"
#include "model/items/CRawMemory.h"
#include "model/items/CurrentChain.h"
#include "platform/CXmlAppender.h"
#include "model/items/CXmlAttr.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemFactory.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/RepaintLinks.h"
#include "model/items/CTrack.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "music/PitchTables.h"
#include "model/score/ScoreLinks.h"
#include "model/score/TScoreContext.h"
#include "model/score/CBeatChart.h"
#include "model/items/TError.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

std::uint8_t gHoldNoteValues = 0;
TMarkedItemServices gMarkedItemServices;

// Clears the "Hold Note Values" option.
void ResetTrkBarGlobals()
{
    gHoldNoteValues = 0;
    gMarkedItemServices = TMarkedItemServices {};
    ResetTrackBarDrawGlobals();
}

namespace
{
    // The bar length used when a track-bar has no measure to ask: 4/4.
    constexpr int DEFAULT_BAR_CLOCKS = CLOCKS_PER_WHOLE;

    // The refit request of a beam (bit 5 of its first own byte).
    constexpr std::uint8_t BEAM_REFIT = 0x20;
    // A head's beam bit (byte 22, bit 3).
    constexpr std::uint8_t HEAD_HAS_BEAM = 0x08;

    // In debug and fuzzing builds, stops the program when an item reader
    // wrote beyond the size its record ended with: the next item would be
    // read over those bytes, which are cleared only up to that size.
    void CheckScratchBeyond ([[maybe_unused]] const std::vector<std::uint8_t>& scratch, [[maybe_unused]] int natural,
                             [[maybe_unused]] int code)
    {
#if ! defined (NDEBUG) || defined (STAVERLY_CHECK_RECORDS)
        const auto beyond = std::find_if (scratch.begin() + natural, scratch.end(), [] (std::uint8_t b) { return b != 0; });
        if (beyond != scratch.end())
        {
            std::fprintf (stderr, "item reader of type %d wrote byte %d beyond its size %d\n", code,
                          static_cast<int> (beyond - scratch.begin()), natural);
            std::abort();
        }
#endif
    }

    // A running clock truncated to an int; a voice crammed with more notes
    // than any bar holds stays within the int range.
    int TruncClock (double clock)
    {
        return static_cast<int> (std::clamp (clock, -1.0e9, 1.0e9));
    }

    // MIDI data items (170-175).
    bool IsMidiData (const CBarItem& item)
    {
        return item.m_type >= AFTERTOUCH_OBJ && item.m_type <= DATA_LAST_OBJ;
    }

    // Clefs, key signatures and ottavas stand before other items of their clock.
    bool IsFrontItem (const CBarItem& item)
    {
        return item.m_type == CLEF_OBJ || item.m_type == KEYSIG_OBJ || item.m_type == OTTAVA_OBJ;
    }

    // The end slot of a slur-like record (tuplets), read by position.
    int EndSlotOf (const CBarItem& item)
    {
        return item.GetRecordInt16 (TieTypeField::END_SLOT);
    }

    // The sort's exchange test: whether q (directly behind p) goes first.
    bool GoesBefore (const CBarItem& q, const CBarItem& p)
    {
        if (p.m_clock != q.m_clock)
            return p.m_clock > q.m_clock;
        if (p.IsMarkedDeleted() || q.IsMarkedDeleted())
            return false;

        const bool pHead = p.IsRawHeadItem();
        const bool qHead = q.IsRawHeadItem();
        if (! pHead)
        {
            if (IsFrontItem (q) && ! IsFrontItem (p))
                return true;
            if (p.IsTuplet() && q.IsTuplet() && EndSlotOf (p) < EndSlotOf (q))
                return true;
            return p.IsHairpin() && q.IsDynamic();
        }
        if (! qHead)
            return true;
        if (p.GetStaff() != q.GetStaff())
            return p.GetStaff() > q.GetStaff();
        return p.IsNoteOrRawNote() && q.IsNoteOrRawNote()
               && GetNumHeadParts (p) > 0 && GetNumHeadParts (q) > 0
               && GetPartOffset (p, 0) > GetPartOffset (q, 0);
    }

    // The live records of a buffer up to its end-of-bar item, in order.
    std::vector<CBarItem*> LiveRecords (CItemArray* items)
    {
        return items != nullptr ? items->GetLiveRecords() : std::vector<CBarItem*> {};
    }

    // Spreads the grace notes of a staff/voice found in list[from, to) before
    // the target offset, unless their starts already strictly increase.
    void SpreadGraceNotes (const std::vector<CBarItem*>& list, int from, int to, int svCode, int target)
    {
        std::vector<CBarItem*> graces;
        for (int i = from; i < to; ++i)
        {
            CBarItem* item = list[static_cast<std::size_t> (i)];
            if (item->IsNoteOrRawNote() && IsGraceHead (*item) && item->GetSVCode() == svCode
                && GetNumHeadParts (*item) > 0)
                graces.push_back (item);
        }
        const int n = static_cast<int> (graces.size());
        if (n < 2)
            return;

        bool increasing = true;
        for (int i = 1; i < n && increasing; ++i)
            increasing = GetHeadStart (*graces[static_cast<std::size_t> (i)])
                         > GetHeadStart (*graces[static_cast<std::size_t> (i - 1)]);
        if (increasing)
            return;

        int total = 0;
        for (const CBarItem* g : graces)
            total += GetPartLength (*g, 0);
        const int step = total / n;
        for (int i = 0; i < n; ++i)
        {
            CBarItem& g = *graces[static_cast<std::size_t> (i)];
            const int offset = target - total + i * step;
            for (int part = 0; part < GetNumHeadParts (g); ++part)
                SetPartOffset (g, part, offset);
        }
    }

    // The clock of a slot from the beat chart's pulses, with a closing point
    // at 1024 and the bar length.
    int ClockFromChart (const CBeatChart& chart, int slot, int barLength)
    {
        const int n = chart.GetNumPulses();
        if (n <= 0)
            return 0;
        if (slot <= chart.GetPulse (0).slot)
            return chart.GetPulse (0).clock;
        for (int i = 0; i < n; ++i)
        {
            const int eSlot = chart.GetPulse (i).slot;
            const int eClock = chart.GetPulse (i).clock;
            const int nextSlot = i + 1 < n ? chart.GetPulse (i + 1).slot : 1024;
            const int nextClock = i + 1 < n ? chart.GetPulse (i + 1).clock : barLength;
            const int span = nextSlot - eSlot;
            if (slot >= eSlot && slot <= nextSlot && span > 0)
                return eClock + ((slot - eSlot) * (nextClock - eClock) + span / 2 - 1) / span;
        }
        return chart.GetPulse (n - 1).clock;
    }
}

// ---------------------------------------------------------------------------
// Construction, copy and destruction.

// Zeroes every field behind the header.
CTrkBar::CTrkBar() noexcept
{
    std::memset (GetBytes() + SCORE_ITEM_HEADER_SIZE, 0, RECORD_SIZE - SCORE_ITEM_HEADER_SIZE);
    m_type = TRKBAR_OBJ;
    m_length = RECORD_SIZE;
}

// Copies the record and duplicates the item buffer.
CTrkBar::CTrkBar (const CTrkBar& other)
    : CArrayItem (other)
{
    COwnedItems::CopyRecord (*this, other);
}

// Copies the record over this one with a buffer of its own.
CTrkBar& CTrkBar::operator= (const CTrkBar& other)
{
    return COwnedItems::Assign (*this, other);
}

// Takes the record and the buffer of the other track-bar.
CTrkBar::CTrkBar (CTrkBar&& other) noexcept
    : CArrayItem (other)
{
    COwnedItems::MoveRecord (*this, other);
}

// Frees this buffer and takes the other's record and buffer.
CTrkBar& CTrkBar::operator= (CTrkBar&& other) noexcept
{
    if (this != &other)
    {
        FreeItems();
        COwnedItems::MoveRecord (*this, other);
    }
    return *this;
}

// Frees the buffer.
CTrkBar::~CTrkBar()
{
    FreeItems();
}

// Deletes the owned buffer and clears the pointer.
void CTrkBar::FreeItems()
{
    COwnedItems::Free (*this);
}

// Clears the record, links the score and starts a buffer with the end-of-bar item.
CBarItem* CTrkBar::Initialize (CScore* score)
{
    FreeItems();
    Clear();
    m_type = TRKBAR_OBJ;
    m_length = RECORD_SIZE;
    m_pScore = score;
    m_lineMap = FIVE_LINES;
    m_pItems = CItemArray::CreateClosed().release();
    return m_pItems != nullptr ? m_pItems->GetFirstRecord() : nullptr;
}

// Initialize with a bar and a track index.
CBarItem* CTrkBar::InitializeAt (CScore* score, int track, int bar)
{
    CBarItem* endOfBar = Initialize (score);
    m_number = static_cast<std::int16_t> (bar);
    m_track = track;
    return endOfBar;
}

// ---------------------------------------------------------------------------
// Item operations.

// Opens a zeroed record of the code's default length at the clock.
CBarItem* CTrkBar::CreateItem (TItemType type, int clock)
{
    if (m_pItems == nullptr)
        return nullptr;
    CBarItem probe;
    probe.m_type = static_cast<TItemType> (type);
    const int length = GetItemLength (probe);
    if (length <= 0)
        return nullptr;
    CBarItem* gap = m_pItems->InsertSpace (clock < 0 ? 0 : clock, length, false);
    if (gap == nullptr)
        return nullptr;
    ReviveItem (static_cast<TItemType> (type), gap);
    gap->m_type = static_cast<TItemType> (type);
    gap->SetLength (length);
    gap->SetClock (clock < 0 ? 0 : clock);
    return gap;
}

// Copies the record into the buffer at its clock.
CBarItem* CTrkBar::InsertItem (CBarItem& item, bool after)
{
    if (m_pItems == nullptr || item.m_length < BAR_ITEM_HEADER_SIZE)
        return nullptr;
    if (item.m_clock < 0)
        item.m_clock = 0;
    CBarItem* gap = m_pItems->InsertSpace (item.m_clock, item.m_length, after);
    if (gap == nullptr)
        return nullptr;
    std::memcpy (gap->GetBytes(), item.GetBytes(), static_cast<std::size_t> (item.m_length));
    return gap;
}

// A copy of the item directly behind it.
CBarItem* CTrkBar::DuplicateItem (CBarItem* item)
{
    return m_pItems != nullptr ? m_pItems->DuplicateItem (item) : nullptr;
}

// The buffer's first record.
CBarItem* CTrkBar::GetFirstItem()
{
    return m_pItems != nullptr ? m_pItems->GetFirstRecord() : nullptr;
}

// Sets the deleted bit of every live item.
void CTrkBar::DeleteAllItems()
{
    for (CBarItem* item : LiveRecords (m_pItems))
        item->m_flags |= BAR_ITEM_DELETED;
}

// Rebuilds the buffer from its live records and refits their lengths.
void CTrkBar::PurgeDeletedItems()
{
    if (m_pItems == nullptr)
        return;

    if (! m_pItems->RebuildFrom (m_pItems->GetLiveRecords()))
        return;

    // Bring each record to its natural size (a note whose parts were
    // counted differently gets its true length back).
    for (CBarItem* item = m_pItems->GetFirstRecord(); item != nullptr && item->m_type != EOB_OBJ;
         item = m_pItems->GetRecordAfter (item))
    {
        const int natural = item->GetSize();
        if (natural == item->m_length)
            continue;
        item = m_pItems->ResizeItem (item, natural - item->m_length);
        if (item == nullptr)
            break;
    }
}

// Grows a note by count head parts, the marks moving behind them.
CBarItem* CTrkBar::AddHeadParts (CBarItem* note, const void* source, int count)
{
    if (m_pItems == nullptr || note == nullptr || count < 0)
        return nullptr;
    if (count == 0)
        return note;
    const int parts = GetNumHeadParts (*note);
    if (parts + count > 255)
        return nullptr;
    const int oldLength = note->m_length;
    const int grow = RhythmField::PART_SIZE * count;
    CBarItem* grown = m_pItems->ResizeItem (note, grow);
    if (grown == nullptr)
        return nullptr;

    std::uint8_t* bytes = grown->GetBytes();
    const int partsEnd = RhythmField::FIRST_PART + RhythmField::PART_SIZE * parts;
    if (GetNumMarks (*grown) > 0 && oldLength > partsEnd)
        std::memmove (bytes + partsEnd + grow, bytes + partsEnd, static_cast<std::size_t> (oldLength - partsEnd));
    if (source != nullptr)
        std::memcpy (bytes + partsEnd, source, static_cast<std::size_t> (grow));
    else
        std::memset (bytes + partsEnd, 0, static_cast<std::size_t> (grow));
    SetNumHeadParts (*grown, parts + count);
    return grown;
}

// Orders the records. The exchange test of neighbours is applied as an
// insertion sort, which makes the same exchanges as a bubble sort that starts
// again after each one.
void CTrkBar::SortItems()
{
    if (m_pItems == nullptr)
        return;
    std::vector<CBarItem*> records;
    if (! m_pItems->GetRecords (records) || records.size() < 2)
        return;   // nothing to order, or a damaged buffer that must not be reshuffled

    bool moved = false;
    for (std::size_t i = 1; i < records.size(); ++i)
        for (std::size_t j = i; j > 0 && GoesBefore (*records[j], *records[j - 1]); --j)
        {
            std::swap (records[j], records[j - 1]);
            moved = true;
        }
    if (moved)
        m_pItems->Reorder (records);
}

// The measure of the bar index in the score, else the current measure.
CBar* CTrkBar::GetBar() const
{
    if (CBar* bar = GetScoreBar (m_pScore, GetResolvedBarIndex()))
        return bar;
    return gCurBar;
}

// Left and width of the measure; the height from the row's line to the
// staff's top (rows 3 and 4) or bottom line, with twice the row's font size
// around it.
CRect CTrkBar::GetRowRect (int row) const
{
    const CBar* bar = GetBar();
    const CLine* line = bar != nullptr ? bar->GetLine() : nullptr;
    const CStaff* staff = line != nullptr ? line->GetStaff (m_track) : nullptr;
    if (staff == nullptr)
        return {};
    const int x = static_cast<int> (staff->GetFontSize (row));
    const int g = staff->GetTop (row);
    int h;
    if (row == 3 || row == 4)
    {
        const int k = staff->m_lineMap == CStaff::FIVE_LINES ? 2 : staff->GetTopLineIndex() - 8;
        const int top = static_cast<int> (static_cast<float> (staff->GetTop (0) - k * static_cast<int> (staff->GetSpaceSize (0) + 0.499f)));
        h = top - 2 * x - g;
    }
    else
        h = g - 2 * x - staff->GetBottomLineY (-1);
    return { bar->GetLeft(), g - 2 * x - h / 2, bar->GetWidth(), (h / 2) * 2 + 4 * x };
}

// The live items but MIDI data, by slot; a key signature at slot 0 comes
// first, non-heads before heads, heads by their start.
std::vector<CBarItem*> CTrkBar::GetItemsBySlot()
{
    std::vector<CBarItem*> list;
    if (m_pItems == nullptr)
        return list;
    for (CBarItem* item : LiveRecords (m_pItems))
        if (! IsMidiData (*item))
            list.push_back (item);
    auto sortSlot = [] (const CBarItem* item) {
        return (item->IsKeySig() && item->m_slot == 0) ? -32767 : static_cast<int> (item->m_slot);
    };
    std::stable_sort (list.begin(), list.end(), [&] (const CBarItem* a, const CBarItem* b) {
        if (sortSlot (a) != sortSlot (b))
            return sortSlot (a) < sortSlot (b);
        if (a->IsRawHeadItem() != b->IsRawHeadItem())
            return ! a->IsRawHeadItem();
        if (a->IsNoteOrRest() && b->IsNoteOrRest())
            return GetHeadStart (*a) < GetHeadStart (*b);
        return false;
    });
    return list;
}

// MIDI data records (170-175).
bool CTrkBar::IsMidiDataItem (const CBarItem& item)
{
    return IsMidiData (item);
}

// The working state of one RecalcClocks pass: the items it walks and the
// running clock of each staff/voice code.
struct CTrkBar::TClockPass
{
    // The state of one staff/voice while the items are walked.
    struct TVoiceState
    {
        int noteCount = 0;
        int restCount = 0;
        int graceCount = 0;
        int graceRunStart = 0;
        int tupletDepth = 0;
        const CBarItem* tuplets[8] {};
        double clock = 0.0;
    };

    std::vector<CBarItem*> list;        // the live items but MIDI data, by slot
    TVoiceState states[NUM_SV_CODES];
    int barLength = 0;
    double greatest = 0.0;              // the furthest running clock
    int endClock = 0;                   // the content length, from greatest
    bool sawClef = false;
    bool sawGrace = false;
};

// Recomputes the clocks (see the header).
int CTrkBar::RecalcClocks (int* outTrack, int* outVoice, int* outEndClock)
{
    if (m_pItems == nullptr)
        return 0;
    CBar* bar = GetBar();
    const bool pickup = bar != nullptr && bar->IsPickup();
    TClockPass pass;
    pass.barLength = bar != nullptr ? bar->m_meter.m_barClocks : DEFAULT_BAR_CLOCKS;
    pass.endClock = pass.barLength;
    pass.list = GetItemsBySlot();
    const int count = static_cast<int> (pass.list.size());

    WalkVoiceClocks (pass);
    if (pass.sawClef)
        AlignClefClocks (pass);
    // Runs of grace notes with no main note after them.
    if (pass.sawGrace && gHoldNoteValues == 0)
        for (int code = 0; code < NUM_SV_CODES; ++code)
            if (pass.states[code].graceCount > 1)
                SpreadGraceNotes (pass.list, pass.states[code].graceRunStart, count, code, 0);
    SortItems();
    const int pickupShift = pickup && pass.endClock < pass.barLength ? pass.barLength - pass.endClock : 0;
    TimeAttachedItems (pass.barLength, pickupShift);
    SortItems();

    ReachBarLength (pass.endClock);
    if (outEndClock != nullptr)
        *outEndClock = pass.endClock;

    // A short pickup ends at the barline.
    if (pickupShift > 0)
    {
        const int shift = pickupShift;
        for (CBarItem* item : LiveRecords (m_pItems))
            if (! IsMidiData (*item) && ! item->IsRawNote())
                item->m_clock = static_cast<std::int16_t> (item->m_clock + shift);
    }

    if (outTrack == nullptr)
        return 0;
    return FindMisfitVoice (pass, pickup, outTrack, outVoice);
}

// A changed content length reaches the measure and the score's times.
void CTrkBar::ReachBarLength (int endClock)
{
    CBar* bar = GetBar();
    if (bar == nullptr || endClock == bar->m_actualLength)
        return;
    bar->Recalc();
    const int numBars = GetScoreNumBars (m_pScore);
    std::int32_t time = 0;
    for (int i = 0; i < numBars; ++i)
        if (CBar* b = GetScoreBar (m_pScore, i))
        {
            b->m_scoreTime = time;
            time += b->GetLength();
        }
}

// Walks the items by slot, each staff/voice on its own running clock: heads
// take the clock and advance it, tuplets open and close around them, other
// items take the running clock of their staff/voice.
void CTrkBar::WalkVoiceClocks (TClockPass& pass)
{
    const int count = static_cast<int> (pass.list.size());
    for (int index = 0; index < count; ++index)
    {
        CBarItem& item = *pass.list[static_cast<std::size_t> (index)];
        if (item.IsRawNote())
            continue;
        if (item.IsNoteOrRest())
        {
            TimeHead (pass, index);
            continue;
        }
        TClockPass::TVoiceState& s = pass.states[item.GetSVCode() & (NUM_SV_CODES - 1)];
        if (item.IsTuplet())
        {
            if (s.tupletDepth < 8)
                s.tuplets[s.tupletDepth++] = &item;
        }
        else
        {
            while (s.tupletDepth > 0 && item.m_slot >= EndSlotOf (*s.tuplets[s.tupletDepth - 1]))
                --s.tupletDepth;
        }

        const bool hiddenTempo = item.IsTempo() && item.IsHidden();
        if (! hiddenTempo && ! item.IsGuitarFrame())
            item.m_clock = static_cast<std::int16_t> (TruncClock (s.clock));
        if (item.IsClef())
            pass.sawClef = true;
    }
}

// A note or rest takes its voice's running clock (with held note values its
// parts keep their performed start); grace runs are counted and spread
// before the main note that ends them; a main note or rest advances the clock.
void CTrkBar::TimeHead (TClockPass& pass, int index)
{
    CBarItem& item = *pass.list[static_cast<std::size_t> (index)];
    TClockPass::TVoiceState& s = pass.states[item.GetSVCode() & (NUM_SV_CODES - 1)];
    const int newClock = TruncClock (s.clock);
    if (item.IsNote() && gHoldNoteValues != 0)
    {
        const int shift = item.m_clock - newClock;
        for (int part = 0; part < GetNumHeadParts (item); ++part)
            SetPartOffset (item, part, GetPartOffset (item, part) + shift);
    }
    item.m_clock = static_cast<std::int16_t> (newClock);

    const bool grace = item.IsNote() && IsGraceHead (item);
    if (grace)
    {
        if (s.graceCount == 0)
            s.graceRunStart = index;
        ++s.graceCount;
        pass.sawGrace = true;
        return;
    }
    if (item.IsNote())
    {
        ++s.noteCount;
        if (s.graceCount > 1 && gHoldNoteValues == 0 && GetNumHeadParts (item) > 0)
            SpreadGraceNotes (pass.list, s.graceRunStart, index, item.GetSVCode(), GetPartOffset (item, 0));
        s.graceCount = 0;
    }
    else
    {
        ++s.restCount;
    }
    AdvanceVoiceClock (pass, item);
}

// Advances a voice's running clock by a head's duration (scaled by an outer
// tuplet, a bar-long rest by the bar), closing the tuplet the head ends;
// the furthest clock sets the content length.
void CTrkBar::AdvanceVoiceClock (TClockPass& pass, const CBarItem& item)
{
    TClockPass::TVoiceState& s = pass.states[item.GetSVCode() & (NUM_SV_CODES - 1)];
    double d = GetHeadDuration (item);
    if (GetTupletTop (item) != 0 && s.tupletDepth > 1)
    {
        const CBarItem& outer = *s.tuplets[s.tupletDepth - 2];
        if (GetTupletTop (outer) != 0)
            d = d * GetTupletBot (outer) / GetTupletTop (outer);
    }
    d += 0.0001;
    if (s.tupletDepth > 0 && item.m_slot >= EndSlotOf (*s.tuplets[s.tupletDepth - 1]))
        --s.tupletDepth;
    if (item.IsRest() && d >= pass.barLength)
        s.clock += pass.barLength;
    else
        s.clock += d;
    if (s.clock > pass.greatest)
    {
        pass.greatest = s.clock;
        pass.endClock = TruncClock (s.clock);
    }
}

// Clefs take the clock of the first head at or right of them on their
// staff, else of the first later note of any staff of the track. A clef
// after every head (a change that opens the next measure, written at this
// one's end) takes the furthest running clock of its staff's voices: the
// walk gave it its own staff/voice's clock, 0 when the staff's notes are in
// another voice (the lower staff of a piano part), which sorted it before
// the measure's earlier clefs and left the wrong clef in force after it.
void CTrkBar::AlignClefClocks (const TClockPass& pass)
{
    const std::vector<CBarItem*>& list = pass.list;
    const int count = static_cast<int> (list.size());
    for (int index = 0; index < count; ++index)
    {
        CBarItem& clef = *list[static_cast<std::size_t> (index)];
        if (! clef.IsClef())
            continue;
        const int staff = clef.GetStaff();
        bool found = false;
        for (int j = index + 1; j < count && ! found; ++j)
        {
            const CBarItem& head = *list[static_cast<std::size_t> (j)];
            if (head.IsNoteOrRest() && head.m_slot >= clef.m_slot && head.m_clock >= clef.m_clock
                && HeadIsOnStaff (head, staff))
            {
                clef.m_clock = head.m_clock;
                found = true;
            }
        }
        const int staves = GetTrackStaffCount();
        for (int s = 0; s < staves && ! found; ++s)
            for (const CBarItem* note : LiveRecords (m_pItems))
                if (note->IsNoteOrRawNote() && note->GetStaff() == s && note->m_slot >= clef.m_slot
                    && note->m_clock > clef.m_clock && HeadIsOnStaff (*note, s))
                {
                    clef.m_clock = note->m_clock;
                    found = true;
                    break;
                }
        if (found || staff < 0 || staff * 8 >= NUM_SV_CODES)
            continue;
        double end = 0.0;
        for (int voice = 0; voice < 8; ++voice)
            end = std::max (end, pass.states[staff * 8 + voice].clock);
        clef.m_clock = static_cast<std::int16_t> (std::max<int> (clef.m_clock, TruncClock (end)));
    }
}

// Attached items (hairpins, dynamics, symbols, pedals, expressions, guitar
// frames) take clocks between the heads around them by slot; those after
// the last head take theirs from the beat chart. A short pickup's chart
// already stands where its content ends at the barline, while the heads'
// clocks here still count from the content's start: the chart's clocks are
// taken back by the shift that moves everything there afterwards, so that
// an item after the last head is not moved twice.
void CTrkBar::TimeAttachedItems (int barLength, int pickupShift)
{
    std::vector<std::int64_t> pending;
    int x0 = 0;
    int c0 = 0;
    for (CBarItem* item : LiveRecords (m_pItems))
    {
        switch (item->m_type)
        {
            case HAIRPIN_OBJ: case DYNAMIC_OBJ: case SYMBOL_OBJ: case PEDAL_OBJ:
            case EXPRESSION_OBJ: case GUITARFRAME_OBJ:
                pending.push_back (item->GetBytes() - m_pItems->GetData());
                continue;
            default:
                break;
        }
        if (! item->IsNoteOrRest())
            continue;
        const int x = item->m_slot;
        const int c = item->m_clock;
        for (const std::int64_t offset : pending)
        {
            auto& p = *reinterpret_cast<CBarItem*> (m_pItems->GetData() + offset);
            if (TakePulseClock (p, pickupShift))
                continue;
            if (x > x0 && p.m_slot != x)
            {
                const float f = static_cast<float> (c0)
                                + static_cast<float> (c - c0) * static_cast<float> (p.m_slot - x0)
                                      / static_cast<float> (x - x0);
                p.m_clock = static_cast<std::int16_t> (static_cast<int> (f));
            }
            else
            {
                p.m_clock = static_cast<std::int16_t> (c);
            }
        }
        pending.clear();
        x0 = x;
        c0 = c;
    }

    CBar* bar = GetBar();
    if (! pending.empty() && bar != nullptr)
        if (const CBeatChart* chart = bar->GetBeatChart())
            for (const std::int64_t offset : pending)
            {
                auto& p = *reinterpret_cast<CBarItem*> (m_pItems->GetData() + offset);
                if (! TakePulseClock (p, pickupShift))
                    p.m_clock = static_cast<std::int16_t> (std::max (0, ClockFromChart (*chart, p.m_slot, barLength) - pickupShift));
            }
}

// A chord symbol counts as a column of the beat chart: one that stands on
// a column of the chart takes that column's clock, so that a symbol at a
// beat between two heads stays at its beat and not where the heads' clocks
// would put it by the slot alone.
bool CTrkBar::TakePulseClock (CBarItem& item, int pickupShift) const
{
    const CBar* bar = GetBar();
    const CBeatChart* chart = bar != nullptr ? const_cast<CBar*> (bar)->GetBeatChart() : nullptr;
    if (! item.IsGuitarFrame() || chart == nullptr)
        return false;
    for (int i = 0; i < chart->GetNumPulses(); ++i)
        if (chart->GetPulse (i).slot == item.m_slot)
        {
            item.m_clock = static_cast<std::int16_t> (std::max (0, chart->GetPulse (i).clock - pickupShift));
            return true;
        }
    return false;
}

// The first staff/voice that does not fill the measure (a pickup: that runs
// past it): its track and code go out, its excess in clocks comes back; else 0.
int CTrkBar::FindMisfitVoice (const TClockPass& pass, bool pickup, int* outTrack, int* outVoice) const
{
    for (int code = 0; code < NUM_SV_CODES; ++code)
    {
        const TClockPass::TVoiceState& s = pass.states[code];
        const int reached = TruncClock (s.clock);
        const bool misfit = pickup ? reached > pass.barLength
                                   : (s.clock != 0.0 && reached != pass.barLength
                                      && (s.noteCount > 0 || s.restCount > 1));
        if (misfit)
        {
            *outTrack = m_track;
            if (outVoice != nullptr)
                *outVoice = code;
            return reached - pass.barLength;
        }
    }
    return 0;
}

// The staves of the track: one to three for staff groups, else one.
int CTrkBar::GetTrackStaffCount() const
{
    const CTrack* track = GetScoreTrack (m_pScore, m_track);
    return track != nullptr ? track->GetNumStaves() : 1;
}

// The current track-bar with its track, measure, system, staff and page.
void CTrkBar::LinkChain()
{
    CBar* bar = GetBar();
    if (bar != nullptr)
        bar->LinkChain();
    gChainScore = m_pScore;
    gCurTrkBar = this;
    gCurTrack = GetTrack();
    gCurBar = bar;
    CLine* line = bar != nullptr ? bar->GetLine() : nullptr;
    gCurLine = line;
    if (line == nullptr)
        return;
    gCurStaff = line->GetStaff (m_track);
    CScore* score = line->GetScore() != nullptr ? line->GetScore() : m_pScore;
    if (score == nullptr)
        return;
    gCurPage = GetScorePage (score, line->m_pageNumber);
}

// ---------------------------------------------------------------------------
// Walkers.

namespace
{
    // Steps a cursor to the next live record that the test accepts.
    template <typename TTest>
    bool WalkTo (CItemArray* items, CBarItem*& cursor, TTest accepts)
    {
        if (items == nullptr)
            return false;
        cursor = cursor == nullptr ? items->GetFirstRecord() : items->GetRecordAfter (cursor);
        while (cursor != nullptr && cursor->m_type != EOB_OBJ)
        {
            if (! cursor->IsMarkedDeleted() && accepts (*cursor))
                return true;
            cursor = items->GetRecordAfter (cursor);
        }
        return false;
    }

    // Whether a record passes a staff/voice filter (-1 halves match any).
    bool MatchesFilter (const CBarItem& item, TItemSV filter)
    {
        return item.PassesFilter (filter);
    }
}

// Any live item of the filter.
bool CTrkBar::GetNextItem (CBarItem*& cursor, TItemSV filter)
{
    return WalkTo (m_pItems, cursor, [&] (const CBarItem& item) { return MatchesFilter (item, filter); });
}

// A live item of a type (0 any) and of the filter.
bool CTrkBar::GetNextItemOfType (CBarItem*& cursor, TItemType type, TItemSV filter)
{
    return WalkTo (m_pItems, cursor, [&] (const CBarItem& item) {
        return (type == ANY_ITEM_TYPE || item.m_type == type) && MatchesFilter (item, filter);
    });
}

// A note or rest of the filter.
bool CTrkBar::GetNextHead (CBarItem*& cursor, TItemSV filter)
{
    return WalkTo (m_pItems, cursor, [&] (const CBarItem& item) {
        return (item.m_type == NOTE_OBJ || item.m_type == REST_OBJ) && MatchesFilter (item, filter);
    });
}

// A note of the filter.
bool CTrkBar::GetNextNote (CBarItem*& cursor, TItemSV filter)
{
    return WalkTo (m_pItems, cursor, [&] (const CBarItem& item) {
        return item.m_type == NOTE_OBJ && MatchesFilter (item, filter);
    });
}

// A note or rest anywhere.
bool CTrkBar::GetNextAnyHead (CBarItem*& cursor)
{
    return WalkTo (m_pItems, cursor, [] (const CBarItem& item) {
        return item.m_type == NOTE_OBJ || item.m_type == REST_OBJ;
    });
}

// A note anywhere.
bool CTrkBar::GetNextAnyNote (CBarItem*& cursor)
{
    return WalkTo (m_pItems, cursor, [] (const CBarItem& item) { return item.m_type == NOTE_OBJ; });
}

// A note or raw note anywhere.
bool CTrkBar::GetNextAnyNoteOrRaw (CBarItem*& cursor)
{
    return WalkTo (m_pItems, cursor, [] (const CBarItem& item) {
        return item.m_type == NOTE_OBJ || item.m_type == RAWNOTE_OBJ;
    });
}

// An item of a type (0 any) anywhere.
bool CTrkBar::FindNextOfType (CBarItem*& cursor, TItemType type)
{
    return WalkTo (m_pItems, cursor, [&] (const CBarItem& item) { return type == ANY_ITEM_TYPE || item.m_type == type; });
}

// A raw note of the filter.
bool CTrkBar::GetNextRawNote (CBarItem*& cursor, TItemSV filter)
{
    return WalkTo (m_pItems, cursor, [&] (const CBarItem& item) {
        return item.m_type == RAWNOTE_OBJ && MatchesFilter (item, filter);
    });
}

// A raw note, rest or note of the filter.
bool CTrkBar::GetNextHeadOrRaw (CBarItem*& cursor, TItemSV filter)
{
    return WalkTo (m_pItems, cursor, [&] (const CBarItem& item) {
        return (item.m_type == NOTE_OBJ || item.m_type == REST_OBJ || item.m_type == RAWNOTE_OBJ)
               && MatchesFilter (item, filter);
    });
}

// A note or raw note of the filter.
bool CTrkBar::GetNextNoteOrRaw (CBarItem*& cursor, TItemSV filter)
{
    return WalkTo (m_pItems, cursor, [&] (const CBarItem& item) {
        return (item.m_type == NOTE_OBJ || item.m_type == RAWNOTE_OBJ) && MatchesFilter (item, filter);
    });
}

// A raw note anywhere.
bool CTrkBar::GetNextAnyRawNote (CBarItem*& cursor)
{
    return WalkTo (m_pItems, cursor, [] (const CBarItem& item) { return item.m_type == RAWNOTE_OBJ; });
}

// ---------------------------------------------------------------------------
// Where the track-bar lies.

// The measure index, -1 resolved through the score's position context.
int CTrkBar::GetResolvedBarIndex() const
{
    if (const TScoreContext* context = m_number == -1 ? GetScoreContext (m_pScore) : nullptr)
        return context->m_measure;
    return m_number;
}

// The track index, -1 resolved through the score's position context.
int CTrkBar::GetResolvedTrackIndex() const
{
    if (const TScoreContext* context = m_track == -1 ? GetScoreContext (m_pScore) : nullptr)
        return context->m_track;
    return m_track;
}

// The measure's system.
CLine* CTrkBar::GetLine() const
{
    const CBar* bar = GetBar();
    return bar != nullptr ? bar->GetLine() : nullptr;
}

// The track of the track-bar.
CTrack* CTrkBar::GetTrack() const
{
    return GetScoreTrack (m_pScore, GetResolvedTrackIndex());
}

// The track's staff in the measure's system.
CStaff* CTrkBar::GetStaff() const
{
    const CLine* line = GetLine();
    return line != nullptr ? line->GetStaff (m_track) : nullptr;
}

// The measure's bar length in clocks.
int CTrkBar::GetBarLength() const
{
    const CBar* bar = GetBar();
    return bar != nullptr ? static_cast<int> (bar->m_meter.m_barClocks) : DEFAULT_BAR_CLOCKS;
}

// The meter's beat length in clocks.
int CTrkBar::GetBeatLength() const
{
    const CBar* bar = GetBar();
    const int beat = bar != nullptr ? static_cast<int> (bar->m_meter.m_beatClocks) : CLOCKS_PER_QUARTER;
    return std::max (1, beat);
}

// The larger of the bar length and the measure's actual length.
int CTrkBar::GetFilledLength() const
{
    const CBar* bar = GetBar();
    const int actual = bar != nullptr ? static_cast<int> (bar->m_actualLength) : 0;
    return std::max (GetBarLength(), actual);
}

// The track's track-bar of another measure.
CTrkBar* CTrkBar::GetSibling (int barIndex) const
{
    CTrack* track = GetTrack();
    if (track == nullptr || barIndex < 0 || barIndex >= track->GetNumTrkBars())
        return nullptr;
    return track->GetTrkBar (barIndex);
}

// Whether no measure follows this one.
bool CTrkBar::IsLastBar() const
{
    const int count = GetScoreNumBars (m_pScore);
    return count == 0 || GetResolvedBarIndex() >= count - 1;
}

namespace
{
    // The repaint record kind of a track-bar's area.
    // The margin around a track-bar's area queued for repaint, sixteenths of a unit.
    constexpr int REPAINT_MARGIN = 96;
}

// The slot of a clock on the measure's beat chart.
int CTrkBar::ClockToSlot (int clock) const
{
    if (CBar* bar = GetBar())
        return bar->ClockToPos (clock, false);
    const int length = std::max (1, GetBarLength());
    return (clock * 1024 + length / 2 - 1) / length;
}

// The track's area from the measure's edges and the staff's lines.
void CTrkBar::GetStaffRect (juce::Rectangle<int>& rect, int staff) const
{
    rect = {};
    const CBar* bar = GetBar();
    const CStaff* s = GetStaff();
    if (bar == nullptr || s == nullptr)
        return;
    int first = staff;
    int last = staff;
    if (staff == ALL_STAVES || staff == -1)
    {
        first = 0;
        last = (s->m_staffType >= 0 && s->m_staffType < 3) ? static_cast<int> (s->m_staffType) : 0;
    }
    // A track has at most three staves.
    first = std::clamp (first, 0, 2);
    last = std::clamp (last, first, 2);

    const int left = bar->GetLeft();
    const int right = bar->GetRight();
    const int top = s->GetTopLineY (first);
    const int below = static_cast<int> (s->Scale (16.0f, 0) * 0.0625f);
    rect = { left, top, right - left, s->GetBottomLineY (last) + below - top };
}

// Redoes the marked items (see the header).
void CTrkBar::UpdateMarkedItems (int beamFlags)
{
    if (m_pItems == nullptr)
        return;
    const TMarkedItemServices& services = gMarkedItemServices;
    LinkChain();
    if (services.initAutoBeam != nullptr)
        services.initAutoBeam (m_pScore, *this, 1);

    // Marked beams are refitted and groups placed; marked slurs and tuplets are noted.
    std::vector<std::int64_t> tuplets;
    std::vector<std::int64_t> slurs;
    CBarItem* item = m_pItems->GetFirstRecord();
    while (item != nullptr && item->m_type != EOB_OBJ)
    {
        if (item->IsMarkedDeleted() || ! item->NeedsUpdate())
        {
            item = m_pItems->GetRecordAfter (item);
            continue;
        }
        const std::int64_t offset = item->GetBytes() - m_pItems->GetData();
        if (item->IsBeam())
        {
            item->SetNeedsUpdate (false);
            int flags = beamFlags;
            const std::uint8_t options = item->GetRecordByte (BeamField::OPTIONS);
            if ((options & BEAM_REFIT) != 0)
            {
                flags |= 1;
                item->SetRecordByte (BeamField::OPTIONS, options & ~BEAM_REFIT);
            }
            if (services.updateBeam != nullptr)
            {
                item = services.updateBeam (*item, flags);
                if (item == nullptr)
                    return;
                continue;
            }
        }
        else if (item->IsSlur())
            slurs.push_back (offset);
        else if (item->IsTuplet())
            tuplets.push_back (offset);
        else if (item->IsGroup() && item->GetRecordByte (TieTypeField::KIND) == 3 && services.placeGroup != nullptr)
            services.placeGroup (*item);
        item = m_pItems->GetRecordAfter (reinterpret_cast<CBarItem*> (m_pItems->GetData() + offset));
    }

    // Heads that lost their beam.
    if (services.findBeam != nullptr)
        for (CBarItem* head : LiveRecords (m_pItems))
            if (head->IsNoteOrRest() && (head->GetRecordByte (RhythmField::FLAGS) & HEAD_HAS_BEAM) != 0
                && ! services.findBeam (*this, *head))
            {
                head->SetRecordByte (RhythmField::FLAGS, head->GetRecordByte (RhythmField::FLAGS) & ~HEAD_HAS_BEAM);
                if (services.layoutHead != nullptr)
                    services.layoutHead (*head);
            }

    // Marked tuplets, by staff/voice (the refit may move records).
    if (! tuplets.empty() && services.refitTuplet != nullptr)
    {
        std::vector<int> codes;
        for (const std::int64_t offset : tuplets)
            codes.push_back (reinterpret_cast<CBarItem*> (m_pItems->GetData() + offset)->GetSVCode());
        for (const int code : codes)
            services.refitTuplet (*this, code, services.tupletSetting);
    }

    // Marked slurs, each fitted to its notes; the current track-bar is
    // this one again afterwards.
    if (! slurs.empty())
    {
        std::vector<CBarItem*> marked;
        for (CBarItem* r : LiveRecords (m_pItems))
            if (r->IsSlur() && r->NeedsUpdate())
                marked.push_back (r);
        for (CBarItem* slur : marked)
        {
            slur->SetNeedsUpdate (false);
            if (services.fitSlur != nullptr)
                services.fitSlur (*this, *slur);
        }
        LinkChain();
    }

    // Refitted tuplets change durations.
    if (! tuplets.empty())
        RecalcClocks (nullptr, nullptr);
}

// Whether a live picture item names the image.
bool CTrkBar::HasImageItem (int imageId)
{
    for (const CBarItem* item : LiveRecords (m_pItems))
        if (item->IsGraphicImage() && item->GetValue() == imageId)
            return true;
    return false;
}

// Any staff byte set.
bool CTrkBar::IsAnyStaffSelected() const
{
    return m_staffSelected[0] != 0 || m_staffSelected[1] != 0 || m_staffSelected[2] != 0 || m_staffSelected[3] != 0;
}

// Stores the value for one staff or all four.
void CTrkBar::SetStaffSelected (int staff, std::uint8_t value)
{
    if (staff == ALL_STAVES)
        std::memset (m_staffSelected, value, sizeof (m_staffSelected));
    else if (staff >= 0 && staff < 4)
        m_staffSelected[staff] = value;
}

// ---------------------------------------------------------------------------
// The track-bar's behaviour in the class table.

// A raw copy carries no buffer of its own.
void CTrkBar::Ops::ReviveFields (CTrkBar& self)
{
    self.m_pItems = nullptr;
}

// Frees the buffer; the record stays.
void CTrkBar::Ops::ReleaseData (CTrkBar& self)
{
    self.FreeItems();
}

// The buffer's bytes.
int CTrkBar::Ops::GetDataSize (const CTrkBar& self)
{
    return self.m_pItems != nullptr ? static_cast<int> (self.m_pItems->GetSize()) : 0;
}

// Copies the buffer and the bar's settings into another track-bar; the
// target keeps its element flags, voice use, staff map and score link.
// False (target unchanged) when memory runs out or the target is no track-bar.
bool CTrkBar::Ops::CopyTo (const CTrkBar& self, CScoreItem& target)
{
    if (&target == &self)
        return true;
    // A bare element header carrying the code copies as an element.
    if (self.m_length < RECORD_SIZE)
        return CArrayItem::Ops::CopyTo (self, target);
    if (target.m_type != TRKBAR_OBJ || target.m_length < RECORD_SIZE)
        return false;
    auto& other = static_cast<CTrkBar&> (target);
    if (self.m_pItems != nullptr)
    {
        CItemArray* items = self.m_pItems->CopyInto (other.m_pItems);
        if (items == nullptr)
            return false;
        other.m_pItems = items;
    }
    other.m_number = self.m_number;
    other.m_track = self.m_track;
    std::memcpy (other.m_staffSelected, self.m_staffSelected, sizeof (self.m_staffSelected));
    std::memcpy (other.m_reserved21, self.m_reserved21, sizeof (self.m_reserved21));
    other.m_ossiaAbove = self.m_ossiaAbove;
    other.m_ossiaBelow = self.m_ossiaBelow;
    other.m_keyAtStart = self.m_keyAtStart;
    other.m_linkedToPrevious = 0;
    return true;
}

namespace
{
    // The ossia attributes of "TrkBar", for the writer and the reader alike.
    template <typename TTrkBar, typename TVisitor>
    void ForEachOssiaField (TTrkBar& trkBar, TVisitor&& f)
    {
        f.IntIfNonZero ("ossiaAbove", trkBar.m_ossiaAbove);
        f.IntIfNonZero ("ossiaBelow", trkBar.m_ossiaBelow);
    }

    // "Staffmap", for the writer and the reader alike.
    template <typename TTrkBar, typename TVisitor>
    void ForEachStaffMapField (TTrkBar& trkBar, TVisitor&& f)
    {
        f.Switch ("use", trkBar.m_useStaffMap);
        f.Switch ("clefAtEnd", trkBar.m_clefAtEnd);
        f.Int ("lineMap", trkBar.m_lineMap);
    }
}

// Writes the "TrkBar" element: number and header, ossia, staff map, items.
void CTrkBar::Ops::WriteXml (const CTrkBar& self, juce::XmlElement& element)
{
    auto* trkBar = &CXmlAttr::NewChild (element, "TrkBar");
    CArrayItem::Ops::WriteXml (self, *trkBar);
    ForEachOssiaField (self, CXmlAttr::CFieldWriter { *trkBar });
    ForEachStaffMapField (self, CXmlAttr::CFieldWriter { CXmlAttr::NewChild (*trkBar, "Staffmap") });

    const std::vector<CBarItem*> items = LiveRecords (self.m_pItems);
    auto* list = &CXmlAttr::NewChild (*trkBar, "Items");
    CXmlAttr::SetInt (*list, "numItems", static_cast<int> (items.size()));
    WriteItemsXml (*list, items);
}

// Reads the "TrkBar" element; items are appended to what the buffer holds.
void CTrkBar::Ops::ReadXml (CTrkBar& self, const juce::XmlElement& element)
{
    CArrayItem::Ops::ReadXml (self, element);
    ForEachOssiaField (self, CXmlAttr::CFieldReader { element, CXmlAttr::TMissing::KEEP });
    if (const auto* staffMap = CXmlAttr::FindChild (element, "Staffmap"))
        ForEachStaffMapField (self, CXmlAttr::CFieldReader { *staffMap, CXmlAttr::TMissing::KEEP });

    if (const auto* list = CXmlAttr::FindChild (element, "Items"))
    {
        if (self.m_pItems == nullptr)
            self.m_pItems = CItemArray::CreateClosed().release();
        if (self.m_pItems == nullptr)
            ThrowMemoryError();
        ReadItemsXml (*list, [&self] (CBarItem& item) {
            if ((item.m_flags & BAR_ITEM_MUTE) != 0 && item.GetColor() == 11)
                item.m_color = 0;
            if (item.m_clock < 0)
                item.m_clock = 0;
            if (self.m_pItems->AppendItem (item) == nullptr)
                ThrowMemoryError();
        });
    }

    self.SortItems();
    self.m_type = TRKBAR_OBJ;
    self.m_length = RECORD_SIZE;
}

// The whole track's area.
void CTrkBar::Ops::GetBounds (const CTrkBar& self, juce::Rectangle<int>& bounds)
{
    self.GetStaffRect (bounds, ALL_STAVES);
}

// Draws the track in the measure.
void CTrkBar::Ops::Draw (CTrkBar& self) { CTrkBarDrawing (self).Draw(); }

// The area with a margin on every side, to the current page of the shown score.
void CTrkBar::Ops::AddUpdateRect (CTrkBar& self)
{
    juce::Rectangle<int> area;
    self.GetBounds (area);
    const int margin = gCurPage != nullptr ? gCurPage->ScaleSixteenths (REPAINT_MARGIN) : 0;
    area = { area.getX() - margin, area.getY() - margin, std::max (0, area.getWidth() + 2 * margin),
             std::max (0, area.getHeight() + 2 * margin) };
    if (gScore == nullptr)
        return;
    QueueRepaint (gScore, AREA_REPAINT_KIND, gCurPage != nullptr ? gCurPage->m_number : -1, area);
}

// The page of the measure's system.
int CTrkBar::Ops::GetPageNumber (const CTrkBar& self)
{
    const CLine* line = self.GetLine();
    return line != nullptr ? line->GetPageNumber() : -1;
}

// Writes the named items; an item without a type name has no element.
int CTrkBar::WriteItemsXml (juce::XmlElement& list, const std::vector<CBarItem*>& items)
{
    int written = 0;
    CXmlAppender children (list);
    for (const CBarItem* item : items)
    {
        const juce::String name = item->GetTypeName();
        if (name.isEmpty())
            continue;
        item->WriteXml (children.Add (CXmlAttr::NameOf (name)));
        ++written;
    }
    return written;
}

// The count is not trusted beyond the children there are.
void CTrkBar::ReadItemsXml (const juce::XmlElement& list, const std::function<void (CBarItem&)>& take)
{
    const int count = CXmlAttr::GetInt (list, "numItems", 0);
    const juce::XmlElement* child = list.getFirstChildElement();
    for (int i = 0; i < count && child != nullptr; ++i, child = child->getNextElement())
        if (CBarItem* item = ReadItemXml (*child))
            take (*item);
}

// Builds one item from its element in the shared scratch record; null when
// its code is not a bar item's or its natural size does not fit a record.
CBarItem* CTrkBar::ReadItemXml (const juce::XmlElement& child)
{
    // Each item is read into zeros. Only the bytes the item before may have
    // written are cleared again: its natural size when it was read whole
    // (every item reader writes within the size it ends with), the whole
    // scratch when it was refused after its reader ran.
    static std::vector<std::uint8_t> scratch (CTrkBar::XML_SCRATCH_SIZE, 0);
    static int written = 0;
    std::fill_n (scratch.begin(), written, std::uint8_t { 0 });
    written = 0;
    // The header's, the kind's and the item's own readers all look at the
    // element's attributes, noted once for them.
    const CXmlAttr::CSharedAttributes attributes (child);
    const int code = CXmlAttr::CAttributes (child).GetInt ("status", 0);
    if (code < 0 || code > 255 || code == ItemTypeCode (EOB_OBJ)
        || GetItemTypeInfo (static_cast<TItemType> (code)).family != TItemFamily::BAR_ITEM)
        return nullptr;

    auto* item = reinterpret_cast<CBarItem*> (scratch.data());
    written = CTrkBar::XML_SCRATCH_SIZE;
    const CBarItem endOfBar;
    std::memcpy (item->GetBytes(), endOfBar.GetBytes(), BAR_ITEM_HEADER_SIZE);
    ReviveItem (static_cast<TItemType> (code), item);
    const TItemType revived = item->m_type;
    // The whole scratch is the record's storage while it reads: notes, rests
    // and beams size themselves from their heads, marks and levels.
    item->m_length = static_cast<std::int16_t> (CTrkBar::XML_SCRATCH_SIZE);
    item->ReadXml (child);
    // The header reader takes "status" again; a legacy code becomes the
    // class its now-read kind byte names.
    if (code == ItemTypeCode (OLD_JUMPER_OBJ) || code == ItemTypeCode (OLD_GRAPHIC_OBJ))
        ReviveItem (static_cast<TItemType> (code), item);
    else
        item->m_type = revived;
    const int natural = item->GetSize();
    if (natural < BAR_ITEM_HEADER_SIZE || natural > CTrkBar::XML_SCRATCH_SIZE)
        return nullptr;
    item->SetLength (natural);
    written = natural;
    CheckScratchBeyond (scratch, natural, ItemTypeCode (item->m_type));
    return item;
}
