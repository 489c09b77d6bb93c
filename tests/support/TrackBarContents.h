#pragma once

// What a track-bar holds, in a form the file tests compare.

#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CNote.h"

#include <tuple>
#include <vector>

namespace TrackBarContents
{
    // The type code, clock and first pitch (0 for other than notes) of each
    // live item of a track-bar but its end item.
    inline std::vector<std::tuple<int, int, int>> Items (CScore& score, int t, int b)
    {
        std::vector<std::tuple<int, int, int>> out;
        for (CBarItem* item : score.GetTrkBar (t, b)->GetItems()->GetLiveRecords())
        {
            if (item->GetType() == EOB_OBJ)
                continue;
            const THeadPart* head = item->GetType() == NOTE_OBJ ? static_cast<CNote&> (*item).GetPart (0) : nullptr;
            out.emplace_back (ItemTypeCode (item->GetType()), item->GetClock(), head != nullptr ? head->m_pitch : 0);
        }
        return out;
    }
}
