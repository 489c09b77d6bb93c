#include "model/items/CBarItemPlacement.h"

#include "model/items/CBarItem.h"
#include "model/items/CItemArray.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"

#include <algorithm>
#include <cstring>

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
    drop.m_pItem = &m_item;
    if (! m_item.IsMovable() && ! (drop.m_copying && m_item.IsCopyable()))
        return;
    CScore* score = gChainScore;
    CBar* bar = score != nullptr ? score->GetBar (drop.m_bar) : nullptr;
    if (bar == nullptr)
        return;
    m_item.ClearRepel();

    TItemPlace place;
    place.m_bar = drop.m_bar;
    place.m_track = drop.m_track;
    place.m_staff = drop.m_staff;
    place.m_clock = std::max (0, drop.m_clock);
    place.m_slot = std::clamp (bar->ClockToPos (place.m_clock, true), 0, MAX_SLOT);
    place.m_hOffset = m_item.GetHOffset();
    place.m_vOffset = m_item.GetVOffset();

    const TItemType type = m_item.GetType();
    const bool tempoMap = type == TItemType::TEMPO_OBJ || type == TItemType::EXPRESSION_OBJ;
    if (tempoMap)
        SetBarWide (drop.m_track == 0);

    CTrkBar* target = score->GetTrkBar (drop.m_track, drop.m_bar);
    CBarItem* placed = &m_item;
    bool ownTrackBar = false;
    if (target != nullptr && target->GetItems() != nullptr)
        for (CBarItem* record : target->GetItems()->GetLiveRecords())
            ownTrackBar = ownTrackBar || record == &m_item;
    if (ownTrackBar)
    {
        m_item.SetClock (place.m_clock);
        m_item.SetSlot (place.m_slot);
    }
    else
    {
        placed = MoveToBar (place);
        if (placed == nullptr)
            return;
    }
    placed->SetStaff (drop.m_staff);
    drop.m_pItem = placed;
    if (tempoMap)
    {
        score->RecalcBars();
        if (target != nullptr)
            target->LinkChain();
    }
    placed->AddUpdateRect();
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
