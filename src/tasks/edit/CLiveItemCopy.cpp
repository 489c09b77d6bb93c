#include "tasks/edit/CLiveItemCopy.h"

#include "model/items/CBarItem.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"

#include <algorithm>

#include <cstring>

namespace
{
    // Whether a list holds the record among its live ones; compares
    // addresses only, so a stale pointer is never read.
    bool Holds (CItemArray* items, const void* item)
    {
        if (items == nullptr)
            return false;
        const std::vector<CBarItem*> records = items->GetLiveRecords();
        return std::find_if (records.begin(), records.end(), [item] (const CBarItem* r) { return r == item; }) != records.end();
    }

    // The context's track-bar, then every track-bar, then the measures' lists.
    CTrkBar* Locate (CScore& score, const void* item, int& track, int& bar)
    {
        const TScoreContext& context = score.GetContext();
        if (CTrkBar* trkBar = score.GetTrkBar (context.m_track, context.m_measure); trkBar != nullptr && Holds (trkBar->GetItems(), item))
        {
            track = context.m_track;
            bar = context.m_measure;
            return trkBar;
        }
        for (int t = 0; t < score.GetNumTracks(); ++t)
            for (int b = 0; b < score.GetNumBars(); ++b)
                if (CTrkBar* trkBar = score.GetTrkBar (t, b); trkBar != nullptr && Holds (trkBar->GetItems(), item))
                {
                    track = t;
                    bar = b;
                    return trkBar;
                }
        track = -1;
        bar = -1;
        for (int b = 0; b < score.GetNumBars(); ++b)
            if (CBar* measure = score.GetBar (b); measure != nullptr && Holds (measure->GetItems(), item))
            {
                bar = b;
                break;
            }
        return nullptr;
    }
}

// The context's item, refused unless it is a live record of the score (the
// context may still point at a record an undo or a purge moved away), of
// the type, and of a record length the caller's copy can hold.
CBarItem* CLiveItemCopy::CurrentItem (CScore& score, TItemType type, int minBytes, int maxBytes)
{
    return LiveItem (score, score.GetContext().m_pItem, type, minBytes, maxBytes);
}

// Found among the score's live records before it is read.
CBarItem* CLiveItemCopy::LiveItem (CScore& score, const CScoreItem* item, TItemType type, int minBytes, int maxBytes)
{
    if (item == nullptr)
        return nullptr;
    int track = -1;
    int bar = -1;
    if (Locate (score, item, track, bar) == nullptr && bar < 0)
        return nullptr;
    if (item->m_type != type)
        return nullptr;
    const int length = item->GetRecordSize();
    if (length < minBytes || length > maxBytes)
        return nullptr;
    return static_cast<CBarItem*> (const_cast<CScoreItem*> (item));
}

// By address.
CTrkBar* CLiveItemCopy::FindHolder (CScore& score, const CBarItem& item, int& track, int& bar)
{
    return Locate (score, &item, track, bar);
}

// Its own length of bytes.
void CLiveItemCopy::Keep (const CBarItem& item)
{
    const int length = item.GetRecordSize();
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (&item);
    m_bytes.assign (bytes, bytes + (length > 0 ? length : 0));
}

// Only over a record of the kept length.
bool CLiveItemCopy::Restore (CBarItem& item) const
{
    if (m_bytes.empty() || item.GetRecordSize() != static_cast<int> (m_bytes.size()))
        return false;
    std::memcpy (static_cast<void*> (&item), m_bytes.data(), m_bytes.size());
    return true;
}

// Kept, edited, put back on Cancel.
bool CLiveItemCopy::RunLiveEdit (CBarItem& item, const std::function<bool()>& edit)
{
    Keep (item);
    const bool done = edit != nullptr && edit();
    if (! done)
        Restore (item);
    return done;
}
