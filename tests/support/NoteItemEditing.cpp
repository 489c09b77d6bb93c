/*
 * Puts items straight into a measure of a track, makes one of them the score's current item, and
 * lists those of a type. Insert returns the item as it stands in the score, not the raw record it
 * was built from, so its result can go on to MakeCurrent.
 */
#include "support/NoteItemEditing.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"

#include <stdexcept>

// Built as raw bytes, then inserted.
CBarItem& NoteItemEditing::Insert (CScore& score, int track, int bar, TItemType type, int length, int clock, int slot,
                                   const std::function<void (CBarItem&)>& shape)
{
    RawItems::TBytes bytes = RawItems::Record (type, length, clock, slot);
    // The shaping comes before the insertion, so the item is inserted with its fields already
    // changed.
    if (shape)
        shape (RawItems::Item (bytes));
    CTrkBar* trkBar = score.GetTrkBar (track, bar);
    CBarItem* item = trkBar != nullptr ? trkBar->GetItems()->InsertItemByClock (RawItems::Item (bytes)) : nullptr;
    // A missing track-bar and a refused insertion end alike in an exception, so the reference
    // returned is never to nothing.
    if (item == nullptr)
        throw std::runtime_error ("the item was not inserted");
    return *item;
}

// Track, measure and item of the context; the track-bar current.
void NoteItemEditing::MakeCurrent (CScore& score, int track, int bar, CBarItem& item)
{
    TScoreContext& context = score.GetContext();
    context.m_track = track;
    context.m_measure = bar;
    context.m_pItem = &item;
    if (CTrkBar* trkBar = score.GetTrkBar (track, bar))
        trkBar->LinkChain();
}

// In buffer order.
std::vector<CBarItem*> NoteItemEditing::ItemsOf (CScore& score, int track, int bar, TItemType type)
{
    std::vector<CBarItem*> items;
    CTrkBar* trkBar = score.GetTrkBar (track, bar);
    if (trkBar == nullptr || trkBar->GetItems() == nullptr)
        return items;
    for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
        if (item->m_type == type)
            items.push_back (item);
    return items;
}
