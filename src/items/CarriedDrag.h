#pragma once

#include "items/CTieType.h"
#include "model/items/HitState.h"
#include "model/items/TDragInfo.h"

#include <cstdint>

// Marks placed by their slot (dynamics, chord frames) are carried across
// the measure while dragged: the horizontal distance runs up in
// gDragDisplacementH until the drop places the mark, the vertical one moves
// it at once. In a part score the whole move is the part's child offset.

// Makes the item the dragged one, carried nowhere yet.
inline void BeginCarriedDrag (const CScoreItem& item)
{
    gDraggedItem = &item;
    gDragDisplacementH = 0;
}

// One drag step of a carried mark (see above).
template <class TMark>
void CarryDragStep (TMark& mark, const TDragInfo& step)
{
    if (CTieType::InPartScore())
    {
        mark.m_childOffset[0] = static_cast<std::int16_t> (mark.m_childOffset[0] + step.unitDelta[0]);
        mark.m_childOffset[1] = static_cast<std::int16_t> (mark.m_childOffset[1] + step.unitDelta[1]);
        return;
    }
    gDragDisplacementH += step.unitDelta[0];
    mark.m_vOffset = static_cast<std::int16_t> (mark.m_vOffset + step.unitDelta[1]);
}
