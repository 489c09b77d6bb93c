#include "interchange/CImportedSigns.h"

#include "items/CJumper.h"
#include "items/CTextJumper.h"
#include "model/items/CChainKeeper.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"

#include <algorithm>
#include <cmath>

// The sign's anchor is measured with its measure's chain current, as the
// page draws it; the distance to the clock's x is added to its offset in
// its own unit (sixteenths of the staff's scaled unit).
void CImportedSigns::PlaceAtTheirBeats (const std::vector<TOffsetSign>& signs)
{
    const CChainKeeper keeper;
    for (const TOffsetSign& sign : signs)
    {
        CBar* bar = m_score.GetBar (sign.measure);
        CTrkBar* trkBar = m_score.GetTrkBar (std::clamp (sign.track, 0, std::max (0, m_score.GetNumTracks() - 1)), sign.measure);
        if (bar == nullptr || trkBar == nullptr || bar->GetItems() == nullptr)
            continue;
        for (CBarItem* item : bar->GetItems()->GetLiveRecords())
        {
            if (item->m_type != TEXTJUMPER_OBJ || static_cast<const CJumper&> (*item).m_kind != sign.kind)
                continue;
            auto& jumper = static_cast<CTextJumper&> (*item);
            trkBar->LinkChain();
            jumper.LinkStaff();
            const CStaff* staff = gCurStaff;
            const float unit = staff != nullptr ? staff->Scale (1.0f, 0) * 0.0625f : 0.0f;
            if (unit <= 0.0f)
                break;
            const int shift = ChainSlotToX (trkBar->ClockToSlot (sign.clock)) - jumper.GetAnchor().x;
            const int offset = jumper.m_textHOffset + static_cast<int> (std::lround (static_cast<float> (shift) / unit));
            jumper.m_textHOffset = static_cast<std::int16_t> (std::clamp (offset, -32767, 32767));
            break;
        }
    }
}
