#include "interchange/CImportedDynamics.h"

#include "items/CDynamic.h"
#include "items/CTrkBarCollisions.h"
#include "model/items/CChainKeeper.h"
#include "model/items/CTrkBar.h"
#include "model/score/CLine.h"
#include "model/score/CLineSpacing.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "prefs/TPrefs.h"

#include <algorithm>
#include <vector>

// Marks first, so that the rows are spaced for where the marks ended up.
void CImportedDynamics::KeepClear()
{
    if (! gPrefs.m_collisions)
        return;
    const CChainKeeper keeper;
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
        for (int b = 0; b < m_score.GetNumBars(); ++b)
            if (CTrkBar* trkBar = m_score.GetTrkBar (t, b); trkBar != nullptr && trkBar->GetItems() != nullptr)
                PlaceDynamics (*trkBar);
    if (SpaceRows())
        m_score.RelayoutAllPages();
}

// Left to right, so that each mark is measured against the final places of
// the marks before it; then the hairpins and the other items that keep
// clear of the notes, as the tools that insert them place them.
void CImportedDynamics::PlaceDynamics (CTrkBar& trkBar)
{
    std::vector<CBarItem*> dynamics;
    for (CBarItem* cursor = nullptr; trkBar.GetNextItemOfType (cursor, DYNAMIC_OBJ, { -1, -1 });)
        if (! cursor->IsDeleted())
            dynamics.push_back (cursor);
    std::stable_sort (dynamics.begin(), dynamics.end(), [] (const CBarItem* a, const CBarItem* b) {
        const int aOffset = static_cast<const CDynamic&> (*a).m_hOffset;
        const int bOffset = static_cast<const CDynamic&> (*b).m_hOffset;
        return a->m_slot != b->m_slot ? a->m_slot < b->m_slot : aOffset < bOffset;
    });
    for (CBarItem* dynamic : dynamics)
        CTrkBarCollisions (trkBar).AvoidCollisions (*dynamic);
    std::vector<CBarItem*> others;
    for (CBarItem* cursor = nullptr; trkBar.FindNextOfType (cursor, ANY_ITEM_TYPE);)
        if (! cursor->IsDeleted() && cursor->m_type != DYNAMIC_OBJ && cursor->IsCollisionAware())
            others.push_back (cursor);
    for (CBarItem* item : others)
        CTrkBarCollisions (trkBar).AvoidCollisions (*item);
}

// Staves of one row have no rows to space.
bool CImportedDynamics::SpaceRows()
{
    bool moved = false;
    for (int l = 0; l < m_score.GetNumLines(); ++l)
    {
        CLine* line = m_score.GetLine (l);
        if (line == nullptr)
            continue;
        line->LinkChain();
        for (int s = 0; s < line->m_numStaves; ++s)
        {
            const CStaff* staff = line->GetStaff (s);
            if (staff == nullptr || staff->IsLocked() || staff->GetRowCount() < 2 || ! line->IsStaffShown (s))
                continue;
            moved = CLineSpacing (*line).SpaceRows (s) || moved;
        }
    }
    return moved;
}
