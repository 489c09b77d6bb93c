#include "model/items/CBarItemPlacement.h"

#include "model/items/CBarItem.h"
#include "model/items/CItemArray.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScoreTask.h"
#include "model/score/CStaff.h"
#include "model/score/SelectionLinks.h"
#include "model/score/TScoreContext.h"
#include "model/items/HitState.h"

#include <algorithm>
#include <cstring>

TPlacementLinks gPlacementLinks;

// Removes the installed entries.
void ResetPlacementLinks()
{
    gPlacementLinks = TPlacementLinks {};
}

namespace
{
    // The bar-wide bits of tempo marks and expressions.
    constexpr std::uint8_t TEMPO_BAR_WIDE = 0x01;
    constexpr std::uint8_t EXPRESSION_BAR_WIDE = 0x04;

    // Frees a heap copy of a record when it goes out of scope.
    class CRecordCopy
    {
    public:
        explicit CRecordCopy (const CBarItem& item)
            : m_size (item.GetRecordSize()), m_pBlock (CRawMemory::Reallocate (nullptr, static_cast<std::size_t> (m_size)))
        {
            if (m_pBlock != nullptr)
                std::memcpy (m_pBlock, &item, static_cast<std::size_t> (m_size));
        }
        ~CRecordCopy() { CRawMemory::Free (m_pBlock); }
        CRecordCopy (const CRecordCopy&) = delete;
        CRecordCopy& operator= (const CRecordCopy&) = delete;

        CBarItem* Get() const { return static_cast<CBarItem*> (m_pBlock); }
        int Size() const { return m_size; }

    private:
        int m_size;
        void* m_pBlock;
    };
}

// See the header.
CBarItem* CBarItemPlacement::MoveToBar (const TItemPlace& place)
{
    CScore* score = gChainScore;
    CBar* bar = score != nullptr ? score->GetBar (place.m_bar) : nullptr;
    if (bar == nullptr)
        return nullptr;
    const CRecordCopy copy (m_item);
    if (copy.Get() == nullptr)
        return nullptr;
    // An edit under way keeps the measure and the track-bar for its undo
    // before the item enters them.
    if (CScoreTask* task = score->GetCurrentTask(); task != nullptr)
    {
        task->SaveBar (place.m_bar);
        task->SaveTrkBar (place.m_track, place.m_bar);
    }
    m_item.AddUpdateRect();
    m_item.m_flags |= BAR_ITEM_DELETED;
    CBarItem* placed = nullptr;
    if (copy.Get()->IsTrackItem())
    {
        CTrkBar* trkBar = score->GetTrkBar (place.m_track, place.m_bar);
        CItemArray* items = trkBar != nullptr ? trkBar->GetItems() : nullptr;
        placed = items != nullptr ? items->InsertSpace (std::max (0, place.m_clock), copy.Size(), true) : nullptr;
        if (placed != nullptr)
            std::memcpy (static_cast<void*> (placed), copy.Get(), static_cast<std::size_t> (copy.Size()));
    }
    else
        placed = bar->AddBarItem (*copy.Get());
    if (placed == nullptr)
    {
        // Nothing moved: the buffers are as they were, so the item is too.
        m_item.m_flags &= static_cast<std::uint8_t> (~BAR_ITEM_DELETED);
        return nullptr;
    }
    placed->m_flags &= static_cast<std::uint8_t> (~BAR_ITEM_DELETED);
    placed->SetClock (place.m_clock);
    placed->SetSlot (place.m_slot);
    placed->SetHOffset (place.m_hOffset);
    placed->SetVOffset (place.m_vOffset);
    return placed;
}

// See the header.
void CBarItemPlacement::DropAt (TDropState& drop)
{
    m_item.m_flags &= static_cast<std::uint8_t> (~BAR_ITEM_DELETED);
    if (! drop.m_pending || m_item.IsPageAnchored())
        return;
    // A part score shows copies: what a drag changed there is kept as the
    // part's own adjustments of the main score's item.
    if (gChainScore != nullptr && gChainScore->m_pParent != nullptr)
    {
        SyncToMainScore();
        return;
    }
    if (IsPageLocked (drop))
        return;
    drop.m_pItem = &m_item;
    if (! m_item.IsMovable() && ! (drop.m_copying && m_item.IsCopyable()))
        return;
    CScore* score = gChainScore;
    if (score == nullptr || score->GetBar (drop.m_bar) == nullptr || score->GetNumTracks() == 0)
        return;

    juce::Point<int> topLeft;
    juce::Point<int> bottomRight;
    m_item.GetCorners (topLeft, bottomRight);
    m_item.ClearRepel();
    TScoreContext start;
    score->CopyContext (start);
    const TScoreContext saved = start;

    // The context starts at the track-bar the item is dropped on; a
    // bar-wide item belongs to the first track's.
    CTrkBar* current = nullptr;
    if (m_item.IsTrackItem())
    {
        start.m_track = std::clamp (drop.m_track, 0, score->GetNumTracks() - 1);
        start.m_measure = drop.m_bar;
        current = score->GetTrkBar (start.m_track, start.m_measure);
    }
    else
    {
        start.m_track = 0;
        current = score->GetTrkBar (0, start.m_measure);
        gFoundTrkBar = current;
        if (start.m_measure == drop.m_bar && drop.m_track == 0)
            drop.m_pTarget = current;
    }
    if (const CBar* bar = score->GetBar (start.m_measure))
        if (const CLine* line = bar->GetLine())
            start.m_system = line->m_number;
    if (current != nullptr)
        current->LinkChain();

    TScoreContext end = start;
    start.m_point[0] = topLeft.x;
    start.m_point[1] = topLeft.y;
    end.m_point[0] = bottomRight.x;
    end.m_point[1] = bottomRight.y;
    CBarItem* placed = m_item.PlaceAt (start, end, drop);
    drop.m_pItem = placed;
    if (gHitPart == 0 || gHitPart == WHOLE_ITEM_PART)
        score->GetContext() = saved;
    if (placed != nullptr)
        placed->AddUpdateRect();
}

// The page a drop lands on is locked when the score says so for it.
bool CBarItemPlacement::IsPageLocked (const TDropState& drop) const
{
    CScore* score = gChainScore;
    if (score == nullptr || gPlacementLinks.isPageLocked == nullptr)
        return false;
    const CBar* bar = score->GetBar (drop.m_bar);
    const CPage* page = bar != nullptr ? bar->GetBarPage() : nullptr;
    return page != nullptr && gPlacementLinks.isPageLocked (*score, score->IsLinearView() ? 0 : page->m_number);
}

// See the header.
CBarItem* CBarItemPlacement::PlaceAt (TScoreContext& start, TScoreContext& end, const TDropState& drop)
{
    CScore* score = gChainScore;
    if (score == nullptr || score->GetNumTracks() == 0 || score->GetNumBars() == 0)
        return nullptr;
    const int voice = start.m_voice;
    end.m_track = start.m_track;
    end.m_staff = drop.m_staff;
    start.m_voice = m_item.GetVoice();
    if (const CBar* bar = start.GetBar (*score); bar != nullptr && bar->GetBarPage() != nullptr)
        start.m_page = bar->GetBarPage()->m_number;
    start.m_clock = drop.m_clock;

    const juce::Point<int> startPoint (start.m_point[0], start.m_point[1]);
    const juce::Point<int> endPoint (end.m_point[0], end.m_point[1]);
    const bool samePlace = (m_item.IsSlur() && ! drop.m_copying)
                           || (drop.m_track == start.m_track && DropSystem (drop) == start.m_system);
    if (samePlace && m_item.IsBendType())
        PlaceBendType (start, end, drop);
    else
        score->HitTest (startPoint, start);
    if (samePlace)
        if (CTrkBar* trkBar = start.GetTrkBar (*score))
            trkBar->LinkChain();
    CBar* startBar = start.GetBar (*score);
    if (startBar == nullptr)
    {
        start.m_voice = voice;
        return nullptr;
    }
    m_item.SetStaff (start.m_staff);
    start.m_hPos = std::clamp (start.m_hPos, 0, MAX_SLOT);
    start.m_clock = startBar->PosToClock (start.m_hPos);
    CPage* startPage = startBar->GetBarPage();
    const int hOffset = startBar->GetItemXOffset (startPoint.x, start.m_hPos, startPage);
    const int vOffset = start.m_hitValues[2];

    // The end's measure: the widths of the measures from the start's on,
    // as if they stood in one row. A width is the measure's span on the
    // page (its width rounded alone can miss the next measure's left edge
    // by a pixel, which moved an end in the start's own system).
    CBar* endBar = startBar;
    int x = endPoint.x - endBar->GetLeft();
    while (x > endBar->GetRight() - endBar->GetLeft() && ! endBar->IsLastElement())
    {
        CBar* next = score->GetBar (endBar->m_number + 1);
        if (next == nullptr)
            break;
        x -= endBar->GetRight() - endBar->GetLeft();
        endBar = next;
    }
    x += endBar->GetLeft();
    if (endBar->IsLastElement())
        x = std::min (x, endBar->GetNotesRight());
    end.m_point[0] = x;
    if (endBar->GetLine() == startBar->GetLine())
    {
        end.m_voice = m_item.GetVoice();
        end.m_page = start.m_page;
        if (CLine* line = startBar->GetLine())
            line->HitStaff ({ x, endPoint.y }, end);
    }
    else
    {
        end.m_measure = endBar->m_number;
        end.m_hPos = endBar->XToPos (x, false);
    }
    const CStaff* startStaff = start.GetStaff (*score);
    const int endVOffset = startStaff != nullptr ? startStaff->YToOffset (endPoint.y, m_item.GetStaff()) : 0;
    const int endHOffset = endBar->GetItemXOffset (x, end.m_hPos, endBar->GetBarPage());

    const TItemType type = m_item.GetType();
    const bool tempoMap = type == TItemType::TEMPO_OBJ || type == TItemType::EXPRESSION_OBJ;
    if (tempoMap)
        SetBarWide (start.m_track == 0);

    CBarItem* placed = &m_item;
    CTrkBar* target = start.GetTrkBar (*score);
    if (target != nullptr && Holds (*target))
    {
        m_item.SetClock (static_cast<int> (start.m_clock));
        m_item.SetSlot (start.m_hPos);
    }
    else
    {
        TItemPlace place;
        place.m_bar = start.m_measure;
        place.m_track = start.m_track;
        place.m_staff = start.m_staff;
        place.m_clock = static_cast<int> (start.m_clock);
        place.m_slot = start.m_hPos;
        place.m_hOffset = hOffset;
        place.m_vOffset = vOffset;
        placed = MoveToBar (place);
        if (placed == nullptr)
        {
            start.m_voice = voice;
            return nullptr;
        }
        startBar = score->GetBar (start.m_measure);
        startBar->LinkChain();
    }
    if (placed->IsSelected() && target != nullptr && gSelectionLinks.selectItem != nullptr)
        gSelectionLinks.selectItem (*score, *placed, WHOLE_ITEM_PART, *target);

    placed->SetHOffset (hOffset);
    placed->SetVOffset (vOffset);
    placed->SetEnd (end.m_measure - start.m_measure, end.m_hPos);
    placed->SetEndHOffset (endHOffset);
    placed->SetEndVOffset (endVOffset);
    if (placed->UsesEndStaff())
        PlaceEndStaff (*placed, start, endPoint);
    else
        placed->SetEndStaff (end.m_staff);

    if (tempoMap)
    {
        score->RecalcBars();
        if (CScoreTask* task = score->GetCurrentTask())
            task->SetTempoChanged();
        if (CTrkBar* trkBar = start.GetTrkBar (*score))
            trkBar->LinkChain();
    }
    start.m_voice = voice;
    return placed;
}

// The system of the drop's measure; -1 when there is none.
int CBarItemPlacement::DropSystem (const TDropState& drop) const
{
    const CBar* bar = gChainScore != nullptr ? gChainScore->GetBar (drop.m_bar) : nullptr;
    const CLine* line = bar != nullptr ? bar->GetLine() : nullptr;
    return line != nullptr ? line->m_number : -1;
}

// A bend, barre, pedal or group dropped where it stood keeps the drop's
// staff: the row of its track under the start point and the offset there;
// the end is hit-tested through the score and keeps the start's staff.
void CBarItemPlacement::PlaceBendType (TScoreContext& start, TScoreContext& end, const TDropState& drop)
{
    CScore& score = *gChainScore;
    start.m_staff = drop.m_staff;
    const juce::Point<int> point (start.m_point[0], start.m_point[1]);
    CLine* line = start.GetLine (score);
    if (line != nullptr)
    {
        int row = start.m_staff;
        line->HitStaff (point, start);
        if (line->FindStaffRow (point, row) == start.m_track)
            start.m_staff = row;
        if (const CStaff* staff = start.GetStaff (score))
            start.m_hitValues[2] = staff->YToOffset (point.y, start.m_staff);
    }
    m_item.SetStaff (start.m_staff);
    score.HitTest ({ end.m_point[0], end.m_point[1] }, end);
    end.m_staff = start.m_staff;
    if (const CStaff* staff = start.GetStaff (score))
        end.m_hitValues[2] = staff->YToOffset (end.m_point[1], start.m_staff);
}

// An item with an end staff takes the staff of its system under the end
// point, counted from the start's track, and the offset on it.
void CBarItemPlacement::PlaceEndStaff (CBarItem& placed, const TScoreContext& start, juce::Point<int> endPoint)
{
    CLine* line = start.GetLine (*gChainScore);
    if (line == nullptr)
        return;
    int row = 0;
    const int s = line->FindStaffRow (endPoint, row);
    if (s < 0)
        return;
    placed.SetEndStaff (s - start.m_track);
    if (const CStaff* staff = line->GetStaff (s))
        placed.SetEndVOffset (staff->YToOffset (endPoint.y, std::max (0, placed.GetEndStaff())));
}

// See the header. Every track-bar of every measure is looked at: the
// item may stand in any of them, and a drop is rare enough for that.
int CBarItemPlacement::HoldingTrack() const
{
    CScore* score = gChainScore;
    if (score == nullptr)
        return -1;
    for (int t = 0; t < score->GetNumTracks(); ++t)
        for (int b = 0; b < score->GetNumBars(); ++b)
            if (CTrkBar* trkBar = score->GetTrkBar (t, b); trkBar != nullptr && Holds (*trkBar))
                return t;
    return m_item.IsTrackItem() ? -1 : 0;
}

// Whether the item's record lies in the track-bar's buffer.
bool CBarItemPlacement::Holds (CTrkBar& trkBar) const
{
    const CItemArray* items = trkBar.GetItems();
    if (items == nullptr || items->GetData() == nullptr)
        return false;
    const auto* self = reinterpret_cast<const std::uint8_t*> (&m_item);
    return self >= items->GetData() && self < items->GetData() + items->GetSize();
}

// Tempo marks keep the option at byte 77 bit 0, expressions at byte 32 bit 2.
void CBarItemPlacement::SetBarWide (bool barWide)
{
    auto* bytes = reinterpret_cast<std::uint8_t*> (&m_item);
    const bool tempo = m_item.GetType() == TItemType::TEMPO_OBJ;
    const int offset = tempo ? TempoField::OPTIONS : ExpressionField::FLAGS;
    const std::uint8_t bit = tempo ? TEMPO_BAR_WIDE : EXPRESSION_BAR_WIDE;
    if (m_item.GetRecordSize() <= offset)
        return;
    bytes[offset] = static_cast<std::uint8_t> (barWide ? (bytes[offset] | bit) : (bytes[offset] & ~bit));
}

// See the header.
CBarItem* CBarItemPlacement::SyncToMainScore()
{
    CScore* score = gChainScore;
    CScore* main = score != nullptr ? score->m_pParent : nullptr;
    const CTrack* track = gCurTrack;
    const CBar* bar = gCurBar;
    if (main == nullptr || track == nullptr || bar == nullptr)
        return nullptr;
    int index = -1;
    for (int t = 0; t < main->GetNumTracks() && index < 0; ++t)
        if (main->GetTrack (t)->m_uniqueId == track->m_uniqueId)
            index = t;
    CTrkBar* trkBar = index >= 0 ? main->GetTrkBar (index, bar->m_number) : nullptr;
    if (trkBar == nullptr || trkBar->GetItems() == nullptr)
        return nullptr;
    for (CBarItem* other : trkBar->GetItems()->GetLiveRecords())
        if (other->GetType() == m_item.GetType() && other->GetStaff() == m_item.GetStaff()
            && other->GetVoice() == m_item.GetVoice() && other->GetAlterId() == m_item.GetAlterId())
        {
            other->SyncFromPart (m_item);
            return other;
        }
    return nullptr;
}
